#include "fixture_file.h"

#include "db/db.h"
#include "sheetdef/workdb.h"
#include "sheets/common/default_passcode.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Device types of the plan.
constexpr int kSlt = 15;
constexpr int kExternalPaging = 12;
constexpr int kDigitalKeyset = 20;
constexpr int kInternalMusic = 34;
constexpr int kIpStation = 65;
constexpr int kIpPhone = 5;
constexpr int kDidTrunk = 24;
constexpr int kLcoTrunk = 32;
constexpr int kEandMTrunk = 33;
constexpr int kStationGroup = 206;
constexpr int kTrunkGroup = 207;

// Consecutive ports of one device type numbered from `firstNumber` for tenant 1 and, where
// `firstTenant2Number` is not 0, from it for tenant 2. Stations get the ten-entry speed-dial
// blocks of table 606 that the system allots them.
struct PlanBlock {
    int firstPort;
    int count;
    int device;
    int firstNumber;
    int firstTenant2Number = 0;
    int speedDialBlocks = 0;
};

// Slot 1's single-line stations (its port 17 the paging output), a keyset card in slot 2
// shared with tenant 2, the fixed ports 28-30 of the input/output card, the trunks of the
// cards in slots 5 to 7 (kTrunkCards), the internal music source and two IP stations.
const PlanBlock kPlan[] = {
    {0, 17, kSlt, 200, 0, 1},
    {17, 1, kExternalPaging, 217},
    {18, 4, kDigitalKeyset, 218, 318, 2},
    {28, 3, kExternalPaging, 363},
    {48, 8, kLcoTrunk, 701},
    {64, 4, kDidTrunk, 711},
    {143, 1, kInternalMusic, 299},
    {176, 2, kIpStation, 230, 0, 1},
    {96, 2, kSlt, 240},
    {80, 2, kEandMTrunk, 721},
    {83, 1, kEandMTrunk, 724},
};

// Trunk cards, each in a slot (counted from 0) whose ports start at firstPort: an 8LCO card,
// a 4DID card and a 4E&M card (its port 82 without a number).
struct TrunkCard {
    int slot;
    int cardId;
    int firstPort;
    int ports;
    int device;
};

const TrunkCard kTrunkCards[] = {
    {4, 20, 48, 8, kLcoTrunk},
    {5, 21, 64, 4, kDidTrunk},
    {6, 26, 80, 4, kEandMTrunk},
};

using Fields = std::vector<std::pair<QString, db::Value>>;

struct Record {
    QString table;
    Fields fields;
};

// Station information (table 108) of a port as the download writes it.
Record stationInfo(int port, int device, int slot, int circuit, const QString& name)
{
    return {"108", {{"port_no", port}, {"device", device}, {"cabinet", 0}, {"slot", slot}, {"circuit", circuit},
                    {"tenant", 0}, {"name", name}, {"cos1", 0}, {"lcr_cos", 0}, {"noans_time", 15},
                    {"page_zone", 0}, {"page1", 1}, {"stn_grp1", 0x80}}};
}

