/*
 * Checks the card lookups over card_define and the preparation of the slot table from tables 806
 * and 8061. The lookup tests add definitions of their own and read back kinds, names, ids and port
 * counts. The preparation tests empty both tables, run PrepareSlotCardTable and compare card
 * records, port records and the global gaSlots, which have to agree. The later fixtures work out
 * the expected tables independently, and use the file's change mark and statement traces to tell
 * whether a preparation wrote or read anything.
 */
#include "sheetdef/cards.h"

#include "sheetdef/lookups.h"
#include "sheetdef_fixture.h"
#include "../common/statement_trace.h"
#include "shellstate/shell_globals.h"

#include <QRegularExpression>

#include <array>
#include <map>
#include <optional>

namespace {

class CardLookups : public SheetdefTest {
protected:
    // The system mask and version range make the definition apply here, so `country` decides
    // whether the lookups see it.
    static void addCard(int id, const QString& name, int ports, int device, const QString& country = allCountries())
    {
        addRow(*gdbSheetInfo, "card_define",
               {{"card_id", id}, {"name", name}, {"port", ports}, {"device", device}, {"country", country},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}, {"position", 1}});
    }
};

// The main board and cards 13, 14, 15, 45 and 254 have kinds laid down per port. Card 200 gives
// its definition's device for the ports below its count: 0 to 2 give 20, and port 3 gives 255.
TEST_F(CardLookups, PortKinds)
{
    addCard(200, "Test Card", 3, 20);
    struct Case {
        std::uint8_t card;
        std::int16_t port;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {0, 16, 15}, {0, 17, 12}, {0, 3, 255},                                  // main board
        {13, 0, 7}, {13, 1, 7}, {13, 2, 255},
        {14, 1, 7}, {14, 2, 6}, {14, 5, 6}, {14, 6, 255},
        {15, 0, 9}, {15, 2, 255},
        {45, 4, 15}, {45, 5, 12}, {45, 9, 16}, {45, 3, 255}, {45, 6, 255},
        {254, 0, 18}, {254, 3, 18}, {254, 4, 15}, {254, 5, 12}, {254, 9, 16}, {254, 7, 255},
        {200, 0, 20}, {200, 2, 20}, {200, 3, 255},                              // the defined kind
        {201, 0, 255},                                                          // no definition
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCardPortKind(c.card, c.port), c.kind) << int(c.card) << "/" << c.port;

    // Port 2 of card 14 gave 6 above. Without its record in card_define the card counts as
    // unknown, fixed layout or not.
    gdbSheetInfo->execute("DELETE * FROM card_define WHERE card_id = 14");
    EXPECT_EQ(GetCardPortKind(14, 2), 255) << "fixed kinds need a definition";
}

TEST_F(CardLookups, NamesAndIds)
{
    // The blanks check the trimming. The apostrophe would end a quoted text in a query, so the
    // lookup by this name further down has to cope with it.
    addCard(200, " O'Neil Card ", 3, 20);
    // Both Twins have the same name, so the lookup by name must pass over 201 and give 202 with
    // its 8 ports.
    addCard(201, "Twin", 4, 15, QString(64, u'0'));   // does not apply
    addCard(202, "Twin", 8, 16);
    addCard(203, "   ", 2, 15);
    addCard(255, "Nothing", 0, 255);

    // None of the definitions added here has 99 as count or device, so a 99 afterwards means the
    // call left the argument alone.
    std::uint8_t ports = 99;
    std::uint8_t device = 99;
    EXPECT_EQ(GetCardName(200, ports, device), "O'Neil Card");
    EXPECT_EQ(ports, 3);
    EXPECT_EQ(device, 20);
    // Three ways to have no name: 201 does not apply, 203 has blanks for a name and 204 has no
    // record.
    for (std::uint8_t card : {201, 203, 204}) {
        ports = 99;
        device = 99;
        EXPECT_EQ(GetCardName(card, ports, device), "") << int(card);
        EXPECT_EQ(ports, 99);
        EXPECT_EQ(device, 99);
    }

    ports = 99;
    EXPECT_EQ(GetCardIdByName(" O'Neil Card ", ports), 200);
    EXPECT_EQ(ports, 3);
    EXPECT_EQ(GetCardIdByName("Twin", ports), 202);
    EXPECT_EQ(ports, 8);
    ports = 99;
    const QString noCardText = LoadTitleString(kTextNoCard);
    // An empty text would repeat the QString() case of the loop and prove nothing about the text
    // for no card.
    ASSERT_FALSE(noCardText.isEmpty());
    // "Nothing" does have a record, with id 255. The answer is the same as for an unknown name,
    // and its port count of 0 is not handed out.
    for (const QString& name : {QString(), noCardText, QString("Nothing"), QString("Unknown")}) {
        EXPECT_EQ(GetCardIdByName(name, ports), kNoCard) << name.toStdString();
        EXPECT_EQ(ports, 99);
    }
}

