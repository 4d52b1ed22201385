// MMC 710-713, sheets of one tenant each. 710: named entries (name, the length that counts,
// an index counted from 1), saved compacted like the other named lists. 711: the week-time
// table, one row per day and four slots of hour, minute and mode (counted from 1). 712: the
// least-cost routes of the chosen route (the group selector), one row per zone below three
// fixed rows and a destination station and a digit table (counted from 1) per class. 713: digit
// entries, each a length and two digit strings, kept in their rows.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/entry_rows.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

// The cast drops any fraction and avoids the exponent form that QString::number uses for large
// doubles, such as "1e+06" for 1000000.
QString NumberText(double value)
{
    return QString::number(qint64(value));
}

// A byte value counted from 0 as the cell shows it: empty when unset.
QString ShownByte(const db::Value& value, int offset)
{
    return IsUnsetCode(value) ? QString() : NumberText(value.toDouble() + offset);
}

// What a byte cell stores: 255 when empty, else its number less the offset.
double StoredByte(const grid::GridModel& grid, int row, int col, int offset)
{
    return TrimmedCell(grid, row, col).isEmpty() ? double(kUnsetCode) : CellNumber(grid, row, col) - offset;
}

// The fixed columns are skipped, so the row keeps its label.
void ClearDataCells(grid::GridModel& grid, int row)
{
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        grid.setTextMatrix(row, col, QString());
}

// The tenant has to be part of the criteria because entry numbers repeat from tenant to tenant.
QString EntryCriteria(std::int16_t tenant, int entry)
{
    return TenantCriteria(tenant) + " and entry_no =" + QString::number(entry);
}

// 710 and 713: entry_no, tenant_no, then the values.
constexpr int kEntryField = 0;
constexpr int kTenantField = 1;

// ---- MMC 710 ---------------------------------------------------------------------------------

constexpr int kNameField = 2;
constexpr int kLengthField = 3;
constexpr int kIndexField = 4;

// Each row is either cleared or has all three values written, so nothing of the tenant shown
// before remains.
void FillCountedNames(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    FillEntryRows(call, [&grid](int row, const RecordValues* entry) {
        if (!entry) {
            ClearDataCells(grid, row);
            return;
        }
        const db::Value& index = FieldOf(*entry, kIndexField);
        grid.setTextMatrix(row, 1, TrimmedText(FieldOf(*entry, kNameField)));
        grid.setTextMatrix(row, 2, TrimmedText(FieldOf(*entry, kLengthField)));
        grid.setTextMatrix(row, 3, TrimmedText(index).isEmpty() ? QString() : NumberText(index.toDouble() + 1));
    });
}

// The name decides whether a row is saved; a length or index without a name is dropped. The saved
// rows close up, so names in rows 1 and 3 become entries 0 and 1.
void SaveCountedNames(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString name = TrimmedCell(grid, row, 1);
            if (name.isEmpty())
                continue;
            // Whether a cell is empty is settled separately from its number, so that an empty cell
            // can take a default while a typed 0 is kept as a length.
            const bool noLength = TrimmedCell(grid, row, 2).isEmpty();
            const bool noIndex = TrimmedCell(grid, row, 3).isEmpty();
            const int entry = add.Appended();
            add.Append([&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kNameField, name);
                // An empty length stands for the whole name: "ABCD" stores 4. The name is already
                // trimmed, so outer blanks are not counted.
                record.setField(kLengthField, noLength ? double(name.size()) : CellNumber(grid, row, 2));
                // An empty index stores 0, the same as a typed 1.
                record.setField(kIndexField, noIndex ? 0.0 : CellNumber(grid, row, 3) - 1);
            });
        }
    };
    const auto placeholder = [](db::Recordset& record) {
        record.setField(kEntryField, 0);
        record.setField(kNameField, db::Value());
        record.setField(kLengthField, kUnsetCode);
        record.setField(kIndexField, kUnsetCode);
    };
    // Limits the delete to the entries that have a row, so those beyond the grid's end are not
    // replaced.
    const QString shown = "entry_no < " + QString::number(grid.Rows() - grid.FixedRows());
    DeleteByKeyAndAppend(call.table, call.mmc, {QStringLiteral("tenant_no"), kTenantField, call.tenant}, appendRows,
                         placeholder, shown);
}

