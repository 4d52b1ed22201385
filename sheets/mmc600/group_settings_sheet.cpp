// MMC 607: the settings of the tenant's groups of type 2 (table 601), one grid row per group
// in grp_no order: column 0 the group number, column 1 the group's station, columns 2-21 the
// fields of its record. Column 7 is a destination whose kind column 6 chooses; from version
// 1.05 the one-based numbers of columns 2 and 3 moved to the 16-bit fields 22 and 23.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/kind_destination.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

// Builds the grid from a query of the tenant's groups and writes each row back to one record,
// found by tenant and group number. A single list of field columns, cut to those the grid has,
// drives both directions. The step and destination columns bypass that list, because their text
// needs its own conversion each way. The save takes the group number from the text the fill put in
// column 0, so it depends on a grid that the fill has built.
constexpr int kGroupField = 1;
constexpr int kWideVersion = 105;

constexpr int kStepColumn = 5;      // a digit, "*" or "#"
constexpr int kKindColumn = 6;
constexpr int kDestinationColumn = 7;
// The numbers cross here: column 7 is stored in field 6 and column 6 in field 7.
constexpr int kDestinationField = 6;
constexpr int kKindField = 7;
constexpr int kStar = 10;
constexpr int kHash = 11;

// Showing and storing a destination both take this one table, so a kind is read the same way in
// each direction.
const DestinationKinds kKinds = {.groupBases = {{2, gnGroupPortBase601}, {3, gnGroupPortBase603}},
                                 .numbered = {6},
                                 .dialDigits = {14}};

// An unset field shows blank and an emptied cell stores the unset code, so a blank cell stays
// blank after a save and refill.
FieldColumn NumberColumn(int column)
{
    return {.column = column, .field = column, .kind = CellKind::Number, .unset = ShownText::Empty(),
            .emptyStores = kUnsetCode};
}

// An emptied cell stores code 0, whereas an unset field shows the column's default, so the two may
// show different texts.
FieldColumn CodeColumn(int column)
{
    return {.column = column, .field = column, .kind = CellKind::Code, .offset = 20,
            .unset = ShownText::Default(column), .emptyStores = 0};
}

// Columns 2 and 3; an emptied cell takes the column's default, counted from 1 like the cell.
FieldColumn OneBasedCountColumn(int column, bool saving)
{
    // Column 2 uses field 22 from version 105 on and field 2 before it; the cell kind must change
    // together with the field.
    const bool wide = gnDbVersion >= kWideVersion;
    FieldColumn cell = OneBasedColumn(column, wide ? column + 20 : column, ShownText::Default(column), {});
    cell.kind = wide ? CellKind::WideNumber : CellKind::Number;
    // The default text counts from 1 and the field from 0: a default of "5" is stored as 4. Only a
    // save needs this value, so a fill leaves it out.
    if (saving)
        cell.emptyStores = vb::Val(SavedDefaultText(column)) - 1;
    else
        cell.emptyStores.reset();
    return cell;
}

// The columns that are plain fields; 5 and 7 have rules of their own.
FieldColumns PlainColumns(bool saving)
{
    FieldColumns columns = {OneBasedCountColumn(2, saving), OneBasedCountColumn(3, saving)};
    for (int column : {4, 8, 9, 10, 15, 16, 18, 19})
        columns.push_back(NumberColumn(column));
    for (int column : {11, 12, 14, 17, 20, 21})
        columns.push_back(CodeColumn(column));
    columns.push_back({.column = kKindColumn, .field = kKindField, .kind = CellKind::Code,
                       .unset = ShownText::Empty(), .emptyStores = 0});
    columns.push_back({.column = 13, .field = 13, .kind = CellKind::Destination,
                       .unset = ShownText::Title(kTextNoCard), .emptyStores = kEmptyPort});
    return columns;
}

// The columns the grid has.
FieldColumns ColumnsOfGrid(const grid::GridModel& grid, bool saving)
{
    // A column outside the grid is left out here, so the list neither reads nor stores a cell that
    // does not exist.
    FieldColumns shown;
    for (FieldColumn& column : PlainColumns(saving)) {
        if (column.column >= grid.FixedCols() && column.column < grid.Cols())
            shown.push_back(std::move(column));
    }
    return shown;
}

bool HasColumn(const grid::GridModel& grid, int column)
{
    return column >= grid.FixedCols() && column < grid.Cols();
}

// Turns 7 into "7", 10 into "*" and 11 into "#"; StoredStep is the reverse, and the two must
// change together.
QString StepText(const db::Value& value)
{
    if (IsUnsetCode(value))
        return {};
    const int step = vb::CInt(value.toDouble());
    if (step == kStar)
        return QStringLiteral("*");
    return step == kHash ? QStringLiteral("#") : QString::number(step);
}

