// The sheets of MMC 740-749 on the built definitions: filled, edited through the sheet window's
// editing rules (or typed where a text is one the rules would refuse, as a file may hold), saved
// through SaveSheet and read back: the commands 740 and 746, the system station 745, the tenant
// records 744 and 747, the station sheets 741, 743 and 749 and the card port numbers of 748 with
// the device types their save writes into the plan and the port table.

#include "../mmc500/edited_sheets.h"
#include "../common/headless_edited_sheet.h"
#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetwin/after_edit_rules.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <utility>

namespace {

using ::testing::ElementsAre;

// Drives the sheets through a cycle of storing records, opening the sheet, editing its grid,
// saving and reading the tables back as text. The rows of kCases feed one parameterised test, and
// separate tests cover what a row cannot say, such as a refused save or a changed code list. The
// helpers act on one open sheet and one work database, so order matters: data and version go in
// before the sheet opens, since the fill reads them.
const db::Value kNull;
// The smallest 16-bit value stands in a port field for no station. The saves below write it for an
// emptied cell and for a number the tenant lacks, and the fills show it as an empty cell.
constexpr int kNoPort = -32768;
constexpr int kFreeStation = 41;
constexpr int kMobileExtension = 79;
constexpr int kTextEmptySheet = 2247;

using Records = std::vector<Texts>;
using SavedTable = std::pair<QString, Records>;   // a query and its records after the save

// An aggregate filled by position. The members with a default come last, so a case can stop early,
// but one that needs a plan must spell out typed and reopened before it, as the 748 cases do.
struct SheetCase {
    const char* what;
    int mmc;
    int tenant;
    // Put into the work database before the sheet opens; a field left out of a record reads back
    // as Null, written ~ in the expected texts.
    std::vector<StoredRecord> stored;
    std::vector<Texts> shown;
    // Row 1 is the first row below the headings and columns count from 0: {3, 2, "5030"} is the
    // third listed port's number.
    std::vector<CellEdit> chosen;   // through the editing rules, each must stand
    std::vector<SavedTable> saved;
    std::vector<CellEdit> typed = {};   // set as they are: texts the rules would refuse
    // Without a value the sheet is not opened again; an empty list would instead demand a sheet
    // without rows.
    std::optional<std::vector<Texts>> reopened = std::nullopt;   // the sheet filled again after the save
    // Without a value the fixture's stations stay, such as port 10 numbered 201 in tenant 0 and
    // 301 in tenant 1.
    std::optional<std::vector<PlanRow>> plan = std::nullopt;
    // 106 stands for 1.06 and 107 for 1.07. The 748 cases that leave this at 0 expect numbers such
    // as 5003, so they rely on a template of at least 1.07.
    std::int16_t version = 0;   // the template's when 0
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SheetCase. Without it a failed case would be printed as raw bytes instead of its description.
void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.what;
}

// 744: the item rows 1-8, each item's choice Disable unless given.
std::vector<Texts> ItemRows(const std::map<int, QString>& choices = {})
{
    // at() throws for an absent key, so count() is asked first and the item falls back to Disable.
    // ItemRows({{8, "Enable"}}) gives seven rows reading Disable and a last row {"8", "Enable"}.
    std::vector<Texts> rows;
    for (int item = 1; item <= 8; ++item)
        rows.push_back({QString::number(item), choices.count(item) ? choices.at(item) : QStringLiteral("Disable")});
    return rows;
}

// The cards and ports of 748: the main board (card 0) in slot 0 with a single-line port 0, a
// free station port 1 and a keyset port 2; a 16DLI card (28) in slot 3 with port 40; a 16SLI
// card (19, not numbered by the sheet) in slot 4 with port 96. Ports 232 and 233 are mobile
// extensions, 232 without a port record.
const std::vector<PlanRow> kCardPortPlan = {
    {0, 15, "200", "300"}, {1, 41, "201"}, {2, 20, "202", "302"}, {40, 15, "240", "340"},
    {96, 15, "296", "396"}, {232, 79, "250"}, {233, 20, "251"},
};

// Port 232 has a plan row but no 8061 record, and the expected port tables do not gain one: the
// save changes the device of port records that exist. Port 233 has a record, so its device changes
// in both tables.
const std::vector<StoredRecord> kCardPorts = {
    {"806", {{"cabinet_no", 0}, {"slot_no", 0}, {"card_id", 0}}},
    {"806", {{"cabinet_no", 0}, {"slot_no", 3}, {"card_id", 28}}},
    {"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 19}}},
    {"8061", {{"port_no", 0}, {"device_id", 15}, {"cabinet", 0}, {"slot", 0}, {"port", 0}}},
    {"8061", {{"port_no", 1}, {"device_id", 41}, {"cabinet", 0}, {"slot", 0}, {"port", 1}}},
    {"8061", {{"port_no", 2}, {"device_id", 20}, {"cabinet", 0}, {"slot", 0}, {"port", 2}}},
    {"8061", {{"port_no", 40}, {"device_id", 15}, {"cabinet", 0}, {"slot", 3}, {"port", 8}}},
    {"8061", {{"port_no", 96}, {"device_id", 15}, {"cabinet", 0}, {"slot", 4}, {"port", 0}}},
    {"8061", {{"port_no", 233}, {"device_id", 20}, {"cabinet", 0}, {"slot", 20}, {"port", 1}}},
};

// Takes the 748 records by value, so the shared list stays unchanged. kCardPorts must be defined
// above kCases: both are built at start-up in the order of their definitions, and this function
// reads the first to build the second.
std::vector<StoredRecord> CardPortsWith(std::vector<StoredRecord> numbers)
{
    numbers.insert(numbers.begin(), kCardPorts.begin(), kCardPorts.end());
    return numbers;
}

// A number is stored as one byte, with 255 for none. From 1.07 the cell counts from 5000: 5030 in
// row 3 is stored as 30 for port 40, and a stored 12 shows as 5012. Below 1.07 a stored 12 shows
// as 12. The records are compared by position, hence the ORDER BY.
const QString k748 = QStringLiteral("SELECT * FROM 748 ORDER BY port_no");
// A listed port given a number becomes device 15; one without becomes 41 on a card and 79 for
// ports 232 and 233. In the 1.06 case port 1 gets 7 and goes from 41 to 15, while port 40 stays
// empty and goes from 15 to 41. Ports 2 and 96 are not listed and keep theirs.
const QString kPlanDevices = QStringLiteral("SELECT port_no, device FROM 724 ORDER BY port_no");
const QString kPortDevices = QStringLiteral("SELECT port_no, device_id FROM 8061 ORDER BY port_no");

// SELECT * gives the fields in table order: {"10", "11", "12", "1"} of 743 is port 10, its two
// stations on ports 11 and 12, and code 1 for Simultaneous. Cells hold tenant numbers while the
// table holds ports, so port 11, which has no number in tenant 1, shows empty there and is saved
// as -32768. A case's position is part of its test name, so a case added in the middle renames
// those after it.
const SheetCase kCases[] = {
    // ---- 740 and 746: commands -----------------------------------------------------------
    {"740: saved on Execute leaves one record and reopens on No Action", 740, 0, {},
     {{"No Action"}}, {{1, 0, "Execute"}},
     {{"SELECT * FROM 740", {{"1"}}}}, {}, std::vector<Texts>{{"No Action"}}},

    {"740: saved on No Action empties the table, which still opens on No Action", 740, 0,
     {{"740", {{"command", 1}}}, {"740", {{"command", 1}}}},
     {{"No Action"}}, {},
     {{"SELECT * FROM 740", {}}}},

    {"740: a text not in the list orders nothing", 740, 0,
     {{"740", {{"command", 1}}}},
     {{"No Action"}}, {},
     {{"SELECT * FROM 740", {}}}, {{1, 0, "Bogus"}}},

    {"746: Execute is stored with the tenant index, and the sheet reopens on No Action", 746, 0,
     {{"746", {{"tenant_no", 1}, {"code", 0}}}},
     {{"No Action"}}, {{1, 0, "Execute"}},
     {{"SELECT * FROM 746", {{"0", "1"}}}}, {}, std::vector<Texts>{{"No Action"}}},

    {"746: a text not in the list stores 255; tenant index 1 stores 1", 746, 1, {},
     {{"No Action"}}, {},
     {{"SELECT * FROM 746", {{"1", "255"}}}}, {{1, 0, "Bogus"}}},

    // ---- 745: the system station -----------------------------------------------------------
    {"745: an empty table shows an empty cell; a chosen station is stored as its port", 745, 0, {},
     {{""}}, {{1, 0, "202"}},
     {{"SELECT * FROM 745", {{"11"}}}}},

    {"745: the stored port shows in the selected tenant's numbering and stays", 745, 1,
     {{"745", {{"port_no", 12}}}},
     {{"303"}}, {},
     {{"SELECT * FROM 745", {{"12"}}}}},

    {"745: a port without a number in the tenant shows empty and a save stores no station", 745, 1,
     {{"745", {{"port_no", 11}}}},
     {{""}}, {},
     {{"SELECT * FROM 745", {{"-32768"}}}}},

    {"745: an emptied cell stores no station, which shows empty", 745, 0,
     {{"745", {{"port_no", 10}}}, {"745", {{"port_no", 12}}}},
     {{"201"}}, {{1, 0, ""}},
     {{"SELECT * FROM 745", {{"-32768"}}}}, {}, std::vector<Texts>{{""}}},

    {"745: a number no station of the tenant has stores no station", 745, 1, {},
     {{""}}, {},
     {{"SELECT * FROM 745", {{"-32768"}}}}, {{1, 0, "202"}}},

    {"745: the voice mail's port keeps its text and is stored again", 745, 0,
     {{"745", {{"port_no", 2000}}}},
     {{"Voice Mail"}}, {},
     {{"SELECT * FROM 745", {{"2000"}}}}},

    // ---- 744 and 747: tenant records -------------------------------------------------------
    {"744: a tenant without a record shows Disable on every item; the save makes its record", 744, 0, {},
     ItemRows(), {{2, 1, "Enable"}},
     {{"SELECT * FROM 744", {{"0", "0", "1", "0", "0", "0", "0", "0", "0"}}}}},

    {"744: Null and 255 read Disable; the other tenant's record stays", 744, 1,
     {{"744", {{"tenant_no", 0}, {"item1", 1}, {"item8", 1}}},
      {"744", {{"tenant_no", 1}, {"item1", 1}, {"item2", 255}, {"item3", kNull}, {"item8", 1}}}},
     ItemRows({{1, "Enable"}, {8, "Enable"}}), {{8, 1, "Disable"}, {1, 1, ""}},
     {{"SELECT * FROM 744 ORDER BY tenant_no",
       {{"0", "1", "~", "~", "~", "~", "~", "~", "1"}, {"1", "0", "0", "0", "0", "0", "0", "0", "0"}}}},
     {}, ItemRows()},

    {"744: a text not in the list stores 255, which reads Disable", 744, 0, {},
     ItemRows(), {},
     {{"SELECT item4 FROM 744", {{"255"}}}}, {{4, 1, "Bogus"}}, ItemRows()},

    {"747: no record shows 80 and a save stores it", 747, 0, {},
     {{"80"}}, {},
     {{"SELECT * FROM 747", {{"0", "80"}}}}},

    {"747: a stored 255 shows 80; 120 is stored as 120", 747, 1,
     {{"747", {{"tenant_no", 0}, {"number", 7}}}, {"747", {{"tenant_no", 1}, {"number", 255}}}},
     {{"80"}}, {{1, 0, "120"}},
     {{"SELECT * FROM 747 ORDER BY tenant_no", {{"0", "7"}, {"1", "120"}}}}},

    {"747: an emptied cell stores 80", 747, 0,
     {{"747", {{"tenant_no", 0}, {"number", 5}}}},
     {{"5"}}, {{1, 0, ""}},
     {{"SELECT * FROM 747", {{"0", "80"}}}}},

    // ---- 741, 743 and 749: station sheets ---------------------------------------------------
    {"741: the stations without a record read Enable; a save makes a record for each", 741, 0, {},
     {{"10", "201", "Enable"}, {"11", "202", "Enable"}, {"12", "203", "Enable"}, {"13", "204", "Enable"}}, {},
     {{"SELECT * FROM 741 ORDER BY port_no, tenant_no",
       {{"10", "0", "1"}, {"11", "0", "1"}, {"12", "0", "1"}, {"13", "0", "1"}}}}},

    {"741: Null and 255 read Enable; an emptied cell stores 0 and reads Disable; tenant 1 stays", 741, 0,
     {{"741", {{"port_no", 10}, {"tenant_no", 0}, {"code", 0}}},
      {"741", {{"port_no", 10}, {"tenant_no", 1}, {"code", 0}}},
      {"741", {{"port_no", 11}, {"tenant_no", 0}, {"code", 255}}},
      {"741", {{"port_no", 12}, {"tenant_no", 0}, {"code", kNull}}}},
     {{"10", "201", "Disable"}, {"11", "202", "Enable"}, {"12", "203", "Enable"}, {"13", "204", "Enable"}},
     {{1, 2, "Enable"}, {2, 2, ""}},
     {{"SELECT * FROM 741 ORDER BY port_no, tenant_no",
       {{"10", "0", "1"}, {"10", "1", "0"}, {"11", "0", "0"}, {"12", "0", "1"}, {"13", "0", "1"}}}},
     {}, std::vector<Texts>{{"10", "201", "Enable"}, {"11", "202", "Disable"}, {"12", "203", "Enable"},
                            {"13", "204", "Enable"}}},

    {"741: tenant 1 lists its own stations and records", 741, 1,
     {{"741", {{"port_no", 10}, {"tenant_no", 0}, {"code", 0}}}},
     {{"10", "301", "Enable"}, {"12", "303", "Enable"}, {"13", "404", "Enable"}, {"15", "305", "Enable"}},
     {{4, 2, "Disable"}},
     {{"SELECT * FROM 741 ORDER BY port_no, tenant_no",
       {{"10", "0", "0"}, {"10", "1", "1"}, {"12", "1", "1"}, {"13", "1", "1"}, {"15", "1", "0"}}}}},

    {"743: the keysets without a record read no stations and Sequential", 743, 0, {},
     {{"10", "201", "", "", "Sequential"}, {"11", "202", "", "", "Sequential"}, {"12", "203", "", "", "Sequential"}},
     {{1, 2, "202"}, {1, 3, "203"}, {1, 4, "Simultaneous"}},
     {{"SELECT * FROM 743 ORDER BY port_no",
       {{"10", "11", "12", "1"}, {"11", "-32768", "-32768", "0"}, {"12", "-32768", "-32768", "0"}}}}},

    {"743: a shared record shows in tenant 1's numbering; a number it lacks is no station", 743, 1,
     {{"743", {{"port_no", 10}, {"port1", 12}, {"port2", 11}, {"code", 1}}},
      {"743", {{"port_no", 12}, {"port1", kNoPort}, {"port2", kNull}, {"code", 255}}}},
     {{"10", "301", "303", "", "Simultaneous"}, {"12", "303", "", "", "Sequential"},
      {"15", "305", "", "", "Sequential"}},
     {{3, 3, "301"}, {2, 4, ""}},
     {{"SELECT * FROM 743 ORDER BY port_no",
       {{"10", "-32768", "-32768", "1"}, {"12", "-32768", "-32768", "0"}, {"15", "-32768", "10", "0"}}}},
     {{1, 2, "202"}}},

    {"743: the same record seen from tenant 0", 743, 0,
     {{"743", {{"port_no", 10}, {"port1", 12}, {"port2", 11}, {"code", 1}}}},
     {{"10", "201", "203", "202", "Simultaneous"}, {"11", "202", "", "", "Sequential"},
      {"12", "203", "", "", "Sequential"}},
     {{1, 4, "Sequential"}},
     {{"SELECT * FROM 743 WHERE port_no = 10", {{"10", "12", "11", "0"}}}}},

    {"749: a station without a record reads Normal; High is stored as 1", 749, 0, {},
     {{"13", "204", "Normal"}}, {{1, 2, "High"}},
     {{"SELECT * FROM 749", {{"13", "1"}}}}},

    {"749: 255 reads Normal; an emptied cell stores 0; tenant 1 shares the record", 749, 1,
     {{"749", {{"port_no", 13}, {"code", 255}}}},
     {{"13", "404", "Normal"}}, {{1, 2, ""}},
     {{"SELECT * FROM 749", {{"13", "0"}}}}},

    // ---- 748: card port numbers --------------------------------------------------------------
    {"748 at 1.06: a stored 12 shows 12 and is stored as 12", 748, 0,
     CardPortsWith({{"748", {{"port_no", 0}, {"number", 12}}}}),
     {{"0", "200", "12"}, {"1", "201", ""}, {"40", "240", ""}, {"232", "250", ""}, {"233", "251", ""}},
     {{2, 2, "7"}},
     {{k748, {{"0", "12"}, {"1", "7"}, {"40", "255"}, {"232", "255"}, {"233", "255"}}},
      {kPlanDevices, {{"0", "15"}, {"1", "15"}, {"2", "20"}, {"40", "41"}, {"96", "15"}, {"232", "79"}, {"233", "79"}}},
      {kPortDevices, {{"0", "15"}, {"1", "15"}, {"2", "20"}, {"40", "41"}, {"96", "15"}, {"233", "79"}}}},
     {}, std::nullopt, kCardPortPlan, 106},

    {"748 at 1.07: a stored 12 shows 5012, and 5012 is stored as 12", 748, 0,
     CardPortsWith({{"748", {{"port_no", 0}, {"number", 12}}}, {"748", {{"port_no", 40}, {"number", 255}}}}),
     {{"0", "200", "5012"}, {"1", "201", ""}, {"40", "240", ""}, {"232", "250", ""}, {"233", "251", ""}},
     {{3, 2, "5030"}, {4, 2, "5254"}},
     {{k748, {{"0", "12"}, {"1", "255"}, {"40", "30"}, {"232", "254"}, {"233", "255"}}},
      {kPlanDevices, {{"0", "15"}, {"1", "41"}, {"2", "20"}, {"40", "15"}, {"96", "15"}, {"232", "15"}, {"233", "79"}}},
      {kPortDevices, {{"0", "15"}, {"1", "41"}, {"2", "20"}, {"40", "15"}, {"96", "15"}, {"233", "79"}}}},
     {}, std::nullopt, kCardPortPlan, 107},

    {"748: clearing a card port stores 255 and device 41, port 232 device 79", 748, 0,
     CardPortsWith({{"748", {{"port_no", 40}, {"number", 3}}}, {"748", {{"port_no", 232}, {"number", 4}}}}),
     {{"0", "200", ""}, {"1", "201", ""}, {"40", "240", "5003"}, {"232", "250", "5004"}, {"233", "251", ""}},
     {{1, 2, "5000"}, {3, 2, ""}, {4, 2, ""}},
     {{k748, {{"0", "0"}, {"1", "255"}, {"40", "255"}, {"232", "255"}, {"233", "255"}}},
      {kPlanDevices, {{"0", "15"}, {"1", "41"}, {"2", "20"}, {"40", "41"}, {"96", "15"}, {"232", "79"}, {"233", "79"}}},
      {kPortDevices, {{"0", "15"}, {"1", "41"}, {"2", "20"}, {"40", "41"}, {"96", "15"}, {"233", "79"}}}},
     {}, std::nullopt, kCardPortPlan},

    {"748: tenant 1 lists the ports it numbers; the others keep their record and device", 748, 1,
     CardPortsWith({{"748", {{"port_no", 1}, {"number", 9}}}}),
     {{"0", "300", ""}, {"40", "340", ""}},
     {{1, 2, "5001"}},
     {{k748, {{"0", "1"}, {"1", "9"}, {"40", "255"}}},
      {kPlanDevices, {{"0", "15"}, {"1", "41"}, {"2", "20"}, {"40", "41"}, {"96", "15"}, {"232", "79"}, {"233", "20"}}}},
     {}, std::nullopt, kCardPortPlan},

    {"748: a stored 255 reads empty and is stored again as none", 748, 1,
     CardPortsWith({{"748", {{"port_no", 0}, {"number", 255}}}}),
     {{"0", "300", ""}, {"40", "340", ""}},
     {},
     {{k748, {{"0", "255"}, {"40", "255"}}},
      {kPlanDevices, {{"0", "41"}, {"1", "41"}, {"2", "20"}, {"40", "41"}, {"96", "15"}, {"232", "79"}, {"233", "20"}}}},
     {}, std::nullopt, kCardPortPlan},
};

// The configuration version is put back after each test.
class VersionedSheetsTest : public EditedSheetsTest {
protected:
    void SetUp() override
    {
        EditedSheetsTest::SetUp();
        // Read after the base set-up, so the value kept is the one in force when the test body
        // starts.
        version_ = gnDbVersion;
    }
    void TearDown() override
    {
        // gnDbVersion is a global that outlives the test; left at 106, it could make a later 748
        // case show 3 where it expects 5003.
        gnDbVersion = version_;
        EditedSheetsTest::TearDown();
    }

private:
    std::int16_t version_ = 0;
};

class StationAndTenantSheetsTest : public VersionedSheetsTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(StationAndTenantSheetsTest, FillEditSave)
{
    const SheetCase& c = GetParam();
    // Must precede openSheet, since the 748 fill turns a stored 12 into 12 or 5012 by this value.
    if (c.version)
        gnDbVersion = c.version;
    if (c.plan)
        setPlan(*c.plan);
    store(c.stored);
    openSheet(c.mmc, c.tenant);
    EXPECT_EQ(dataRows(), c.shown);
    editThroughRules(c.chosen);
    edit(c.typed);
    ASSERT_TRUE(save());
    // The binding named records hides the fixture's method of that name, hence this-> in the call.
    // A 748 case brings up to three queries: the numbers, the plan and the port table.
    for (const auto& [query, records] : c.saved)
        EXPECT_EQ(this->records(query), records) << query.toStdString();
    if (c.reopened) {
        openSheet(c.mmc, c.tenant);
        EXPECT_EQ(dataRows(), *c.reopened);
    }
    EXPECT_TRUE(script_->prompts().empty());
}

std::string CaseName(const ::testing::TestParamInfo<SheetCase>& info)
{
    // Test names must be unique and may hold letters and digits, which rules out the descriptions
    // with their colons and spaces. The index runs through the whole of kCases, so the first case
    // is Mmc740Case0.
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc740To749, StationAndTenantSheetsTest, ::testing::ValuesIn(kCases), CaseName);

class StationAndTenantSheetRulesTest : public VersionedSheetsTest {};

// A code list without code 1: the empty cell and the missing text are both "", and still no
// command is stored.
TEST_F(StationAndTenantSheetRulesTest, AnEmptyCellNeverOrdersTheCommand)
{
    // The choices of a sheet come from item_select by MMC and code. The row goes before the sheet
    // opens, so nothing in the list names code 1 when the cell is saved.
    gdbSheetInfo->execute("DELETE * FROM item_select WHERE mmc_no = 740 AND text_id = 1");
    openSheet(740);
    edit({{1, 0, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 740"), Records());
}

// The station sheets with no station of their device types in the tenant, and 748 with no card
// it numbers and no mobile extension: an empty sheet, and a save that writes nothing.
TEST_F(StationAndTenantSheetRulesTest, NoListedStationIsAnEmptySheetWhoseSaveWritesNothing)
{
    // Neither port can be listed: 14 has device 34, which none of these sheets takes, and 96 has
    // no number in either tenant.
    setPlan({{14, 34, "299"}, {96, 15, kNull, kNull}});
    // The 741 record belongs to an unlisted port, so a save that cleared the tenant's records
    // before writing would be caught.
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", 19}}},
           {"8061", {{"port_no", 96}, {"device_id", 15}, {"cabinet", 0}, {"slot", 4}, {"port", 0}}},
           {"741", {{"port_no", 96}, {"tenant_no", 0}, {"code", 0}}}});
    for (const int mmc : {741, 743, 748, 749}) {
        SCOPED_TRACE(mmc);
        dialogs::Script user;
        user.answer(dialogs::OK);
        openSheet(mmc);
        EXPECT_EQ(grid().Rows(), grid().FixedRows());
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = LoadTitleString(kTextEmptySheet)})));
        ASSERT_TRUE(save());
        const Records kept = mmc == 741 ? Records{{"96", "0", "0"}} : Records();
        EXPECT_EQ(records("SELECT * FROM " + QString::number(mmc)), kept);
    }
    EXPECT_EQ(records(kPlanDevices), Records({{"14", "34"}, {"96", "15"}}));
}

