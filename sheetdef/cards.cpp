#include "sheetdef/cards.h"

#include "core/vb.h"
#include "sheetdef/files_as_read.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kErrSubscriptOutOfRange = 9;

using SlotTable = std::array<TSlotInfo, kSlotCount>;

// Ports of six cards whose device types are fixed whatever card_define says.
struct FixedPortKind {
    std::uint8_t card;
    std::int16_t firstPort;
    std::int16_t lastPort;
    std::uint8_t device;
};

constexpr std::array<FixedPortKind, 13> kFixedPortKinds{{
    {0, 16, 16, 15},
    {0, 17, 17, 12},
    {13, 0, 1, 7},
    {14, 0, 1, 7},
    {14, 2, 5, 6},
    {15, 0, 1, 9},
    {45, 4, 4, 15},
    {45, 5, 5, 12},
    {45, 9, 9, 16},
    {254, 0, 3, 18},
    {254, 4, 4, 15},
    {254, 5, 5, 12},
    {254, 9, 9, 16},
}};

bool hasFixedPortKinds(std::uint8_t card)
{
    for (const FixedPortKind& kind : kFixedPortKinds) {
        if (kind.card == card)
            return true;
    }
    return false;
}

std::uint8_t fixedPortKind(std::uint8_t card, std::int16_t port)
{
    for (const FixedPortKind& kind : kFixedPortKinds) {
        if (kind.card == card && port >= kind.firstPort && port <= kind.lastPort)
            return kind.device;
    }
    return kNoCard;
}

std::uint8_t toByte(const db::Value& value)
{
    return vb::CByte(value.toDouble());
}

std::int16_t toInt16(const db::Value& value)
{
    return vb::CInt(value.toDouble());
}

// Ports whose device is fixed on the main board, whatever their range says.
std::uint8_t deviceOfRangePort(std::int16_t port, const db::Recordset& range)
{
    switch (port) {
    case 16:
        return 15;
    case 17:
        return 12;
    case 143:
        return 34;
    default:
        return toByte(range.field(3));
    }
}

std::uint8_t& portDeviceEntry(SlotTable& slotTable, int slot, int index)
{
    if (index < 0 || index >= kSlotPortCapacity)
        throw vb::Error(kErrSubscriptOutOfRange, "Subscript out of range");
    return slotTable[slot].PortDevice[index];
}

struct AddedCard {
    int slot;
    std::uint8_t card;
};

struct AddedPort {
    std::int16_t port;
    std::uint8_t device;
    db::Value cabinet;
    db::Value slot;
    int index;
};

// Whether a pass over the tables writes what is missing or only finds whether anything is.
struct Completion {
    bool writes = false;
    bool missing = false;   // a record or value the pass did not write
};

// Whether the pass may write a record it found missing or Null; notes it when it may not.
bool mayComplete(Completion& completion)
{
    completion.missing |= !completion.writes;
    return completion.writes;
}

void addSlotRecord(db::Recordset& slotRecords, const AddedCard& added)
{
    slotRecords.addNew();
    slotRecords.setField("cabinet_no", 0);
    slotRecords.setField("slot_no", added.slot);
    slotRecords.setField("card_id", added.card);
    slotRecords.update();
}

// The slot's card record, added or given its default card when missing or Null.
std::uint8_t completeSlotCard(db::Recordset& slotRecords, int slot, Completion& completion)
{
    const std::uint8_t defaultCard = slot == 0 ? 0 : kNoCard;
    slotRecords.findFirst("cabinet_no = 0 and slot_no =" + QString::number(slot));
    if ((slotRecords.noMatch() || slotRecords.field("card_id").isNull()) && !mayComplete(completion))
        return defaultCard;
    if (slotRecords.noMatch()) {
        addSlotRecord(slotRecords, {slot, defaultCard});
        return defaultCard;
    }
    if (slotRecords.field("card_id").isNull()) {
        slotRecords.edit();
        slotRecords.setField("card_id", defaultCard);
        slotRecords.update();
        return defaultCard;
    }
    return toByte(slotRecords.field("card_id"));
}

void loadSlotCards(db::Recordset& slotRecords, db::Recordset& cards, SlotTable& slotTable, Completion& completion)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        TSlotInfo& info = slotTable[slot];
        const std::uint8_t card = completeSlotCard(slotRecords, slot, completion);
        info.StoredCardId = card;
        info.CardId = card;
        info.CardPorts = 0;
        if (FindFirstApplicable(cards, "card_id = " + QString::number(card)))
            info.CardPorts = toByte(cards.field(2));
        if ((card == 13 || card == 15) && (slot == 6 || slot == 7))
            info.CardPorts = 5;
        info.PortDevice.fill(kNoCard);
    }
}

