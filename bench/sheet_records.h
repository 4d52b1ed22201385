#pragma once
// The records the sheet benchmarks add to the full configuration, so that the card, key, slot,
// alarm, IP station and class-of-service sheets show as many rows as a full system gives them.

#include "full_configuration.h"

#include "sheetdef/sheetdef_globals.h"
#include "sheetdef/station_rows.h"
#include "shellstate/shell_globals.h"

#include <utility>

namespace sheet_records {

// A 16SLI card in slot 9 (ports 96-111) and the versions of ten cards.
inline void addCardSheetRecords(db::Database& work)
{
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    cards->addNew();
    cards->setField("cabinet_no", 0);
    cards->setField("slot_no", 8);
    cards->setField("card_id", 19);
    cards->update();
    auto ports = work.openRecordset("SELECT * FROM 8061");
    auto versions = work.openRecordset("SELECT * FROM 727");
    for (int position = 0; position < 16; ++position) {
        ports->addNew();
        ports->setField("port_no", 96 + position);
        ports->setField("device_id", 15);
        ports->setField("cabinet", 0);
        ports->setField("slot", 8);
        ports->setField("port", position);
        ports->update();
        if (position < 10) {
            versions->addNew();
            versions->setField("index", position + 2);
            versions->setField("card_id", 19);
            versions->setField("year", 24);
            versions->setField("major", 1);
            versions->setField("minor", position);
            versions->update();
        }
    }
    work.commitTrans();
}

// The cards whose ports MMC 748 numbers: the main board in slot 0 (its port records come with
// the fixture file), a 16DLI card in slot 3 (ports 32-47) and a 16MIX card in slot 9 (ports
// 112-127), each port with the device the plan gives it.
inline void addNumberedCardRecords(db::Database& work)
{
    const struct {
        int slot;
        int card;
        int firstPort;
        int ports;
    } numbered[] = {{0, 0, 0, 0}, {3, 28, 32, 16}, {9, 29, 112, 16}};
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    auto ports = work.openRecordset("SELECT * FROM 8061");
    for (const auto& card : numbered) {
        cards->addNew();
        cards->setField("cabinet_no", 0);
        cards->setField("slot_no", card.slot);
        cards->setField("card_id", card.card);
        cards->update();
        for (int position = 0; position < card.ports; ++position) {
            const int port = card.firstPort + position;
            ports->addNew();
            ports->setField("port_no", port);
            ports->setField("device_id", full_configuration::deviceOf(port));
            ports->setField("cabinet", 0);
            ports->setField("slot", card.slot);
            ports->setField("port", position);
            ports->update();
        }
    }
    work.commitTrans();
}

// One alarm record of the first station group for every port of the plan.
inline void addAlarmGroupRecords(db::Database& work)
{
    work.beginTrans();
    auto plan = work.openRecordset("SELECT * FROM 724 ORDER BY port_no");
    auto alarms = work.openRecordset("SELECT * FROM 853");
    for (; !plan->eof(); plan->moveNext()) {
        alarms->addNew();
        alarms->setField("port_no", plan->field("port_no"));
        alarms->setField("type", 0);
        alarms->setField("state", int(plan->field("port_no").toLong() % 2));
        alarms->update();
    }
    work.commitTrans();
}

constexpr int kSingleLine = 15;
constexpr int kIpStation = 65;
constexpr std::int16_t kIpStationSheets[] = {840, 842, 846, 849, 867};

// A record of table 842, 846, 849 and 867 for the port: an address, texts, codes and dial digits.
inline void addStationIpRecords(db::Database& work, int port)
{
    const QString number = QString::number(port);
    work.execute("INSERT INTO 842 (port_no, ip_mode, ip2, ip3, ip4, ip5, text6, text7, text8, code9, code10, code11) "
                 "VALUES (" + number + ", 0, 10, 0, 1, 7, 'u" + number + "', 'a" + number + "', 'IP " + number +
                 "', 1, 2, 1)");
    work.execute("INSERT INTO 846 (port_no, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16, "
                 "text17, c20, c21, c22, c23, c24, digits) VALUES (" + number +
                 ", 1, 1, 2, 3, 0, 6, 10, 0, 2, 9, 0, 26, 171, 255, 9, 16, 'W" + number + "', 0, 0, 1, 2, 1, 4660)");
    work.execute("INSERT INTO 849 (port_no, code, switch) VALUES (" + number + ", 1, 1)");
    work.execute(QStringLiteral("INSERT INTO 867 (port_no, terminal, ip2, ip3, ip4, ip5, mac6, mac11, user_id, "
                                "auth_code, codec) VALUES (%1, 1, 10, 0, %2, %3, 0, %3, 'ip%1', '1234', 2)")
                     .arg(port)
                     .arg(port / 256)
                     .arg(port % 256));
}

// A record of tables 840, 842, 846, 849 and 867 for every single-line port, and the IP phone
// options of 841 and 8411.
inline void addIpStationRecords(db::Database& work)
{
    work.beginTrans();
    auto plan = work.openRecordset("SELECT * FROM 724 WHERE device = " + QString::number(kSingleLine));
    auto stations = work.openRecordset("SELECT * FROM 840");
    for (; !plan->eof(); plan->moveNext()) {
        const int port = int(plan->field("port_no").toLong());
        stations->addNew();
        stations->setField("port_no", port);
        for (const auto& [field, value] : {std::pair{"b1", 10}, {"b2", 0}, {"b3", port / 256}, {"b4", port % 256},
                                           {"c14", 1}, {"c18", 129}, {"c23", 1}, {"c24", 0x23}})
            stations->setField(field, value);
        stations->setField("name", "IP " + QString::number(port));
        stations->update();
        addStationIpRecords(work, port);
    }
    work.execute("INSERT INTO 841 (w0, b10, b11, b12, b13) VALUES (261, 10, 0, 0, 1)");
    work.execute("INSERT INTO 8411 (w0, z98, z99) VALUES (261, 12, 4)");
    work.commitTrans();
}

// Every slot of cabinet 0 holds a card and every port of the slots a device and a number on
// MMC 803; each IP port 144-175 has a type.
inline void addSlotSheetRecords(db::Database& work)
{
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    auto ports = work.openRecordset("SELECT * FROM 8061");
    auto values = work.openRecordset("SELECT * FROM 803");
    for (int slot = 0; slot < kSlotCount; ++slot) {
        cards->findFirst("cabinet_no = 0 and slot_no = " + QString::number(slot));
        if (cards->noMatch()) {
            cards->addNew();
            cards->setField("cabinet_no", 0);
            cards->setField("slot_no", slot);
            cards->setField("card_id", slot == 0 ? 0 : 19);
            cards->update();
        }
        const int first = kSlotFirstPorts[std::size_t(slot)];
        const int end = slot + 1 < kSlotCount ? kSlotFirstPorts[std::size_t(slot) + 1] : gnLastSlotPort + 1;
        for (int port = first; port < end; ++port) {
            ports->findFirst("port_no = " + QString::number(port));
            if (ports->noMatch()) {
                ports->addNew();
                ports->setField("port_no", port);
                ports->setField("device_id", 15);
                ports->setField("cabinet", 0);
                ports->setField("slot", slot);
                ports->setField("port", port - first);
                ports->update();
            }
            values->addNew();
            values->setField("cabinet_no", 0);
            values->setField("slot_no", slot);
            values->setField("port_no", port - first);
            values->setField("value", port % 8);
            values->update();
        }
    }
    auto types = work.openRecordset("SELECT * FROM 822");
    for (int port = gnPortBase822; port < gnPortBase822 + 32; ++port) {
        types->addNew();
        types->setField("port_no", port);
        types->setField("type", port % 14);
        types->update();
    }
    work.commitTrans();
}

constexpr int kConsolePort = 0;   // made an IP console: 48 keys
constexpr int kKeysetPort = 2;    // a 24-key keyset
constexpr int kDssKey = 17;

// Every key of the two stations and of the first keyset template a station key.
inline void addKeySheetRecords(db::Database& work)
{
    work.beginTrans();
    auto console = work.openRecordset("SELECT * FROM 724 WHERE port_no = " + QString::number(kConsolePort));
    console->edit();
    console->setField("device", 55);
    console->update();
    auto stationKeys = work.openRecordset("SELECT * FROM 722");
    for (const auto& [port, keys] : {std::pair{kConsolePort, 48}, std::pair{kKeysetPort, 24}}) {
        for (int key = 0; key < keys; ++key) {
            stationKeys->addNew();
            stationKeys->setField("port_no", port);
            stationKeys->setField("key_no", key);
            stationKeys->setField("kind", kDssKey);
            stationKeys->setField("value", full_configuration::nextPort(port, key + 1));
            stationKeys->update();
        }
    }
    auto keysetKeys = work.openRecordset("SELECT * FROM 723");
    for (int key = 0; key < 24; ++key) {
        keysetKeys->addNew();
        keysetKeys->setField("keyset", 0);
        keysetKeys->setField("key_no", key);
        keysetKeys->setField("kind", kDssKey);
        keysetKeys->setField("value", key);
        keysetKeys->update();
    }
    work.commitTrans();
}

// Every feature of every class set, 50 entry codes in 702 and 703, five presses of every key,
// and the system speed-dial list at its unset size of 200 entries, each going to a station.
inline void addCosAndSpeedDialRecords(db::Database& work)
{
    work.beginTrans();
    work.execute("DELETE * FROM 701");
    auto settings = work.openRecordset("SELECT * FROM 701");
    auto features = gdbSheetInfo->openRecordset("SELECT * FROM item_info WHERE mmc_no = 701");
    for (int cos = 0; cos < 30; ++cos) {
        for (features->moveFirst(); !features->eof(); features->moveNext()) {
            settings->addNew();
            settings->setField("tenant_no", 0);
            settings->setField("cos_no", cos);
            settings->setField("feat_no", features->field("id"));
            settings->setField("setting", cos % 2);
            settings->update();
        }
    }
    for (const char* table : {"702", "703"}) {
        work.execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(table)));
        auto entries = work.openRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        for (int entry = 0; entry < 50; ++entry) {
            entries->addNew();
            entries->setField("entry_no", entry);
            entries->setField("code", QString::number(100 + entry));
            for (int field = 2; field < 10; ++field)
                entries->setField(field, (entry + field) % 2);
            entries->update();
        }
    }
    work.execute("DELETE * FROM 704");
    auto presses = work.openRecordset("SELECT * FROM 704");
    for (int press = 0; press < 5; ++press) {
        presses->addNew();
        presses->setField("char_no", press);
        for (int key = 1; key <= 12; ++key)
            presses->setField(key, (key * 3 + press) % 42);
        presses->update();
    }
    work.execute("DELETE * FROM 606 WHERE port_no = 9999");
    auto system = work.openRecordset("SELECT * FROM 606");
    system->addNew();
    system->setField("port_no", 9999);   // blocks unset: the list's 200 entries
    system->update();
    work.execute("DELETE * FROM 705");
    auto dials = work.openRecordset("SELECT * FROM 705");
    for (int entry = 0; entry < 200; ++entry) {
        dials->addNew();
        dials->setField("list_size", 200);
        dials->setField("spd_no", 500 + entry);
        dials->setField("port", full_configuration::nextPort(entry));
        dials->setField("digits", QString::number(9000000 + entry));
        dials->setField("name", QStringLiteral("Dial %1").arg(entry));
        dials->update();
    }
    work.commitTrans();
}

// Every record above, in the order the later ones rely on (the slot values find the cards).
inline void addAll(db::Database& work)
{
    addAlarmGroupRecords(work);
    addNumberedCardRecords(work);
    addIpStationRecords(work);
    addCardSheetRecords(work);
    addKeySheetRecords(work);
    addSlotSheetRecords(work);
    addCosAndSpeedDialRecords(work);
}

// The plan's single-line stations made IP stations, or back, for the IP station sheets.
inline void makeSingleLinesIp(bool ip)
{
    const int from = ip ? kSingleLine : kIpStation, to = ip ? kIpStation : kSingleLine;
    gdbWork->execute(QStringLiteral("UPDATE 724 SET device = %1 WHERE device = %2").arg(to).arg(from));
}

}  // namespace sheet_records
