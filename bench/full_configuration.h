/*
 * Fills the tables of a Database with generated records whose values follow from their keys by
 * remainders and wrap-around, so the same plan size gives the same data on each run. write() is
 * the way in: it sets the plan size, opens one transaction, hands each entry of records() to
 * add(), runs four further fillers for tables with a layout of their own, commits and puts the
 * size back. nextPort() reads the shared planPorts() while a record is being filled, so the size
 * has to be set before the first table. addStationGroups() alters records of table 724 and
 * therefore needs them written already.
 */
#pragma once
// A configuration as large as the system holds: a 640-port dial number plan, every port
// numbered in both tenants, three of four a station and the fourth a trunk (loop, E1, E&M and DID
// by turns), and in each sheet table of MMC 100-437, 4251 and 500-515 a record for every port (three
// for the alarms, ten entries for the lists, one per class table), for both tenants or for every
// class of service; the sheet tables of MMC 600-616 and 707-713 likewise, with 20 groups of 240
// members each and full lists of entries and codes; those of MMC 740-749 a record for every port
// or tenant; and the entries and routes of 760-763 and the station options of 7511.

#include "bench_support.h"

#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace full_configuration {

constexpr int kTenants = 2;
// Number of keys for the tables marked Class, 304 and 314; cos_day in 301 and the records of 823
// use a separate range of 30.
constexpr int kClasses = 100;
constexpr int kGroups = 20;
// Table 615 spreads these over eight records of a group, seven of 32 members and one of 16, so a
// change here also needs new part sizes in the 615 entry.
constexpr int kMembers = 240;
// deviceOf() indexes this array with port % 4 for remainders 0 to 2 and the trunk array with a
// remainder of 4, so the lengths 3 and 4 are tied to its arithmetic.
constexpr int kDevices[] = {20, 15, 26};      // keysets and single-line stations, by turns
constexpr int kTrunkDevices[] = {32, 30, 33, 24};
constexpr int kLineKinds = 5;                 // MMC 411: loop, ground start, E&M, DID, not used
constexpr int kIoCard = 45;                   // gives MMC 218 its three fixed ports
constexpr int kLcoTwoCard = 47;               // the slots of MMC 431
constexpr int kDidCard = 38;                  // shows the DID ports of MMC 436

using SetFields = std::function<void(db::Recordset&, int key, int index)>;

// Decides two things in add(): how many keys are run through and which column takes the key.
enum class KeyedBy { Port, Tenant, Class, Group };

// The records of one table: `perKey` of them for each port or tenant.
struct TableRecords {
    // Goes into the SQL text as it stands, so it has to be a plain Latin-1 table name.
    const char* table;
    KeyedBy keyedBy;
    // The index handed to `fields` runs from 0 to perKey - 1 and starts again for each key.
    int perKey;
    // Called once a record, between addNew() and update() and after the key column is set, so it
    // adds only the other columns.
    SetFields fields;
};

// The ports of the plan being written: kPlanPorts but while write() makes a smaller one.
inline int& planPorts()
{
    // A static inside an inline function is one object for the whole program, so every file that
    // includes this header sees the size write() has set.
    static int ports = kPlanPorts;
    return ports;
}

// Wraps past the last port to port 0, which keeps the result inside the plan for non-negative
// arguments: in a plan of 640 ports, port 639 gives 0 and port 638 with step 6 gives 4. The plan
// size must not be zero, and in a plan no larger than the step a port can come out as its own
// neighbour.
inline int nextPort(int port, int step = 1)
{
    return (port + step) % planPorts();
}

// Spreads the values 0 to codes - 1 evenly over the keys by remainder: with 100 codes, port 250
// gets 50. The function keeps the pointer and not the text, so `field` has to be a literal or
// otherwise outlive it. Tables keyed by tenant use it too, and the key is then the tenant number.
inline SetFields code(const char* field, int codes)
{
    return [field, codes](db::Recordset& r, int port, int) { r.setField(field, port % codes); };
}

// The plan size is read when the record is filled, so a function built before write() changes the
// size still wraps at the right port.
inline SetFields neighbour(const char* field)
{
    return [field](db::Recordset& r, int port, int) { r.setField(field, nextPort(port)); };
}

// Fields named `stem`1 .. `stem`n, each a further neighbour of the port.
inline SetFields neighbours(const char* stem, int n)
{
    return [stem, n](db::Recordset& r, int port, int) {
        // Counts from 1 because k is both the suffix of the field name and the distance from the
        // port: port 10 with the stem "member" gets member1 = 11 up to member6 = 16.
        for (int k = 1; k <= n; ++k)
            r.setField(QLatin1String(stem) + QString::number(k), nextPort(port, k));
    };
}