// The device field of each port's first record, by port number, as findFirst finds them; no
// map when a port number is held as a fraction or a text, which a criteria may still find equal.
using PortDevices = std::optional<std::map<std::int16_t, db::Value>>;

PortDevices portDevicesOf(db::Recordset& ports)
{
    std::map<std::int16_t, db::Value> devices;
    for (; !ports.eof(); ports.moveNext()) {
        const db::Value port = ports.field(0);
        if (port.isNull())
            continue;   // never equal to a number
        if (!port.isInteger())
            return std::nullopt;
        devices.emplace(std::int16_t(port.toLong()), ports.field(1));
    }
    return devices;
}

std::uint8_t addPortRecord(db::Recordset& ports, const AddedPort& added)
{
    ports.addNew();
    ports.setField(0, added.port);
    ports.setField(1, added.device);
    ports.setField(2, added.cabinet);
    ports.setField(3, added.slot);
    ports.setField(4, added.index);
    ports.update();
    return added.device;
}

AddedPort portOfRange(const db::Recordset& range, std::int16_t port, int index, std::uint8_t device)
{
    return {port, device, range.field(1), range.field(2), index};
}

// The port's record, added or given the rule's device when missing or Null; the device
// the record then holds. With the map, only a record to edit is looked for.
std::uint8_t completePort(db::Recordset& ports, PortDevices& known, const db::Recordset& range, std::int16_t port,
                          int index, Completion& completion)
{
    const std::uint8_t ruleDevice = deviceOfRangePort(port, range);
    if (known) {
        const auto found = known->find(port);
        if (found != known->end() && !found->second.isNull())
            return toByte(found->second);
        const bool held = found != known->end();
        if (!mayComplete(completion))
            return ruleDevice;
        (*known)[port] = ruleDevice;
        if (!held)
            return addPortRecord(ports, portOfRange(range, port, index, ruleDevice));
    }
    ports.findFirst("port_no =" + QString::number(port));
    if ((ports.noMatch() || ports.field(1).isNull()) && !mayComplete(completion))
        return ruleDevice;
    if (ports.noMatch())
        return addPortRecord(ports, portOfRange(range, port, index, ruleDevice));
    if (ports.field(1).isNull()) {
        ports.edit();
        ports.setField(1, ruleDevice);
        ports.update();
        return ruleDevice;
    }
    return toByte(ports.field(1));
}

bool rangeApplies(const db::Recordset& range)
{
    return IsApplicable(vb::Trim(range.field(7).toText()), vb::Trim(range.field(8).toText()),
                        vb::Trim(range.field(9).toText()));
}

// Every range in a slot gets its port records; ranges of slots 0 to 9 also load the slot table.
void loadSlotPorts(db::Recordset& ranges, db::Recordset& ports, SlotTable& slotTable, Completion& completion)
{
    PortDevices known = portDevicesOf(ports);
    ranges.moveLast();
    const int rangeCount = ranges.recordCount();
    ranges.moveFirst();
    for (int r = 0; r < rangeCount; ++r, ranges.moveNext()) {
        if (!rangeApplies(ranges))
            continue;
        const std::uint8_t slot = toByte(ranges.field(2));
        const std::int16_t first = toInt16(ranges.field(5));
        const std::int16_t last = toInt16(ranges.field(6));
        int index = 0;
        for (int port = first; port <= last; ++port, ++index) {
            const std::uint8_t device = completePort(ports, known, ranges, std::int16_t(port), index, completion);
            if (slot < kSlotCount)
                portDeviceEntry(slotTable, slot, index) = device;
        }
    }
}

const QString kSlotRecordsSql = QStringLiteral("SELECT * FROM 806 ORDER BY cabinet_no,slot_no");
const QString kPortRecordsSql = QStringLiteral("SELECT * FROM 8061 ORDER BY port_no");

void completeSlotTables(SlotTable& slotTable, Completion& completion)
{
    gsSql = "SELECT * FROM port_info WHERE (syskind = 1 and slot <> 255) ORDER BY start";
    auto ranges = gdbSheetInfo->openRecordset(gsSql);
    {
        gsSql = kSlotRecordsSql;
        auto slotRecords = gdbWork->openRecordset(gsSql);
        gsSql = "SELECT * FROM card_define";
        auto cards = gdbSheetInfo->openRecordset(gsSql);
        loadSlotCards(*slotRecords, *cards, slotTable, completion);
    }
    for (int slot = 0; slot < kSlotCount; ++slot)
        slotTable[slot].FirstPort = kSlotFirstPorts[slot];
    gsSql = kPortRecordsSql;
    auto ports = gdbWork->openRecordset(gsSql);
    loadSlotPorts(*ranges, *ports, slotTable, completion);
}

