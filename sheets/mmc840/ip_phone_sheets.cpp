// MMC 841 and 8411: the IP phone options, one record shown one item per row, the value in
// column 2. 8411 is the later form of 841: rows 1-93 are the same items, the rest its own. The
// save replaces the record; fields that no row stores (8411: 107, 109-111) keep their values,
// since the system's record carries them. A table of an older version lacks the later fields:
// their rows keep the default text and store nothing.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/mmc830/item_rows.h"
#include "shellstate/shell_globals.h"

#include <utility>

namespace {

constexpr std::int16_t kMmc841 = 841;
constexpr std::int16_t kMmc8411 = 8411;
constexpr int kValueColumn = 2;

// Every offset passed here is a multiple of 20, so the remainder of a text's id by 20 is the
// stored code: id 83 at offset 80 gives 3. Another kind of offset would break this.
ItemOptions Coded(int offset)
{
    return {.offset = offset, .store = CodeStore::Remainder20};
}

// The run includes lastRow. The last argument is the field number minus the row number: rows 11-16
// with 67 give fields 78-83.
void AddRun(ItemRows& rows, int firstRow, int lastRow, ItemKind kind, int fieldLessRow)
{
    for (int row = firstRow; row <= lastRow; ++row)
        rows.push_back({row, kind, row + fieldLessRow});
}

// Rows 1-93 of both sheets.
ItemRows CommonRows()
{
    // Rows 17-29 and 63 have no item. The entries cover fields 0-76 and 78-83, and each sheet adds
    // field 77 on a row of its own. Row 62 takes fields 44 and 45, so row 64 continues at 46.
    ItemRows rows;
    AddRun(rows, 1, 10, ItemKind::Version, -1);
    AddRun(rows, 11, 16, ItemKind::Version, 67);
    rows.push_back({30, ItemKind::Number, 47, {.emptyStores = 255}});
    rows.push_back({31, ItemKind::Ip, 10});
    rows.push_back({32, ItemKind::Code, 14, Coded(20)});
    rows.push_back({33, ItemKind::Text, 16, {.width = 8, .textUnset = TextUnset::NullKeepsDefault}});
    rows.push_back({34, ItemKind::Number, 15});
    rows.push_back({35, ItemKind::Text, 17, {.width = 8, .textUnset = TextUnset::NullKeepsDefault}});
    for (int row : {36, 37, 38})
        rows.push_back({row, ItemKind::Code, row - 18, Coded(80)});
    AddRun(rows, 39, 55, ItemKind::Number, -18);
    rows.push_back({56, ItemKind::Code, 38, Coded(40)});
    rows.push_back({57, ItemKind::Code, 39, Coded(40)});
    rows.push_back({58, ItemKind::FlagBits, 40});
    rows.push_back({59, ItemKind::Code, 41, Coded(60)});
    rows.push_back({60, ItemKind::Code, 42, Coded(100)});
    rows.push_back({61, ItemKind::Number, 43});
    rows.push_back({62, ItemKind::HourMinute, 44});
    rows.push_back({64, ItemKind::Number, 46});
    AddRun(rows, 65, 88, ItemKind::Number, -17);
    rows.push_back({89, ItemKind::Text, 72, {.width = 64, .textUnset = TextUnset::BlankKeepsDefault}});
    rows.push_back({90, ItemKind::NumberOrCode, 73});
    AddRun(rows, 91, 92, ItemKind::SignRuleWord, -17);
    rows.push_back({93, ItemKind::Code, 76, Coded(80)});
    return rows;
}

ItemRows Rows841()
{
    ItemRows rows = CommonRows();
    rows.push_back({94, ItemKind::Code, 77, Coded(0)});
    rows.push_back({95, ItemKind::Code, 84, Coded(120)});
    AddRun(rows, 96, 98, ItemKind::Number, -11);
    return rows;
}

ItemRows Rows8411()
{
    ItemRows rows = CommonRows();
    // Rows 94 and 95 take fields 97 and 96, in that reversed order. This moves the items that 841
    // has on rows 94-98 down to rows 96-100.
    rows.push_back({94, ItemKind::SignRuleWord, 97});
    rows.push_back({95, ItemKind::SignRuleWord, 96});
    rows.push_back({96, ItemKind::Code, 77, Coded(0)});
    rows.push_back({97, ItemKind::Code, 84, Coded(120)});
    AddRun(rows, 98, 100, ItemKind::Number, -13);
    AddRun(rows, 101, 108, ItemKind::SignRuleWord, -13);
    // Field 97 is already stored from row 94. This row only shows it, so that one field does not
    // get its value from two cells.
    rows.push_back({109, ItemKind::SignRuleWord, 97, {.shownOnly = true}});
    rows.push_back({110, ItemKind::SignRuleWord, 98});
    AddRun(rows, 111, 118, ItemKind::SignRuleWord, -12);
    rows.push_back({120, ItemKind::Code, 108, Coded(80)});
    return rows;
}

struct RowSpan {
    int first;
    int last;
};

// Both ends of a span are included. Spans are clipped to the grid, so fixed rows and rows past the
// end are left out.
void HideRows(grid::GridModel& grid, std::initializer_list<RowSpan> spans)
{
    grid.setRowHeightMin(0);
    for (const RowSpan& span : spans) {
        for (int row = std::max(span.first, grid.FixedRows()); row <= span.last && row < grid.Rows(); ++row)
            grid.setRowHidden(row, true);
    }
}

void Hide841Rows(grid::GridModel& grid)
{
    // Several of these rows carry items and stay in the saved list. The version tests add up: 1.07
    // also hides rows 95-98, and a version below 1.06 hides rows 7 and 8 as well.
    HideRows(grid, {{9, 10}, {12, 29}, {38, 38}, {94, 94}});
    if (gnDbVersion < 106)
        HideRows(grid, {{7, 8}});
    if (gnDbVersion < 108)
        HideRows(grid, {{95, 95}});
    if (gnDbVersion < 110)
        HideRows(grid, {{96, 98}});
}

void Hide8411Rows(grid::GridModel& grid)
{
    // Row 121 is hidden although ShowTotal keeps the bound in it.
    HideRows(grid, {{10, 10}, {38, 38}, {96, 96}, {98, 100}, {112, 113}, {115, 119}, {121, 121}, {14, 29}});
}

// Row 121: the bound of rows 111-118 that the save command holds them to, from its default and
// the rows 110-118 as filled.
constexpr int kTotalRow = 121;
constexpr int kFirstCountedRow = 110;
constexpr int kLastCountedRow = 118;

void ShowTotal(grid::GridModel& grid)
{
    if (kTotalRow >= grid.Rows())
        return;
    // The sum starts from the row's own cell, so the default must have been written just before; a
    // second call without it would add the rows twice. A default of 10 with 5 and 3 in two rows
    // and 0 in the others gives 18.
    double total = CellNumber(grid, kTotalRow, kValueColumn);
    for (int row = kFirstCountedRow; row <= kLastCountedRow; ++row)
        total += CellNumber(grid, row, kValueColumn);
    grid.setTextMatrix(kTotalRow, kValueColumn, QString::number(qint64(total)));
}

void FillRecord(SheetCall& call, const ItemRows& rows)
{
    ShowRowDefaults(call, kValueColumn);
    // An empty table leaves the defaults, and row 121 then holds its default without a sum.
    if (call.table.eof())
        return;
    call.table.moveFirst();
    ShowItemRows(call, call.table, rows, kValueColumn);
    // Has to follow ShowItemRows, because the sum reads the texts of the filled rows.
    if (call.mmc == kMmc8411)
        ShowTotal(call.grid);
}

void Fill841(SheetCall& call)
{
    FillRecord(call, Rows841());
    Hide841Rows(call.grid);
}

void Fill8411(SheetCall& call)
{
    FillRecord(call, Rows8411());
    Hide8411Rows(call.grid);
}

void SaveRecord(SheetCall& call, const ItemRows& rows)
{
    // The sheet number also names the table, so both sheets share this path. The save uses the
    // same row list as the fill, which returns each cell to the field it came from.
    ReplaceSingleRecord(call.table, call.mmc,
                        [&](db::Recordset& record) { StoreItemRows(call.grid, record, rows, kValueColumn); });
}

void Save841(SheetCall& call)
{
    SaveRecord(call, Rows841());
}

void Save8411(SheetCall& call)
{
    SaveRecord(call, Rows8411());
}

const SheetCaseRegistration mmc841(kMmc841, Fill841, Save841);
const SheetCaseRegistration mmc8411(kMmc8411, Fill8411, Save8411);

}  // namespace