// For tables whose records need nothing but their key column; add() calls the function without a
// test, so an empty std::function would not do here.
inline const SetFields kKeyOnly = [](db::Recordset&, int, int) {};

// Every fourth port a trunk.
inline int deviceOf(int port)
{
    // The remainder picks the kind of port and, for a trunk, port / 4 moves through the four trunk
    // devices, so the pattern repeats every 16 ports: ports 0, 1 and 2 get 20, 15 and 26, ports 3,
    // 7, 11 and 15 get 32, 30, 33 and 24, and port 19 gets 32 again.
    return port % 4 < 3 ? kDevices[port % 4] : kTrunkDevices[(port / 4) % 4];
}

// Codes of a dial code page: entry n holds digits of the page's length; entry 200 of the
// emergency page's codes is its destination (the record after the last entry).
inline SetFields dialCode(int digits)
{
    return [digits](db::Recordset& r, int tenant, int entry) {
        // The length test keeps this to table 7092, whose ninth record is entry 8; the ten entries
        // of 7091 are four digits long, so their entry 8 stays an ordinary code.
        const bool destination = digits > 4 && entry == 8;
        r.setField("entry_no", destination ? 200 : entry);
        // An ordinary code repeats one digit, the last of the entry number: entry 3 of a
        // four-digit page gives 3333. The destination is a port, written as text because the
        // column is shared with the codes.
        r.setField("code", destination ? QString::number(nextPort(tenant)) : QString(digits, QChar('0' + entry % 10)));
    };
}

