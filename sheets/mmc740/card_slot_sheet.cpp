// MMC 806: the card of each slot 0-9 of cabinet 0 (grid row s + 1 is slot s), with the ports of
// the current slot in grdToll. The cards and port devices come from the slot table gaSlots,
// which the sheet's editing rules change; the save writes it into table 806, the port devices
// into 8061 and into the device field of the dial number plan (724), and empties the station
// numbers of a slot whose card changed. On-line from version 1.04 a row also offers the
// slot's second card: choosing code 1 in column 3 makes it the slot's card.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/cards.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

using SlotTable = std::array<TSlotInfo, kSlotCount>;

constexpr int kCardCol = 1;
constexpr int kSecondCardCol = 2;
constexpr int kChoiceCol = 3;

// Table 806 by position.
constexpr int kCabinetField = 0;
constexpr int kSlotField = 1;
constexpr int kCardField = 2;
constexpr int kChoiceField = 3;
constexpr int kSecondCardField = 6;

constexpr int kKeepCode = 0;
constexpr int kAdoptCode = 1;
constexpr std::int16_t kSecondCardVersion = 104;
constexpr int kLastSlotPort = 141;

// Ports of the port grid: the number (width 0), the position from 1, the device.
constexpr int kPortNumberCol = 0;
constexpr int kPortPositionCol = 1;
constexpr int kPortDeviceCol = 2;

QString SlotCriteria(int slot)
{
    return "cabinet_no = 0 and slot_no = " + QString::number(slot);
}

int SlotOfRow(int row)
{
    return row - 1;
}

// Slot s holds its first port up to the one before the next slot's; slot 9 up to port 141.
int PortsOfSlot(int slot)
{
    const std::size_t s = std::size_t(slot);
    return (slot + 1 < kSlotCount ? kSlotFirstPorts[s + 1] : kLastSlotPort + 1) - kSlotFirstPorts[s];
}

QString CardName(const db::Recordset& card)
{
    return TrimmedText(card.field(1));
}

// The names of the first applicable row of each id of a definitions table (card_define,
// device_define: id in field 0), as `nameOf` reads them.
std::map<int, QString> DefinedNames(const QString& table, QString (*nameOf)(const db::Recordset&))
{
    gsSql = "SELECT * FROM " + table;
    auto rows = gdbSheetInfo->openRecordset(gsSql);
    std::map<int, QString> names;
    for (; !rows->eof(); rows->moveNext()) {
        const db::Value id = rows->field(0);
        if (!id.isNull() && RowApplies(*rows))
            names.try_emplace(int(id.toLong()), nameOf(*rows));
    }
    return names;
}

QString NameOf(const std::map<int, QString>& names, int id)
{
    const auto found = names.find(id);
    return id == kNoByteCode || found == names.end() ? QString() : found->second;
}

// The ports of slot 0 into the port grid; the sheet window refills it for the current row.
void FillSlotPorts(grid::GridModel& ports, const TSlotInfo& slot)
{
    const std::map<int, QString> devices = DefinedNames(QStringLiteral("device_define"), DeviceName);
    const int count = std::min<int>(slot.CardPorts, kSlotPortCapacity);
    ports.setRows(count + 1);
    for (int i = 0; i < count; ++i) {
        ports.setTextMatrix(i + 1, kPortNumberCol, QString::number(slot.FirstPort + i));
        ports.setTextMatrix(i + 1, kPortPositionCol, QString::number(i + 1));
        ports.setTextMatrix(i + 1, kPortDeviceCol, NameOf(devices, slot.PortDevice[std::size_t(i)]));
    }
}

// The second card of a slot's record; the empty text for none.
QString SecondCardName(db::Recordset& table, int slot)
{
    if (!FindRecord(table, SlotCriteria(slot)))
        return {};
    const db::Value card = table.field(kSecondCardField);
    if (IsUnsetCode(card))
        return {};
    std::uint8_t ports = 0;
    std::uint8_t deviceType = kNoByteCode;
    return GetCardName(std::uint8_t(card.toLong()), ports, deviceType);
}

// Off-line neither the second card nor the choice is shown; on-line before 1.04 only the
// choice.
void ShowChoiceColumns(grid::GridModel& grid)
{
    if (gbOnLine == 0) {
        grid.setColWidth(kSecondCardCol, 0);
        grid.setColWidth(kChoiceCol, 0);
    } else if (gnDbVersion < kSecondCardVersion) {
        grid.setColWidth(kSecondCardCol, 0);
    }
}

void FillCards(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const std::map<int, QString> cards = DefinedNames(QStringLiteral("card_define"), CardName);
    const int rows = std::min(grid.Rows(), kSlotCount + 1);
    for (int row = 1; row < rows; ++row) {
        const int slot = SlotOfRow(row);
        grid.setTextMatrix(row, kCardCol, NameOf(cards, gaSlots[std::size_t(slot)].StoredCardId));
        grid.setTextMatrix(row, kChoiceCol, call.CodeText(kKeepCode));
        if (gnDbVersion >= kSecondCardVersion)
            grid.setTextMatrix(row, kSecondCardCol, SecondCardName(call.table, slot));
    }
    ShowChoiceColumns(grid);
    FillSlotPorts(gobjSheetHost->grdToll(), gaSlots[0]);
}

