// MMC 426 and 427, two trunk ports a row: the destinations of the ports per entry of the group
// selector (426), and the type of each port (427), whose save also sets the device of both
// ports in the card ports (8061) and the dial number plan (724).

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/kind_destination.h"
#include "sheets/common/port_pair_sheet.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

std::unique_ptr<db::Recordset> OpenOnWork(const QString& sql)
{
    gsSql = sql;
    return gdbWork->openRecordset(gsSql);
}

// ---- MMC 426 ----------------------------------------------------------------------------------

constexpr int kDestinations = 6;
constexpr int kNoKind = 0;

const DestinationKinds kTrunkDestinationKinds = {
    .groupBases = {{2, gnGroupPortBase601}, {3, gnGroupPortBase603}},
    .numbered = {6},
};

// Destination k (1-6): the kind in field 10 + k shown in column 5 + 2k, the value in field
// 4 + k shown in column 6 + 2k.
int KindField(int k) { return 10 + k; }
int ValueField(int k) { return 4 + k; }
int KindColumn(int k) { return 5 + 2 * k; }
int ValueColumn(int k) { return 6 + 2 * k; }

const FieldColumns kEntryColumns = {
    {.column = 3, .field = 2, .kind = CellKind::Text},
    {.column = 4, .field = 3, .kind = CellKind::Text},
    {.column = 5, .field = 4, .kind = CellKind::Code, .offset = 20, .unset = ShownText::Code(21), .emptyStores = 1},
    {.column = 6, .field = 17, .kind = CellKind::Code, .offset = 30, .unset = ShownText::Code(31), .emptyStores = 1},
};

bool HasNoKind(const db::Value& kind)
{
    return IsUnsetCode(kind) || kind.toDouble() == kNoKind;
}

void ShowDestinations(SheetCall& call, int row, const RecordValues& record, const PortStations& stations)
{
    for (int k = 1; k <= kDestinations; ++k) {
        const db::Value& kind = FieldOf(record, KindField(k));
        if (HasNoKind(kind))
            continue;
        const int code = int(kind.toDouble());
        call.grid.setTextMatrix(row, KindColumn(k), call.CodeText(code));
        call.grid.setTextMatrix(row, ValueColumn(k),
                                DestinationText(kTrunkDestinationKinds, code, FieldOf(record, ValueField(k)), stations));
    }
}

void StoreDestinations(SheetCall& call, int row, db::Recordset& record)
{
    const QString noKind = SavedCodeText(kNoKind);
    for (int k = 1; k <= kDestinations; ++k) {
        const QString kindText = TrimmedCell(call.grid, row, KindColumn(k));
        if (kindText.isEmpty() || kindText == noKind) {
            record.setField(KindField(k), kNoKind);
            record.setField(ValueField(k), kEmptyPort);
            continue;
        }
        const std::int16_t kind = CodeOfText(kindText, 0);
        record.setField(KindField(k), kind);
        const QString value = TrimmedCell(call.grid, row, ValueColumn(k));
        record.setField(ValueField(k), DestinationValue(kTrunkDestinationKinds, kind, value, call.tenant));
    }
}

void FillTrunkDestinations(SheetCall& call)
{
    const PortStations stations(call.tenant);
    const auto show = [&stations](SheetCall& c, int row, const RecordValues* record) {
        for (int column = KindColumn(1); column <= ValueColumn(kDestinations); ++column)
            c.grid.setTextMatrix(row, column, QString());
        ShowColumns(c, row, record, kEntryColumns);
        if (record)
            ShowDestinations(c, row, *record, stations);
    };
    FillPortPairs(call, {show, {}, QStringLiteral("entry_no"), 1, call.group});
}

void SaveTrunkDestinations(SheetCall& call)
{
    const auto store = [](SheetCall& c, int row, db::Recordset& record) {
        StoreColumns(c, row, record, kEntryColumns);
        StoreDestinations(c, row, record);
    };
    SavePortPairs(call, {{}, store, QStringLiteral("entry_no"), 1, call.group});
}

// ---- MMC 427 ----------------------------------------------------------------------------------

constexpr int kTypeColumn = 3;
constexpr int kDeviceField = 1;
constexpr int kLoopStartCode = 0;
constexpr int kDidTrunk = 24;
constexpr int kLoopStartTrunk = 32;

const FieldColumns kTypeColumns = {
    {.column = kTypeColumn, .field = 1, .kind = CellKind::Code, .noRecord = ShownText::Code(1)},
};

void ShowPortType(SheetCall& call, int row, const RecordValues* record)
{
    ShowColumns(call, row, record, kTypeColumns);
}

void FillPortTypes(SheetCall& call)
{
    FillPortPairs(call, {ShowPortType, {}});
}

// A port missing from the table keeps every record as it was: no other port's is edited.
void SetDevice(db::Recordset& ports, std::int16_t port, int device)
{
    if (!FindRecord(ports, PortCriteria(port)))
        return;
    ports.edit();
    ports.setField(kDeviceField, device);
    ports.update();
}

// Clear and append of the types; every port of the sheet then gets the device its type
// stands for: loop start, or a DID port for any other code (one not in the list included).
void SavePortTypes(SheetCall& call)
{
    const auto cardPorts = OpenOnWork(QStringLiteral("SELECT * FROM 8061"));
    const auto plan = OpenOnWork(QStringLiteral("SELECT * FROM 724"));
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& appender) {
        for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
            const std::uint8_t code = std::uint8_t(CodeOfText(TrimmedCell(call.grid, row, kTypeColumn), 0));
            for (const std::int16_t port : PortsOfPairRow(call.grid, row)) {
                appender.Append([&](db::Recordset& record) {
                    record.setField(0, port);
                    record.setField(1, code);
                });
                const int device = code != kLoopStartCode ? kDidTrunk : kLoopStartTrunk;
                SetDevice(*cardPorts, port, device);
                SetDevice(*plan, port, device);
            }
        }
    });
}

const SheetCaseRegistration mmc426(426, FillTrunkDestinations, SaveTrunkDestinations);
const SheetCaseRegistration mmc427(427, FillPortTypes, SavePortTypes);

}  // namespace