// Builds the list afresh on each call without touching the database. add() takes the entries in
// this order, and the fillers compute their values only then.
inline std::vector<TableRecords> records()
{
    using enum KeyedBy;
    return {
        {"724", Port, 1, [](db::Recordset& r, int port, int) {
             // addStationGroups() later overwrites this for ports 348 to 378.
             r.setField("device", deviceOf(port));
             // The two tenants' ranges start 2000 apart, so numbers stay distinct across both
             // tenants as long as the plan has no more than 2000 ports; 640 ports give 1000-1639
             // and 3000-3639.
             r.setField("tenant1_no", QString::number(1000 + port));
             r.setField("tenant2_no", QString::number(3000 + port));
         }},
        {"100", Port, 1, code("station_type", 2)},
        {"101", Port, 1, kKeyOnly},
        {"102", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("forward_type", 1);
             r.setField("all_port", nextPort(port));
         }},
        {"103", Port, 1, code("lock_code", 2)},
        {"104", Port, 1, [](db::Recordset& r, int port, int) { r.setField("name", "Name " + QString::number(port)); }},
        {"105", Port, 10, [](db::Recordset& r, int, int entry) {
             // Has to equal the number of records per port given in this entry, 10, since each
             // record repeats the length of the whole list.
             r.setField("entry_cnt", 10);
             r.setField("spd_no", entry);
             r.setField("dest_port", entry);
         }},
        {"108", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("device", deviceOf(port));
             r.setField("secretary_port", nextPort(port));
         }},
        {"109", Port, 1, code("icm_answer", 2)},
        {"110", Port, 1, code("call_waiting", 2)},
        {"111", Port, 1, code("ring_volume", 2)},
        {"112", Port, 3, [](db::Recordset& r, int, int alarm) { r.setField("alarm_no", alarm); }},
        {"114", Port, 1, code("speaker_level", 2)},
        {"115", Port, 1, code("msg_no", 21)},
        {"117", Port, 10, [](db::Recordset& r, int, int message) { r.setField("msg_no", message); }},
        {"118", Port, 5, [](db::Recordset& r, int, int group) {
             r.setField("grp_no", group);
             r.setField("member1_port", group);
         }},
        {"119", Port, 1, code("ring_tone", 2)},
        {"120", Port, 1, code("language", 2)},
        {"121", Port, 1, code("ring_device", 2)},
        {"122", Port, 1, code("ring_delay", 2)},
        {"125", Port, 1, code("presence", 2)},
        {"303", Port, 1, kKeyOnly},
        {"300", Port, 1, [](db::Recordset& r, int port, int) {
             // Fields are addressed by position here, and starting at 1 leaves position 0 alone.
             // Zeros and ones alternate both along a record and from port to port, so no two
             // neighbouring ports look alike.
             for (int field = 1; field <= 21; ++field)
                 r.setField(field, (port + field) % 2);
         }},
        {"301", Port, 1, code("cos_day", 30)},
        {"302", Port, 1, code("toll_level", 20)},
        {"304", Class, 1, [](db::Recordset& r, int group, int) {
             // The factor 7 sets the classes apart and the remainder keeps each value within 0 to
             // 255: class 0 gets 1 to 26, and field 26 of class 99 gets 719 % 256 = 207.
             for (int field = 1; field <= 26; ++field)
                 r.setField(field, (group * 7 + field) % 256);
         }},
        {"305", Port, 1, code("code", 4)},
        {"306", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("route_port", nextPort(port));
             r.setField("dial_no", "0215550100");
         }},
        {"308", Port, 1, neighbour("dest_port")},
        {"309", Port, 1, neighbour("dest_port")},
        {"408", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("day_port", nextPort(port));
             r.setField("night_port", 2000);
         }},
        {"310", Port, 1, code("class_group", 16)},
        {"312", Port, 1, code("transfer", 2)},
        {"314", Class, 1, [](db::Recordset& r, int group, int) {
             // Values first wrap at class 49, where field 11 comes to 256 and is stored as 0.
             for (int field = 1; field <= 13; ++field)
                 r.setField(field, (group * 5 + field) % 256);
         }},
        {"316", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("dest_port", nextPort(port));
             r.setField("mode", port % 3);
         }},
        {"317", Port, 1, code("table_no", 4)},
        {"318", Port, 1, code("table_no", 4)},
        {"319", Port, 1, code("table_no", 4)},
        {"320", Port, 1, code("entry", 50)},
        {"321", Port, 4, [](db::Recordset& r, int port, int table) {
             // The second part of the key: each port has four records that differ in table_no
             // alone, 0 to 3, while the code is the same in all of them.
             r.setField("table_no", table);
             r.setField("code", QStringLiteral("C%1").arg(port));
         }},
        {"326", Port, 1, code("call_limit", 9999)},
        {"400", Port, 1, [](db::Recordset& r, int port, int) {
             for (int field = 1; field <= 11; ++field)
                 r.setField(field, (port + field) % 2);
         }},
        {"401", Port, 1, code("ring_mode", 3)},
        {"402", Port, 1, code("dial_type", 2)},
        {"403", Port, 1, code("flash", 4)},
        {"404", Port, 1, [](db::Recordset& r, int port, int) { r.setField("name", "Trunk " + QString::number(port)); }},
        {"405", Port, 1, [](db::Recordset& r, int, int) { r.setField("line_no", "0215550100"); }},
        {"406", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("day_dest", nextPort(port));
             r.setField("night_dest", -8192);
         }},
        {"407", Port, 1, kKeyOnly},
        {"409", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("device", 32);
             for (int k = 1; k <= 4; ++k)
                 r.setField("position" + QString::number(k), port % 10);
             // Positions 6 to 13 and 30 to 33 are filled by number and the rest by name, so a
             // change to the column order of table 409 would send these values to other columns.
             for (int field = 6; field <= 13; ++field)
                 r.setField(field, port % 2);
             r.setField("name", "Trunk");
             r.setField("line_no", "0215");
             // Builds the filler and calls it at once on this record; the last argument is the
             // index, which neighbours() ignores.
             neighbours("ring_port", 6)(r, port, 0);
             r.setField("night_port", 2000);
             for (int field = 30; field <= 33; ++field)
                 r.setField(field, (port + field) % 256);
         }},
        {"410", Port, 1, code("option1", 2)},
        {"411", Port, 1, [](db::Recordset& r, int port, int) {
             // The line kind repeats every 5 ports and the code every 3, so together they go
             // through all 15 pairs before they repeat.
             r.setField("line", port % kLineKinds);
             r.setField("code", port % 3);
         }},
        {"412", Port, 1, code("timer_set", 4)},
        {"413", Port, 1, code("signal1", 2)},
        {"414", Port, 1, code("ring_mode", 3)},
        {"415", Port, 1, code("ring_plan", 4)},
        {"416", Port, 1, code("gain", 3)},
        {"417", Port, 1, code("ring_back", 8)},
        {"418", Port, 1, code("privacy", 2)},
        {"419", Port, 1, code("hunt_group", 8)},
        {"420", Tenant, 1, [](db::Recordset& r, int tenant, int) {
             r.setField("port", tenant);
             r.setField("text2", "9");
             r.setField("code3", 0);
         }},
        {"421", Port, 1, code("value1", 16)},
        {"422", Port, 1, code("code1", 2)},
        {"425", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("b1", port % 5);
             r.setField("b22", 0x61);
             r.setField("b28", port % 3);
         }},
        {"4251", Port, 1, code("code1", 2)},
        {"426", Port, 1, [](db::Recordset& r, int port, int) {
             // One entry for each port, with two destinations of different kinds: the first a
             // neighbouring port, the second a number from 0 to 11.
             r.setField("entry_no", 0);
             r.setField("kind1", 1);
             r.setField("dest1", nextPort(port));
             r.setField("kind2", 6);
             r.setField("dest2", port % 12);
         }},
        {"427", Port, 1, code("type", 3)},
        {"428", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("dest_port", nextPort(port));
             r.setField("tenant_no", 0);
         }},
        {"430", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("b1", port % 5);
             r.setField("b22", port % 8);
             r.setField("b24", 0x61);
             r.setField("b31", port % 3);
         }},
        {"432", Port, 1, [](db::Recordset& r, int port, int) {
             // Counts down while the ports count up, from the plan size at port 0 to 1 at the last
             // port, so the numbers are distinct but in the reverse order of the ports.
             r.setField("trunk_no", QString::number(planPorts() - port));
             r.setField("name", "Trunk");
             r.setField("state", port % 2);
         }},
        {"434", Port, 1, code("digits", 16)},
        {"435", Port, 1, code("pattern", 4)},
        {"436", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("b1", port % 2);
             r.setField("b8", port % 5);
         }},
        {"437", Port, 1, [](db::Recordset& r, int, int) { r.setField("name", "Line"); }},
        {"606", Port, 1, [](db::Recordset& r, int, int) { r.setField("blocks", 1); }},
        {"611", Port, 1, [](db::Recordset& r, int, int) { r.setField("status", 1); }},
        {"612", Port, 1, [](db::Recordset& r, int, int) { r.setField("status", 1); }},
        {"200", Tenant, 1, kKeyOnly},
        {"201", Tenant, 1, [](db::Recordset& r, int, int) { r.setField("passcode", "1234"); }},
        {"202", Tenant, 1, [](db::Recordset& r, int tenant, int) {
             for (int k = 1; k <= 8; ++k)
                 r.setField("text" + QString::number(k), QStringLiteral("Tenant %1 text %2").arg(tenant).arg(k));
         }},
        {"203", Tenant, 1, [](db::Recordset& r, int tenant, int) { r.setField("operator_port", tenant); }},
        {"204", Port, 1, code("forward_permit", 2)},
        {"205", Port, 1, neighbour("supervisor_port")},
        {"206", Tenant, 1, code("service_mode", 2)},
        {"207", Port, 1, code("port_type", 2)},
        {"208", Port, 1, code("data_device", 2)},
        {"209", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("message_port", nextPort(port));
             r.setField("language", port % 2);
         }},
        {"210", Tenant, 20, [](db::Recordset& r, int, int item) {
             r.setField("item_no", item);
             r.setField("value", item % 2);
         }},
        {"211", Port, 1, neighbours("monitor", 6)},
        {"212", Port, 1, [](db::Recordset& r, int port, int) {
             neighbours("member", 6)(r, port, 0);
             r.setField("group_name", "Group " + QString::number(port));
         }},
        {"213", Tenant, 1, kKeyOnly},
        {"214", Tenant, 1, neighbours("alarm_port", 6)},
        {"215", Tenant, 1, kKeyOnly},
        {"216", Tenant, 1, kKeyOnly},
        {"217", Port, 1, neighbour("partner")},
        {"218", Port, 1, code("port_use", 4)},
        {"219", Tenant, 1, [](db::Recordset& r, int, int) {
             r.setField("mode", 1);
             r.setField("daily_time", "0930");
             r.setField("idle_minutes", "05");
             // The hour is padded to two digits so that each time is four characters long: k = 1
             // gives 0715 and k = 6 gives 1215.
             for (int k = 1; k <= 6; ++k)
                 r.setField("time" + QString::number(k), QStringLiteral("%1%2").arg(k + 6, 2, 10, QChar('0')).arg("15"));
         }},
        {"220", Tenant, 1, kKeyOnly},
        {"221", Port, 1, code("type", 3)},   // two thirds executives: MMC 222 lists them
        {"222", Port, 1, neighbour("secretary_port")},
        {"223", Port, 1, code("listed", 2)},
        {"224", Tenant, 1, [](db::Recordset& r, int tenant, int) {
             r.setField("cycles_old", 1);
             // The first, overflow and night ports are three ports in a row starting at the
             // tenant's own number: tenant 1 gets 1, 2 and 3.
             r.setField("first_port", tenant);
             r.setField("overflow_port", nextPort(tenant));
             r.setField("cycles", 2);
             r.setField("night_port", nextPort(tenant, 2));
         }},
        {"225", Port, 1, code("listed", 2)},
        // MMC 500-515: the tenants' values, timers, week tables, entries and tone stations, the
        // stations' timers and limits.
        {"500", Tenant, 1, [](db::Recordset& r, int, int) { r.setField("value1", 5); }},
        {"501", Tenant, 6, [](db::Recordset& r, int, int timer) {
             // The timer numbers have gaps, so the index picks one from the array; its length has
             // to match the six records per tenant above, and index 3 gives timer 19.
             constexpr int kTimers[] = {0, 2, 5, 19, 40, 77};
             r.setField("timer_no", kTimers[timer]);
             r.setField("value", 9);
         }},
        {"502", Port, 1, code("value1", 30)},
        {"503", Port, 1, code("value1", 5)},
        {"507", Tenant, 7, [](db::Recordset& r, int, int week) { r.setField("week_no", week); }},
        {"508", Tenant, 1, [](db::Recordset& r, int, int) { r.setField("call_limit", 500); }},
        {"512", Tenant, 6, [](db::Recordset& r, int, int entry) { r.setField("entry_no", entry); }},
        {"513", Tenant, 1, [](db::Recordset& r, int, int) { r.setField("value1", 8); }},
        {"514", Tenant, 5, [](db::Recordset& r, int, int tone) {
             r.setField("tone_no", tone);
             r.setField("port", nextPort(tone));
         }},
        // MMC 610-616: the tenants' entries, the stations' codes, groups and partners, and the
        // groups' members, eight records a group.
        {"610", Tenant, 20, [](db::Recordset& r, int, int entry) {
             r.setField("entry_no", entry);
             r.setField("name", "Entry " + QString::number(entry));
             r.setField("number", entry);
         }},
        {"611", Port, 1, code("status", 2)},
        {"612", Port, 1, code("status", 2)},
        {"614", Port, 1, code("group_no", 100)},
        {"615", Group, 8, [](db::Recordset& r, int group, int part) {
             // Each group's members are consecutive ports, cut into parts of 32. Part 7 of group 2
             // starts at 2 * 240 + 7 * 32 = 704, which wraps to port 64 in a plan of 640, so
             // groups share ports once the plan is used up.
             r.setField("seq_no", part);
             r.setField("mode", group % 4);
             // The size of the whole group, repeated in each of its eight records, and not the
             // number of members in this one.
             r.setField("count", kMembers);
             // Seven parts of 32 make 224, and the last part of 16 brings the group to kMembers.
             for (int k = 0; k < (part == 7 ? 16 : 32); ++k)
                 r.setField("member" + QString::number(k), nextPort(group * kMembers + part * 32, k));
         }},
        {"616", Port, 1, neighbour("partner")},
        // MMC 707-713: full lists of entries and codes, every week slot and every route zone.
        {"707", Tenant, 50, [](db::Recordset& r, int, int entry) {
             r.setField("entry_no", entry);
             r.setField("auth_code", QStringLiteral("Name %1").arg(entry));
             r.setField("number", entry % 10);
         }},
        {"708", Tenant, 50, [](db::Recordset& r, int, int entry) {
             r.setField("entry_no", entry);
             r.setField("code", QStringLiteral("Entry %1").arg(entry));
         }},
        {"709", Tenant, 5, dialCode(4)},
        {"7091", Tenant, 10, dialCode(4)},
        {"7092", Tenant, 9, dialCode(14)},
        {"710", Tenant, 30, [](db::Recordset& r, int, int entry) {
             r.setField("entry_no", entry);
             r.setField("name", QStringLiteral("N%1").arg(entry));
             r.setField("length", 3);
             r.setField("index_no", 0);
         }},
        {"711", Tenant, 32, [](db::Recordset& r, int, int slot) {
             // One running index covers eight weeks of four times each: slot 13 is week 3, time 1,
             // at 9:30 with mode 1.
             r.setField("week_no", slot / 4);
             r.setField("time_no", slot % 4);
             r.setField("hour", 8 + slot % 4);
             r.setField("minute", 30);
             r.setField("mode", slot % 4);
         }},
        {"712", Tenant, 16 * 16 * 8, [](db::Recordset& r, int, int index) {
             // The index is split like a number with three digits, the class changing fastest,
             // then the zone, then the route, so each combination occurs once for each tenant.
             // Index 1000 is route 7, zone 13, class 0, since 7 * 128 + 13 * 8 = 1000.
             r.setField("route_no", index / 128);
             r.setField("zone_no", index / 8 % 16);
             r.setField("lcr_class", index % 8);
             // The 2048 combinations outnumber the ports of a 640-port plan, so the ports come
             // round more than three times; index 2047 gets port 128.
             r.setField("port", nextPort(index));
             r.setField("table_no", index % 4);
         }},
        {"713", Tenant, 50, [](db::Recordset& r, int, int entry) {
             r.setField("entry_no", entry);
             r.setField("length", 4);
             r.setField("digits", QStringLiteral("9#%1").arg(entry));
             r.setField("replace", QStringLiteral("P%1").arg(entry));
         }},
        // MMC 714-719: a full entry table with six destinations an entry, every message, a PIN
        // for every port and every text.
        {"714", Tenant, 100, [](db::Recordset& r, int tenant, int entry) {
             r.setField("entry_no", entry);
             r.setField("incom_digit", QStringLiteral("9%1").arg(entry));
             // Odd destinations are ports and even ones a fixed value of another kind, so each
             // record has three of both. Entry 5 of tenant 1 gets ports 7, 9 and 11 in dest1,
             // dest3 and dest5.
             for (int k = 1; k <= 6; ++k) {
                 r.setField("kind" + QString::number(k), k % 2 == 1 ? 1 : 4);
                 r.setField("dest" + QString::number(k), k % 2 == 1 ? nextPort(tenant + entry, k) : -32768);
             }
             r.setField("overflow", nextPort(entry));
             r.setField("name", QStringLiteral("Entry %1").arg(entry));
         }},
        {"715", Tenant, 20, [](db::Recordset& r, int, int message) {
             r.setField("msg_no", message);
             r.setField("message", QStringLiteral("Message %1").arg(message));
         }},
        {"716", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("tenant_no", 0);
             r.setField("item_no", 3);
             r.setField("entry_data", port % 4);
         }},
        {"718", Tenant, 20, [](db::Recordset& r, int tenant, int entry) {
             r.setField("entry_no", entry);
             r.setField("port", nextPort(tenant + entry));
             r.setField("text", QStringLiteral("Text %1").arg(entry));
         }},
        // MMC 740-749: the stations' settings (741 for both tenants), the tenants' records and
        // a number for every port.
        {"741", Port, kTenants, [](db::Recordset& r, int port, int tenant) {
             // The record count per port in this entry is kTenants, so the index serves as the
             // tenant number and each port gets one record for each tenant.
             r.setField("tenant_no", tenant);
             r.setField("code", port % 2);
         }},
        {"743", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("port1", nextPort(port));
             r.setField("port2", nextPort(port, 2));
             r.setField("code", port % 2);
         }},
        {"744", Tenant, 1, [](db::Recordset& r, int tenant, int) {
             for (int item = 1; item <= 8; ++item)
                 r.setField(item, (tenant + item) % 2);
         }},
        {"747", Tenant, 1, code("number", 200)},
        {"748", Port, 1, code("number", 255)},
        {"749", Port, 1, code("code", 2)},
        // MMC 760, 761 and 763: every entry and route of both tenants; 7511 every port.
        {"760", Tenant, 32, [](db::Recordset& r, int, int entry) {
             r.setField("entry_no", entry);
             r.setField("name", QStringLiteral("Entry %1").arg(entry));
             // Addressed by position: columns 4 to 13 alternate between 0 and 1, and the next
             // entry starts with the opposite value.
             for (int c = 4; c <= 13; ++c)
                 r.setField(c, (entry + c) % 2);
         }},
        {"761", Tenant, 32, [](db::Recordset& r, int, int entry) {
             r.setField("entry_no", entry);
             r.setField("code_digit", entry % 4);
             // Grows by 25 an entry, from 0 to 775, so that each of the 32 amounts is different.
             r.setField("amount", entry * 25);
             r.setField("name", QStringLiteral("Charge %1").arg(entry));
         }},
        {"763", Tenant, 200, [](db::Recordset& r, int, int route) {
             r.setField("entry_no", route);
             r.setField("digits", QStringLiteral("9%1").arg(route));
             r.setField("name", QStringLiteral("Route %1").arg(route));
             r.setField("caller_port", nextPort(route));
             // Seven ports on from the route's own number, six past the caller port, so the two
             // differ unless the plan is so small that the wrap brings them together.
             r.setField("dest_port", nextPort(route, 7));
         }},
        {"7511", Port, 1, [](db::Recordset& r, int port, int) {
             r.setField("code1", port % 2);
             r.setField("code2", port % 8);
         }},
    };
}