// With the table gone the queries fail instead of finding nothing. Callers get the same values as
// for an unknown card, and the out arguments keep their 99. Port 16 of card 0 gives 15 while the
// table is there, so the result here comes from the failure.
TEST_F(CardLookups, FailuresGiveTheNotFoundValues)
{
    gdbSheetInfo->execute("DROP TABLE card_define");
    std::uint8_t ports = 99;
    std::uint8_t device = 99;
    EXPECT_EQ(GetCardName(0, ports, device), "");
    EXPECT_EQ(GetCardIdByName("MCP", ports), kNoCard);
    EXPECT_EQ(GetCardPortKind(0, 16), kNoCard);
    EXPECT_EQ(ports, 99);
}

// Tables 806 and 8061 as the template has them, and a slot table holding leftovers.
class SlotCardTable : public SheetdefTest {
protected:
    void SetUp() override
    {
        SheetdefTest::SetUp();
        gdbWork->execute("DELETE * FROM 806");
        gdbWork->execute("DELETE * FROM 8061");
        // A field that the preparation does not write shows up as 77 in the comparisons. FirstPort
        // is the exception; it starts from its default value.
        for (TSlotInfo& slot : gaSlots) {
            slot = TSlotInfo{};
            slot.StoredCardId = slot.CardId = slot.CardPorts = 77;
            slot.PortDevice.fill(77);
        }
    }

    struct PortRecord {
        int device;
        int cabinet;
        int slot;
        int index;
    };

    // Reads 8061 by position: port, device, cabinet, slot, index. A Null device becomes -1, so it
    // cannot be taken for device 0, and a port that occurs twice is reported.
    static std::map<int, PortRecord> portRecords()
    {
        std::map<int, PortRecord> records;
        auto ports = gdbWork->openRecordset("SELECT * FROM 8061");
        for (; !ports->eof(); ports->moveNext()) {
            const int port = int(ports->field(0).toLong());
            EXPECT_EQ(records.count(port), 0u) << "port " << port << " twice";
            records[port] = {int(ports->field(1).longOr(-1)), int(ports->field(2).toLong()),
                             int(ports->field(3).toLong()), int(ports->field(4).toLong())};
        }
        return records;
    }

    static std::map<int, int> slotCards()
    {
        std::map<int, int> cards;
        auto slotRecords = gdbWork->openRecordset("SELECT * FROM 806 WHERE cabinet_no = 0");
        for (; !slotRecords->eof(); slotRecords->moveNext()) {
            const int slot = int(slotRecords->field("slot_no").toLong());
            EXPECT_EQ(cards.count(slot), 0u) << "slot " << slot << " twice";
            cards[slot] = int(slotRecords->field("card_id").longOr(-1));
        }
        return cards;
    }

    // The device of the port range of a slot in the delivered definitions.
    static int rangeDeviceOfSlot(int slot)
    {
        auto range = gdbSheetInfo->openRecordset("SELECT * FROM port_info WHERE syskind = 1 and cabinet = 0 and slot = " +
                                                 QString::number(slot));
        // A function that returns a value cannot use ASSERT, so a missing range is reported here
        // and answered with -1 below.
        EXPECT_FALSE(range->eof()) << "slot " << slot << " has no port range";
        return range->eof() ? -1 : int(range->field(3).toLong());
    }

    // A slot reaches up to the first port of the next one; the last slot has no successor and ends
    // before 142.
    static int slotSize(int slot)
    {
        const int next = slot + 1 < kSlotCount ? kSlotFirstPorts[slot + 1] : 142;
        return next - kSlotFirstPorts[slot];
    }

    static int fixedDevice(int port, int rangeDevice)
    {
        return port == 16 ? 15 : port == 17 ? 12 : rangeDevice;
    }