// A few settings of the reception keyset (port 18) and its neighbours; the station lists of
// MMC 117, 118 and 125 take their stations from tables 611, 612 and 303 (its presence
// groups). Class 1 (0) of MMC 304, the first loop trunk's destinations (408), and the
// reception's class settings of MMC 310-326 (315: the first IP station, of a line class that
// pairs, still without its partner).
std::vector<Record> sheetRecords()
{
    return {
        {"100", {{"port_no", 0}, {"station_type", 0}, {"ring_pattern", 0}}},
        {"100", {{"port_no", 18}, {"station_type", 3}, {"ring_pattern", 1}}},
        {"100", {{"port_no", 19}, {"station_type", 2}, {"ring_pattern", 2}}},
        {"101", {{"port_no", 1}, {"passcode", kFactoryPasscode}}},
        {"102", {{"port_no", 18}, {"forward_type", 1}, {"all_port", 19}}},
        {"102", {{"port_no", 19}, {"forward_type", 2}, {"busy_digits", "0215550100"}}},
        {"103", {{"port_no", 0}, {"lock_code", 1}}},
        {"104", {{"port_no", 0}, {"name", "Lobby"}}},
        {"104", {{"port_no", 18}, {"name", "Reception"}}},
        {"104", {{"port_no", 19}, {"name", "Sales"}}},
        {"105", {{"port_no", 18}, {"entry_cnt", 20}, {"spd_no", 0}, {"name", "Sales"}, {"dest_port", 19}}},
        {"105", {{"port_no", 18}, {"entry_cnt", 20}, {"spd_no", 1}, {"name", "Supplier"},
                 {"dial_no", "0215550100"}}},
        stationInfo(0, kSlt, 0, 0, "Lobby"),
        stationInfo(18, kDigitalKeyset, 1, 0, "Reception"),
        stationInfo(19, kDigitalKeyset, 1, 1, "Sales"),
        stationInfo(20, kDigitalKeyset, 1, 2, ""),
        {"109", {{"port_no", 18}, {"icm_answer", 0}, {"answer_device", 1}, {"offhook_alarm", 0}}},
        {"110", {{"port_no", 18}, {"call_waiting", 1}, {"dnd", 0}, {"ring_volume", 1}}},
        {"111", {{"port_no", 18}, {"ring_volume", 3}}},
        {"112", {{"port_no", 18}, {"alarm_no", 0}, {"alarm_type", 1}, {"hour", 7}, {"minute", 30},
                 {"message", "Wake up"}}},
        {"114", {{"port_no", 18}, {"speaker_level", 3}, {"handset_level", 4}, {"headset_level", 4}}},
        {"115", {{"port_no", 18}, {"msg_no", 3}}},
        {"611", {{"port_no", 18}, {"status", 1}}},
        {"117", {{"port_no", 18}, {"msg_no", 0}, {"message", "Back at two"}}},
        {"612", {{"port_no", 18}, {"status", 1}}},
        {"118", {{"port_no", 18}, {"grp_no", 0}, {"name", "Sales team"}, {"member1_port", 19},
                 {"member2_no", "0215550100"}}},
        {"119", {{"port_no", 18}, {"ring_tone", 2}, {"cid_tone", 1}}},
        {"120", {{"port_no", 18}, {"language", 1}, {"date_format", 0}, {"time_format", 1}}},
        {"121", {{"port_no", 18}, {"ring_device", 1}}},
        {"122", {{"port_no", 18}, {"ring_delay", 2}}},
        {"300", {{"port_no", 18}, {"trunk_access", 1}, {"dnd", 0}, {"intrusion", 1}}},
        {"301", {{"port_no", 18}, {"cos_day", 2}, {"cos_night", 4}}},
        {"302", {{"port_no", 18}, {"toll_level", 4}}},
        {"303", {{"port_no", 18}, {"port1", 20}}},
        {"303", {{"port_no", 19}}},
        {"304", {{"port_no", 0}, {"flags1", 5}, {"flags14", 0}}},
        {"305", {{"port_no", 18}, {"code", 1}}},
        {"306", {{"port_no", 19}, {"route_port", 143}, {"dial_no", "0215550100"}}},
        {"308", {{"port_no", 18}, {"dest_port", 19}}},
        {"309", {{"port_no", 18}, {"dest_port", 2000}}},
        {"408", {{"port_no", 48}, {"day_port", 18}, {"night_port", 2000}}},
        // Lines of each kind: loop start, ground start, E&M and DID (MMC 411).
        {"411", {{"port_no", 48}, {"line", 0}, {"code", 255}}},
        {"411", {{"port_no", 49}, {"line", 1}, {"code", 255}}},
        {"411", {{"port_no", 64}, {"line", 2}, {"code", 1}}},
        {"411", {{"port_no", 65}, {"line", 3}, {"code", 0}}},
        // The loop trunk card's slot, kept reserved (MMC 424).
        {"424", {{"cabinet", 0}, {"slot", 4}}},
        {"125", {{"port_no", 18}, {"presence", 1}, {"visibility", 1}, {"display_name", "Anna"}}},
        // Port 1 is a secretary station, so MMC 222 has a number to offer its executives.
        {"221", {{"port_no", 1}, {"type", 5}}},
        // An input/output card, whose fixed ports 28-30 MMC 218 sets.
        {"806", {{"cabinet_no", 0}, {"slot_no", 3}, {"card_id", 45}}},
        {"310", {{"port_no", 18}, {"class_group", 2}}},
        {"312", {{"port_no", 18}, {"transfer", 0}, {"recall", 1}}},
        {"314", {{"port_no", 0}, {"flags1", 5}}},
        {"315", {{"port1", 176}, {"port2", -32768}}},
        {"316", {{"port_no", 18}, {"dest_port", 19}, {"mode", 0}}},
        {"317", {{"port_no", 18}, {"table_no", 1}}},
        {"318", {{"port_no", 18}, {"table_no", 2}}},
        {"319", {{"port_no", 18}, {"table_no", 3}}},
        {"320", {{"port_no", 18}, {"entry", 4}}},
        {"321", {{"port_no", 18}, {"table_no", 0}, {"code", "A12"}}},
        {"326", {{"port_no", 18}, {"call_limit", 100}}},
    };
}