db::Value StoredStep(const QString& text)
{
    if (text.isEmpty())
        return kUnsetCode;
    if (text == QLatin1String("*"))
        return kStar;
    return text == QLatin1String("#") ? db::Value(kHash) : db::Value(vb::Val(text));
}

QString DestinationOfRecord(const RecordValues& record, const PortStations& stations)
{
    const db::Value& value = FieldOf(record, kDestinationField);
    const db::Value& kind = FieldOf(record, kKindField);
    // The kind decides how the port is read, so without a port or with kind 0 or unset the cell
    // stays blank.
    if (IsEmptyPort(value) || IsUnsetCode(kind) || kind.toDouble() == 0)
        return {};
    return DestinationText(kKinds, vb::CInt(kind.toDouble()), value, stations);
}

db::Value StoredDestination(const SheetCall& call, int row)
{
    const QString destination = TrimmedCell(call.grid, row, kDestinationColumn);
    const QString kindText = TrimmedCell(call.grid, row, kKindColumn);
    // A destination has no meaning without its kind: when the kind cell is empty or shows the
    // title for none, any text left in column 7 is dropped and the empty port is stored.
    if (destination.isEmpty() || kindText.isEmpty() || kindText == LoadTitleString(kTextNoCard))
        return kEmptyPort;
    // The kind comes from the grid and not from the record, so a kind changed in the same edit
    // already applies to the destination.
    const int kind = std::uint8_t(CodeOfText(kindText, 0));
    return DestinationValue(kKinds, kind, destination, call.tenant);
}

void ShowSettings(SheetCall& call, int row, const RecordValues* record, const PortStations& stations)
{
    grid::GridModel& grid = call.grid;
    // A group may exist in table 601 without a settings record; its row then shows defaults in
    // every column, steps and destination included.
    if (!record) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, call.DefaultText(col));
        return;
    }
    ShowColumns(call, row, record, ColumnsOfGrid(grid, false));
    if (HasColumn(grid, kStepColumn))
        grid.setTextMatrix(row, kStepColumn, StepText(FieldOf(*record, kStepColumn)));
    if (HasColumn(grid, kDestinationColumn))
        grid.setTextMatrix(row, kDestinationColumn, DestinationOfRecord(*record, stations));
}

// The fill and the read-ahead registration share this text, so both ask for groups with the same
// query form.
QString GroupsOfTenant(std::int16_t tenant)
{
    return "SELECT * FROM 601 WHERE type = 2 and tenant_no =" + QString::number(tenant) + " ORDER BY grp_no";
}

void FillGroupSettings(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    gsSql = GroupsOfTenant(call.tenant);
    const auto groups = gdbWork->openRecordset(gsSql);
    // Drops the rows of the previous fill; the loop then adds one row per group, in the order of
    // the query.
    grid.setRows(grid.FixedRows());
    const RecordFinder settings(call.table, {0, kGroupField});
    const PortStations stations(call.tenant);
    for (; !groups->eof(); groups->moveNext()) {
        const db::Value group = groups->field(kGroupField);
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, 0, QString::number(group.toDouble()));
        // Stations are looked up by port, and a group's port is its number plus the base: with a
        // base of 500, group 3 is port 503.
        grid.setTextMatrix(row, 1, stations.Of(db::Value(group.toDouble() + gnGroupPortBase601)));
        ShowSettings(call, row, settings.Find({double(call.tenant), group.toDouble()}), stations);
    }
}

void SaveGroupSettings(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // Built once for all rows, with the stored defaults of columns 2 and 3 filled in.
    const FieldColumns columns = ColumnsOfGrid(grid, true);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const double group = vb::Val(TrimmedCell(grid, row, 0));
        const QString criteria = TenantCriteria(call.tenant) + " and grp_no = " + QString::number(group);
        // Works row by row on the groups shown; no step here deletes the settings of a group that
        // has no row.
        UpsertRecord(call.table, criteria, {{0, call.tenant}, {kGroupField, group}}, [&](db::Recordset& record) {
            StoreColumns(call, row, record, columns);
            if (HasColumn(grid, kStepColumn))
                record.setField(kStepColumn, StoredStep(TrimmedCell(grid, row, kStepColumn)));
            if (HasColumn(grid, kDestinationColumn))
                record.setField(kDestinationField, StoredDestination(call, row));
        });
    }
}

const SheetCaseRegistration mmc607(607, FillGroupSettings, SaveGroupSettings);
const ReadAheadRegistration mmc607Selections([] { return QStringList{GroupsOfTenant(0)}; });   // it opens at tenant 1

}  // namespace
