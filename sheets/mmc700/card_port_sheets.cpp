// MMC 736 and 737, on the card slots holding card 254 or 19 (table 806). 736 numbers the
// ports of those cards (1-64) that have a station number for the tenant, and its save gives
// each listed port the device type that follows from its number, in the plan (724) and in the
// port table (8061). 737 lists the slots with two values each: numbers from 1 in country 1,
// texts of the sheet's code list elsewhere.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <vector>

namespace {

constexpr std::int16_t kPortSheet = 736;
constexpr std::int16_t kSlotSheet = 737;

constexpr int kCardAa = 254;   // only its ports at positions 0-3 that have a device
constexpr int kSixteenSli = 19;
constexpr int kNoDevice = 255;
constexpr int kFirstPositionOfOtherUse = 4;

// The sheet shows 1 to 64 and the table holds 0 to 63, so 63 is the highest stored value that
// counts as a number. Anything above it, such as the 255 of a blank cell, means no number.
constexpr int kLastNumber = 63;   // stored from 0
constexpr int kNoNumber = 255;
constexpr int kNumberedDevice = 15;
constexpr int kUnnumberedDevice = 18;

constexpr int kFirstDataRow = 1;   // 737: one fixed row
constexpr std::uint8_t kCountryOfNumbers = 1;
const QString kZeroGain = QStringLiteral("+0.0 db");

struct Slot {
    int cabinet = 0;
    int slot = 0;
    int card = 0;
};

// Leaves the statement in the shared gsSql before opening it, so gsSql afterwards holds the last
// selection opened through here.
std::unique_ptr<db::Recordset> OpenConfiguration(const QString& sql)
{
    gsSql = sql;
    return gdbWork->openRecordset(gsSql);
}

// The order by cabinet and slot is also the row order of 737 and the order in which 736 goes
// through the slots.
const QString kSlotsOfTheCards = "SELECT * FROM 806 WHERE (card_id = " + QString::number(kCardAa) +
                                 " or card_id = " + QString::number(kSixteenSli) + ") ORDER BY cabinet_no,slot_no";

// Reads by field position (cabinet, slot, card) from the current record to the end, which leaves
// the recordset used up. It takes an open recordset so that PortSheetSelections can share it
// without writing gsSql.
std::vector<Slot> SlotsOf(db::Recordset& cardSlots)
{
    std::vector<Slot> listed;
    for (; !cardSlots.eof(); cardSlots.moveNext())
        listed.push_back({int(cardSlots.field(0).toLong()), int(cardSlots.field(1).toLong()), int(cardSlots.field(2).toLong())});
    return listed;
}

std::vector<Slot> CardSlots()
{
    // The temporary recordset lives until this statement ends, so it stays open while SlotsOf
    // reads it.
    return SlotsOf(*OpenConfiguration(kSlotsOfTheCards));
}

// ---- MMC 736 ------------------------------------------------------------------------------

constexpr int kPortColumn = 0;
constexpr int kStationColumn = 1;
constexpr int kNumberColumn = 2;

// Card 254 in cabinet 0, slot 2 gives "(cabinet = 0 and slot = 2 and port < 4 and device_id <>
// 255)". Card 19 in the same place stops after the slot condition, so its ports are taken whatever
// their position or device.
QString PortsOfSlotSql(const Slot& slot)
{
    QString sql = "SELECT * FROM 8061 WHERE (cabinet = " + QString::number(slot.cabinet) +
                  " and slot = " + QString::number(slot.slot);
    if (slot.card == kCardAa)
        sql += " and port < " + QString::number(kFirstPositionOfOtherUse) + " and device_id <> " +
               QString::number(kNoDevice);
    // The parenthesis opened before the cabinet closes here, after the optional condition. Within
    // a slot the ports come highest first, and the sheet keeps that order.
    return sql + ") ORDER BY port DESC";
}

// A missing record, a Null and a value above 63 show as blank. Stored 0 shows as "1", 63 as "64",
// and 255 as blank, which is how StoredNumber writes a blank cell.
QString NumberShown(const RecordValues* record)
{
    if (!record)
        return {};
    const db::Value& number = FieldOf(*record, 1);
    return number.isNull() || number.toLong() > kLastNumber ? QString() : QString::number(number.toLong() + 1);
}

// Goes from slot to port to plan record: a port becomes a row when the plan has a station number
// for it under the current tenant. The numbers come from the sheet's own table by the same port
// key.
void FillCardPorts(SheetCall& call)
{
    const std::vector<Slot> cardSlots = CardSlots();
    auto planRecords = OpenConfiguration(QStringLiteral("SELECT * FROM 724"));
    const RecordFinder plan(*planRecords, {0});
    const RecordFinder numbers(call.table, {0});
    grid::GridModel& grid = call.grid;
    // Drops the rows of an earlier fill. Rows are then added one at a time, because how many ports
    // have a station is not known until the plan has been searched.
    grid.setRows(grid.FixedRows());
    for (const Slot& slot : cardSlots) {
        auto ports = OpenConfiguration(PortsOfSlotSql(slot));
        for (; !ports->eof(); ports->moveNext()) {
            const db::Value port = ports->field(0);
            // A port field that is Null cannot be looked up; it ends with an empty station and is
            // skipped like a port without one.
            const RecordValues* record = port.isNull() ? nullptr : plan.Find({port.toDouble()});
            // The plan holds the station numbers from field 2 on, one field per tenant: tenant 0
            // reads field 2 and tenant 1 field 3.
            const QString station = record ? TrimmedText(FieldOf(*record, call.tenant + 2)) : QString();
            if (station.isEmpty())
                continue;
            const int row = grid.Rows();
            grid.setRows(row + 1);
            grid.setTextMatrix(row, kPortColumn, port.toText());
            grid.setTextMatrix(row, kStationColumn, station);
            grid.setTextMatrix(row, kNumberColumn, NumberShown(numbers.Find({port.toDouble()})));
        }
    }
}

// Inverse of NumberShown: "1" gives 0, "64" gives 63 and a blank cell gives 255. Text that Val
// reads as 0 gives -1, which the range check in SaveCardPorts counts as no number.
std::int16_t StoredNumber(const grid::GridModel& grid, int row)
{
    if (TrimmedCell(grid, row, kNumberColumn).isEmpty())
        return kNoNumber;
    return vb::CInt(vb::Val(grid.TextMatrix(row, kNumberColumn)) - 1);
}

// A port without a record in the table keeps it that way: no other record is touched.
void SetDevice(db::Recordset& table, std::int16_t port, int device)
{
    if (!FindRecord(table, PortCriteria(port)))
        return;
    table.edit();
    // Field 1 is the device type in both the plan and the port table, so one function can write
    // either.
    table.setField(1, device);
    table.update();
}

// Table 736 has no tenant: only the records of the listed ports give way, so the numbers set
// under the other tenant stay.
QString ListedPorts(const grid::GridModel& grid)
{
    QString where;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        where += (where.isEmpty() ? "" : " OR ") + PortCriteria(PortOfRow(grid, row));
    return where;
}

// Rewrites the numbers of the listed ports and keeps their device types in step, row by row. The
// device is derived from the number just stored, so a port cannot end up with one that disagrees
// between plan and port table, as far as it has a record in each.
void SaveCardPorts(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // Without rows ListedPorts would be an empty condition naming no port, so the save ends before
    // anything is cleared.
    if (grid.Rows() <= grid.FixedRows())
        return;
    auto plan = OpenConfiguration(QStringLiteral("SELECT * FROM 724"));
    auto ports = OpenConfiguration(QStringLiteral("SELECT * FROM 8061"));
    ClearAndAppend(call.table, kPortSheet, [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const std::int16_t port = PortOfRow(grid, row);
            const std::int16_t number = StoredNumber(grid, row);
            records.Append([&](db::Recordset& record) {
                record.setField(0, port);
                record.setField(1, number);
            });
            // A cell with "5" is stored as 4 and gives device 15. A blank cell is stored as 255
            // and gives device 18.
            const int device = number >= 0 && number <= kLastNumber ? kNumberedDevice : kUnnumberedDevice;
            SetDevice(*plan, port, device);
            SetDevice(*ports, port, device);
        }
    }, {}, ListedPorts(grid));
}

