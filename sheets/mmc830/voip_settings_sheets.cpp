// MMC 834 and 837: the IP settings of the system and its VoIP settings. Thirteen items live in
// both tables: the 834 save copies seven of them into the record of item 0 of table 837, and an
// off-line 837 save copies its side back into table 834 (on-line the system keeps 834 itself).
// Each save runs in one transaction with its copy.

#include "grid/grid_model.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"
#include "shellstate/shell_globals.h"

#include <array>

namespace {

// ---- MMC 834 ------------------------------------------------------------------------------------

constexpr std::int16_t kMmc834 = 834;

// The id of an item's text is its stored code plus the offset: at offset 25 a stored 2 shows text
// 27, and text 27 stores 2. Items may share an offset, as fields 11, 12, 13 and 21 do with 30. An
// empty cell stores 255.
ItemOptions Coded834(int offset, bool hidden = false)
{
    return {.offset = offset, .emptyStores = 255, .hidden = hidden};
}

// The fill and the save both walk this list, so a changed field or offset moves both. The field is
// the first that an item uses: a TwoByte item takes two, so row 15 has fields 14 and 15 and row 16
// starts at 16.
const ItemRows kRows834 = {
    {1, ItemKind::Text, 0, {.width = 14}},
    {2, ItemKind::Code, 1, Coded834(0)},
    {3, ItemKind::Code, 2, Coded834(5)},
    {4, ItemKind::Code, 3, Coded834(10, true)},
    {5, ItemKind::Code, 4, Coded834(20, true)},
    {6, ItemKind::Code, 5, Coded834(25, true)},
    {7, ItemKind::Code, 6, Coded834(0)},
    {8, ItemKind::Text, 7, {.width = 18}},
    // The fill shows code + 35, so the save takes the text of code 35 for 0.
    {9, ItemKind::Flag, 8, Coded834(35, true)},
    {10, ItemKind::Number, 9, {.emptyStores = 255, .hidden = true}},
    {11, ItemKind::Code, 10, Coded834(40, true)},
    {12, ItemKind::Code, 11, Coded834(30)},
    {13, ItemKind::Code, 12, Coded834(30, true)},
    {14, ItemKind::Code, 13, Coded834(30, true)},
    {15, ItemKind::TwoByte, 14, {.unset = UnsetShows::Empty, .emptyStores = 255}},
    {16, ItemKind::TwoByte, 16, {.unset = UnsetShows::Empty, .emptyStores = 255, .hidden = true}},
    {17, ItemKind::Number, 18, {.emptyStores = 255, .hidden = true}},
    {18, ItemKind::NumberPlusOne, 19, {.unset = UnsetShows::Empty}},
    {19, ItemKind::Code, 20, Coded834(45)},
    {20, ItemKind::Code, 21, Coded834(30)},
    {21, ItemKind::Code, 22, Coded834(50)},
    {22, ItemKind::Code, 23, Coded834(0)},
};

// The items of 834 that the record of item 0 of table 837 holds too, by the row of 834.
const ItemRows kCopyInto837 = {
    {1, ItemKind::TextBlock, 2, {.width = 14}},
    {3, ItemKind::Code, 16, {.offset = 5, .emptyStores = 0}},
    {8, ItemKind::TextBlock, 20, {.width = 18}},
    {17, ItemKind::Number, 53, {.emptyStores = 255}},
    {15, ItemKind::TwoByte, 54, {.emptyStores = 255}},
    {16, ItemKind::TwoByte, 56, {.emptyStores = 255}},
    {20, ItemKind::Code, 64, {.offset = 30, .emptyStores = 1}},
};

constexpr int kItemField = 0;
constexpr int kSharedItem = 0;

void Fill834(SheetCall& call)
{
    // The defaults go in first, so an empty table still leaves a filled sheet.
    ShowRowDefaults(call);
    if (!call.table.eof()) {
        call.table.moveFirst();
        ShowItemRows(call, call.table, kRows834);
    }
    // Runs for an empty table too. The list handed to StoreItemRows includes the hidden rows, so
    // their cells need a text as much as the visible ones.
    HideItemRows(call.grid, kRows834);
}

void Save834(SheetCall& call)
{
    ReplaceSingleRecord(call.table, kMmc834,
                        [&](db::Recordset& record) { StoreItemRows(call.grid, record, kRows834); });
    // The copy reads the grid, not the 834 record just written, because the two tables store an
    // empty cell differently: an empty row 3 puts 255 in field 2 of 834 but 0 in field 16 of 837,
    // and an empty row 20 puts 255 in field 21 but 1 in field 64.
    gsSql = QStringLiteral("SELECT * FROM 837 WHERE item = %1").arg(kSharedItem);
    const auto shared = gdbWork->openRecordset(gsSql);
    UpsertRecord(*shared, QStringLiteral("item = %1").arg(kSharedItem), {{kItemField, kSharedItem}},
                 [&](db::Recordset& record) { StoreItemRows(call.grid, record, kCopyInto837); });
}

// ---- MMC 837 ------------------------------------------------------------------------------------

constexpr std::int16_t kMmc837 = 837;
// Versions are held as the version number times 100, so 108 stands for 1.08.
constexpr int kRecordsFromVersion = 108;   // items 5 and 6
constexpr int kCountryRow = 35;            // hidden from version 1.05 in country 1
constexpr int kCountryRowFromVersion = 105;
// The same grid row as kCountryRow. Hiding it in country 1 does not take it out of the copy into
// 834.
constexpr int kRowFromVersion304 = 35;     // copied into field 22 of 834 from version 3.04
constexpr int kCopyField22FromVersion = 304;

// The last digit of a text's id equals the id less the offset only while offsets are multiples of
// ten and an item has at most ten codes: id 93 at offset 90 stores 3.
ItemOptions Coded837(int offset, bool hidden = false)
{
    return {.offset = offset, .store = CodeStore::LastDigit, .hidden = hidden};
}

const ItemOptions kHidden{.hidden = true};
const ItemOptions kTextOf14{.width = 14};
const ItemOptions kTextOf18{.width = 18};
const ItemOptions kTextOf32{.width = 32};
const ItemOptions kShownBlanksOf16{.width = 16, .skip = SkipRule::NullUnset};
const ItemOptions kHiddenBlanksOf16{.width = 16, .skip = SkipRule::NullUnset, .hidden = true};

// One record of table 837: the value of its field 0 and the grid rows it supplies. Field numbers
// start again in each record, so field 2 belongs to row 1, 24, 36 or 38 depending on the item.
struct ItemRecord {
    int item;
    ItemRows rows;
};

// Rows 1-44 each appear once, though not in order: row 35 sits in item 0, rows 43 and 44 in item
// 2. A TextBlock takes as many fields as its width, so row 1 fills fields 2-15 and row 2 follows
// at 16. An Ip or FourByte item takes four.
const std::array<ItemRecord, 4> kRecords837 = {{
    {0,
     {
         {1, ItemKind::TextBlock, 2, kTextOf14},
         {2, ItemKind::Code, 16, Coded837(0)},
         {3, ItemKind::Code, 17, Coded837(10, true)},
         {4, ItemKind::Code, 18, Coded837(20, true)},
         {5, ItemKind::Code, 19, Coded837(30, true)},
         {6, ItemKind::TextBlock, 20, kTextOf18},
         {7, ItemKind::TwoByte, 38},
         {8, ItemKind::TwoByte, 40},
         {9, ItemKind::Number, 42},
         {10, ItemKind::Number, 43},
         {11, ItemKind::TwoByte, 44},
         {12, ItemKind::TwoByte, 46},
         {13, ItemKind::TwoByte, 48},
         {14, ItemKind::TwoByte, 50},
         {15, ItemKind::Number, 52},
         {16, ItemKind::Number, 53, kHidden},
         {17, ItemKind::TwoByte, 54},
         {18, ItemKind::TwoByte, 56, kHidden},
         {19, ItemKind::NumberPlusOne, 58},
         {20, ItemKind::Code, 59, Coded837(40)},
         {21, ItemKind::TwoByte, 60},
         {22, ItemKind::TwoByte, 62},
         {23, ItemKind::Code, 64, Coded837(90)},
         {kCountryRow, ItemKind::Code, 65, Coded837(50)},
     }},
    {2,
     {
         {24, ItemKind::Code, 2, Coded837(50)},
         {25, ItemKind::Code, 3, Coded837(60, true)},
         {26, ItemKind::Ip, 4},
         {27, ItemKind::Ip, 8, kHidden},
         {28, ItemKind::Code, 12, Coded837(70, true)},
         {29, ItemKind::Code, 13, Coded837(80, true)},
         {30, ItemKind::Code, 14, Coded837(50)},
         {44, ItemKind::Code, 15, Coded837(50)},
         {31, ItemKind::TwoByte, 18},
         {32, ItemKind::TextBlock, 20, kShownBlanksOf16},
         {33, ItemKind::TextBlock, 36, kHiddenBlanksOf16},
         {34, ItemKind::Code, 52, Coded837(90)},
         {43, ItemKind::FourByte, 53},
     }},
    {5,
     {
         {36, ItemKind::TextBlock, 2, kTextOf32},
         {37, ItemKind::TextBlock, 34, kTextOf32},
     }},
    {6,
     {
         {38, ItemKind::TextBlock, 2, kTextOf32},
         {39, ItemKind::FourByte, 34},
         {40, ItemKind::Code, 38, Coded837(100)},
         {41, ItemKind::Code, 39, Coded837(110)},
         {42, ItemKind::Code, 40, Coded837(120)},
     }},
}};

// The items of 837 that table 834 holds too, by the row of 837, in the order they are written.
ItemRows CopyInto834()
{
    // No offset is needed to store a last digit. Text 3 on row 2 lands as 3 in field 2 of 834,
    // where the 834 sheet adds its own offset of 5 and shows text 8.
    const ItemOptions lastDigit{.store = CodeStore::LastDigit};
    ItemRows rows = {
        {1, ItemKind::Text, 0, kTextOf14},
        {2, ItemKind::Code, 2, lastDigit},
        {3, ItemKind::Code, 3, lastDigit},
        {4, ItemKind::Code, 4, lastDigit},
        {5, ItemKind::Code, 8, lastDigit},
        {6, ItemKind::Text, 7, kTextOf18},
        {16, ItemKind::Number, 18},
        {17, ItemKind::TwoByte, 14},
        {18, ItemKind::TwoByte, 16},
        {19, ItemKind::NumberPlusOne, 19},
        {20, ItemKind::Code, 20, lastDigit},
        {23, ItemKind::Code, 21, lastDigit},
    };
    if (gnDbVersion >= kCopyField22FromVersion)
        rows.push_back({kRowFromVersion304, ItemKind::Code, 22, lastDigit});
    return rows;
}

// ReplaceItemRecord asks this only after its delete, so a false answer leaves the item without a
// record.
bool Written(const ItemRecord& record)
{
    return record.item < 5 || gnDbVersion >= kRecordsFromVersion;
}

QString ItemCriteria(int item)
{
    return QStringLiteral("item = %1").arg(item);
}

void Fill837(SheetCall& call)
{
    ShowRowDefaults(call);
    // Each item is looked up on its own, so a missing record leaves the defaults on its own rows
    // only.
    for (const ItemRecord& record : kRecords837) {
        if (FindRecord(call.table, ItemCriteria(record.item)))
            ShowItemRows(call, call.table, record.rows);
    }
    grid::GridModel& grid = call.grid;
    // Every row is shown again before any is hidden, so that a row hidden by an earlier fill of
    // the same grid does not stay hidden when version or country has changed. The hiding below
    // must therefore follow this loop.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setRowHidden(row, false);
    for (const ItemRecord& record : kRecords837)
        HideItemRows(grid, record.rows);
    if (gnDbVersion >= kCountryRowFromVersion && gnCountry == 1 && kCountryRow < grid.Rows())
        grid.setRowHidden(kCountryRow, true);
}

// Each record the sheet writes replaces the records of its item, starting from the values of
// the first so that the fields no row writes (field 1, the unused ones) keep them. Records of
// other items stay; below version 1.08 the records of items 5 and 6 go.
void ReplaceItemRecord(SheetCall& call, const ItemRecord& record)
{
    std::optional<RecordValues> replaced;
    if (FindRecord(call.table, ItemCriteria(record.item))) {
        // The values have to be copied before the delete, which removes the record they come from.
        replaced = ValuesOf(call.table);
        gsSql = "DELETE * FROM 837 WHERE " + ItemCriteria(record.item);
        gdbWork->execute(gsSql);
    }
    if (!Written(record))
        return;
    // Without an old record the pointer is null and there are no earlier values to start from, so
    // the item number is set explicitly.
    AppendRecordFrom(call.table, replaced ? &*replaced : nullptr, [&](db::Recordset& fields) {
        fields.setField(kItemField, record.item);
        StoreItemRows(call.grid, fields, record.rows);
    });
}

void CopyInto834Table(const grid::GridModel& grid)
{
    gsSql = "SELECT * FROM 834";
    const auto table834 = gdbWork->openRecordset(gsSql);
    // Table 834 is treated as a single record: the first is edited, or one is added to an empty
    // table. Editing in place leaves the fields outside the copy, such as 1, 5 and 6, as they
    // were.
    if (table834->eof()) {
        table834->addNew();
    } else {
        table834->moveFirst();
        table834->edit();
    }
    StoreItemRows(grid, *table834, CopyInto834());
    table834->update();
}

void Save837(SheetCall& call)
{
    // All four items pass through, even those this version does not write, because their old
    // records must still be deleted.
    for (const ItemRecord& record : kRecords837)
        ReplaceItemRecord(call, record);
    if (gbOnLine == 0)
        CopyInto834Table(call.grid);
}

const SheetCaseRegistration mmc834(kMmc834, Fill834, Save834);
const SheetCaseRegistration mmc837(kMmc837, Fill837, Save837);

}  // namespace
