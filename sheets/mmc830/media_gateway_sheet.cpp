// MMC 835: the media gateway cards. One record holds a block of items for VGC3 cards and one
// for VGC6 cards; the group list chooses the block shown and the rows of the other are hidden,
// yet every save writes both blocks and the fixed fields.

#include "grid/grid_model.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/mmc830/item_rows.h"
#include "shellstate/shell_globals.h"

#include <utility>
#include <vector>

namespace {

constexpr std::int16_t kMmc = 835;

// The offset separates the lists of texts that share the code numbers: with offset 10 a stored 3
// shows the text of code 13, and the save takes the 10 off again.
ItemRow Coded(int row, int field, int offset)
{
    return {row, ItemKind::Code, field, {.offset = offset}};
}

ItemRow Number(int row, int field)
{
    return {row, ItemKind::Number, field};
}

// Without emptyStores an empty cell would be saved as the number 0; here it is saved as 255, the
// unset byte.
ItemRow NumberOrUnset(int row, int field)
{
    return {row, ItemKind::Number, field, {.emptyStores = 255}};
}

ItemRow Signed(int row, int field)
{
    return {row, ItemKind::SignedWord, field};
}

ItemRow Mask(int row, int field)
{
    return {row, ItemKind::BitMask, field};
}

// The numbers are grid row, first field and, for codes, the offset. Together with kFixedFields the
// table covers fields 0 to 68 once each, row 44 taking both 58 and 59. A new entry must not reuse
// a field, or the later write would win.
const ItemRows kRows = {
    Coded(1, 0, 0),
    // VGC3
    Coded(2, 1, 10), Coded(3, 2, 10), Coded(4, 3, 10), Coded(5, 4, 10),
    Number(6, 5), Number(7, 6), Coded(8, 7, 100), Coded(9, 8, 10), Number(10, 9),
    Signed(11, 10), Signed(12, 11), Signed(13, 12), Number(14, 13), Number(15, 14),
    Coded(16, 15, 10), Coded(17, 16, 10), Number(18, 17), Coded(19, 19, 30), Mask(20, 24),
    Number(21, 31), Coded(22, 36, 10), Coded(23, 37, 0),
    // VGC6: the items of rows 2-18, 20, 21 and 19, then its own
    Coded(24, 38, 10), Coded(25, 39, 10), Coded(26, 40, 10), Coded(27, 41, 10),
    Number(28, 42), Number(29, 43), Coded(30, 44, 200), Coded(31, 45, 10), Number(32, 46),
    Signed(33, 47), Signed(34, 48), Signed(35, 49), Number(36, 50), Number(37, 51),
    Coded(38, 52, 10), Coded(39, 53, 10), Number(40, 54), Mask(41, 55), Number(42, 56), Coded(43, 57, 30),
    {44, ItemKind::TwoByte, 58, {.emptyStores = 255, .highUnsetEmpties = true}},
    NumberOrUnset(45, 60), Coded(46, 61, 10),
    NumberOrUnset(47, 62), NumberOrUnset(48, 63), NumberOrUnset(49, 64), NumberOrUnset(50, 65),
    {51, ItemKind::Word, 66}, Coded(52, 67, 10), Coded(53, 68, 300),
};

// Fields no row shows, written by every save.
const std::vector<std::pair<int, int>> kFixedFields = {
    {18, 1}, {20, 18}, {21, 16}, {22, 1}, {23, 1}, {25, 0}, {26, 0}, {27, 30},
    {28, 150}, {29, 30}, {30, 150}, {32, 1}, {33, 1}, {34, 1}, {35, 1},
};

// Both ends of the range belong to it, and it is shown when the database version is at least
// fromVersion.
struct ShownRows {
    int first;
    int last;
    int fromVersion;
};

// Rows in neither list stay hidden but are still filled and saved: row 1, rows 9, 13, 14, 16, 22
// and 23 of the first block, and 31, 35, 36 and 38 of the second.
const std::vector<ShownRows> kVgc3Rows = {{2, 8, 0}, {10, 12, 0}, {15, 15, 0}, {17, 21, 0}};
const std::vector<ShownRows> kVgc6Rows = {{24, 30, 0}, {32, 34, 0}, {37, 37, 0}, {39, 43, 0},
                                          {44, 45, 109}, {46, 52, 110}, {53, 53, 111}};

const std::vector<ShownRows>* RowsOfCard(const QString& card)
{
    if (card == QLatin1String("VGC3"))
        return &kVgc3Rows;
    if (card == QLatin1String("VGC6"))
        return &kVgc6Rows;
    return nullptr;
}

// Only uncovers rows, so the caller must have hidden them all first. An unknown card name uncovers
// none.
void ShowRowsOfCard(grid::GridModel& grid, const QString& card)
{
    const std::vector<ShownRows>* shown = RowsOfCard(card);
    if (!shown)
        return;
    for (const ShownRows& rows : *shown) {
        // At version 109, for example, rows 44 and 45 appear while 46 to 53 stay hidden.
        if (gnDbVersion < rows.fromVersion)
            continue;
        for (int row = rows.first; row <= rows.last && row < grid.Rows(); ++row)
            grid.setRowHidden(row, false);
    }
}

void FillGateway(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    ShowRowDefaults(call);
    grid.setRowHeightMin(0);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setRowHidden(row, true);
    if (!call.table.eof()) {
        call.table.moveFirst();
        ShowItemRows(call, call.table, kRows);
    }
    // Runs for an empty table too, so the card's rows then appear with their default texts.
    ShowRowsOfCard(grid, call.GroupEntry());
}

// Reads hidden rows like shown ones, so the block of the card not on display is written back from
// its cells.
void SaveGateway(SheetCall& call)
{
    ReplaceSingleRecord(call.table, kMmc, [&](db::Recordset& record) {
        StoreItemRows(call.grid, record, kRows);
        for (const auto& [field, value] : kFixedFields)
            record.setField(field, value);
    });
}

const SheetCaseRegistration mmc835(kMmc, FillGateway, SaveGateway);

}  // namespace