// ---- MMC 711 ---------------------------------------------------------------------------------

constexpr int kSlots = 4;
constexpr int kSlotValues = 3;     // hour, minute, mode
// Fields 0 to 2 are the key: tenant, week and time slot. The hour, minute and mode follow in
// fields 3 to 5.
constexpr int kFirstSlotField = 3;
constexpr int kModeValue = 2;      // the mode is counted from 1 on the sheet

// Used by both the fill and the save, so what is added for display is taken off again. Hour and
// minute pass unchanged; a stored mode 0 shows "1".
int SlotOffset(int value)
{
    return value == kModeValue ? 1 : 0;
}

QString SlotCriteria(std::int16_t tenant, int week, int slot)
{
    return TenantCriteria(tenant) + " and week_no =" + QString::number(week) + " and time_no =" + QString::number(slot);
}

// The slots lie side by side after the label column. The minute of slot 2 is in column 3 * 2 + 1 +
// 1 = 8, and the last slot's mode is in column 12.
int SlotColumn(int slot, int value)
{
    return kSlotValues * slot + value + 1;
}

// One grid row gathers four records, one per slot. A missing record blanks only its own three
// cells, and the other slots of the day are still shown.
void FillWeekTimes(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder weekSlots(call.table, {0, 1, 2});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int week = row - grid.FixedRows();
        for (int slot = 0; slot < kSlots; ++slot) {
            const RecordValues* record = weekSlots.Find({double(call.tenant), double(week), double(slot)});
            for (int value = 0; value < kSlotValues; ++value) {
                const QString shown = record ? ShownByte(FieldOf(*record, kFirstSlotField + value), SlotOffset(value)) : QString();
                grid.setTextMatrix(row, SlotColumn(slot, value), shown);
            }
        }
    }
}

// Each slot of each day is written, so a row takes four records even when it is blank; empty cells
// are stored as 255.
void SaveWeekTimes(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int week = row - grid.FixedRows();
        for (int slot = 0; slot < kSlots; ++slot) {
            // Week and slot have to match the criteria in the next statement, so that the key
            // describes the record being looked for.
            const RecordKey key = {{0, call.tenant}, {1, week}, {2, slot}};
            UpsertRecord(call.table, SlotCriteria(call.tenant, week, slot), key, [&](db::Recordset& record) {
                for (int value = 0; value < kSlotValues; ++value)
                    record.setField(kFirstSlotField + value, StoredByte(grid, row, SlotColumn(slot, value), SlotOffset(value)));
            });
        }
    }
}

// ---- MMC 712 ---------------------------------------------------------------------------------

constexpr int kClasses = 8;
// The zone number is the row less this, so row 3 is zone 0, although its label reads 1.
constexpr int kFirstZoneRow = 3;   // below the three fixed rows of the layout
constexpr int kPortField = 4;
constexpr int kTableField = 5;

// Each class takes two columns, the station and then its digit table. Class 0 is in columns 1 and
// 2, class 7 in columns 15 and 16.
int StationColumn(int lcrClass)
{
    return 2 * lcrClass + 1;
}

// The route number runs straight into "and zone_no", which the criteria reader takes as two
// words.
QString RouteCriteria(std::int16_t tenant, std::int16_t route, int zone, int lcrClass)
{
    return "tenant_no = " + QString::number(tenant) + " And route_no = " + QString::number(route) + "and zone_no ="
           + QString::number(zone) + " and lcr_class =" + QString::number(lcrClass);
}

