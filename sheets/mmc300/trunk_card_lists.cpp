// MMC 431 and 432: lists the fill appends row by row. 431: the CLI mode of each slot holding a
// 4LCO2 card (card 47), saved by clearing table 431 and appending every row. 432: the trunks
// as the system sorts them, display only: sorted on the trunk number and greyed.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/first_names.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

// ---- MMC 431 ----------------------------------------------------------------------------------

constexpr int kCardOfSlots = 47;
constexpr int kCardColumn = 2;
constexpr int kModeColumn = 3;
constexpr int kNoMode = 0;

// Takes cabinet and slot as stored, counted from 0, not the numbers shown in the grid: the slot
// shown as 1 and 3 is looked up as 0 and 2.
QString SlotCriteria(const db::Value& cabinet, const db::Value& slot)
{
    return "cabinet_no =" + cabinet.toText() + " and slot_no =" + slot.toText();
}

void ShowSlotMode(SheetCall& call, int row, const db::Value& cabinet, const db::Value& slot)
{
    const bool found = FindRecord(call.table, SlotCriteria(cabinet, slot));
    // A slot without a record gets an empty value here, so that the next line treats it like a
    // record whose mode was never set: both show the text of code 0.
    const db::Value mode = found ? call.table.field(2) : db::Value();
    call.grid.setTextMatrix(row, kModeColumn, call.CodeText(IsUnsetCode(mode) ? kNoMode : int(mode.toDouble())));
}

QString SlotsOfTheCard()
{
    // The order fixes the row order of the sheet, and with it the order in which SaveCardSlots
    // appends the records.
    return "SELECT * FROM 806 WHERE card_id = " + QString::number(kCardOfSlots) + " ORDER BY cabinet_no,slot_no";
}

// A card without a definition of its own shows an empty card column.
void FillCardSlots(SheetCall& call)
{
    const std::map<long long, QString> cardNames = FirstNamesById(QStringLiteral("card_define"));
    gsSql = SlotsOfTheCard();
    const auto cardSlots = gdbWork->openRecordset(gsSql);
    grid::GridModel& grid = call.grid;
    // Drops all data rows first, since the loop below only appends; a second fill would otherwise
    // list the slots twice.
    grid.setRows(grid.FixedRows());
    for (; !cardSlots->eof(); cardSlots->moveNext()) {
        const db::Value cabinet = cardSlots->field(0);
        const db::Value slot = cardSlots->field(1);
        const auto name = cardNames.find(cardSlots->field(2).toLong());
        grid.setRows(grid.Rows() + 1);
        const int row = grid.Rows() - 1;
        // Cabinet and slot are shown from 1, so stored 0 and 2 read 1 and 3; SaveCardSlots takes
        // the 1 off again, and both sides must change together.
        grid.setTextMatrix(row, 0, QString::number(cabinet.toLong() + 1));
        grid.setTextMatrix(row, 1, QString::number(slot.toLong() + 1));
        grid.setTextMatrix(row, kCardColumn, name == cardNames.end() ? QString() : name->second);
        ShowSlotMode(call, row, cabinet, slot);
    }
}

void SaveCardSlots(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // The grid is the only source of the new records: a mode stored for a slot that the fill did
    // not list is gone after the save. The card name is not stored.
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            add.Append([&](db::Recordset& record) {
                record.setField(0, CellNumber(grid, row, 0) - 1);
                record.setField(1, CellNumber(grid, row, 1) - 1);
                // Offset 0 matches ShowSlotMode, which shows the code's text with nothing added.
                record.setField(2, CodeOfText(TrimmedCell(grid, row, kModeColumn), 0));
            });
    });
}

// ---- MMC 432 ----------------------------------------------------------------------------------

constexpr int kListedFields = 5;
// Serves as field and as column number: fields 0 to 4 are copied to the columns of the same
// number, and the state follows in column 5 as a code text.
constexpr int kStateField = 5;
constexpr int kUnsetState = 1;
constexpr grid::Color kGrey = grid::Rgb(222, 222, 222);

void SortOnTheFirstColumn(grid::GridModel& grid)
{
    // The column's order must be set before Sort, because flexSortUseColSort reads it from there.
    grid.setColSort(0, grid::flexSortGenericAscending);
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
    grid.Sort(grid::flexSortUseColSort);
}

void GreyTheDataCells(grid::GridModel& grid)
{
    // Without a data row or column the selection below would end before it starts.
    if (grid.Rows() <= grid.FixedRows() || grid.Cols() <= grid.FixedCols())
        return;
    grid.Select(grid.FixedRows(), grid.FixedCols(), grid.Rows() - 1, grid.Cols() - 1);
    // With flexFillRepeat the colour goes to the whole selection; otherwise only the current cell
    // would turn grey.
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellBackColor(kGrey);
}

void FillSortedTrunks(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    db::Recordset& table = call.table;
    // Reads on from the table's current record, so the caller must hand it over standing on the
    // first one.
    for (; !table.eof(); table.moveNext()) {
        grid.setRows(grid.Rows() + 1);
        const int row = grid.Rows() - 1;
        for (int field = 0; field < kListedFields; ++field) {
            const db::Value value = table.field(field);
            grid.setTextMatrix(row, field, TrimmedText(value).isEmpty() ? QString() : value.toText());
        }
        const db::Value state = table.field(kStateField);
        grid.setTextMatrix(row, kStateField, call.CodeText(IsUnsetCode(state) ? kUnsetState : int(state.toDouble())));
    }
    if (grid.Rows() > grid.FixedRows())
        SortOnTheFirstColumn(grid);
    GreyTheDataCells(grid);
}

const SheetCaseRegistration mmc431(431, FillCardSlots, SaveCardSlots);
// Names the same selection text that FillCardSlots opens, built by one function so that the two
// cannot drift apart.
const ReadAheadRegistration mmc431Selections([] { return QStringList{SlotsOfTheCard()}; });
const SheetCaseRegistration mmc432(432, FillSortedTrunks, nullptr);

}  // namespace