// ---- MMC 737 ------------------------------------------------------------------------------

constexpr int kCabinetColumn = 0;
constexpr int kSlotColumn = 1;
constexpr int kFirstValueColumn = 2;
constexpr int kValues = 2;
constexpr int kFirstValueField = 2;

bool CountsNumbers()
{
    return gnCountry == kCountryOfNumbers;
}

// A slot without a record shows the starting value, "1" or "+0.0 db", while a record with a Null
// field shows blank. Otherwise a stored 2 shows as "3" in country 1 and as the list's text for
// code 2 elsewhere.
QString ValueShown(SheetCall& call, const RecordValues* record, int field)
{
    if (!record)
        return CountsNumbers() ? QStringLiteral("1") : kZeroGain;
    const db::Value& value = FieldOf(*record, field);
    if (value.isNull())
        return {};
    return CountsNumbers() ? QString::number(value.toLong() + 1) : call.CodeText(int(value.toLong()));
}

void FillCardSlots(SheetCall& call)
{
    const std::vector<Slot> cardSlots = CardSlots();
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    // One row per slot below the heading. The count is known beforehand here, unlike on 736.
    grid.setRows(kFirstDataRow + int(cardSlots.size()));
    const RecordFinder values(call.table, {0, 1});
    int row = kFirstDataRow;
    for (const Slot& slot : cardSlots) {
        const RecordValues* record = values.Find({double(slot.cabinet), double(slot.slot)});
        // Cabinets and slots are stored from 0 and shown from 1, while the lookup above uses the
        // stored values. ListedSlots and SaveCardSlots subtract the 1 again.
        grid.setTextMatrix(row, kCabinetColumn, QString::number(slot.cabinet + 1));
        grid.setTextMatrix(row, kSlotColumn, QString::number(slot.slot + 1));
        for (int i = 0; i < kValues; ++i)
            grid.setTextMatrix(row, kFirstValueColumn + i, ValueShown(call, record, kFirstValueField + i));
        ++row;
    }
}