// Empties one table and writes its records key by key. It opens no transaction itself and relies
// on the caller to hold one.
inline void add(db::Database& work, const TableRecords& table)
{
    // Emptying first means that a second call for the same table replaces the records of the first
    // instead of adding to them.
    work.execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(table.table)));
    auto rows = work.openRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table.table)));
    const bool byTenant = table.keyedBy == KeyedBy::Tenant;
    const bool byGroup = table.keyedBy == KeyedBy::Group;
    // Class is the case left over at the end, so a new value of KeyedBy would be treated as a
    // class unless it is added here and to the choice of column below.
    const int keys = table.keyedBy == KeyedBy::Port ? planPorts() : byTenant ? kTenants : byGroup ? kGroups : kClasses;
    for (int key = 0; key < keys; ++key) {
        for (int index = 0; index < table.perKey; ++index) {
            rows->addNew();
            // Class numbers go into port_no as well: the tables keyed by class have their 100 keys
            // in that column.
            rows->setField(byTenant ? "tenant_no" : byGroup ? "group_no" : "port_no", key);
            table.fields(*rows, key, index);
            rows->update();
        }
    }
}

// The input/output card, and a 4LCO2 and an 8DID card for MMC 431 and 436.
inline void addCards(db::Database& work)
{
    work.execute("DELETE * FROM 806");
    auto cards = work.openRecordset("SELECT * FROM 806");
    // Pairs of slot and card, all in cabinet 0. Table 806 has just been emptied, so no slot can
    // already be taken.
    for (const auto& [slot, card] : {std::pair{2, kIoCard}, std::pair{3, kLcoTwoCard}, std::pair{4, kDidCard}}) {
        cards->addNew();
        cards->setField("cabinet_no", 0);
        cards->setField("slot_no", slot);
        cards->setField("card_id", card);
        cards->update();
    }
}