// The first loop trunk's options, name, number and destinations (day: the reception, night: the
// digit 9), the marked trunks and the overview of two trunks and an IP channel beyond the slots.
std::vector<Record> trunkSheetRecords()
{
    return {
        {"400", {{"port_no", 48}, {"b1", 1}, {"b2", 0}}},
        {"401", {{"port_no", 48}, {"ring_mode", 1}}},
        {"402", {{"port_no", 48}, {"dial_type", 1}}},
        {"403", {{"port_no", 48}, {"flash", 2}}},
        {"404", {{"port_no", 48}, {"name", "Main Line"}}},
        {"405", {{"port_no", 48}, {"line_no", "0215550100"}}},
        {"406", {{"port_no", 48}, {"day_dest", 18}, {"night_dest", -8192}}},
        {"407", {{"port_no", 48}}},
        {"407", {{"port_no", 64}}},
        {"409", {{"port_no", 48}, {"device", kLcoTrunk}, {"position1", 0}, {"position2", 4}, {"position3", 0},
                 {"position4", 0}, {"dial_type", 0}, {"direction", 0}, {"name", "Main"}, {"night_port", 18},
                 {"ring_port1", 18}, {"groups1", 128}, {"disa1", 1}}},
        {"409", {{"port_no", 64}, {"device", kDidTrunk}, {"position1", 0}, {"position2", 5}, {"position3", 0},
                 {"position4", 0}, {"direction", 1}, {"groups1", 64}}},
        {"409", {{"port_no", 176}, {"device", kIpStation}, {"direction", 2}}},
    };
}

// The tenant, date and time, tone and holiday sheets of MMC 500-515: the first tenant's values,
// the system clock as last set, its Sunday period from 8:00 to 12:30 and its service times, the
// music source of the hold tone, two dialling entries of the first tenant and a holiday.
std::vector<Record> systemSheetRecords()
{
    return {
        {"500", {{"tenant_no", 0}, {"value1", 8}, {"value2", 255}, {"value3", 12}}},
        {"505", {{"year", 26}, {"month", 12}, {"day", 13}, {"weekday", 0}, {"hour", 9}, {"minute", 30}}},
        {"507", {{"tenant_no", 0}, {"week_no", 0}, {"value1", 8}, {"value2", 0}, {"value3", 12}, {"value4", 30}}},
        {"513", {{"tenant_no", 0}, {"value1", 8}, {"value2", 30}, {"value3", 12}, {"value4", 0}, {"value5", 18},
                 {"value6", 0}}},
        {"512", {{"tenant_no", 0}, {"entry_no", 0}, {"digit", 9}, {"length", 4}}},
        {"512", {{"tenant_no", 0}, {"entry_no", 1}, {"digit", 0}, {"length", 11}}},
        {"512", {{"tenant_no", 0}, {"entry_no", 200}, {"digit", 1}}},
        {"514", {{"tenant_no", 0}, {"tone_no", 0}, {"port", 143}}},
        {"515", {{"entry", 0}, {"year", 26}, {"month", 12}, {"day", 25}, {"hour", 0}, {"minute", 0}}},
    };
}

// The group sheets of MMC 610-616: an entry of the first tenant, the reception keyset in
// group 1 of the keysets and the lobby phone in group 101 of the single-line phones, a group
// of two members in sequence, and the reception's partner station.
std::vector<Record> groupSheetRecords()
{
    return {
        {"610", {{"tenant_no", 0}, {"entry_no", 0}, {"name", "Sales"}, {"number", 5}}},
        {"614", {{"port_no", 18}, {"group_no", 0}}},
        {"614", {{"port_no", 0}, {"group_no", 100}}},
        {"615", {{"group_no", 0}, {"seq_no", 0}, {"mode", 1}, {"count", 2}, {"member0", 18}, {"member1", 19}}},
        {"616", {{"port_no", 18}, {"partner", 19}}},
    };
}