    static void addSlotCard(int slot, const db::Value& card)
    {
        addRow(*gdbWork, "806", {{"cabinet_no", 0}, {"slot_no", slot}, {"card_id", card}});
    }

    static void addPort(int port, const db::Value& device, int slot, int index)
    {
        addRow(*gdbWork, "8061", {{"port_no", port}, {"device_id", device}, {"cabinet", 0}, {"slot", slot}, {"port", index}});
    }
};

// Other tests take slot sizes from kSlotFirstPorts and devices from port_info, so the two have to
// agree. `end` is the last port itself, hence the + 1.
TEST_F(SlotCardTable, PortRangesOfTheDefinitionsMatchTheSlots)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto range = gdbSheetInfo->openRecordset("SELECT * FROM port_info WHERE syskind = 1 and cabinet = 0 and slot = " +
                                                 QString::number(slot));
        ASSERT_FALSE(range->eof()) << slot;
        EXPECT_EQ(range->field("start").toLong(), kSlotFirstPorts[slot]) << slot;
        EXPECT_EQ(range->field("end").toLong() - range->field("start").toLong() + 1, slotSize(slot)) << slot;
    }
}

TEST_F(SlotCardTable, EmptyTablesGetCabinetZeroAndThePortsOfEachSlot)
{
    PrepareSlotCardTable();

    const std::map<int, int> cards = slotCards();
    ASSERT_EQ(cards.size(), std::size_t(kSlotCount));
    std::uint8_t mainBoardPorts = 0;
    std::uint8_t unusedDevice = 0;
    ASSERT_FALSE(GetCardName(0, mainBoardPorts, unusedDevice).isEmpty());
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slot 0 defaults to the main board, card 0, and the other slots to 255, no card.
        const int card = slot == 0 ? 0 : 255;
        EXPECT_EQ(cards.at(slot), card) << slot;
        EXPECT_EQ(gaSlots[slot].StoredCardId, card) << slot;
        EXPECT_EQ(gaSlots[slot].CardId, card) << slot;
        EXPECT_EQ(gaSlots[slot].CardPorts, slot == 0 ? mainBoardPorts : 0) << slot;
        EXPECT_EQ(gaSlots[slot].FirstPort, kSlotFirstPorts[slot]) << slot;
    }

    const std::map<int, PortRecord> ports = portRecords();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int rangeDevice = rangeDeviceOfSlot(slot);
        for (int index = 0; index < kSlotPortCapacity; ++index) {
            const int port = kSlotFirstPorts[slot] + index;
            // Indices past the slot's size have no port, yet the preparation must overwrite their
            // leftover 77 with 255.
            if (index >= slotSize(slot)) {
                EXPECT_EQ(gaSlots[slot].PortDevice[index], 255) << slot << "/" << index;
                continue;
            }
            ASSERT_EQ(ports.count(port), 1u) << port;
            const PortRecord& record = ports.at(port);
            EXPECT_EQ(record.device, fixedDevice(port, rangeDevice)) << port;
            EXPECT_EQ(record.cabinet, 0) << port;
            EXPECT_EQ(record.slot, slot) << port;
            EXPECT_EQ(record.index, index) << port;
            EXPECT_EQ(gaSlots[slot].PortDevice[index], record.device) << port;
        }
    }
    EXPECT_EQ(gaSlots[0].PortDevice[16], 15);
    EXPECT_EQ(gaSlots[0].PortDevice[17], 12);
    // Port 143 lies past the last slot, which ends at 141, so the loop above does not reach it: it
    // has a record but is not looked up in gaSlots.
    ASSERT_EQ(ports.count(143), 1u);
    EXPECT_EQ(ports.at(143).device, 34);
    EXPECT_EQ(ports.count(142), 0u) << "a range outside the slotRecords has no port records";
}

TEST_F(SlotCardTable, NoCardHasTheCountOfItsDefinition)
{
    // The 4 ports come from this definition of card 255, so the count of a slot without a card is
    // looked up like that of a card and is not a constant 0.
    addRow(*gdbSheetInfo, "card_define",
           {{"card_id", 255}, {"name", "Empty"}, {"port", 4}, {"device", 255}, {"country", allCountries()},
            {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}, {"position", 1}});
    PrepareSlotCardTable();
    for (int slot = 1; slot < kSlotCount; ++slot)
        EXPECT_EQ(gaSlots[slot].CardPorts, 4) << slot;
}

