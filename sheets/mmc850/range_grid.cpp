/*
 * Row and recordset helpers that the sheets call while they fill and save, together with the card
 * list and the clearing of station records. The clearing first works out which ports to spare,
 * from the line type table and the plan in table 724, then walks the sheet's own table and deletes
 * port by port. The SELECT texts pass through the shared gsSql, so whatever it held before is
 * lost.
 */
#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/lookups.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <set>

namespace {

constexpr std::int16_t kTextNone = 10000;

// The ports of the MMC's line types that carry a station number in either tenant.
std::set<std::int16_t> StationPortsOfLineTypes(std::int16_t mmc)
{
    gsSql = QStringLiteral("SELECT * FROM LineType");
    const auto lineTypes = gdbSheetInfo->openRecordset(gsSql);
    if (!FindFirstApplicable(*lineTypes, "mmc_no = " + QString::number(mmc)))
        return {};
    QStringList devices;
    const int count = int(lineTypes->field(1).longOr(0));
    for (int i = 0; i < count; ++i)
        devices << "device = " + lineTypes->field(2 + i).toText();
    // Without a device the WHERE clause would have no condition and the query could not run.
    if (devices.isEmpty())
        return {};
    gsSql = "SELECT * FROM 724 WHERE " + devices.join(QStringLiteral(" or "));
    const auto plan = gdbWork->openRecordset(gsSql);
    std::set<std::int16_t> ports;
    for (; !plan->eof(); plan->moveNext()) {
        if (!plan->field(0).isNull() && (!TrimmedText(plan->field(2)).isEmpty() || !TrimmedText(plan->field(3)).isEmpty()))
            ports.insert(std::int16_t(plan->field(0).toLong()));
    }
    return ports;
}

}  // namespace

void HideRow(grid::GridModel& grid, int row)
{
    // A minimum height above 0 would keep the row from shrinking to nothing.
    grid.setRowHeightMin(0);
    grid.setRowHeight(row, 0);
}

void ShowRow(grid::GridModel& grid, int row)
{
    grid.setRowHeight(row, kSheetRowHeight);
}

void AlignLeft(grid::GridModel& grid, int row1, int col1, int row2, int col2)
{
    // A grid without data rows gives a last row above the first, such as 1 to 0, and has nothing
    // to align.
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

void ClearStationRecords(const SheetCall& call)
{
    std::set<std::int16_t> kept = StationPortsOfLineTypes(call.mmc);
    const grid::GridModel& grid = call.grid;
    // What remains are the station ports the grid does not list: with stations 1, 2 and 3 and a
    // grid of 1 and 2, only port 3 is spared.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        kept.erase(PortOfRow(grid, row));
    // The ports are gathered before anything is deleted, so the walk does not run over vanishing
    // records, and a port with several records is deleted once.
    std::set<std::int16_t> cleared;
    db::Recordset& table = call.table;
    if (!(table.eof() && table.bof()))
        table.moveFirst();
    for (; !table.eof(); table.moveNext()) {
        const db::Value port = table.field(0);
        if (port.isNull() || !kept.count(std::int16_t(port.toLong())))
            cleared.insert(std::int16_t(port.longOr(kEmptyPort)));
    }
    const QString sql = "DELETE * FROM " + QString::number(call.mmc) + " WHERE ";
    for (const std::int16_t port : cleared)
        gdbWork->execute(sql + (port == kEmptyPort ? QStringLiteral("port_no IS NULL or port_no = -32768") : PortCriteria(port)));
}