// The trunk cards (table 806) and their ports (table 8061).
std::vector<Record> trunkCardRecords()
{
    std::vector<Record> records;
    for (const TrunkCard& card : kTrunkCards) {
        records.push_back({"806", {{"cabinet_no", 0}, {"slot_no", card.slot}, {"card_id", card.cardId}}});
        for (int port = 0; port < card.ports; ++port)
            records.push_back({"8061", {{"port_no", card.firstPort + port}, {"device_id", card.device},
                                        {"cabinet", 0}, {"slot", card.slot}, {"port", port}}});
    }
    return records;
}

// The dial number plan (table 724) and the stations' speed-dial blocks (table 606).
std::vector<Record> planRecords()
{
    std::vector<Record> records;
    for (const PlanBlock& block : kPlan) {
        for (int i = 0; i < block.count; ++i) {
            const int port = block.firstPort + i;
            const db::Value tenant2 =
                block.firstTenant2Number ? db::Value(QString::number(block.firstTenant2Number + i)) : db::Value();
            records.push_back({"724", {{"port_no", port}, {"device", block.device},
                                       {"tenant1_no", QString::number(block.firstNumber + i)},
                                       {"tenant2_no", tenant2}}});
            if (block.speedDialBlocks > 0)
                records.push_back({"606", {{"port_no", port}, {"blocks", block.speedDialBlocks}}});
        }
    }
    return records;
}

// A 16SLI card in slot 9, whose first two ports are numbered stations (MMC 736 and 737), and
// the cards as the system reports their versions (MMC 727).
std::vector<Record> cardRecords()
{
    return {
        {"806", {{"cabinet_no", 0}, {"slot_no", 8}, {"card_id", 19}}},
        // An expansion cabinet: a T1 card and a card of a type this program does not know.
        {"806", {{"cabinet_no", 1}, {"slot_no", 1}, {"card_id", 34}}},
        {"806", {{"cabinet_no", 1}, {"slot_no", 0}, {"card_id", 39}}},
        {"8061", {{"port_no", 96}, {"device_id", kSlt}, {"cabinet", 0}, {"slot", 8}, {"port", 0}}},
        {"8061", {{"port_no", 97}, {"device_id", kSlt}, {"cabinet", 0}, {"slot", 8}, {"port", 1}}},
        {"727", {{"index", 0}, {"card_id", 0}, {"year", 24}, {"number3", 3}, {"number4", 15}, {"major", 1},
                 {"minor", 5}, {"prefix", "V"}}},
        {"727", {{"index", 2}, {"card_id", 45}, {"year", 23}, {"number3", 11}, {"number4", 2}, {"major", 2},
                 {"minor", 12}}},
        {"727", {{"index", 6}, {"card_id", 20}, {"year", 98}, {"number3", 6}, {"number4", 30}, {"major", 3},
                 {"minor", 1}}},
        {"727", {{"index", 10}, {"card_id", 0}, {"year", 24}, {"number3", 1}, {"number4", 9}, {"major", 1},
                 {"minor", 0}}},
    };
}

// The main board in slot 0 with its port records as the card sheet makes them (single-line
// ports, port 17 the paging output), the number of its first port (MMC 748), and the two other
// stations and ring mode of the reception keyset (MMC 743).
std::vector<Record> mainBoardRecords()
{
    constexpr int kMainBoardPorts = 18;
    constexpr int kPagingPort = 17;
    std::vector<Record> records = {{"806", {{"cabinet_no", 0}, {"slot_no", 0}, {"card_id", 0}}}};
    for (int port = 0; port < kMainBoardPorts; ++port)
        records.push_back({"8061", {{"port_no", port}, {"device_id", port == kPagingPort ? kExternalPaging : kSlt},
                                    {"cabinet", 0}, {"slot", 0}, {"port", port}}});
    records.push_back({"748", {{"port_no", 0}, {"number", 12}}});
    records.push_back({"743", {{"port_no", 18}, {"port1", 19}, {"port2", 20}, {"code", 1}}});
    return records;
}

