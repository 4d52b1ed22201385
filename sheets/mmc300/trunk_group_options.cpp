// MMC 430: the options of the trunk ports, one port a row. Columns that came with a later
// configuration version are filled and saved only from it on; some show only for some
// countries or under system option 34.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/nibble_pair.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheetdef/station_rows.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kShownWidth = 1100;
constexpr int kHidden = 0;

constexpr int kRouteColumn = 23;
constexpr int kRouteField = 22;
constexpr int kPresentationField = 31;
constexpr int kLastPresentation = 2;

FieldColumn CodeColumn(int column, int field, int offset, int emptyStores, ShownText unset)
{
    return {.column = column, .field = field, .kind = CellKind::Code, .offset = offset, .unset = std::move(unset),
            .emptyStores = emptyStores};
}

FieldColumn CodeColumn(int column, int field, int offset, int emptyStores)
{
    return CodeColumn(column, field, offset, emptyStores, ShownText::Default(column));
}

const NibblePair kNumberTypeAndPlan = {.field = 24, .lowColumn = 25, .highColumn = 26, .lowOffset = 50,
                                       .highOffset = 60,
                                       .words = {{QStringLiteral("UNKNOWN"), 0}, {QStringLiteral("EXTEN"), 6}}};

// The route, counted from 1 on the sheet; stored by StoreRoute.
const FieldColumn kRoute = OneBasedColumn(kRouteColumn, kRouteField, ShownText::Empty(), kUnsetCode);

FieldColumns TrunkOptionColumns()
{
    FieldColumns columns;
    for (int column = 2; column <= 5; ++column)
        columns.push_back(CodeColumn(column, column - 1, 10 * (column - 2), kUnsetCode));
    columns.push_back({.column = 6, .field = 5, .kind = CellKind::Number, .unset = ShownText::Empty(),
                       .emptyStores = kUnsetCode});
    // A byte field is never -32768, so Null alone shows "0"; an emptied cell stores 0.
    for (int column = 7; column <= 22; ++column)
        columns.push_back({.column = column, .field = column - 1, .kind = CellKind::WideNumber,
                           .unset = ShownText::Fixed(QStringLiteral("0")), .emptyStores = 0});
    columns.push_back(CodeColumn(24, 23, 40, kUnsetCode, ShownText::Default(23)));
    columns.push_back(CodeColumn(27, 25, 70, kUnsetCode));
    columns.push_back(CodeColumn(28, 26, 70, kUnsetCode));
    if (gnDbVersion >= 106) {
        columns.push_back(CodeColumn(29, 27, 80, 0));
        for (int column = 30; column <= 32; ++column)
            columns.push_back(CodeColumn(column, column - 2, 70, 0));
    }
    if (gnDbVersion >= 110) {
        columns.push_back({.column = 33, .field = kPresentationField, .kind = CellKind::CodeDigit, .offset = 90,
                           .unset = ShownText::Default(90), .emptyStores = 0});
        columns.push_back({.column = 34, .field = 32, .kind = CellKind::CodeDigit, .offset = 50,
                           .unset = ShownText::Default(50), .emptyStores = 0});
    }
    return columns;
}

// A port without a record shows the default text of every data column's number.
void ShowDefaults(SheetCall& call, int row)
{
    for (int column = call.grid.FixedCols(); column < call.grid.Cols(); ++column)
        call.grid.setTextMatrix(row, column, call.DefaultText(column));
}

void SetWidth(grid::GridModel& grid, int column, int width)
{
    if (column < grid.Cols())
        grid.setColWidth(column, width);
}

bool InCountries(int first, int last)
{
    return gnCountry >= first && gnCountry <= last;
}

// Column 29 shows under option 34 but for countries 0 and 1; columns 30 and 31 under option
// 34 for countries 3-24 but 21.
void SizeTrunkOptionColumns(grid::GridModel& grid)
{
    if (gnDbVersion < 106)
        return;
    for (int column = 29; column <= 31; ++column)
        SetWidth(grid, column, kHidden);
    if (gbSystemOption34)
        SetWidth(grid, 29, kShownWidth);
    if (gnCountry == 0 || gnCountry == 1) {
        SetWidth(grid, 29, kHidden);
    } else if (InCountries(3, 24) && gnCountry != 21 && gbSystemOption34) {
        SetWidth(grid, 30, kShownWidth);
        SetWidth(grid, 31, kShownWidth);
    }
}

void FillTrunkOptions(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    const FieldColumns columns = TrunkOptionColumns();
    RecordFinder finder(call.table, {0});
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        const RecordValues* record = finder.Find({double(PortOfRow(call.grid, row))});
        if (!record) {
            ShowDefaults(call, row);
            continue;
        }
        ShowColumns(call, row, record, columns);
        ShowColumns(call, row, record, {kRoute});
        ShowNibblePair(call, row, *record, kNumberTypeAndPlan);
    }
    SizeTrunkOptionColumns(call.grid);
}

// Route "0" is no route, as an empty cell.
void StoreRoute(const SheetCall& call, int row, db::Recordset& record)
{
    const QString text = TrimmedCell(call.grid, row, kRouteColumn);
    const bool none = text.isEmpty() || text == QLatin1String("0");
    record.setField(kRouteField, none ? db::Value(kUnsetCode) : db::Value(CellNumber(call.grid, row, kRouteColumn) - 1));
}

void StoreTrunkOptions(SheetCall& call, int row, db::Recordset& record, const FieldColumns& columns)
{
    StoreColumns(call, row, record, columns);
    StoreRoute(call, row, record);
    StoreNibblePair(call, row, record, kNumberTypeAndPlan);
    // Presentation has three values: any digit above the second stands for the last.
    if (gnDbVersion >= 110 && record.field(kPresentationField).toDouble() > 1)
        record.setField(kPresentationField, kLastPresentation);
}

void SaveTrunkOptions(SheetCall& call)
{
    const FieldColumns columns = TrunkOptionColumns();
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(call.grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{0, port}},
                     [&](db::Recordset& record) { StoreTrunkOptions(call, row, record, columns); });
    }
}

const SheetCaseRegistration mmc430(430, FillTrunkOptions, SaveTrunkOptions);

}  // namespace