// The slot table loaded from complete tables, kept with the file, the definitions and the
// settings it was loaded from: it holds while neither file changed, through this handle or
// another, and the applicability settings stay.
struct LoadedSlotTable {
    FilesAsRead files;
    std::uint8_t country = 0;
    std::uint8_t system = 0;
    std::int16_t version = 0;
    SlotTable slotTable{};

    bool holds() const
    {
        return country == gnCountry && system == gnSystemId && version == gnDbVersion && files.stillHold();
    }
};

std::optional<LoadedSlotTable> kept;

// The slot table just loaded from complete tables, kept: the card sheet's next open loads it
// again without reading the tables, until the file, the definitions or the settings change.
void keepLoadedTable()
{
    kept.reset();
    try {
        kept = LoadedSlotTable{FilesAsRead::now(), gnCountry, gnSystemId, gnDbVersion, gaSlots};
    } catch (const std::runtime_error&) {
        // the next open reads the tables again
    }
}

// The writes of a completion in one transaction of the file; a failure rolls them all back
// (false).
bool inOneTransaction(const std::function<void()>& write)
{
    try {
        gdbWork->beginTrans();
    } catch (const std::runtime_error&) {
        return false;
    }
    try {
        write();
        gdbWork->commitTrans();
        return true;
    } catch (const std::runtime_error&) {
        try {
            gdbWork->rollback();
        } catch (const std::runtime_error&) {
            // The failure has already ended the completion.
        }
        return false;
    }
}

// The kept slot table loaded; false when none holds.
bool loadKept()
{
    if (!kept || !kept->holds()) {
        kept.reset();
        return false;
    }
    gaSlots = kept->slotTable;
    return true;
}

}  // namespace

QString GetCardName(std::uint8_t cardId, std::uint8_t& ports, std::uint8_t& deviceType)
{
    try {
        gsSql = "SELECT * FROM card_define";
        auto cards = gdbSheetInfo->openRecordset(gsSql);
        if (!FindFirstApplicable(*cards, "card_id = " + QString::number(cardId)))
            return {};
        const db::Value name = cards->field(1);
        const QString trimmed = name.isNull() ? QString() : vb::Trim(name.toText());
        if (trimmed.isEmpty())
            return {};
        const std::uint8_t cardPorts = toByte(cards->field(2));
        const std::uint8_t cardDevice = toByte(cards->field(3));
        ports = cardPorts;
        deviceType = cardDevice;
        return trimmed;
    } catch (const std::runtime_error&) {
        return {};
    }
}

std::uint8_t GetCardIdByName(const QString& name, std::uint8_t& ports)
{
    try {
        if (name.isEmpty() || name == LoadTitleString(kTextNoCard))
            return kNoCard;
        gsSql = "SELECT * FROM card_define";
        auto cards = gdbSheetInfo->openRecordset(gsSql);
        if (!FindFirstApplicable(*cards, "name = " + db::quote(name)))
            return kNoCard;
        const db::Value id = cards->field("card_id");
        if (id.isNull() || id.toLong() == kNoCard)
            return kNoCard;
        const std::uint8_t card = toByte(id);
        ports = toByte(cards->field(2));
        return card;
    } catch (const std::runtime_error&) {
        return kNoCard;
    }
}

std::uint8_t GetCardPortKind(std::uint8_t cardId, std::int16_t portIndex)
{
    try {
        gsSql = "SELECT * FROM card_define WHERE card_id = " + QString::number(cardId);
        auto card = gdbSheetInfo->openRecordset(gsSql);
        if (card->eof())
            return kNoCard;
        if (hasFixedPortKinds(cardId))
            return fixedPortKind(cardId, portIndex);
        return portIndex < card->field(2).toLong() ? toByte(card->field(3)) : kNoCard;
    } catch (const std::runtime_error&) {
        return kNoCard;
    }
}

void PrepareSlotCardTable()
{
    if (!gdbWork || !gdbSheetInfo)
        return;
    if (loadKept())
        return;
    // A file whose tables are complete is only read: no write transaction, nothing reaches the
    // disk and the other tables' caches stay as read.
    Completion completion;
    try {
        completeSlotTables(gaSlots, completion);
    } catch (const std::runtime_error&) {
        return;
    }
    if (completion.missing) {
        completion.writes = true;
        if (!inOneTransaction([&] { completeSlotTables(gaSlots, completion); }))
            return;
    }
    keepLoadedTable();
}