// Two station groups of tenant 1 on ports 348 and 349 (group 1 a UCD group with two members
// and a name), a trunk group on port 368 with the first two LCO trunks, and entries of MMC 608
// and 609.
std::vector<Record> groupRecords()
{
    std::vector<Record> records = {
        {"724", {{"port_no", 348}, {"device", kStationGroup}, {"tenant1_no", "500"}}},
        {"724", {{"port_no", 349}, {"device", kStationGroup}, {"tenant1_no", "501"}}},
        {"724", {{"port_no", 368}, {"device", kTrunkGroup}, {"tenant1_no", "550"}}},
        {"601", {{"tenant_no", 0}, {"grp_no", 1}, {"type", 2}, {"w7", 0}, {"w8", 1}, {"w9", -32768},
                 {"name", "Sales"}}},
        {"603", {{"tenant_no", 0}, {"group_no", 0}, {"w2", 48}, {"w3", 49}, {"w4", -32768}}},
    };
    // Ten entries for the first stations of each device kind, in tens as the sheets count them.
    for (const char* table : {"608", "609"}) {
        for (const int port : {0, 18, 144, 176})
            records.push_back({table, {{"port_no", port}, {"entries", 10}}});
    }
    return records;
}

// The first IP station's settings (MMC 840: address, MAC address, name, version 1.23, options)
// and the IP phone options of MMC 841 and 8411 (the boot version 1.05, the server address, the
// entries of 8411 shared out of 16).
std::vector<Record> ipPhoneRecords()
{
    return {
        {"840", {{"port_no", 176}, {"b1", 192}, {"b2", 168}, {"b3", 0}, {"b4", 41}, {"b5", 0}, {"b6", 0x1A},
                 {"b7", 0x2B}, {"b8", 0x3C}, {"b9", 0x4D}, {"b10", 0x5E}, {"name", "Lobby"}, {"text12", "lobby1"},
                 {"c13", 0}, {"c14", 1}, {"c15", 2}, {"c16", 1}, {"c17", 0}, {"c18", 129}, {"c19", 19},
                 {"c20", 196}, {"c21", 117}, {"c22", 48}, {"c23", 1}, {"c24", 0x23}, {"c25", 1}}},
        {"841", {{"w0", 0x105}, {"b10", 10}, {"b11", 0}, {"b12", 0}, {"b13", 1}, {"b14", 1}, {"c44", 3},
                 {"c45", 30}, {"x73", 10002}}},
        {"8411", {{"w0", 0x105}, {"b10", 10}, {"b11", 0}, {"b12", 0}, {"b13", 1}, {"z98", 10}, {"z99", 4},
                  {"z100", 2}, {"f109", 7}}},
    };
}

// The system sheets of MMC 850-859 as the system reports them: the system information, two
// entries (the second unused), a pair of alarms, alarm groups of stations and of entries, the
// five alarm contacts, the states of a station port and of a port above the stations, and the
// cards of the first cabinet.
std::vector<Record> alarmSheetRecords()
{
    return {
        {"850", {{"value0", 39}, {"value1", 1}, {"value6", 5}, {"value7", 175}, {"value8", 19}, {"value11", 5},
                 {"value12", 1}}},
        {"851", {{"entry_no", 0}, {"code", 1}, {"cabinet", 0}, {"slot", 3}, {"port", 0}}},
        {"851", {{"entry_no", 255}}},
        {"852", {{"entry_no", 0}, {"panel_level", 1}, {"remote_level", 2}, {"code_name", "MNF04"},
                 {"description", "Fan failure"}}},
        {"852", {{"entry_no", 1}, {"panel_level", 1}, {"remote_level", 0}, {"code_name", "MNF05"},
                 {"description", "Fan recovered"}}},
        {"853", {{"port_no", 18}, {"type", 0}, {"state", 1}}},
        {"853", {{"port_no", 19}, {"type", 0}, {"state", 0}}},
        {"853", {{"port_no", 20}, {"type", 0}, {"state", 2}}},
        {"853", {{"port_no", 0}, {"type", 4}, {"state", 1}}},
        {"854", {{"cabinet", 0}, {"slot", 1}, {"contact", 0}}},
        {"854", {{"cabinet", 0}, {"slot", 1}, {"contact", 1}}},
        {"854", {{"cabinet", 0}, {"slot", 2}, {"contact", 0}}},
        {"854", {}},
        {"854", {}},
        {"856", {{"port_no", 18}, {"entry_no", 0}, {"line", 1}, {"alarm", 255}}},
        {"856", {{"port_no", 1160}, {"entry_no", 1}, {"line", 111}, {"alarm", 0}}},
        {"859", {{"value2", 19}, {"value3", 20}, {"value20", 12}, {"value22", 5}}},
    };
}