// MMC 759: every row of its sheet a named entry with six destinations, stations and station
// groups by turns.
inline void addNamedEntries(db::Database& work)
{
    constexpr int kEntries = 16;
    work.execute("DELETE * FROM 759");
    auto entries = work.openRecordset("SELECT * FROM 759");
    for (int entry = 0; entry < kEntries; ++entry) {
        entries->addNew();
        entries->setField("entry_no", entry);
        entries->setField("name", QStringLiteral("Entry %1").arg(entry));
        for (int k = 0; k < 6; ++k) {
            // Even k is a station and odd k a group; the same flag picks both the number and its
            // kind, so the two columns always agree.
            const bool group = k % 2 == 1;
            // The column names carry the column's own number: k runs over dest2 to dest7 and, in
            // step, kind8 to kind13. Entry 3 gets stations 111, 113 and 115 and, between them,
            // groups 4, 6 and 8. The factor 37 gives each entry a different stretch of ports, and
            // the remainder of 20 keeps group numbers within 0 to 19.
            entries->setField("dest" + QString::number(k + 2), group ? (entry + k) % 20 : nextPort(entry * 37, k));
            entries->setField("kind" + QString::number(k + 8), group ? 2 : 1);
        }
        for (int c = 14; c <= 17; ++c)
            entries->setField("code" + QString::number(c), c == 14 ? 1 : 0);
        entries->update();
    }
}

