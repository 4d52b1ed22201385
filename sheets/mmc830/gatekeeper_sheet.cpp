// MMC 836: two pages chosen with the group list. The options page shows the record of item 0,
// one option per row (rows 2, 3 and 13 always hidden); the numbers page shows the 32 E.164
// numbers of the records of items 1-4, eight numbers of 16 characters each. Each page saves
// only its own records.

#include "grid/grid_model.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"
#include "shellstate/shell_globals.h"

#include <algorithm>

namespace {

// Fill and save both branch on call.group: 0 works on the options record, any other value on the
// four number blocks. OptionRows and NumberRows build the tables that tie grid rows to record
// fields, and the same table drives both showing and storing, so a field changed there changes in
// both directions. The pages share one grid, so FillGatekeeper first unhides every row and the
// chosen page's fill then hides the rows of the other.
constexpr std::int16_t kMmc = 836;
constexpr int kValueColumn = 1;
constexpr int kOptionsItem = 0;
constexpr int kLastOptionRow = 18;
constexpr int kFirstNumberRow = 19;
constexpr int kNumberBlocks = 4;
constexpr int kNumbersPerBlock = 8;
constexpr int kNumberWidth = 16;
constexpr int kFirstNumberField = 2;
constexpr int kUnsetField1 = 255;     // field 1 of a record the save creates
constexpr int kNewerKeepAliveFrom = 108;

ItemRow Coded(int row, int field, int offset, bool hidden = false)
{
    // The offset is where the row's choices begin in the sheet's code list; rows 14, 16 and 18
    // share the choices from 30. An emptied cell stores 0.
    return {row, ItemKind::Code, field, {.offset = offset, .emptyStores = 0, .hidden = hidden}};
}

ItemRow Address(int row, int field)
{
    return {row, ItemKind::Ip, field, {.emptyIsNull = true}};
}

ItemRow Text(int row, int field, int width)
{
    return {row, ItemKind::TextBlock, field, {.width = width, .skip = SkipRule::NullOnly}};
}

// Row 17 chooses codes 40-42 from version 1.08, codes 0 and 1 before.
ItemRows OptionRows()
{
    // The fields follow each other without a gap, so a changed width moves everything after it:
    // the text of row 6 takes fields 10 to 43 (34 of them), and the address of row 7 starts at 44.
    return {
        Coded(1, 2, 0),
        Coded(2, 3, 5, true),
        Coded(3, 4, 10, true),
        Coded(4, 5, 0),
        Address(5, 6),
        Text(6, 10, 34),
        Address(7, 44),
        Text(8, 48, 34),
        Text(9, 82, 18),
        {10, ItemKind::TwoByte, 100, {.emptyTakesDefault = true}},
        Coded(11, 102, 15),
        Coded(12, 103, 20),
        Coded(13, 104, 25, true),
        Coded(14, 105, 30),
        {15, ItemKind::Number, 106, {.emptyTakesDefault = true}},
        Coded(16, 107, 30),
        Coded(17, 108, gnDbVersion >= kNewerKeepAliveFrom ? 40 : 0),
        Coded(18, 109, 30),
    };
}

// The eight numbers of a block, in the rows of block k (1-4).
ItemRows NumberRows(int block)
{
    ItemRows rows;
    // Block 2 with i = 3 gives row 19 + 8 + 3 = 30 and field 2 + 48 = 50. The four blocks together
    // cover rows 19 to 50.
    for (int i = 0; i < kNumbersPerBlock; ++i)
        rows.push_back({kFirstNumberRow + kNumbersPerBlock * (block - 1) + i, ItemKind::TextBlock,
                        kFirstNumberField + kNumberWidth * i, {.width = kNumberWidth, .skip = SkipRule::NullOnly}});
    return rows;
}

QString ItemCriteria(int item)
{
    return QStringLiteral("item = %1").arg(item);
}

void HideRows(grid::GridModel& grid, int first, int last)
{
    // A last row beyond the grid is cut off here, and a first row beyond it hides nothing.
    for (int row = first; row <= last && row < grid.Rows(); ++row)
        grid.setRowHidden(row, true);
}

void FillOptions(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    // The defaults go in before the record is read, so they remain when item 0 has no record.
    const int lastRow = std::min(kLastOptionRow, grid.Rows() - 1);
    for (int row = grid.FixedRows(); row <= lastRow; ++row)
        grid.setTextMatrix(row, kValueColumn, call.DefaultText(row));
    const ItemRows rows = OptionRows();
    if (FindRecord(call.table, ItemCriteria(kOptionsItem)))
        ShowItemRows(call, call.table, rows);
    HideItemRows(grid, rows);
    HideRows(grid, kFirstNumberRow, grid.Rows() - 1);
}

void FillNumbers(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    // Cleared first, so that a block without a record shows empty cells instead of earlier text.
    for (int row = kFirstNumberRow; row < grid.Rows(); ++row)
        grid.setTextMatrix(row, kValueColumn, QString());
    for (int block = 1; block <= kNumberBlocks; ++block) {
        if (FindRecord(call.table, ItemCriteria(block)))
            ShowItemRows(call, call.table, NumberRows(block));
    }
    grid.setRowHeightMin(0);
    HideRows(grid, grid.FixedRows(), kLastOptionRow);
}

void FillGatekeeper(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    AlignItemLabels(grid);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setRowHidden(row, false);
    if (call.group == 0)
        FillOptions(call);
    else
        FillNumbers(call);
}

void SaveRecordOfItem(SheetCall& call, int item, const ItemRows& rows)
{
    // The search goes by item alone, so an existing record matches whatever its field 1 holds.
    UpsertRecord(call.table, ItemCriteria(item), {{0, item}, {1, kUnsetField1}},
                 [&](db::Recordset& record) { StoreItemRows(call.grid, record, rows); });
}

void SaveGatekeeper(SheetCall& call)
{
    if (call.group == 0) {
        SaveRecordOfItem(call, kOptionsItem, OptionRows());
        return;
    }
    for (int block = 1; block <= kNumberBlocks; ++block)
        SaveRecordOfItem(call, block, NumberRows(block));
}

const SheetCaseRegistration mmc836(kMmc, FillGatekeeper, SaveGatekeeper);

}  // namespace
