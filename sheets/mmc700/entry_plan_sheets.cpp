// MMC 732 and 733: routes of the tenant, each a kind and its destination. 732 shows one of the
// tenant's twelve entry tables (the group selector), an entry a row: digits, kind and
// destination; a save writes the rows with digits as entries 0, 1, ... in row order. The kinds
// without a value show their letter. 733 shows the tenant's numbering plans, a plan a row,
// 25 settings across: numbers counted from 1, four routes, plain numbers and the dial mode
// (codes from 20); a save writes every row.
// A kind-2 destination whose station no port carries keeps no value: the group number would be
// the empty port less the group base, out of the 16-bit range.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/kind_destination.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// A route without a kind is stored with this value. It is tested apart from the unset code, so
// RouteText checks for both before it shows a destination.
constexpr int kNoKind = 0;

// Both sheets show and store through these kinds, so a change here alters how saved destinations
// are read back as well as how new ones are written. The letter kinds are left out because only
// 732 uses them.
const DestinationKinds kRouteKinds = {
    .groupBases = {{2, gnGroupPortBase601}},
    .numbered = {6},
    .dialDigits = {14},
};

// A kind cell that is blank or shows the text of no selection chooses no kind.
bool ChoosesNoKind(const QString& kindText)
{
    // The callers pass text already trimmed by TrimmedCell, so a cell holding only blanks counts
    // as empty here.
    return kindText.isEmpty() || kindText == LoadTitleString(kTextNoCard);
}

// ---- MMC 732 ---------------------------------------------------------------------------------

constexpr int kTenantField = 0;
constexpr int kTableField = 1;
constexpr int kEntryField = 2;
constexpr int kDigitsField = 3;
constexpr int kKindField = 4;
// Has to stay right after the kind field, since StoreRoute writes the destination to the kind
// field plus one. The two columns below are paired in the same way.
constexpr int kDestinationField = 5;
constexpr int kDigitsColumn = 1;
constexpr int kKindColumn = 2;
constexpr int kDestinationColumn = 3;

// Works on a copy, so kRouteKinds stays without letters for 733. With the letters added, an entry
// of kind 7 shows "C" as its destination.
DestinationKinds LetteredKinds()
{
    DestinationKinds kinds = kRouteKinds;
    kinds.letters = {{4, QStringLiteral("B")}, {7, QStringLiteral("C")}, {8, QStringLiteral("D")}};
    return kinds;
}

// Expects a found record; FillEntryTables blanks the rows that have none. Every data cell the
// entry uses is written on both paths, so no text of an earlier fill stays behind.
void ShowEntry(SheetCall& call, int row, const RecordValues& entry, const PortStations& stations)
{
    static const DestinationKinds shownKinds = LetteredKinds();
    grid::GridModel& grid = call.grid;
    grid.setTextMatrix(row, kDigitsColumn, TrimmedText(FieldOf(entry, kDigitsField)));
    const db::Value& kind = FieldOf(entry, kKindField);
    // Without a kind the stored destination cannot be interpreted, so it is not looked at and both
    // cells are blanked.
    if (IsUnsetCode(kind)) {
        grid.setTextMatrix(row, kKindColumn, QString());
        grid.setTextMatrix(row, kDestinationColumn, QString());
        return;
    }
    const int code = int(kind.toLong());
    grid.setTextMatrix(row, kKindColumn, call.CodeText(code));
    grid.setTextMatrix(row, kDestinationColumn,
                       DestinationText(shownKinds, code, FieldOf(entry, kDestinationField), stations));
}

// The group selector is the second part of the search key, so choosing another table changes which
// records are found. Row r looks up entry r - 1: row 1 shows entry 0, which fits a layout with one
// fixed row.
void FillEntryTables(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    // Built once for the tenant and handed to each row.
    const PortStations stations(call.tenant);
    const RecordFinder entries(call.table, {kTenantField, kTableField, kEntryField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        const RecordValues* entry = entries.Find({double(call.tenant), double(call.group), double(row - 1)});
        if (entry) {
            ShowEntry(call, row, *entry, stations);
            continue;
        }
        // The grid may still hold another table's text, so a row without a record has to be
        // blanked.
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, QString());
    }
}