// Every class of service with every item set, and every waiting entry in use.
inline void addClassesAndWaitingEntries(db::Database& work)
{
    work.execute("DELETE * FROM 823");
    auto classes = work.openRecordset("SELECT * FROM 823");
    // Matches the 30 codes of cos_day in table 301, so each class a port is given there has a
    // record here.
    for (int cls = 0; cls < 30; ++cls) {
        classes->addNew();
        classes->setField("cos_no", cls);
        // Items count from 0 but their columns from position 1, so item 53 lands in position 54.
        for (int item = 0; item < 54; ++item)
            classes->setField(item + 1, (cls + item) % 2);
        classes->update();
    }
    work.execute("DELETE * FROM 824");
    auto entries = work.openRecordset("SELECT * FROM 824");
    for (int entry = 0; entry < 16; ++entry) {
        entries->addNew();
        entries->setField("entry_no", entry);
        entries->setField("entry_text", QStringLiteral("Queue %1").arg(entry));
        entries->setField("entry_code", entry % 2);
        entries->setField("wait_len", 8);
        entries->setField("entry_len", 8);
        entries->setField("stn_disp", 1);
        entries->update();
    }
}

// MMC 600-609: the ports of the station groups (348-367) and trunk groups (368-378) become
// group ports; in each tenant every group holds its full shown list of members (the station
// groups all UCD groups with their settings), every zone of 604 and 605 its members, and the
// tenants' numbered stations and the stations' numbers of 606, 608 and 609 are set.
inline void addStationGroups(db::Database& work)
{
    constexpr int kStationGroups = 20;
    constexpr int kTrunkGroups = 11;
    // Table 724 has to be filled by now, since this changes existing records and adds none. The
    // ranges are 20 and 11 ports long, one port for each group of the two constants above; in a
    // plan of 348 ports or fewer neither statement finds a record.
    work.execute("UPDATE 724 SET device = 206 WHERE port_no >= 348 AND port_no <= 367");
    work.execute("UPDATE 724 SET device = 207 WHERE port_no >= 368 AND port_no <= 378");
    // Replaces one table with a record for each tenant and key, filled by position: tenant in 0,
    // key in 1 and the members from `firstMember` on. What is particular to a table comes from
    // `more`.
    const auto addRecords = [&work](const char* table, int keys, int firstMember, int members,
                                    const std::function<void(db::Recordset&, int tenant, int key)>& more) {
        work.execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(table)));
        auto rows = work.openRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        for (int tenant = 0; tenant < kTenants; ++tenant) {
            for (int key = 0; key < keys; ++key) {
                rows->addNew();
                rows->setField(0, tenant);
                rows->setField(1, key);
                // Member lists start 40 ports apart. Group 3 of table 601 gets ports 120 to 151 in
                // positions 7 to 38; lists of 99 are longer than the gap and overlap, so groups 0
                // and 1 of table 603 share ports 40 to 98.
                for (int k = 0; k < members; ++k)
                    rows->setField(firstMember + k, nextPort(key * 40, k));
                // Runs last before the record is stored, so it can overwrite what was set above;
                // table 605 depends on this for position 1.
                more(*rows, tenant, key);
                rows->update();
            }
        }
    };
    addRecords("601", kStationGroups, 7, 32, [](db::Recordset& r, int, int group) {
        r.setField("type", 2);
        r.setField(6, nextPort(group));
        r.setField("name", QStringLiteral("Group %1").arg(group));
    });
    // The 99 members take positions 2 to 100, which makes 101 the first column after them.
    addRecords("603", kTrunkGroups, 2, 99, [](db::Recordset& r, int, int) { r.setField(101, 1); });
    addRecords("604", 5, 2, 99, [](db::Recordset&, int, int) {});
    // Replaces the key 0 to 7 that addRecords() put in position 1 with 5 to 12.
    addRecords("605", 8, 2, 8, [](db::Recordset& r, int, int zone) { r.setField(1, zone + 5); });
    // With no members to write, the loop over them does nothing and `more` supplies all columns
    // but the first two.
    addRecords("607", kStationGroups, 2, 0, [](db::Recordset& r, int, int group) {
        r.setField(5, 10);
        r.setField(7, 2);
        // Points to the next group and from the last, 19, back to 0, so the groups form a ring and
        // none refers to itself.
        r.setField(6, (group + 1) % kStationGroups);
        r.setField(13, nextPort(group));
        r.setField(22, 3);
    });
    work.execute("DELETE * FROM 600");
    auto numbered = work.openRecordset("SELECT * FROM 600");
    for (int tenant = 0; tenant < kTenants; ++tenant) {
        numbered->addNew();
        for (int k = 0; k < 6; ++k)
            numbered->setField(k, k);
        // Set after the numbered columns so that the tenant stands even if one of the first six
        // positions is this column.
        numbered->setField("tenant_no", tenant);
        numbered->update();
    }
    for (const char* table : {"608", "609"}) {
        // Goes through the same path as the list of records(), so the tables are emptied first and
        // follow the current plan size. The values step by ten: port 7 gets 7 % 5 * 10 = 20.
        add(work, {table, KeyedBy::Port, 1, [](db::Recordset& r, int port, int) { r.setField(1, port % 5 * 10); }});
    }
}

// Replaces the tables of the sheets, the plan and the station lists in one transaction; a plan
// of fewer ports keeps every record to its ports.
inline void write(db::Database& work, int ports = kPlanPorts)
{
    // Has to come before the loop, because add() takes its number of port keys from here and the
    // fillers wrap at it.
    planPorts() = ports;
    work.beginTrans();
    for (const TableRecords& table : records())
        add(work, table);
    addCards(work);
    addNamedEntries(work);
    addClassesAndWaitingEntries(work);
    // Last, since it relabels ports in table 724, which the loop above empties and fills again.
    addStationGroups(work);
    work.commitTrans();
    // Callers that use nextPort() after this, such as those adding further records, wrap at the
    // full plan again, even when this call wrote a smaller one.
    planPorts() = kPlanPorts;
}

}  // namespace full_configuration
