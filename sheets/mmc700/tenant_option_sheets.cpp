// MMC 725 and 726: the tenant's options, one record per tenant shown down one column, row r
// showing field r. 725 mixes on/off codes, numbers, the tenant's name and the dial mode of
// row 20 (codes from 10), and hides the rows the country or system option 5 does not use;
// hidden rows are still filled and saved. 726 has five codes (a blank stores code 0) and then
// the dial characters of the tenant's features.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/tenant_record.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kTenantField = 0;

// ---- MMC 725 ---------------------------------------------------------------------------------

constexpr int kOptionColumn = 1;
constexpr int kLastOptionRow = 25;
constexpr int kNameRow = 12;
constexpr int kDialModeRow = 20;
constexpr int kDialModeOffset = 10;
const std::set<int> kNumberRows = {2, 14, 21, 22};

FieldColumn OptionCell(int row)
{
    FieldColumn cell{.column = kOptionColumn, .field = row, .kind = CellKind::Code, .unset = ShownText::Default(row),
                     .emptyStores = kUnsetCode};
    if (kNumberRows.count(row)) {
        cell.kind = CellKind::Number;
    } else if (row == kNameRow) {
        cell.kind = CellKind::Text;
        cell.emptyStores = QString();
    } else if (row == kDialModeRow) {
        cell.offset = kDialModeOffset;
    }
    return cell;
}

TenantRecord TenantOptions(const grid::GridModel& grid)
{
    return VerticalRecord(kTenantField, grid.FixedRows(), std::min(grid.Rows() - 1, kLastOptionRow), OptionCell);
}

// The rows a country or system option 5 leaves unused.
std::set<int> HiddenOptionRows()
{
    constexpr int kCountryOfRow19 = 1;        // also keeps row 19 with option 5, and has no row 23
    constexpr int kCountryWithAllRows = 13;   // keeps rows 18-21 with option 5
    std::set<int> hidden;
    if (gnCountry != 0)
        hidden.insert({13, 22});
    if (gbSystemOption5 == 0) {
        hidden.insert({18, 19, 20, 21});
    } else if (gnCountry != kCountryWithAllRows) {
        hidden.insert(18);
        if (gnCountry != kCountryOfRow19)
            hidden.insert(19);
    }
    if (gnCountry == kCountryOfRow19)
        hidden.insert(23);
    return hidden;
}

void LeftAlignLabels(grid::GridModel& grid, int lastLabelColumn)
{
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, lastLabelColumn);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
}

void FillTenantOptions(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    LeftAlignLabels(grid, 0);
    FillTenantRecord(call, TenantOptions(grid));
    grid.setRowHeightMin(0);
    for (const int row : HiddenOptionRows()) {
        if (row < grid.Rows())
            grid.setRowHeight(row, 0);
    }
}

void SaveTenantOptions(SheetCall& call)
{
    SaveTenantRecord(call, TenantOptions(call.grid));
}

// ---- MMC 726 ---------------------------------------------------------------------------------

constexpr int kCharacterColumn = 2;
constexpr int kLastCodeRow = 5;

FieldColumn CharacterCell(int row)
{
    if (row <= kLastCodeRow)
        return {.column = kCharacterColumn, .field = row, .kind = CellKind::Code, .unset = ShownText::Default(row),
                .emptyStores = 0};
    return {.column = kCharacterColumn, .field = row, .kind = CellKind::Text, .unset = ShownText::Default(row),
            .emptyStores = QString()};
}

TenantRecord TenantCharacters(const grid::GridModel& grid)
{
    return VerticalRecord(kTenantField, grid.FixedRows(), grid.Rows() - 1, CharacterCell);
}

void FillTenantCharacters(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    LeftAlignLabels(grid, 1);
    FillTenantRecord(call, TenantCharacters(grid));
}

void SaveTenantCharacters(SheetCall& call)
{
    SaveTenantRecord(call, TenantCharacters(call.grid));
}

const SheetCaseRegistration mmc725(725, FillTenantOptions, SaveTenantOptions);
const SheetCaseRegistration mmc726(726, FillTenantCharacters, SaveTenantCharacters);

}  // namespace