// The port records of tables 8061 and 724; a port without a record is skipped in that table.
class PortRecords {
public:
    PortRecords() : devices_(open(QStringLiteral("SELECT * FROM 8061"))), plan_(open(QStringLiteral("SELECT * FROM 724")))
    {
    }

    void setDevice(int port, std::uint8_t device, bool clearStations)
    {
        if (FindRecord(*devices_, "port_no =" + QString::number(port))) {
            devices_->edit();
            devices_->setField(1, device);
            devices_->update();
        }
        if (FindRecord(*plan_, "port_no = " + QString::number(port))) {
            plan_->edit();
            plan_->setField(1, device);
            if (clearStations) {
                plan_->setField(2, QString());
                plan_->setField(3, QString());
            }
            plan_->update();
        }
    }

private:
    static std::unique_ptr<db::Recordset> open(const QString& sql)
    {
        gsSql = sql;
        return gdbWork->openRecordset(sql);
    }

    std::unique_ptr<db::Recordset> devices_;
    std::unique_ptr<db::Recordset> plan_;
};

// First pass for one slot: its record (fields 4 and 5 as the replaced record held them), its
// ports' devices, and its station numbers when the card changed.
void StoreSlot(SheetCall& call, PortRecords& ports, const RecordValues* replaced, TSlotInfo& slot, int number)
{
    const grid::GridModel& grid = call.grid;
    const int row = number + 1;
    std::uint8_t cardPorts = 0;
    const std::uint8_t secondCard = GetCardIdByName(TrimmedCell(grid, row, kSecondCardCol), cardPorts);
    const std::int16_t choice = CodeOfText(TrimmedCell(grid, row, kChoiceCol), 0);
    AppendRecordFrom(call.table, replaced, [&](db::Recordset& record) {
        record.setField(kCabinetField, 0);
        record.setField(kSlotField, number);
        record.setField(kCardField, slot.CardId);
        record.setField(kChoiceField, choice);
        record.setField(kSecondCardField, secondCard);
    });
    const bool cardChanged = slot.StoredCardId != slot.CardId;
    const int first = kSlotFirstPorts[std::size_t(number)];
    for (int i = 0; i < PortsOfSlot(number); ++i)
        ports.setDevice(first + i, slot.PortDevice[std::size_t(i)], cardChanged);
    slot.StoredCardId = slot.CardId;
}

// Second pass for one row: when its choice is code 1 and it names a second card, that card
// becomes the slot's card. Its ports lose their devices, then take the card's port device type;
// the station numbers stay. The slot table follows.
void AdoptSecondCard(SheetCall& call, PortRecords& ports, const QString& adoptText, SlotTable& table, int row)
{
    const grid::GridModel& grid = call.grid;
    const int number = SlotOfRow(row);
    const QString second = TrimmedCell(grid, row, kSecondCardCol);
    if (number < 0 || number >= kSlotCount || second.isEmpty() || adoptText.isEmpty()
        || TrimmedCell(grid, row, kChoiceCol) != adoptText)
        return;
    std::uint8_t portCount = 0;
    const std::uint8_t card = GetCardIdByName(second, portCount);
    if (!FindRecord(call.table, SlotCriteria(number)))
        throw std::logic_error("the slot's record was just written");
    call.table.edit();
    call.table.setField(kCardField, card);
    call.table.update();

    TSlotInfo& slot = table[std::size_t(number)];
    const int first = kSlotFirstPorts[std::size_t(number)];
    for (int i = 0; i < PortsOfSlot(number); ++i)
        ports.setDevice(first + i, kNoByteCode, false);
    slot.CardId = slot.StoredCardId = card;
    slot.CardPorts = 0;
    slot.PortDevice.fill(kNoByteCode);
    std::uint8_t cardPorts = 0;
    std::uint8_t deviceType = kNoByteCode;
    if (GetCardName(card, cardPorts, deviceType).isEmpty() || deviceType == kNoByteCode)
        return;
    // A card never reaches into the next slot's ports.
    slot.CardPorts = std::uint8_t(std::min<int>(cardPorts, PortsOfSlot(number)));
    for (int i = 0; i < slot.CardPorts; ++i) {
        ports.setDevice(first + i, deviceType, false);
        slot.PortDevice[std::size_t(i)] = deviceType;
    }
}

// Only the records of cabinet 0 are rewritten. The slot table takes what was written once
// every write is done; a save that does not stand gives the old one back (the sheet window).
void SaveCards(SheetCall& call)
{
    PortRecords ports;
    const RecordFinder replaced(call.table, {kCabinetField, kSlotField});
    SlotTable slotTable = gaSlots;
    ClearAndAppend(
        call.table, call.mmc,
        [&](RecordAppender&) {
            for (int number = 0; number < kSlotCount; ++number)
                StoreSlot(call, ports, replaced.Find({0, double(number)}), slotTable[std::size_t(number)], number);
        },
        {}, QStringLiteral("cabinet_no = 0"));
    const QString adoptText = SavedCodeText(kAdoptCode);
    const int rows = call.grid.Rows();
    for (int row = call.grid.FixedRows(); row < rows; ++row)
        AdoptSecondCard(call, ports, adoptText, slotTable, row);
    gaSlots = slotTable;
}

const SheetCaseRegistration mmc806(806, FillCards, SaveCards);

}  // namespace