// The slot sheets of MMC 751-753, 803 and 822: a voice mail card in cabinet 1, a slot in each
// slot list and an IP phone on port 144 (the main board's port records are mainBoardRecords').
std::vector<Record> slotSheetRecords()
{
    return {
        {"806", {{"cabinet_no", 1}, {"slot_no", 2}, {"card_id", 24}}},
        {"752", {{"cabinet_no", 0}, {"slot_no", 4}}},
        {"753", {{"cabinet_no", 0}, {"slot_no", 5}}},
        {"724", {{"port_no", 144}, {"device", kIpPhone}, {"tenant1_no", "250"}}},
    };
}

// A LIM gateway card in the expansion cabinet's last slot (no ports of its own) and its IP
// settings (MMC 831): address 10.0.1.20, mask 255.255.255.0, gateway 10.0.1.1, card version 2.5;
// and a complete first entry of IP table 0 (MMC 833), whose save drops incomplete rows.
std::vector<Record> gatewayRecords()
{
    Record settings{"831", {{"cabinet_no", 1}, {"slot_no", 8}}};
    const int values[] = {10, 0, 1, 20, 255, 255, 255, 0, 10, 0, 1, 1, 0, 0x25, 2, 0, 10, 0, 1, 2, 0x13, 0x88};
    for (int i = 0; i < int(std::size(values)); ++i)
        settings.fields.push_back({QStringLiteral("value%1").arg(i + 2), values[i]});
    return {
        {"806", {{"cabinet_no", 1}, {"slot_no", 8}, {"card_id", 43}}},
        settings,
        {"833", {{"table_no", 0}, {"entry_no", 0}, {"value2", 1}, {"value3", 2}, {"value4", 3}, {"value5", 4},
                 {"value6", 5}, {"value7", 6}}},
    };
}

// What the system reports for the display-only sheets of MMC 754 and 755: two code pairs
// (the second with its second code not set) and the first and ninth flags set.
std::vector<Record> displayOnlyRecords()
{
    return {
        {"754", {{"code1", 1}, {"code2", 2}}},
        {"754", {{"code1", 3}, {"code2", 255}}},
        {"755", {{"flags", "1000000010000000"}}},
    };
}

// Class 1 of service without directed pickup, a waiting entry of port 549 shown while waiting,
// and the record of port 19 with its peer address.
std::vector<Record> classAndPortRecords()
{
    return {
        {"823", {{"cos_no", 0}, {"item8", 0}, {"item49", 2}}},
        {"824", {{"entry_no", 0}, {"entry_text", "Queue"}, {"entry_code", 1}, {"wait_len", 5}, {"entry_len", 5},
                 {"stn_disp", 1}}},
        {"829", {{"prt_port", 19}, {"codec", 0}, {"ip4", 192}, {"ip5", 168}, {"ip6", 0}, {"ip7", 19},
                 {"rtp_port", 10000}, {"signal_port", 5060}}},
    };
}

// The flag masks of MMC 7531 as the system keeps them: one enabled record with two flags set.
std::vector<Record> flagMaskRecords()
{
    return {
        {"7531", {{"first", 0}, {"second", 0}, {"mask", 3}, {"enabled", 1}, {"mask2", 3}}},
    };
}

// MMC 430-437: a 4LCO2 card (47) and an 8DID card (38) in the expansion cabinet, the options of
// the first loop trunk and the trunks as the system sorts them, kept out of order.
std::vector<Record> trunkGroupRecords()
{
    return {
        {"806", {{"cabinet_no", 1}, {"slot_no", 4}, {"card_id", 47}}},
        {"806", {{"cabinet_no", 1}, {"slot_no", 5}, {"card_id", 38}}},
        {"431", {{"cabinet_no", 1}, {"slot_no", 4}, {"code", 1}}},
        {"430", {{"port_no", 48}, {"b1", 3}, {"b5", 2}, {"b22", 0}, {"b24", 97}}},
        {"432", {{"trunk_no", "711"}, {"port_no", 64}, {"name", "DID 1"}, {"group_no", 2}, {"route_no", 1},
                 {"state", 0}}},
        {"432", {{"trunk_no", "701"}, {"port_no", 48}, {"name", "Main Line"}, {"group_no", 1}, {"route_no", 1},
                 {"state", 1}}},
        {"432", {{"trunk_no", "702"}, {"port_no", 49}, {"name", "Fax Line"}, {"group_no", 1}, {"route_no", 2}}},
    };
}

