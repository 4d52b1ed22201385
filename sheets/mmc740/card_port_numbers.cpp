// MMC 748: a number for the single-line and free station ports of the cards 0, 23, 28, 29
// and 41, and for the mobile extensions 232-239, each listed when it has a station number in
// the selected tenant. From configuration version 1.07 the system counts these numbers from
// 5000: the sheet shows the stored value + 5000 and stores the shown one - 5000. The save makes
// a numbered port a single-line station and an unnumbered one a free station port (a mobile
// extension from 232 on), in the plan (724) and in the port table (8061), on records that
// exist; all of it in SaveSheet's transaction, so a number never stands without its device.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <memory>

namespace {

constexpr int kPortCol = 0;
constexpr int kStationCol = 1;
constexpr int kNumberCol = 2;
constexpr int kNumberField = 1;
constexpr int kDeviceField = 1;   // device of 724, device_id of 8061

constexpr int kNoNumber = 255;
constexpr std::int16_t kShiftedVersion = 107;
constexpr int kNumberShift = 5000;

constexpr int kNumberedDevice = 15;         // single-line station
constexpr int kFreeStationDevice = 41;
constexpr int kMobileExtensionDevice = 79;
constexpr std::int16_t kFirstMobileExtension = 232;

const QString kSlotsOfNumberedCards = QStringLiteral(
    "SELECT * FROM 806 WHERE (card_id = 0 or card_id = 23 or card_id = 28 or card_id = 29 or card_id = 41) "
    "ORDER BY cabinet_no,slot_no");
const QString kNumberablePorts = QStringLiteral("SELECT * FROM 724 WHERE (device = 15 or device = 41)");
const QString kMobileExtensions = QStringLiteral("SELECT * FROM 724 WHERE (port_no >= 232 and port_no <= 239)");

std::unique_ptr<db::Recordset> OpenConfiguration(const QString& sql)
{
    gsSql = sql;
    return gdbWork->openRecordset(gsSql);
}

int ShownShift()
{
    return gnDbVersion < kShiftedVersion ? 0 : kNumberShift;
}

QString PortsOfSlot(const db::Recordset& slot)
{
    return "SELECT * FROM 8061 WHERE (cabinet = " + slot.field(0).toText() + " and slot = " + slot.field(1).toText() +
           ")";
}

// The tenant's station number of a plan record (field 2 for tenant index 0, 3 for 1).
QString StationOf(const RecordValues& plan, std::int16_t tenant)
{
    return TrimmedText(FieldOf(plan, tenant + 2));
}

class PortRows {
public:
    explicit PortRows(SheetCall& call) : call_(call), numbers_(call.table, {0}) {}

    void Append(const db::Value& port, const QString& station)
    {
        grid::GridModel& grid = call_.grid;
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, kPortCol, port.toText());
        grid.setTextMatrix(row, kStationCol, station);
        grid.setTextMatrix(row, kNumberCol, NumberOf(port));
    }

private:
    QString NumberOf(const db::Value& port) const
    {
        const RecordValues* record = numbers_.Find({port.toDouble()});
        if (!record || IsUnsetCode(FieldOf(*record, kNumberField)))
            return {};
        return QString::number(FieldOf(*record, kNumberField).toLong() + ShownShift());
    }

    SheetCall& call_;
    const RecordFinder numbers_;
};

void AppendCardPorts(SheetCall& call, PortRows& rows)
{
    auto cardSlots = OpenConfiguration(kSlotsOfNumberedCards);
    auto planRecords = OpenConfiguration(kNumberablePorts);
    const RecordFinder plan(*planRecords, {0});
    for (; !cardSlots->eof(); cardSlots->moveNext()) {
        auto ports = OpenConfiguration(PortsOfSlot(*cardSlots));
        for (; !ports->eof(); ports->moveNext()) {
            const db::Value port = ports->field(0);
            const RecordValues* record = port.isNull() ? nullptr : plan.Find({port.toDouble()});
            if (!record)
                continue;
            const QString station = StationOf(*record, call.tenant);
            if (!station.isEmpty())
                rows.Append(port, station);
        }
    }
}

// Whatever their device: the mobile extensions are numbered by this sheet alone.
void AppendMobileExtensions(SheetCall& call, PortRows& rows)
{
    auto extensions = OpenConfiguration(kMobileExtensions);
    for (; !extensions->eof(); extensions->moveNext()) {
        const RecordValues record = ValuesOf(*extensions);
        const QString station = StationOf(record, call.tenant);
        if (!station.isEmpty())
            rows.Append(FieldOf(record, 0), station);
    }
}

void FillCardPortNumbers(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    PortRows rows(call);
    AppendCardPorts(call, rows);
    AppendMobileExtensions(call, rows);
}

// A port without a record keeps it that way.
void SetDevice(db::Recordset& table, std::int16_t port, int device)
{
    if (!FindRecord(table, PortCriteria(port)))
        return;
    table.edit();
    table.setField(kDeviceField, device);
    table.update();
}

int UnnumberedDevice(std::int16_t port)
{
    return port >= kFirstMobileExtension ? kMobileExtensionDevice : kFreeStationDevice;
}

void SaveCardPortNumbers(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    auto plan = OpenConfiguration(QStringLiteral("SELECT * FROM 724"));
    auto ports = OpenConfiguration(QStringLiteral("SELECT * FROM 8061"));
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        const bool numbered = !TrimmedCell(grid, row, kNumberCol).isEmpty();
        const db::Value number = numbered ? db::Value(CellNumber(grid, row, kNumberCol) - ShownShift())
                                          : db::Value(kNoNumber);
        UpsertRecord(call.table, PortCriteria(port), {{0, port}},
                     [&](db::Recordset& record) { record.setField(kNumberField, number); });
        const int device = numbered ? kNumberedDevice : UnnumberedDevice(port);
        SetDevice(*plan, port, device);
        SetDevice(*ports, port, device);
    }
}

// What the fill selects: the slots of the numbered cards, the ports of each, the plan's records.
QStringList FillSelections()
{
    if (!gdbWork)
        return {};
    QStringList selections{kSlotsOfNumberedCards, kNumberablePorts, kMobileExtensions};
    const auto cardSlots = gdbWork->openRecordset(kSlotsOfNumberedCards);
    for (; !cardSlots->eof(); cardSlots->moveNext())
        selections << PortsOfSlot(*cardSlots);
    return selections;
}

const SheetCaseRegistration mmc748(748, FillCardPortNumbers, SaveCardPortNumbers);
const ReadAheadRegistration mmc748Selections(FillSelections);

}  // namespace