// A port whose device another sheet made a keyset (20) is no longer listed.
TEST_F(StationAndTenantSheetRulesTest, A748PortWhoseDeviceChangedIsNotListed)
{
    setPlan(kCardPortPlan);
    store(kCardPorts);
    openSheet(748);
    // Port 40 is third after ports 0 and 1. Unless it was listed before the change, its absence
    // later would show nothing.
    ASSERT_EQ(grid().TextMatrix(3, 0), "40");
    // The plan alone is changed and the 8061 record still says 15, so the sheet has to go by the
    // plan's device.
    gdbWork->execute("UPDATE 724 SET device = 20 WHERE port_no = 40");
    openSheet(748);
    Texts ports;
    for (const Texts& row : dataRows())
        ports << row.value(0);
    // Port 233 stays although its device is 20 as well: a mobile extension port is listed with
    // that device, where a card port is not.
    EXPECT_EQ(ports, Texts({"0", "1", "232", "233"}));
}

// A number the byte field cannot hold fails the save: the rows before it keep nothing either,
// in 748 as in the plan and the port table.
TEST_F(StationAndTenantSheetRulesTest, A748SaveThatFailsOnARowLeavesEveryTableAsItWas)
{
    setPlan(kCardPortPlan);
    store(CardPortsWith({{"748", {{"port_no", 40}, {"number", 3}}}}));
    openSheet(748);
    // Rows 1 to 3 are ports 0, 1 and 40. 9999 comes to 4999 after taking off 5000, far above the
    // 255 a byte holds. The texts are set directly because the editing rules stop at 5254.
    edit({{1, 2, "5001"}, {2, 2, ""}, {3, 2, "9999"}});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
    // Had row 1 been kept, port 0 would stand here with number 1.
    EXPECT_EQ(records(k748), Records({{"40", "3"}}));
    EXPECT_EQ(records(kPlanDevices), Records({{"0", "15"}, {"1", "41"}, {"2", "20"}, {"40", "15"}, {"96", "15"},
                                              {"232", "79"}, {"233", "20"}}));
    EXPECT_EQ(records(kPortDevices), Records({{"0", "15"}, {"1", "41"}, {"2", "20"}, {"40", "15"}, {"96", "15"},
                                              {"233", "20"}}));
}

