// MMC 759: named entries, one grid row each, with six destinations. A destination is kept as the
// port of a station or as a station group's number (its port - 348) and shown as the station
// number of that port in the tenant's column of the dial number plan. The save numbers the
// named rows anew from 0; a sheet without a name keeps one empty entry.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

namespace {

constexpr int kNumberCol = 0;
constexpr int kNameCol = 1;
constexpr int kLastDestinationCol = 13;
constexpr int kCodeCol = 14;              // a code without offset
constexpr int kFirstOffsetCodeCol = 15;   // 15 to 17: codes stored less 10
constexpr int kLastCol = 17;

constexpr int kEntryField = 0;
constexpr int kNameField = 1;
constexpr int kDestinations = 6;

constexpr int kKindOffset = 30;
constexpr int kNoKind = 30;
constexpr int kStationKind = 31;
constexpr int kGroupKind = 32;
constexpr int kCodeOffset = 10;
constexpr int kUnsetCode = 0;

const QString kNo = QStringLiteral("No");

// Destination k (1 to 6): its kind in column 2k, field k + 7; its number in column 2k + 1,
// field k + 1. Column c of 14 to 17 is field c.
int KindCol(int k) { return 2 * k; }
int DestinationCol(int k) { return 2 * k + 1; }
int KindField(int k) { return k + 7; }
int DestinationField(int k) { return k + 1; }
int OffsetOf(int col) { return col >= kFirstOffsetCodeCol ? kCodeOffset : 0; }

void ShowMissingEntry(SheetCall& call, int row)
{
    grid::GridModel& grid = call.grid;
    for (int col = grid.FixedCols(); col <= kLastDestinationCol; ++col)
        grid.setTextMatrix(row, col, QString());
    for (int col = kCodeCol; col <= kLastCol; ++col)
        grid.setTextMatrix(row, col, call.CodeText(kCodeOffset));
}

// The station number a destination shows: none for an empty destination or kind; a group's is
// the station number of its port.
QString ShownDestination(SheetCall& call, const PortStations& stations, const QString& kind,
                         const db::Value& destination)
{
    if (IsEmptyPort(destination) || kind == call.CodeText(kNoKind))
        return {};
    const int base = kind == call.CodeText(kGroupKind) ? gnGroupPortBase601 : 0;
    return stations.Of(db::Value(destination.toLong() + base));
}

void ShowEntry(SheetCall& call, const PortStations& stations, int row, const RecordValues& entry)
{
    grid::GridModel& grid = call.grid;
    grid.setTextMatrix(row, kNameCol, TrimmedText(FieldOf(entry, kNameField)));
    for (int k = 1; k <= kDestinations; ++k) {
        const db::Value kind = FieldOf(entry, KindField(k));
        const QString kindText = call.CodeText(IsUnsetCode(kind) ? kNoKind : int(kind.toLong()) + kKindOffset);
        grid.setTextMatrix(row, KindCol(k), kindText);
        grid.setTextMatrix(row, DestinationCol(k),
                           ShownDestination(call, stations, kindText, FieldOf(entry, DestinationField(k))));
    }
    for (int col = kCodeCol; col <= kLastCol; ++col) {
        const db::Value code = FieldOf(entry, col);
        const int offset = OffsetOf(col);
        grid.setTextMatrix(row, col, call.CodeText(IsUnsetCode(code) ? offset : int(code.toLong()) + offset));
    }
}

void FillNamedEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    const RecordFinder entries(call.table, {kEntryField});
    const PortStations stations(call.tenant);
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        grid.setTextMatrix(row, kNumberCol, QString::number(row));
        if (const RecordValues* entry = entries.Find({double(row - 1)}))
            ShowEntry(call, stations, row, *entry);
        else
            ShowMissingEntry(call, row);
    }
}

// The kind texts of the save side, read once a save.
struct DestinationKinds {
    QString station = SavedCodeText(kStationKind);
    QString group = SavedCodeText(kGroupKind);
};

// The stored destination: a station's port or a group's number; -32768 for an empty number, a
// number no port carries for the tenant, or any other kind.
std::int16_t StoredDestination(const DestinationKinds& kinds, const QString& kind, const QString& number,
                               std::int16_t tenant)
{
    if (kind != kinds.station && kind != kinds.group)
        return kEmptyPort;
    const std::int16_t port = PortOfStation(number, tenant);
    if (port == kEmptyPort || kind == kinds.station)
        return port;
    return std::int16_t(port - gnGroupPortBase601);
}

void StoreEntry(const SheetCall& call, const DestinationKinds& kinds, int row, db::Recordset& record)
{
    const grid::GridModel& grid = call.grid;
    for (int k = 1; k <= kDestinations; ++k) {
        const QString kind = TrimmedCell(grid, row, KindCol(k));
        record.setField(DestinationField(k),
                        StoredDestination(kinds, kind, TrimmedCell(grid, row, DestinationCol(k)), call.tenant));
        record.setField(KindField(k), kind.isEmpty() ? std::int16_t(0) : CodeOfText(kind, kKindOffset));
    }
    for (int col = kCodeCol; col <= kLastCol; ++col) {
        const QString text = TrimmedCell(grid, row, col);
        const bool none = text.isEmpty() || (col >= kFirstOffsetCodeCol && text == kNo);
        record.setField(col, none ? std::int16_t(kUnsetCode) : CodeOfText(text, OffsetOf(col)));
    }
}

void StoreEmptyEntry(db::Recordset& record)
{
    record.setField(kEntryField, 0);
    record.setField(kNameField, QString(""));
    for (int k = 1; k <= kDestinations; ++k) {
        record.setField(DestinationField(k), kEmptyPort);
        record.setField(KindField(k), 0);
    }
    for (int col = kCodeCol; col <= kLastCol; ++col)
        record.setField(col, 0);
}

void SaveNamedEntries(SheetCall& call)
{
    Windows().hideProgress();
    const DestinationKinds kinds;
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(
        call.table, call.mmc,
        [&](RecordAppender& records) {
            const int rows = grid.Rows();
            for (int row = grid.FixedRows(); row < rows; ++row) {
                const QString name = TrimmedCell(grid, row, kNameCol);
                if (name.isEmpty())
                    continue;
                const int entry = records.Appended();
                records.Append([&](db::Recordset& record) {
                    record.setField(kEntryField, entry);
                    record.setField(kNameField, name);
                    StoreEntry(call, kinds, row, record);
                });
            }
        },
        StoreEmptyEntry);
}

const SheetCaseRegistration mmc759(759, FillNamedEntries, SaveNamedEntries);

}  // namespace
