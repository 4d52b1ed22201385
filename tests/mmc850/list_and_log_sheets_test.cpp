// MMC 889, 890, 8511, 902 and 997 and the numbers without a sheet of their own, on the built
// definitions: what each opens on, and what its save writes or leaves alone.

#include "range_sheets.h"

#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"

namespace {

StoredRecord Event(db::Value entry, db::Value event, db::Value level, db::Value marker, int cabinet = 0)
{
    return {"889", {{"entry_no", entry}, {"b1", event}, {"b2", level}, {"b3", cabinet}, {"b4", 255}, {"b5", 1},
                    {"b6", 9}, {"b7", marker}}};
}

const QString kWholeList = "SELECT entry_no, b1, b2, b3, b4, b5, b6, b7 FROM 889";

std::vector<Texts> StoredEvents()
{
    return {{"4", "2", "0", "255", "255", "1", "9", "2"}, {"1", "0", "1", "0", "255", "1", "9", "0"},
            {"2", "1", "1", "0", "255", "1", "9", "1"},   {"3", "1", "1", "0", "255", "1", "9", "~"}};
}

const RangeCase kCases[] = {
    {"889: only records marked 0 and 2 are listed, in entry order; unset fields leave their cells empty", 889, 0,
     0,
     {Event(4, 2, 0, 2, 255), Event(1, 0, 1, 0), Event(2, 1, 1, 1), Event(3, 1, 1, kNull)},
     {{"2", "Power On", "Major", "0", "", "1", "9"}, {"5", "Link Down", "Minor", "", "", "1", "9"}}, {}, {},
     {}, kWholeList, StoredEvents()},

    {"890: every station opens on the first choice whatever the table holds; a port without a station loses "
     "its record, the other tenant's keep theirs",
     890, 0, 0,
     {{"890", {{"port_no", 10}, {"kind", 1}}}, {"890", {{"port_no", 15}, {"kind", 1}}},
      {"890", {{"port_no", 99}, {"kind", 1}}}},
     {{"10", "201", "No Action"}, {"11", "202", "No Action"}, {"12", "203", "No Action"},
      {"13", "204", "No Action"}},
     {}, {},
     {{2, 2, "Clear Port"}},
     "SELECT port_no, kind FROM 890 ORDER BY port_no",
     {{"10", "0"}, {"11", "1"}, {"12", "0"}, {"13", "0"}, {"15", "1"}}},

    {"8511: both rows open on On whatever the table holds; the save stores both choices in one record", 8511, 0, 0,
     {{"8511", {{"report", 0}, {"log", 0}}}},
     {{"Alarm Report", "On"}, {"Alarm Log", "On"}}, {}, {},
     {{2, 1, "Off"}},
     "SELECT * FROM 8511", {{"1", "0"}}},

    {"902: an empty table shows 0 and 5 in row 9, and stores them", 902, 0, 0, {}, {},
     {{1, Texts{"0", "0", "0", "0", "0", "0", "0", "0", "5", "0"}}}, {}, {},
     "SELECT * FROM 902", {{"0", "0", "0", "0", "0", "0", "0", "0", "5", "0"}}},

    {"902: Null fields show their empty values; cleared cells store them", 902, 0, 0,
     {{"902", {{"value0", 3}, {"value1", kNull}, {"value7", 9}, {"value8", kNull}, {"value9", 4}}}}, {},
     {{1, Texts{"3", "0", "0", "0", "0", "0", "0", "9", "5", "4"}}}, {},
     {{8, 1, ""}, {9, 1, ""}, {10, 1, "12"}},
     "SELECT * FROM 902", {{"3", "0", "0", "0", "0", "0", "0", "0", "5", "12"}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc889To997, RangeRoundTripTest, ::testing::ValuesIn(kCases), RangeCaseName);

class ListSheets : public RangeSheetsTest {};

// The group selector decides: Keep List writes nothing, Clear All leaves only the marker.
TEST_F(ListSheets, TheEventListIsClearedOnlyOnClearAll)
{
    store({Event(4, 2, 0, 2, 255), Event(1, 0, 1, 0), Event(2, 1, 1, 1), Event(3, 1, 1, kNull)});
    openSheet(889);
    ASSERT_EQ(window().cboGroup().Text(), "Keep List");
    grid().setTextMatrix(1, 3, "7");
    ASSERT_TRUE(save());
    EXPECT_EQ(records(kWholeList), StoredEvents());

    window().cboGroup().setListIndex(1);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(kWholeList), (std::vector<Texts>{{"0", "255", "255", "255", "255", "255", "255", "1"}}));
    script_->answer(dialogs::OK);
    openSheet(889);
    EXPECT_EQ(grid().Rows(), grid().FixedRows());
}

TEST_F(ListSheets, FillingTheEventListTwiceShowsEachRecordOnce)
{
    store({Event(0, 0, 0, 0), Event(1, 1, 1, 0)});
    openSheet(889);
    FillSheet(889, 0, 0);
    EXPECT_EQ(column(0), (Texts{"1", "2"}));
}

// ---- MMC 997 ----------------------------------------------------------------------------------

struct LogEntry {
    int group;
    int index;
    std::vector<db::Value> clock;   // second, minute, hour, day, month, year
    db::Value cause;
    db::Value value;
    std::vector<std::pair<int, db::Value>> data;
};

StoredRecord Stored(const LogEntry& entry)
{
    FieldValues fields = {{"item", entry.group}, {"choice", 0}, {"clear", 1}, {"index", entry.index},
                          {"code", entry.cause}, {"value", entry.value}};
    for (int i = 0; i < 6; ++i)
        fields.push_back({QStringLiteral("b%1").arg(4 + i), entry.clock[i]});
    for (const auto& [position, byte] : entry.data)
        fields.push_back({QStringLiteral("data%1").arg(12 + position), byte});
    return {"997", fields};
}

const QString kZeros = QString(32, u'0');

struct ShownEntry {
    const char* what;
    LogEntry entry;
    Texts shown;        // columns 0-5
    QString firstDump;  // column 6
};

class FaultLogEntries : public RangeSheetsTest, public ::testing::WithParamInterface<ShownEntry> {};

TEST_P(FaultLogEntries, ShowDateTimeCauseValueAndDump)
{
    const ShownEntry& c = GetParam();
    store({Stored(c.entry)});
    openSheet(997);
    ASSERT_EQ(grid().Rows(), 3);
    EXPECT_EQ(row(2).mid(0, 6), c.shown);
    EXPECT_EQ(row(2)[6], c.firstDump);
    EXPECT_EQ(row(2).mid(7), QStringList(15, kZeros));
}

const ShownEntry kShownEntries[] = {
    {"a complete date and time", {0, 0, {0, 30, 7, 23, 1, 9}, 2, 3, {}},
     {"1", "Keep", "2009-01-23", "07:30:00", "Manual Reset", "3"}, kZeros},
    {"month Null, hour 7, minute 255, second 5", {0, 4, {5, 255, 7, 23, kNull, 9}, 0, 0, {}},
     {"5", "Keep", "2009-??-23", "07:??:05", "Power On", "0"}, kZeros},
    {"year 255, day and time Null; no cause, no value", {0, 1, {kNull, kNull, kNull, kNull, 1, 255}, -32768, 255, {}},
     {"2", "Keep", "????-01-??", "??:??:??", "", "None"}, kZeros},
    {"bytes 0xA5, 0x0F and a Null byte", {0, 0, {0, 0, 0, 1, 1, 10}, kNull, kNull, {{0, 0xA5}, {1, 0x0F}, {2, kNull}}},
     {"1", "Keep", "2010-01-01", "00:00:00", "", "None"}, "0A05000F" + QString(24, u'0')},
};

INSTANTIATE_TEST_SUITE_P(Mmc997, FaultLogEntries, ::testing::ValuesIn(kShownEntries),
                         [](const ::testing::TestParamInfo<ShownEntry>& info) { return "Entry" + std::to_string(info.index); });

TEST_F(ListSheets, TheFaultLogSavesOnlyTheChoiceOfTheEntriesOfItsGroup)
{
    const std::vector<db::Value> clock = {1, 2, 3, 4, 5, 6};
    store({Stored({1, 0, clock, 1, 7, {{3, 0x11}}}), Stored({0, 0, clock, 1, 7, {}}), Stored({1, 1, clock, 2, 8, {}})});
    openSheet(997, 0, 1);
    EXPECT_EQ(column(0), (Texts{"1", "2"}));
    editThroughRules({{3, 1, "Clear"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT item, index, choice, clear, b4, code, value, data15 FROM 997 ORDER BY item, index"),
              (std::vector<Texts>{{"0", "0", "0", "1", "1", "1", "7", "~"},
                                  {"1", "0", "0", "1", "1", "1", "7", "17"},
                                  {"1", "1", "1", "1", "1", "2", "8", "~"}}));
}

TEST_F(ListSheets, AFaultLogRowWithoutItsEntryIsSkipped)
{
    store({Stored({0, 0, {1, 2, 3, 4, 5, 6}, 1, 7, {}})});
    openSheet(997);
    grid().setTextMatrix(2, 0, "9");
    grid().setTextMatrix(2, 1, "Clear");
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT choice FROM 997"), (std::vector<Texts>{{"0"}}));
}

// A number of no range and without a case opens its table and changes nothing; a missing table
// fails the fill.
TEST_F(ListSheets, OtherNumbersLeaveGridAndTableAlone)
{
    for (const int mmc : {50, 950}) {
        SCOPED_TRACE(mmc);
        const QString table = QString::number(mmc);
        gdbWork->createTable({table, {db::FieldDef{"value0", db::FieldType::Byte}}, {}});
        gdbWork->execute("INSERT INTO " + table + " (value0) VALUES (7)");
        SheetHost& host = window();
        grid().setRows(3);
        grid().setCols(2);
        grid().setTextMatrix(1, 1, "kept");
        RegisteredSheetProcedures(SheetRangeOf(std::int16_t(mmc))).fill(std::int16_t(mmc), 0, 0);
        EXPECT_EQ(host.grdForm().Rows(), 3);
        EXPECT_EQ(grid().TextMatrix(1, 1), "kept");
        RegisteredSheetProcedures(SheetRangeOf(std::int16_t(mmc))).save(std::int16_t(mmc), 0, 0);
        EXPECT_EQ(records("SELECT * FROM " + table), (std::vector<Texts>{{"7"}}));
    }
    EXPECT_ANY_THROW(RegisteredSheetProcedures(SheetRange::Other).fill(951, 0, 0));
}

}  // namespace