// Writes the kind and, in the next field, its destination. The destination cell is likewise taken
// from the column right of the kind, so callers only name the kind's field and column.
void StoreRoute(const SheetCall& call, int row, int kindField, int kindColumn, db::Recordset& record)
{
    static const DestinationKinds storedKinds = LetteredKinds();
    const QString kindText = TrimmedCell(call.grid, row, kindColumn);
    // A destination typed beside an empty kind is dropped: the pair is stored as no kind and the
    // empty port.
    if (ChoosesNoKind(kindText)) {
        record.setField(kindField, kNoKind);
        record.setField(kindField + 1, kEmptyPort);
        return;
    }
    const std::int16_t kind = CodeOfText(kindText, 0);
    record.setField(kindField, kind);
    record.setField(kindField + 1,
                    DestinationValue(storedKinds, kind, TrimmedCell(call.grid, row, kindColumn + 1), call.tenant));
}

// The entries a save replaces: those of the chosen table that the grid shows.
QString ShownEntriesOfTable(const grid::GridModel& grid, std::int16_t table)
{
    // The delete key holds only the tenant, so the table number is needed here to spare the
    // tenant's other tables. With 21 rows, one of them fixed, the text ends in "entry_no < 20".
    return "table_no = " + QString::number(table) + " and entry_no < " + QString::number(grid.Rows() - grid.FixedRows());
}

void SaveEntryTables(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            // The digits decide whether a row is saved. A row with a kind and a destination but no
            // digits is left out.
            const QString digits = TrimmedCell(grid, row, kDigitsColumn);
            if (digits.isEmpty())
                continue;
            // Taken before the append, so the first saved row gets 0. If only rows 1 and 4 have
            // digits they become entries 0 and 1, and the next fill shows the second one in row 2.
            const int entry = add.Appended();
            add.Append([&](db::Recordset& record) {
                record.setField(kTableField, call.group);
                record.setField(kEntryField, entry);
                record.setField(kDigitsField, digits);
                StoreRoute(call, row, kKindField, kKindColumn, record);
            });
        }
    };
    // Its digits are empty, so a later save skips this entry like any other row without digits.
    const auto placeholder = [&](db::Recordset& record) {
        record.setField(kTableField, call.group);
        record.setField(kEntryField, 0);
        record.setField(kDigitsField, QString());
        record.setField(kKindField, kNoKind);
        record.setField(kDestinationField, kEmptyPort);
    };
    DeleteByKeyAndAppend(call.table, call.mmc, {QStringLiteral("tenant_no"), kTenantField, call.tenant}, appendRows,
                         placeholder, ShownEntriesOfTable(grid, call.group));
}

// ---- MMC 733 ---------------------------------------------------------------------------------

constexpr int kPlanTenantField = 0;
constexpr int kPlanField = 1;
constexpr int kLastSettingColumn = 25;
// Each destination has its kind in the column to its left, so the kinds are in columns 10, 13, 16
// and 19. IsKindColumn and the route methods rely on that.
constexpr std::array<int, 4> kDestinationColumns = {11, 14, 17, 20};
const std::set<int> kPlainNumberColumns = {21, 24};
constexpr int kDialModeColumn = 22;
// The dial mode's codes start here: an unset field shows code 20, while an emptied cell stores 0.
constexpr int kDialModeOffset = 20;

// Column c shows field c + 1.
int FieldOfColumn(int col)
{
    // Fields 0 and 1 hold the tenant and the plan, so column 1 shows field 2 and the last setting,
    // column 25, shows field 26.
    return col + 1;
}

bool IsDestinationColumn(int col)
{
    return std::find(kDestinationColumns.begin(), kDestinationColumns.end(), col) != kDestinationColumns.end();
}

bool IsKindColumn(int col)
{
    return IsDestinationColumn(col + 1);
}

// The settings other than the routes, by their column; the kind columns show code 0 unset.
FieldColumn SettingColumn(int col)
{
    const int field = FieldOfColumn(col);
    if (IsKindColumn(col))
        return {.column = col, .field = field, .kind = CellKind::Code, .unset = ShownText::Code(kNoKind), .emptyStores = 0};
    // Shown as stored, without the step of one that the remaining columns get. Unset shows "0",
    // but an emptied cell stores the unset code.
    if (kPlainNumberColumns.count(col))
        return {.column = col, .field = field, .kind = CellKind::Number, .unset = ShownText::Fixed(QStringLiteral("0")),
                .emptyStores = kUnsetCode};
    if (col == kDialModeColumn)
        return {.column = col, .field = field, .kind = CellKind::Code, .offset = kDialModeOffset,
                .unset = ShownText::Code(kDialModeOffset), .emptyStores = 0};
    // What is left are the numbers counted from 1: columns 1 to 9, 12, 15, 18, 23 and 25.
    return OneBasedColumn(col, field, ShownText::Empty(), kUnsetCode);
}

