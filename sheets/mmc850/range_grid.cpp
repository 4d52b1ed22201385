#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheetdef/draw_sheet.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

namespace {

constexpr std::int16_t kTextNone = 10000;

}  // namespace

void HideRow(grid::GridModel& grid, int row)
{
    grid.setRowHeightMin(0);
    grid.setRowHeight(row, 0);
}

void ShowRow(grid::GridModel& grid, int row)
{
    grid.setRowHeight(row, kSheetRowHeight);
}

void AlignLeft(grid::GridModel& grid, int row1, int col1, int row2, int col2)
{
    if (row2 < row1)
        return;
    grid.Select(row1, col1, row2, col2);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
}

int AddRowAtBottom(grid::GridModel& grid)
{
    grid.setRows(grid.Rows() + 1);
    return grid.Rows() - 1;
}

int CountRecords(db::Recordset& records)
{
    if (records.eof() && records.bof())
        return 0;
    records.moveLast();
    records.moveFirst();
    return records.recordCount();
}

CardList::CardList()
{
    gsSql = QStringLiteral("SELECT * FROM card_define ");
    cards_ = gdbSheetInfo->openRecordset(gsSql);
}

QString CardList::NameOf(const db::Value& id)
{
    if (IsUnsetCode(id) || !FindRecord(*cards_, "card_id =" + QString::number(id.toLong())))
        return LoadTitleString(kTextNone);
    return cards_->field(1).textOr();
}