TEST_F(SlotCardTable, StoredValuesStayAndNullsAreCompleted)
{
    // Slots 5 and 6 get the same card 15 so that their counts can be compared: the definition's
    // count in slot 5, but 5 in slot 6. Slot 4 has a record with a Null card, which must be
    // completed and not added a second time.
    addSlotCard(3, 19);
    addSlotCard(4, db::Value());
    addSlotCard(5, 15);
    addSlotCard(6, 15);
    addSlotCard(7, 13);
    addPort(16, 20, 0, 16);              // a fixed port keeps a stored device
    addPort(17, db::Value(), 0, 17);     // and gets its fixed one for Null
    addPort(40, 26, 3, 8);
    addPort(41, db::Value(), 3, 9);
    addPort(143, db::Value(), 20, 0);

    PrepareSlotCardTable();

    const std::map<int, int> cards = slotCards();
    ASSERT_EQ(cards.size(), std::size_t(kSlotCount));
    EXPECT_EQ(cards.at(3), 19);
    EXPECT_EQ(cards.at(4), 255);
    EXPECT_EQ(gaSlots[4].CardId, 255);
    std::uint8_t ports = 0;
    std::uint8_t device = 0;
    GetCardName(19, ports, device);
    EXPECT_EQ(gaSlots[3].CardPorts, ports);
    GetCardName(15, ports, device);
    EXPECT_EQ(gaSlots[5].CardPorts, ports) << "card 15 keeps its count outside slotRecords 6 and 7";
    // If the definition itself had 5 ports, the checks on slots 5 and 6 could not tell the two
    // counts apart.
    EXPECT_NE(ports, 5);
    EXPECT_EQ(gaSlots[6].CardPorts, 5);
    EXPECT_EQ(gaSlots[7].CardPorts, 5);

    const std::map<int, PortRecord> records = portRecords();
    EXPECT_EQ(records.at(16).device, 20);
    EXPECT_EQ(records.at(17).device, 12);
    EXPECT_EQ(records.at(40).device, 26);
    EXPECT_EQ(records.at(41).device, rangeDeviceOfSlot(3));
    EXPECT_EQ(records.at(143).device, 34);
    EXPECT_EQ(records.at(143).slot, 20) << "an edited record keeps its other fields";
    EXPECT_EQ(gaSlots[0].PortDevice[16], 20);
    EXPECT_EQ(gaSlots[0].PortDevice[17], 12);
    EXPECT_EQ(gaSlots[3].PortDevice[8], 26);
}