// Inverse of ValueShown, and it must test the country the same way: "3" is stored as 2 in country
// 1, while elsewhere the text is turned back into its code with offset 0.
std::int16_t ValueStored(const grid::GridModel& grid, int row, int col)
{
    if (CountsNumbers())
        return vb::CInt(CellNumber(grid, row, col) - 1);
    return CodeOfText(TrimmedCell(grid, row, col), 0);
}

// The records of the listed slots give way to what the sheet shows; a slot that no longer
// holds one of the two cards keeps its record.
QString ListedSlots(const grid::GridModel& grid)
{
    // A row showing cabinet 1 and slot 3 adds "(cabinet_no = 0 and slot_no = 2)". Further rows are
    // joined with OR.
    QString where;
    for (int row = kFirstDataRow; row < grid.Rows(); ++row) {
        where += (where.isEmpty() ? "(" : " OR (") +
                 QStringLiteral("cabinet_no = %1 and slot_no = %2)")
                     .arg(vb::CInt(CellNumber(grid, row, kCabinetColumn) - 1))
                     .arg(vb::CInt(CellNumber(grid, row, kSlotColumn) - 1));
    }
    return where;
}

void SaveCardSlots(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // With no slot listed the condition from ListedSlots would be empty, so nothing is cleared or
    // written.
    if (grid.Rows() <= kFirstDataRow)
        return;
    ClearAndAppend(call.table, kSlotSheet, [&](RecordAppender& records) {
        for (int row = kFirstDataRow; row < grid.Rows(); ++row) {
            records.Append([&](db::Recordset& record) {
                record.setField(0, CellNumber(grid, row, kCabinetColumn) - 1);
                record.setField(1, CellNumber(grid, row, kSlotColumn) - 1);
                for (int i = 0; i < kValues; ++i)
                    record.setField(kFirstValueField + i, ValueStored(grid, row, kFirstValueColumn + i));
            });
        }
    }, {}, ListedSlots(grid));
}

// What 736's fill selects: the slots of the cards and the ports of each.
QStringList PortSheetSelections()
{
    // The port selections depend on which slots hold the cards, so the slot list has to be read
    // here first. Without an open database there is nothing to read and the list stays empty.
    if (!gdbWork)
        return {};
    QStringList selections{kSlotsOfTheCards};
    for (const Slot& slot : SlotsOf(*gdbWork->openRecordset(kSlotsOfTheCards)))
        selections << PortsOfSlotSql(slot);
    return selections;
}

const SheetCaseRegistration mmc736(kPortSheet, FillCardPorts, SaveCardPorts);
// These selections are built from the same constant and function as the fill, so a change to the
// SQL reaches both.
const ReadAheadRegistration mmc736Selections(PortSheetSelections);
const SheetCaseRegistration mmc737(kSlotSheet, FillCardSlots, SaveCardSlots);

}  // namespace