// The number column takes what the system's version counts: 0-254 below 1.07, 5000-5254 from it.
TEST_F(StationAndTenantSheetRulesTest, The748NumberRangeFollowsTheVersion)
{
    struct Entry {
        std::int16_t version;
        const char* text;
        bool stands;
    };
    // The entries sit on both sides of the limits. 255 is refused because it is the stored sign
    // for no number; 12 is refused at 1.07 even though it is the stored form of 5012.
    const Entry entries[] = {{106, "254", true}, {106, "255", false}, {106, "5000", false},
                             {107, "5000", true}, {107, "5254", true}, {107, "4999", false}, {107, "12", false}};
    setPlan(kCardPortPlan);
    store(kCardPorts);
    for (const Entry& entry : entries) {
        SCOPED_TRACE(std::to_string(entry.version) + " " + entry.text);
        gnDbVersion = entry.version;
        openSheet(748);
        HeadlessEditedSheet sheet(window(), 748, 0);
        dialogs::Script user;
        if (!entry.stands)
            user.answer(dialogs::OK);
        // No edit is started here, so the global for the cell's earlier text is set by hand;
        // otherwise it could keep a text from a previous entry.
        gsCellTextBefore = "";
        grid().setTextMatrix(1, 2, entry.text);
        ApplyAfterEditRules(sheet, 748, 1, 2);
        // The flag uses -1 for true, so it is compared with -1 before it is matched with the
        // expected bool.
        EXPECT_EQ(gbEditAccepted == -1, entry.stands);
    }
}

}  // namespace