// Each cell pair comes from one record, found by tenant, route, zone and class. The finder is
// given the tenant and route as leading values, and each search still passes all four parts.
void FillRouteZones(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder classes(call.table, {0, 1, 2, 3}, {double(call.tenant), double(call.group)});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row - 2));
        for (int lcrClass = 0; lcrClass < kClasses; ++lcrClass) {
            const RecordValues* record =
                classes.Find({double(call.tenant), double(call.group), double(row - kFirstZoneRow), double(lcrClass)});
            const int col = StationColumn(lcrClass);
            // The record holds a port while the sheet shows the station, so the text depends on
            // the tenant's current stations.
            grid.setTextMatrix(row, col, record ? StationOfPort(FieldOf(*record, kPortField), call.tenant) : QString());
            grid.setTextMatrix(row, col + 1, record ? ShownByte(FieldOf(*record, kTableField), 1) : QString());
        }
    }
}

// Writes a record for every zone and class in the grid, with or without text in its cells.
void SaveRouteZones(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        for (int lcrClass = 0; lcrClass < kClasses; ++lcrClass) {
            const int col = StationColumn(lcrClass);
            // The zone in the key counts from the fixed rows and the one in the criteria from
            // kFirstZoneRow. They agree only while the layout has three fixed rows.
            const RecordKey key = {{0, call.tenant}, {1, vb::CByte(call.group)}, {2, row - grid.FixedRows()}, {3, lcrClass}};
            const QString criteria = RouteCriteria(call.tenant, call.group, row - kFirstZoneRow, lcrClass);
            UpsertRecord(call.table, criteria, key, [&](db::Recordset& record) {
                // Turns the shown station back into its port, the reverse of StationOfPort in the
                // fill.
                record.setField(kPortField, PortOfShownStation(TrimmedCell(grid, row, col), call.tenant));
                record.setField(kTableField, StoredByte(grid, row, col + 1, 1));
            });
        }
    }
}

// ---- MMC 713 ---------------------------------------------------------------------------------

constexpr int kDigitsLengthField = 2;
constexpr int kFirstDigitsField = 3;
constexpr int kDigitColumns = 2;

// The length is shown as stored, with no offset. The two digit strings are in columns 2 and 3 and
// come from fields 3 and 4.
void FillDigitEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    FillEntryRows(call, [&grid](int row, const RecordValues* entry) {
        if (!entry) {
            ClearDataCells(grid, row);
            return;
        }
        grid.setTextMatrix(row, 1, ShownByte(FieldOf(*entry, kDigitsLengthField), 0));
        for (int digits = 0; digits < kDigitColumns; ++digits)
            grid.setTextMatrix(row, 2 + digits, TrimmedText(FieldOf(*entry, kFirstDigitsField + digits)));
    });
}

// Rows are not compacted: each entry is updated in place, and a cleared row stays as a record with
// length 255 and empty digits.
void SaveDigitEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // The key takes the entry from the label in column 0, the criteria from the row. Both give
        // the same entry only while the label equals the row number, such as label 5 in row 5 for
        // entry 4.
        const RecordKey key = {{kEntryField, CellNumber(grid, row, 0) - 1}, {kTenantField, call.tenant}};
        UpsertRecord(call.table, EntryCriteria(call.tenant, row - 1), key, [&](db::Recordset& record) {
            record.setField(kDigitsLengthField, StoredByte(grid, row, 1, 0));
            for (int digits = 0; digits < kDigitColumns; ++digits)
                record.setField(kFirstDigitsField + digits, TrimmedCell(grid, row, 2 + digits));
        });
    }
}

const SheetCaseRegistration mmc710(710, FillCountedNames, SaveCountedNames);
const SheetCaseRegistration mmc711(711, FillWeekTimes, SaveWeekTimes);
const SheetCaseRegistration mmc712(712, FillRouteZones, SaveRouteZones);
const SheetCaseRegistration mmc713(713, FillDigitEntries, SaveDigitEntries);

}  // namespace
