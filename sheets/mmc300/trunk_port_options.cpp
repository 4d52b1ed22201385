// MMC 425 and 4251: the options of the trunk ports, two ports a row. Columns that came with a
// later configuration version are filled and saved only from it on; some show only for some
// countries or under system option 34.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/nibble_pair.h"
#include "sheets/common/port_pair_sheet.h"
#include "sheets/common/sheet_frame.h"
#include "shellstate/shell_globals.h"

namespace {

// Each of the two sheets here describes its columns as a list of FieldColumn entries, built to
// match the configuration version, and gives that list to the shared show and store helpers.
// Filling goes through FillPortPairs, which is handed one callback to show a row and one to store
// it, and then sets the widths of the optional columns. Saving goes through SavePortPairs with the
// same two callbacks. Because show and store build the same list, a column the version lacks is
// neither read from a record nor written to one.
constexpr int kShownWidth = 1100;
constexpr int kHidden = 0;

FieldColumn CodeColumn(int column, int field, int offset, int emptyStores, ShownText unset)
{
    return {.column = column, .field = field, .kind = CellKind::Code, .offset = offset, .unset = std::move(unset),
            .emptyStores = emptyStores};
}

// Without an explicit text, an unset field falls back to the default text numbered like its
// column.
FieldColumn CodeColumn(int column, int field, int offset, int emptyStores)
{
    return CodeColumn(column, field, offset, emptyStores, ShownText::Default(column));
}

// Plain numbers: Null shows "0" (a byte field is never -32768, so Null alone is unset), an
// emptied cell stores 0.
void AddNumberColumns(FieldColumns& columns, int first, int last, int fieldOffset)
{
    // Both ends are included: 7 to 22 with offset 2 covers fields 5 to 20.
    for (int column = first; column <= last; ++column)
        columns.push_back({.column = column, .field = column - fieldOffset, .kind = CellKind::WideNumber,
                           .unset = ShownText::Fixed(QStringLiteral("0")), .emptyStores = 0});
}

bool InCountries(int first, int last)
{
    return gnCountry >= first && gnCountry <= last;
}

bool CountryHidesOptionColumns()
{
    // Shared by both sheets: it hides column 27 of 425 and column 22 of 4251.
    return gnCountry == 0 || gnCountry == 1;
}

// A column beyond the grid is ignored. Width is all that changes here, so a hidden column is still
// filled and saved with the rest.
void SetWidth(grid::GridModel& grid, int column, int width)
{
    if (column < grid.Cols())
        grid.setColWidth(column, width);
}

// A port without a record shows the default text of every data column's number.
void ShowDefaults(SheetCall& call, int row)
{
    for (int column = call.grid.FixedCols(); column < call.grid.Cols(); ++column)
        call.grid.setTextMatrix(row, column, call.DefaultText(column));
}

// ---- MMC 425 ----------------------------------------------------------------------------------

constexpr int kPresentationColumn = 31;
constexpr int kPresentationField = 28;
constexpr int kLastPresentation = 2;

// Columns 24 and 25 share field 22, so they are left out of PortOptionColumns and need their own
// show and store calls.
const NibblePair kNumberTypeAndPlan = {.field = 22, .lowColumn = 24, .highColumn = 25, .lowOffset = 40,
                                 .highOffset = 50, .words = {{QStringLiteral("UNKNOWN"), 0}, {QStringLiteral("EXTEN"), 6}}};

// Built on every call, so the list follows gnDbVersion as it stands then, not as it was at static
// initialisation.
FieldColumns PortOptionColumns()
{
    FieldColumns columns = {CodeColumn(3, 1, 0, kUnsetCode), CodeColumn(4, 2, 10, kUnsetCode),
                            CodeColumn(5, 3, 20, kUnsetCode), CodeColumn(6, 4, 30, kUnsetCode)};
    AddNumberColumns(columns, 7, 22, 2);
    columns.push_back(OneBasedColumn(23, 21, ShownText::Empty(), kUnsetCode));
    // From here on the field is the column less 3, not less 2, since two columns share field 22:
    // column 26 is field 23, column 32 is field 29.
    columns.push_back(CodeColumn(26, 23, 60, kUnsetCode));
    if (gnDbVersion >= 106) {
        columns.push_back(CodeColumn(27, 24, 70, 0));
        columns.push_back(CodeColumn(28, 25, 60, 0));
        columns.push_back(CodeColumn(29, 26, 60, 0));
    }
    if (gnDbVersion >= 109)
        columns.push_back(CodeColumn(30, 27, 60, 0));
    if (gnDbVersion >= 110) {
        // The defaults of these two columns are numbered by their offset, 80 and 40, not by the
        // column.
        columns.push_back({.column = kPresentationColumn, .field = kPresentationField, .kind = CellKind::CodeDigit,
                           .offset = 80, .unset = ShownText::Default(80), .emptyStores = 0});
        columns.push_back({.column = 32, .field = 29, .kind = CellKind::CodeDigit, .offset = 40,
                           .unset = ShownText::Default(40), .emptyStores = 0});
    }
    return columns;
}

void ShowPortOptions(SheetCall& call, int row, const RecordValues* record)
{
    // Must return early, as the nibble pair below dereferences the record. The defaults already
    // cover columns 24 and 25.
    if (!record) {
        ShowDefaults(call, row);
        return;
    }
    ShowColumns(call, row, record, PortOptionColumns());
    ShowNibblePair(call, row, *record, kNumberTypeAndPlan);
}

// The presentation limit reads the field back from the record, so it has to follow StoreColumns: 0
// and 1 stay, 7 becomes 2. Below version 110 the field is not in the list and is left alone.
void StorePortOptions(SheetCall& call, int row, db::Recordset& record)
{
    StoreColumns(call, row, record, PortOptionColumns());
    StoreNibblePair(call, row, record, kNumberTypeAndPlan);
    // Presentation has three values: any digit above the second stands for the last.
    if (gnDbVersion >= 110 && record.field(kPresentationField).toDouble() > 1)
        record.setField(kPresentationField, kLastPresentation);
}

// Columns 27-29 show under option 34 (28 and 29 only for countries 3-24 but 21), never 27 for
// countries 0 and 1; column 30 only for countries 3-24 but 22. Later steps override earlier.
void SizePortOptionColumns(grid::GridModel& grid)
{
    if (gnDbVersion < 106)
        return;
    // Hiding all three first clears widths left from an earlier fill. With option 34 on, country 5
    // then shows 27 to 29, country 21 only 27, and country 1 none.
    for (int column = 27; column <= 29; ++column)
        SetWidth(grid, column, kHidden);
    if (gbSystemOption34)
        SetWidth(grid, 27, kShownWidth);
    if (CountryHidesOptionColumns()) {
        SetWidth(grid, 27, kHidden);
    } else if (InCountries(3, 24) && gnCountry != 21 && gbSystemOption34) {
        SetWidth(grid, 28, kShownWidth);
        SetWidth(grid, 29, kShownWidth);
    }
    // Column 30 is only ever hidden here; for the countries that show it, the width stays as it
    // was.
    if (gnDbVersion >= 109 && !(InCountries(3, 24) && gnCountry != 22))
        SetWidth(grid, 30, kHidden);
}

const PortPairRecord kPortOptions = {ShowPortOptions, StorePortOptions};

void FillPortOptions(SheetCall& call)
{
    FillPortPairs(call, kPortOptions);
    SizePortOptionColumns(call.grid);
}

void SavePortOptions(SheetCall& call)
{
    SavePortPairs(call, kPortOptions);
}

// ---- MMC 4251 ---------------------------------------------------------------------------------

FieldColumns MoreOptionColumns()
{
    // In this sheet the field is the column less 2 throughout, up to column 22 in field 20.
    FieldColumns columns = {CodeColumn(3, 1, 0, kUnsetCode), CodeColumn(4, 2, 0, kUnsetCode),
                            CodeColumn(5, 3, 10, kUnsetCode)};
    AddNumberColumns(columns, 6, 21, 2);
    if (gnDbVersion >= 106)
        columns.push_back(CodeColumn(22, 20, 20, 0));
    return columns;
}

void ShowMoreOptions(SheetCall& call, int row, const RecordValues* record)
{
    if (record)
        ShowColumns(call, row, record, MoreOptionColumns());
    else
        ShowDefaults(call, row);
}

void StoreMoreOptions(SheetCall& call, int row, db::Recordset& record)
{
    StoreColumns(call, row, record, MoreOptionColumns());
}

void SizeMoreOptionColumns(grid::GridModel& grid)
{
    if (gnDbVersion < 106)
        return;
    // The country test comes second so that it wins over option 34.
    SetWidth(grid, 22, gbSystemOption34 ? kShownWidth : kHidden);
    if (CountryHidesOptionColumns())
        SetWidth(grid, 22, kHidden);
}

const PortPairRecord kMoreOptions = {ShowMoreOptions, StoreMoreOptions};

void FillMoreOptions(SheetCall& call)
{
    FillPortPairs(call, kMoreOptions);
    SizeMoreOptionColumns(call.grid);
}

void SaveMoreOptions(SheetCall& call)
{
    SavePortPairs(call, kMoreOptions);
}

const SheetCaseRegistration mmc425(425, FillPortOptions, SavePortOptions);
const SheetCaseRegistration mmc4251(4251, FillMoreOptions, SaveMoreOptions);

}  // namespace