// The logs the system keeps: two events of the event list (MMC 889) and a restart and a
// software exception in the fault log (MMC 997).
std::vector<Record> logRecords()
{
    return {
        {"889", {{"entry_no", 0}, {"b1", 1}, {"b2", 0}, {"b3", 0}, {"b4", 3}, {"b5", 255}, {"b6", 2}, {"b7", 0}}},
        {"889", {{"entry_no", 1}, {"b1", 2}, {"b2", 1}, {"b3", 1}, {"b4", 8}, {"b5", 4}, {"b6", 1}, {"b7", 2}}},
        {"997", {{"item", 0}, {"choice", 0}, {"clear", 1}, {"index", 0}, {"b4", 5}, {"b5", 30}, {"b6", 7},
                 {"b7", 23}, {"b8", 1}, {"b9", 9}, {"code", 0}, {"value", 3}, {"data12", 0xA5}, {"data13", 0x0F}}},
        {"997", {{"item", 1}, {"choice", 0}, {"clear", 1}, {"index", 0}, {"b4", 0}, {"b5", 15}, {"b6", 12},
                 {"b7", 2}, {"b8", 2}, {"b9", 9}, {"code", 3}, {"value", 255}}},
    };
}

// Byte fields named `prefix` and their position, from `first` on.
void addBytes(Fields& fields, const char* prefix, int first, const std::vector<int>& bytes)
{
    for (int i = 0; i < int(bytes.size()); ++i)
        fields.push_back({QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(first + i), bytes[std::size_t(i)]});
}

// A text as one character code a field, padded with blanks.
std::vector<int> textBytes(const char* text, int width)
{
    std::vector<int> bytes(std::size_t(width), 32);
    for (int i = 0; i < width && text[i]; ++i)
        bytes[std::size_t(i)] = text[i];
    return bytes;
}

// The WLAN options of MMC 845 for basic WBS (the type of a file without the record): the WLAN
// record with channels 1, 6 and 11 and profile 2, the second WLAN record with its ports and the
// module's firmware text, and the first basic WBS; the WBS list of MMC 847 with the first basic
// WBS on and a value of the system's own in field 9.
std::vector<Record> wlanRecords()
{
    Record first{"845", {{"item_no", 0}, {"wbs_no", 0}}};
    addBytes(first.fields, "value", 2, textBytes("*80", 6));
    addBytes(first.fields, "value", 8, textBytes("", 5));
    addBytes(first.fields, "value", 13, {1});
    addBytes(first.fields, "value", 14, textBytes("Corvanta", 16));
    addBytes(first.fields, "value", 30, {10, 0, 2, 1, 10, 0, 2, 254});
    addBytes(first.fields, "value", 38, textBytes("V2.10", 8));
    addBytes(first.fields, "value", 46, {0x42, 0x10, 18, 18, 18, 18, 255, 255, 255, 0, 0, 1, 0, 3});
    Record second{"845", {{"item_no", 0}, {"wbs_no", 1}}};
    addBytes(second.fields, "value", 2, {10, 0, 2, 5});
    addBytes(second.fields, "value", 6, textBytes("corvanta.lan", 12));
    addBytes(second.fields, "value", 18, {19, 196, 117, 48, 117, 148, 31, 64, 31, 65, 20, 20, 31, 66, 31, 67});
    addBytes(second.fields, "value", 34, {1, 0, 2, 0, 0, 0, 0, 0});
    addBytes(second.fields, "value", 42, textBytes("WLM 2.1.04", 16));
    Record wbs{"845", {{"item_no", 2}, {"wbs_no", 0}}};
    addBytes(wbs.fields, "value", 2, {10, 0, 2, 11, 10, 0, 2, 1, 255, 255, 255, 0, 0x00, 0x16, 0x3E, 0x0A, 0x1B, 0x2C});
    addBytes(wbs.fields, "value", 20, textBytes("Lobby", 20));
    addBytes(wbs.fields, "value", 40, {6, 1});
    addBytes(wbs.fields, "value", 44, textBytes("Floor 1", 11));
    Record list{"847", {}};
    addBytes(list.fields, "value", 0, {10, 255, 255, 20, 255, 255, 1, 0, 0, 77});
    addBytes(list.fields, "value", 34, {1});
    return {first, second, wbs, list};
}