// The completion is one transaction: a failure on the way leaves both tables untouched.
TEST_F(SlotCardTable, FailureLeavesTheTablesAsTheyWere)
{
    addSlotCard(2, 45);
    // A range of 41 ports in slot 5 overruns the slot table at its 31st port.
    addRow(*gdbSheetInfo, "port_info",
           {{"syskind", 1}, {"cabinet", 0}, {"slot", 5}, {"device", 15}, {"start", 500}, {"end", 540},
            {"country", allCountries()}, {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});

    PrepareSlotCardTable();

    // The one record added beforehand is what remains; nothing the run wrote before the overrun
    // may stay. gaSlots lives in memory, outside the transaction, so slot 2 keeps the 45 it was
    // given.
    EXPECT_EQ(slotCards(), (std::map<int, int>{{2, 45}}));
    EXPECT_TRUE(portRecords().empty());
    EXPECT_EQ(gaSlots[2].CardId, 45) << "the slotRecords reached keep what was read";
}

// Complete tables are only read: another program's write transaction on the file neither
// holds up the slot table nor keeps it from loading.
TEST_F(SlotCardTable, CompleteTablesLoadWhileAnotherWriterHoldsTheFile)
{
    addSlotCard(3, 19);
    // The first call completes both tables, so the second has nothing left to write and need not
    // wait for the other transaction.
    PrepareSlotCardTable();
    for (TSlotInfo& slot : gaSlots)
        slot.CardId = slot.StoredCardId = 77;
    const auto other = db::Database::open(gdbWork->path());
    // The second connection keeps its transaction open across the call and gives it up before the
    // checks.
    other->beginTrans();

    PrepareSlotCardTable();

    other->rollback();
    EXPECT_EQ(gaSlots[0].CardId, 0);
    EXPECT_EQ(gaSlots[3].CardId, 19);
    EXPECT_EQ(gaSlots[3].StoredCardId, 19);
    EXPECT_EQ(gaSlots[5].CardId, 255);
}

// What a preparation must leave, worked out apart from it: every slot of cabinet 0 has a card
// record (Null completed with the slot's default card), every port of an applicable range a
// port record (Null device completed with the port's device); every other record and field
// stays as it was.
class SlotTableCompletion : public SlotCardTable {
protected:
    struct Tables {
        QStringList cards;   // "cabinet|slot|card", sorted
        QStringList ports;   // "port|device|cabinet|slot|index", sorted
        bool operator==(const Tables&) const = default;
        friend void PrintTo(const Tables& t, std::ostream* out)
        {
            *out << "\n806:\n" << t.cards.join(u'\n').toStdString() << "\n8061:\n" << t.ports.join(u'\n').toStdString();
        }
    };

    // Null is written as ~ so that it differs from an empty text; completed() looks for that mark
    // to find what to fill in.
    static QString text(const db::Value& value) { return value.isNull() ? QStringLiteral("~") : value.toText(); }

    static QStringList sortedRecords(const QString& table)
    {
        QStringList records;
        auto rows = gdbWork->openRecordset("SELECT * FROM " + table);
        for (; !rows->eof(); rows->moveNext())
            records << fieldsOf(*rows).join(u'|');
        records.sort();
        return records;
    }

    static Tables tables() { return {sortedRecords("806"), sortedRecords("8061")}; }

    // Adds port 143 with its own device 34 to the two fixed ports of slot 0; other ports take the
    // device of their range.
    static int deviceOfPort(int port, int rangeDevice)
    {
        return port == 16 ? 15 : port == 17 ? 12 : port == 143 ? 34 : rangeDevice;
    }

    static QStringList fieldsOf(const db::Recordset& record)
    {
        QStringList fields;
        for (int field = 0; field < record.fieldCount(); ++field)
            fields << text(record.field(field));
        return fields;
    }

    // The tables as they are now, completed as a preparation completes them.
    static Tables completed()
    {
        // The first record of a cabinet and slot is the one that can be completed. Further records
        // with the same key are set aside and carried over unchanged, and the loop over the slots
        // touches cabinet 0 alone.
        std::map<std::pair<int, int>, QStringList> cards;   // by cabinet and slot, the first record of each
        QStringList otherCards;
        auto cardRecords = gdbWork->openRecordset("SELECT * FROM 806");
        const int cardFields = cardRecords->fieldCount();
        for (; !cardRecords->eof(); cardRecords->moveNext()) {
            const std::pair key{int(cardRecords->field(0).toLong()), int(cardRecords->field(1).toLong())};
            if (cards.count(key))
                otherCards << fieldsOf(*cardRecords).join(u'|');
            else
                cards[key] = fieldsOf(*cardRecords);
        }
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // operator[] puts in an empty list for a slot without a record, which the next line
            // takes as missing. A missing slot 5 comes to begin 0|5|255, and 0|4|~ becomes
            // 0|4|255.
            QStringList& record = cards[{0, slot}];
            if (record.isEmpty()) {
                record = QStringList(cardFields, QStringLiteral("~"));
                record[0] = "0";
                record[1] = QString::number(slot);
            }
            if (record[2] == "~")
                record[2] = QString::number(slot == 0 ? 0 : 255);
        }
        std::map<int, QStringList> ports;
        QStringList otherPorts;
        auto portRecords = gdbWork->openRecordset("SELECT * FROM 8061");
        for (; !portRecords->eof(); portRecords->moveNext()) {
            // The key is a whole number, but the record keeps its own text, so a port number held
            // as 300.5 is still compared as 300.5.
            const int port = int(portRecords->field(0).toLong());
            if (ports.count(port))
                otherPorts << fieldsOf(*portRecords).join(u'|');
            else
                ports[port] = fieldsOf(*portRecords);
        }
        auto ranges = gdbSheetInfo->openRecordset("SELECT * FROM port_info WHERE syskind = 1 and slot <> 255");
        for (; !ranges->eof(); ranges->moveNext()) {
            if (!IsApplicable(ranges->field(7).toText().trimmed(), ranges->field(8).toText().trimmed(),
                              ranges->field(9).toText().trimmed()))
                continue;
            const int first = int(ranges->field(5).toLong());
            for (int port = first; port <= int(ranges->field(6).toLong()); ++port) {
                const QString device = QString::number(deviceOfPort(port, int(ranges->field(3).toLong())));
                // A missing port gets a complete record, with its distance from the start of the
                // range as index: port 40 in a range that starts at 32 would get 8. An existing
                // record changes in its device alone, and there only where it is Null.
                QStringList& record = ports[port];
                if (record.isEmpty())
                    record = {QString::number(port), device, ranges->field(1).toText(), ranges->field(2).toText(),
                              QString::number(port - first)};
                else if (record[1] == "~")
                    record[1] = device;
            }
        }
        Tables expected;
        for (const auto& [key, record] : cards)
            expected.cards << record.join(u'|');
        expected.cards << otherCards;
        for (const auto& [port, record] : ports)
            expected.ports << record.join(u'|');
        expected.ports << otherPorts;
        expected.cards.sort();
        expected.ports.sort();
        return expected;
    }
};