// The setting columns of the grid, routes apart.
FieldColumns SettingColumns(const grid::GridModel& grid)
{
    // FillPlans and SavePlans both build their list here, so a column is stored by the same rule
    // that showed it. Destinations are left out because their text depends on the kind beside
    // them.
    FieldColumns columns;
    for (int col = grid.FixedCols(); col < grid.Cols() && col <= kLastSettingColumn; ++col) {
        if (col >= 1 && !IsDestinationColumn(col))
            columns.push_back(SettingColumn(col));
    }
    return columns;
}

QString RouteText(const RecordValues& plan, int destinationColumn, const PortStations& stations)
{
    const db::Value& kind = FieldOf(plan, FieldOfColumn(destinationColumn - 1));
    // A destination left in the record is not shown once its route has no kind.
    if (IsUnsetCode(kind) || kind.toLong() == kNoKind)
        return {};
    return DestinationText(kRouteKinds, int(kind.toLong()), FieldOf(plan, FieldOfColumn(destinationColumn)), stations);
}

// Guards the fixed destination columns, which a narrower grid may not have.
bool ShowsColumn(const grid::GridModel& grid, int col)
{
    return col >= grid.FixedCols() && col < grid.Cols();
}

void ShowPlanDefaults(SheetCall& call, int row)
{
    for (int col = call.grid.FixedCols(); col < call.grid.Cols(); ++col)
        call.grid.setTextMatrix(row, col, call.DefaultText(col));
}

// Two rows come before the data, so row 2 is labelled 1 and looks up plan 0. A plan without a
// record shows the sheet's defaults, not blanks.
void FillPlans(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const PortStations stations(call.tenant);
    const RecordFinder plans(call.table, {kPlanTenantField, kPlanField});
    const FieldColumns settings = SettingColumns(grid);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row - 1));
        const RecordValues* plan = plans.Find({double(call.tenant), double(row - 2)});
        if (!plan) {
            ShowPlanDefaults(call, row);
            continue;
        }
        ShowColumns(call, row, plan, settings);
        for (const int col : kDestinationColumns) {
            if (ShowsColumn(grid, col))
                grid.setTextMatrix(row, col, RouteText(*plan, col, stations));
        }
    }
}

// Stores only the destination; the kind is one of the setting columns and is written by
// StoreColumns. A kind with an empty destination therefore keeps its kind and gets the empty port.
void StorePlanRoute(const SheetCall& call, int row, int destinationColumn, db::Recordset& record)
{
    const int field = FieldOfColumn(destinationColumn);
    const QString kindText = TrimmedCell(call.grid, row, destinationColumn - 1);
    const QString destination = TrimmedCell(call.grid, row, destinationColumn);
    if (destination.isEmpty() || ChoosesNoKind(kindText)) {
        record.setField(field, kEmptyPort);
        return;
    }
    record.setField(field, DestinationValue(kRouteKinds, CodeOfText(kindText, 0), destination, call.tenant));
}

void SavePlans(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const FieldColumns settings = SettingColumns(grid);
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            add.Append([&](db::Recordset& record) {
                // Rows are not compacted here: each plan keeps the number of its row, so row 5 is
                // saved as plan 3 even if it is blank.
                record.setField(kPlanField, row - 2);
                StoreColumns(call, row, record, settings);
                for (const int col : kDestinationColumns) {
                    if (ShowsColumn(grid, col))
                        StorePlanRoute(call, row, col, record);
                }
            });
        }
    };
    // No further criteria are passed, so the tenant alone selects the plans to replace, unlike in
    // 732.
    DeleteByKeyAndAppend(call.table, call.mmc, {QStringLiteral("tenant_no"), kPlanTenantField, call.tenant},
                         appendRows);
}

const SheetCaseRegistration mmc732(732, FillEntryTables, SaveEntryTables);
const SheetCaseRegistration mmc733(733, FillPlans, SavePlans);

}  // namespace