// The system's speed-dial blocks (the 606 record of port 9999: five blocks, entries 500-549)
// and its first entries, one going to the keyset 218; a feature of the first class of service
// set on, and one entry code of the toll classes.
std::vector<Record> speedDialAndCosRecords()
{
    return {
        {"606", {{"port_no", 9999}, {"blocks", 5}}},
        {"705", {{"list_size", 50}, {"spd_no", 500}, {"port", 18}, {"digits", ""}, {"name", "Reception"}}},
        {"705", {{"list_size", 50}, {"spd_no", 501}, {"port", -32768}, {"digits", "0123456789"}, {"name", "Service"}}},
        {"701", {{"tenant_no", 0}, {"cos_no", 0}, {"feat_no", 1}, {"setting", 1}}},
        {"702", {{"entry_no", 0}, {"code", "00"}, {"class_a", 1}, {"class_b", 1}, {"class_c", 0}, {"class_d", 0},
                 {"class_e", 0}, {"class_f", 0}, {"class_g", 0}, {"class_h", 0}}},
    };
}

// The tenant routes and tables of MMC 730-735: a slot position the system keeps (cabinet 1,
// slot 4), a station group of type 3 of tenant 1 (group 2, port 350, no station number), an
// entry of the first entry table (digits 9 to program P2) and the first numbering plan.
std::vector<Record> tenantRouteRecords()
{
    return {
        {"731", {{"cabinet_no", 0}, {"slot_no", 3}}},
        {"601", {{"tenant_no", 0}, {"grp_no", 2}, {"type", 3}}},
        {"732", {{"tenant_no", 0}, {"table_no", 0}, {"entry_no", 0}, {"digits", "9"}, {"kind", 6}, {"destination", 1}}},
        {"733", {{"tenant_no", 0}, {"plan_no", 0}, {"value2", 0}, {"value3", 15}, {"kind1", 14},
                 {"dest1", -32768}, {"dial_mode", 1}}},
    };
}

void add(db::Database& file, const Record& record)
{
    auto rows = file.openRecordset("SELECT * FROM " + record.table);
    rows->addNew();
    for (const auto& [name, value] : record.fields)
        rows->setField(name, value);
    rows->update();
    rows->close();
}

void fill(db::Database& file, const QString& passcode)
{
    file.beginTrans();
    try {
        for (const auto records : {planRecords, sheetRecords, trunkCardRecords, cardRecords, systemSheetRecords,
                                   groupSheetRecords, trunkSheetRecords, alarmSheetRecords,
                                   slotSheetRecords, gatewayRecords, displayOnlyRecords, classAndPortRecords,
                                   mainBoardRecords, flagMaskRecords, ipPhoneRecords, groupRecords,
                                   trunkGroupRecords, logRecords, wlanRecords,
                                   speedDialAndCosRecords, tenantRouteRecords}) {
            for (const Record& record : records()) {
                if (file.hasTable(record.table))   // an older version's file lacks the later tables (8411)
                    add(file, record);
            }
        }
        StoreFilePasscode(file, passcode);
        file.commitTrans();
    } catch (...) {
        file.rollback();
        throw;
    }
}

} // namespace

void MakeFixtureFile(const QString& path, const QString& passcode, std::int16_t latest)
{
    const std::shared_ptr<db::Database> previous = gdbWork;
    if (CreateWorkDatabase(path, latest).result != NewFileResult::Made)
        throw std::runtime_error("cannot copy the configuration template to " + path.toStdString());
    const std::shared_ptr<db::Database> file = std::exchange(gdbWork, previous);
    if (gdbWork && !gdbWork->isOpen())
        gdbWork.reset();
    try {
        fill(*file, passcode);
    } catch (...) {
        file->close();
        throw;
    }
    file->close();
}