// A preparation, then a change as a save or another program leaves it, then the next
// preparation: it completes what is missing and leaves the rest as it stands.
TEST_F(SlotTableCompletion, EveryPreparationLeavesTheTablesCompletedAndTheRestAsItStands)
{
    struct Case {
        const char* name;
        std::vector<const char*> change;
        bool completes;   // whether the next preparation has anything to write
    };
    // `completes` is false where the change leaves no gap: another card, other devices or records
    // of cabinet 1 stand as they are. In the last case the record for 300.5 has nothing to
    // complete; the Null device of port 41 is what makes the preparation write.
    const Case cases[] = {
        {"unchanged", {}, false},
        {"a slot given another card and ports",
         {"UPDATE 806 SET card_id = 19 WHERE slot_no = 3", "UPDATE 8061 SET device_id = 15 WHERE slot = 3"}, false},
        {"a slot's card and ports removed", {"DELETE * FROM 806 WHERE slot_no = 5", "DELETE * FROM 8061 WHERE slot = 5"}, true},
        {"records outside the slots added",
         {"INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (1, 2, 19)",
          "INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (300, 15, 1, 2, 0)"},
         false},
        {"Nulls left", {"UPDATE 806 SET card_id = Null WHERE slot_no = 4", "UPDATE 8061 SET device_id = Null WHERE port_no = 41 or port_no = 143"}, true},
        {"the ports past the slots missing", {"DELETE * FROM 8061 WHERE port_no >= 142"}, true},
        {"a port number held as a fraction",
         {"INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (300.5, 15, 1, 2, 0)",
          "UPDATE 8061 SET device_id = Null WHERE port_no = 41"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdbWork->execute("DELETE * FROM 806");
        gdbWork->execute("DELETE * FROM 8061");
        addSlotCard(2, 45);
        addPort(40, 26, 3, 8);
        PrepareSlotCardTable();
        ASSERT_EQ(tables(), completed()) << "the first preparation";
        for (const char* change : c.change)
            gdbWork->execute(change);
        // Worked out before the preparation: afterwards it would be derived from the very result
        // it is to judge.
        const Tables expected = completed();
        const QByteArray mark = gdbWork->changeMark();

        PrepareSlotCardTable();

        EXPECT_EQ(tables(), expected);
        // The mark has to change exactly when something was missing, so this catches a preparation
        // that rewrites complete tables as well as one that fails to write.
        EXPECT_EQ(gdbWork->changeMark() != mark, c.completes) << "written to the file";
        const QStringList ports = tables().ports;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // For slot 3 the pattern ^0\|3\| finds the line of cabinet 0, and section 2 of that
            // line is its card. With no match value(0) gives an empty text, which equals no card
            // number. The closing bar likewise keeps port 4 from matching 40 below.
            EXPECT_EQ(QString::number(gaSlots[slot].CardId),
                      expected.cards.filter(QRegularExpression(QStringLiteral("^0\\|%1\\|").arg(slot))).value(0).section(u'|', 2, 2))
                << slot;
            for (int index = 0; index < slotSize(slot); ++index) {
                const QString port = QString::number(kSlotFirstPorts[slot] + index);
                EXPECT_EQ(QString::number(gaSlots[slot].PortDevice[index]),
                          ports.filter(QRegularExpression("^" + port + "\\|")).value(0).section(u'|', 1, 1))
                    << port.toStdString();
            }
        }
    }
}

// A completed load is kept for the card sheet's next open.
class KeptSlotTable : public SlotTableCompletion {
protected:
    struct Outcome {
        QStringList cards;   // in the order added
        QStringList ports;
        std::array<TSlotInfo, kSlotCount> slotTable;
        // Compares the slot table field by field, the arrays of port devices included. PrintTo
        // shows the two tables only, so equal printouts of a failed comparison point to slotTable.
        bool operator==(const Outcome& o) const
        {
            if (cards != o.cards || ports != o.ports)
                return false;
            for (int slot = 0; slot < kSlotCount; ++slot) {
                const TSlotInfo& a = slotTable[slot];
                const TSlotInfo& b = o.slotTable[slot];
                if (a.StoredCardId != b.StoredCardId || a.CardId != b.CardId || a.CardPorts != b.CardPorts
                    || a.FirstPort != b.FirstPort || a.PortDevice != b.PortDevice)
                    return false;
            }
            return true;
        }
        friend void PrintTo(const Outcome& o, std::ostream* out)
        {
            *out << "\n806:\n" << o.cards.join(u'\n').toStdString() << "\n8061:\n" << o.ports.join(u'\n').toStdString();
        }
    };

    // Not sorted, unlike sortedRecords: records deleted and added again in another order count as
    // a difference.
    static QStringList recordsInOrder(const QString& table)
    {
        QStringList records;
        auto rows = gdbWork->openRecordset("SELECT * FROM " + table);
        for (; !rows->eof(); rows->moveNext())
            records << fieldsOf(*rows).join(u'|');
        return records;
    }
};

// Complete tables kept while the file stays as it was: each open loads them and nothing is
// written.
TEST_F(KeptSlotTable, CompleteTablesAreOnlyRead)
{
    PrepareSlotCardTable();
    const Outcome read{recordsInOrder("806"), recordsInOrder("8061"), gaSlots};
    const QByteArray mark = gdbWork->changeMark();
    for (int open = 0; open < 2; ++open) {
        // 77 stands for an unsaved edit that the next open must replace with the stored card.
        for (TSlotInfo& slot : gaSlots)
            slot.CardId = 77;
        PrepareSlotCardTable();
        EXPECT_EQ((Outcome{recordsInOrder("806"), recordsInOrder("8061"), gaSlots}), read) << open;
        EXPECT_EQ(gdbWork->changeMark(), mark) << open;
    }
}

// A completion that wrote, or found nothing to write, is kept: the next preparation loads the
// same slot table over the unsaved edits and reads neither file while both stay as they were.
TEST_F(KeptSlotTable, ACompletedTableIsKeptForTheNextPreparation)
{
    // With `complete` false the tables are empty, and the preparation that both rounds run does
    // the writing. With true an extra call has filled them first, so that preparation finds
    // nothing to write. Either result has to be kept.
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete tables" : "tables to complete");
        gdbWork->execute("DELETE * FROM 806");
        gdbWork->execute("DELETE * FROM 8061");
        if (complete)
            PrepareSlotCardTable();
        PrepareSlotCardTable();
        const Outcome loaded{recordsInOrder("806"), recordsInOrder("8061"), gaSlots};
        for (TSlotInfo& slot : gaSlots)
            slot.CardId = 77;
        const auto anything = [](const QString&) { return true; };
        // The filter accepts every statement, so an empty trace means that the database was not
        // asked. Holding the traces in optionals lets them end before recordsInOrder runs queries
        // of its own on gdbWork.
        std::optional<StatementTrace> work(std::in_place, *gdbWork, anything);
        std::optional<StatementTrace> definitions(std::in_place, *gdbSheetInfo, anything);
        PrepareSlotCardTable();
        EXPECT_EQ(work->statements().join(u'\n').toStdString(), "");
        EXPECT_EQ(definitions->statements().join(u'\n').toStdString(), "");
        work.reset();
        definitions.reset();
        EXPECT_EQ((Outcome{recordsInOrder("806"), recordsInOrder("8061"), gaSlots}), loaded);
    }
}

}  // namespace
