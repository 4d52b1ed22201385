/*
 * Checks the lookups that turn ids, ports and station numbers into texts and back, against
 * databases the fixture supplies. Rows carry country, system and version masks that are compared
 * with global settings, so the tests steer a lookup by setting gnCountry, gnLanguage and the like
 * before calling it. Test rows go into gdbSheetInfo for definitions and gdbWork for the station
 * plan. Lookups that answer a whole list from one reading, or from a cache, are compared with the
 * single lookup or with the table itself, since both ways must agree. A missing row gives an empty
 * or "none" result, whereas a missing table raises db::Error.
 */
#include "sheetdef/lookups.h"
#include "sheetdef/station_rows.h"

#include "sheetdef_fixture.h"
#include "core/vb.h"
#include "shellstate/shell_globals.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {

// Text ids, MMC and message numbers that the delivered definitions leave free.
constexpr int kTestTextId = 32001;
constexpr int kTestMmc = 9990;
constexpr int kTestMsgId = 32001;

// One row of masks with the settings it is tested under. The system number is not part of it,
// because the loop fixes it at 39.
struct ApplicabilityCase {
    const char* what;
    std::uint8_t country;
    QString countryMask;
    QString systemMask;
    QString version;
    std::int16_t dbVersion;
    bool applies;
};

TEST(ApplicabilityRule, CountrySystemAndVersionMasks)
{
    const QString all = allCountries();
    const QString system39 = systemMaskFor(39);
    // The country mask is indexed from 0, so "01" admits country 1 only. The system mask counts
    // from 1: system 39 needs a 39th character, which is why 38 ones are refused and 39 are
    // accepted. A version range is two five-character numbers with both ends included, and a text
    // too short to hold the second number admits nothing, not even its own lower bound.
    const ApplicabilityCase cases[] = {
        {"country mask 01, index 0", 0, "01", system39, kFullVersionRange, 175, false},
        {"country mask 01, index 1", 1, "01", system39, kFullVersionRange, 175, true},
        {"country beyond the mask", 2, "01", system39, kFullVersionRange, 175, false},
        {"country 255 reads beyond every mask", 255, all, system39, kFullVersionRange, 175, false},
        {"system mask of 38 characters", 1, all, QString(38, u'1'), kFullVersionRange, 175, false},
        {"system mask of 39 characters", 1, all, QString(39, u'1'), kFullVersionRange, 175, true},
        {"system 38 only", 1, all, systemMaskFor(38), kFullVersionRange, 175, false},
        {"lowest version", 1, all, system39, kFullVersionRange, 100, true},
        {"highest version", 1, all, system39, kFullVersionRange, 175, true},
        {"below the range", 1, all, system39, kFullVersionRange, 99, false},
        {"above the range", 1, all, system39, kFullVersionRange, 176, false},
        {"range without blanks", 1, all, system39, "0010000175", 150, true},
        {"short range has no upper bound", 1, all, system39, "100", 100, false},
        {"five characters only", 1, all, system39, "  100", 100, false},
        {"empty masks", 1, "", "", "", 175, false},
    };
    for (const ApplicabilityCase& c : cases) {
        gnCountry = c.country;
        gnSystemId = 39;
        gnDbVersion = c.dbVersion;
        EXPECT_EQ(IsApplicable(c.countryMask, c.systemMask, c.version), c.applies) << c.what;
    }
    // The globals outlive the test, so values such as country 255 or version 99 must not leak into
    // whatever runs next.
    gnCountry = 1;
    gnDbVersion = 175;
}

class TitleStringLookup : public SheetdefTest {
protected:
    // Texts are placed by column position and not by name. Position 0 is not a text column, so
    // language n is read from position n + 1; positions left out stay unset.
    void addTitle(int id, const std::vector<std::pair<int, db::Value>>& textsByPosition)
    {
        auto rows = gdbSheetInfo->openRecordset("SELECT * FROM lang_table");
        rows->addNew();
        rows->setField("lang_id", id);
        for (const auto& [position, text] : textsByPosition)
            rows->setField(position, text);
        rows->update();
    }
};

TEST_F(TitleStringLookup, TextOfTheLanguageColumn)
{
    addTitle(kTestTextId, {{1, " Open "}, {2, "열기"}, {4, "column four"}, {8, "Apri"}, {9, "Abrir"}, {11, "Открыть"}});
    struct Case {
        std::uint8_t language;
        QString text;
    };
    // Language 3 reads position 4 and language 2 reads position 3, which was never filled and
    // gives an empty text. There is no fallback to the first language here, unlike in GetItemText.
    for (const Case& c : {Case{0, "Open"}, Case{1, "열기"}, Case{7, "Apri"}, Case{8, "Abrir"},
                          Case{10, "Открыть"}, Case{3, "column four"}, Case{2, ""}}) {
        gnLanguage = c.language;
        EXPECT_EQ(LoadTitleString(kTestTextId), c.text) << int(c.language);
    }
}

TEST_F(TitleStringLookup, MissingBlankAndNullTextsAreEmpty)
{
    addTitle(kTestTextId, {{1, "   "}});
    // The Null in the first text column must not be replaced by the Korean text beside it.
    addTitle(kTestTextId + 1, {{1, db::Value()}, {2, "only Korean"}});
    EXPECT_EQ(LoadTitleString(kTestTextId), "");
    EXPECT_EQ(LoadTitleString(kTestTextId + 1), "");
    EXPECT_EQ(LoadTitleString(kTestTextId + 2), "");
    gnLanguage = 12;   // beyond the table's columns
    EXPECT_EQ(LoadTitleString(kTestTextId + 1), "");
}

// Texts are cached per definitions database: a database opened in place of the first is read.
TEST_F(TitleStringLookup, FollowTheDefinitionsDatabase)
{
    addTitle(kTestTextId, {{1, "first"}});
    EXPECT_EQ(LoadTitleString(kTestTextId), "first");
    // The copy comes from the built file and not from the database in use, so it lacks the row
    // added above and can hold its own text under the same id.
    auto other = db::Database::open(copyBuiltFile("SheetInfo.mdb", "other.mdb"));
    addRow(*other, "lang_table", {{"lang_id", kTestTextId}, {"english", "second"}});
    gdbSheetInfo = other;
    // A cache keyed by text id alone would still answer "first" here.
    EXPECT_EQ(LoadTitleString(kTestTextId), "second");
}

// Every text of the delivered table, in every language and one beyond its columns, as the
// whole table read row by row gives it, trimmed.
TEST_F(TitleStringLookup, EveryTextAsTheWholeTableReads)
{
    auto rows = gdbSheetInfo->openRecordset("SELECT * FROM lang_table");
    const int columns = rows->fieldCount();
    // Indexed by column position, so element 0 stays empty. Each row adds its id to every other
    // map, with an empty text for Null, which is what lets at(id) below succeed for every column.
    std::vector<std::map<int, QString>> expected(static_cast<size_t>(columns));
    for (; !rows->eof(); rows->moveNext()) {
        const int id = int(rows->field("lang_id").toLong());
        for (int column = 1; column < columns; ++column) {
            const db::Value text = rows->field(column);
            // emplace keeps the first entry, so if an id occurs twice the earlier row is the
            // expected one.
            expected[size_t(column)].emplace(id, text.isNull() ? QString() : vb::Trim(text.toText()));
        }
    }
    // Guards against an empty or nearly empty table, with which the loops below would pass without
    // comparing much.
    ASSERT_GT(expected[1].size(), 500u);
    // Runs one step past the last column on purpose: that language has no column and must give
    // empty texts.
    for (int column = 1; column <= columns; ++column) {
        gnLanguage = std::uint8_t(column - 1);
        for (const auto& [id, text] : expected[1]) {
            const QString want = column < columns ? expected[size_t(column)].at(id) : QString();
            ASSERT_EQ(LoadTitleString(std::int16_t(id)), want) << "language " << column - 1 << ", id " << id;
        }
    }    gnLanguage = 0;
}

TEST_F(TitleStringLookup, MissingLangTableReachesTheCaller)
{
    gdbSheetInfo->execute("DROP TABLE lang_table");
    // The error has to pass through, so that a damaged database is not mistaken for an id without
    // a text.
    EXPECT_THROW(LoadTitleString(1), db::Error);
}

// Gives each text id its own situation under an unused MMC number. Several rows may share a text
// id, and their order decides which one is found.
class ItemTextLookup : public SheetdefTest {
protected:
    void SetUp() override
    {
        SheetdefTest::SetUp();
        const QString notHere = QString(64, u'0');
        // 1: the first row does not apply, the second does. 2: both apply, the first wins.
        addItem(1, notHere, kFullVersionRange, {"Wrong"});
        addItem(1, allCountries(), kFullVersionRange, {"Right"});
        addItem(2, allCountries(), kFullVersionRange, {"First"});
        addItem(2, allCountries(), "  100  180", {"Second"});
        addItem(3, allCountries(), kFullVersionRange, {"Eng", "Kor", "Ita", "Spa", "Rus"});
        // 4: a Null mask ends the search although a later row applies.
        addItem(4, db::Value(), kFullVersionRange, {"Null mask"});
        addItem(4, allCountries(), "  100  180", {"Later"});
        addItem(5, allCountries(), kFullVersionRange, {" O'Brien "});
        // Opened after the rows are added, and limited to the test MMC so that delivered items
        // cannot match.
        items_ = gdbSheetInfo->openRecordset("SELECT * FROM item_select WHERE mmc_no = " + QString::number(kTestMmc));
    }

    // Texts fill the language columns in the order of kColumns; languages without a text are left
    // unset.
    void addItem(int textId, const db::Value& country, const QString& version, const QStringList& texts)
    {
        static const char* const kColumns[] = {"english", "korea", "italy", "spanish", "russian"};
        FieldValues fields{{"mmc_no", kTestMmc}, {"text_id", textId}, {"country", country},
                           {"System", systemMaskFor(39)}, {"Version", version}};
        for (int i = 0; i < texts.size(); ++i)
            fields.push_back({kColumns[i], texts[i]});
        addRow(*gdbSheetInfo, "item_select", fields);
    }

    std::unique_ptr<db::Recordset> items_;
};

TEST_F(ItemTextLookup, FirstApplicableRowOfTheTextId)
{
    EXPECT_EQ(GetItemText(*items_, 1), "Right");
    EXPECT_EQ(GetItemText(*items_, 2), "First");
    EXPECT_EQ(GetItemText(*items_, 4), "");
    EXPECT_EQ(GetItemText(*items_, 5), "O'Brien");
    EXPECT_EQ(GetItemText(*items_, 99), "");
    // No mask reaches index 255, so even the row that applied a moment ago is passed over.
    gnCountry = 255;
    EXPECT_EQ(GetItemText(*items_, 1), "");
}

TEST_F(ItemTextLookup, LanguageColumns)
{
    struct Case {
        std::uint8_t language;
        QString text;
    };
    // Languages 2 and 3 have no column of their own in this table and fall back to English.
    for (const Case& c : {Case{0, "Eng"}, Case{1, "Kor"}, Case{7, "Ita"}, Case{8, "Spa"}, Case{10, "Rus"},
                          Case{3, "Eng"}, Case{2, "Eng"}}) {
        gnLanguage = c.language;
        EXPECT_EQ(GetItemText(*items_, 3), c.text) << int(c.language);
    }
}

// The last argument selects the "not found" result: 255 for 0 and -32768 for 1. The search
// compares the column of the current language only, and a row counts only if its masks apply.
TEST_F(ItemTextLookup, CodesOfTexts)
{
    EXPECT_EQ(GetItemIdByText(*items_, "Right", 0), 1);
    EXPECT_EQ(GetItemIdByText(*items_, "Right", 1), 1);
    // Every applicable row can match, not just the one GetItemText would show: id 2 displays
    // "First", yet "Second" finds it too.
    EXPECT_EQ(GetItemIdByText(*items_, "Second", 1), 2);
    EXPECT_EQ(GetItemIdByText(*items_, " O'Brien ", 0), 5);   // stored untrimmed, found quoted
    EXPECT_EQ(GetItemIdByText(*items_, "Wrong", 0), 255);     // its only row does not apply
    EXPECT_EQ(GetItemIdByText(*items_, "Nothing", 0), 255);
    EXPECT_EQ(GetItemIdByText(*items_, "Nothing", 1), -32768);
    gnLanguage = 1;
    EXPECT_EQ(GetItemIdByText(*items_, "Kor", 0), 3);
    // The same row holds "Eng", but in the English column, which is not searched while the
    // language is 1.
    EXPECT_EQ(GetItemIdByText(*items_, "Eng", 0), 255);
}

class TreeTextLookup : public SheetdefTest {};

TEST_F(TreeTextLookup, MmcAndTitleOfTheFirstApplicableRow)
{
    addRow(*gdbSheetInfo, "TREE_TEXT",
           {{"msg_id", kTestMsgId}, {"mmc_no", 9991}, {"country", QString(64, u'0')},
            {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}, {"english", "not here"}});
    addRow(*gdbSheetInfo, "TREE_TEXT",
           {{"msg_id", kTestMsgId}, {"mmc_no", 9992}, {"country", allCountries()}, {"System", systemMaskFor(39)},
            {"Version", kFullVersionRange}, {"english", " 9992 Test "}, {"russian", "9992 Тест"}});
    // Stale values show that the call writes both outputs itself. Further down, an unknown id must
    // reset them to 0 and an empty text instead of leaving the last result.
    std::int16_t mmc = -1;
    QString title = "old";
    GetTreeText(kTestMsgId, mmc, title);
    EXPECT_EQ(mmc, 9992);
    EXPECT_EQ(title, "9992 Test");
    gnLanguage = 10;
    GetTreeText(kTestMsgId, mmc, title);
    EXPECT_EQ(title, "9992 Тест");
    GetTreeText(kTestMsgId + 1, mmc, title);
    EXPECT_EQ(mmc, 0);
    EXPECT_EQ(title, "");
}

// The titles of a list from one reading of the table are those each id's own search finds: the
// delivered table in every language, an id whose first row does not apply, and ids it lacks.
TEST_F(TreeTextLookup, TitlesOfAListAsEachIdsSearch)
{
    addRow(*gdbSheetInfo, "TREE_TEXT",
           {{"msg_id", kTestMsgId}, {"mmc_no", 9991}, {"country", QString(64, u'0')},
            {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}, {"english", "not here"}});
    addRow(*gdbSheetInfo, "TREE_TEXT",
           {{"msg_id", kTestMsgId}, {"mmc_no", 9992}, {"country", allCountries()}, {"System", systemMaskFor(39)},
            {"Version", kFullVersionRange}, {"english", " 9992 Test "}});
    std::vector<std::int16_t> msgIds;
    auto rows = gdbSheetInfo->openRecordset("SELECT msg_id FROM tree_text");
    for (; !rows->eof(); rows->moveNext())
        msgIds.push_back(std::int16_t(rows->field(0).toLong()));
    // Makes sure the comparison covers a table of real size.
    ASSERT_GT(msgIds.size(), 200u);
    std::reverse(msgIds.begin(), msgIds.end());   // the list's order, not the table's
    // The unknown id sits both inside the list and at its end. It must yield an empty title in its
    // own place, or each title after it would shift by one.
    msgIds.insert(msgIds.begin() + 3, std::int16_t(kTestMsgId + 1));
    msgIds.push_back(std::int16_t(kTestMsgId + 1));
    for (const std::uint8_t language : {0, 1, 10}) {
        gnLanguage = language;
        const QStringList titles = TreeTitles(msgIds);
        // Checked before indexing, since a shorter list would be read past its end.
        ASSERT_EQ(titles.size(), qsizetype(msgIds.size()));
        for (std::size_t i = 0; i < msgIds.size(); ++i) {
            std::int16_t mmc = 0;
            QString title;
            GetTreeText(msgIds[i], mmc, title);
            ASSERT_EQ(titles[qsizetype(i)], title) << "language " << int(language) << ", id " << msgIds[i];
        }
    }
    gnLanguage = 0;
    EXPECT_EQ(TreeTitles({std::int16_t(kTestMsgId)}), QStringList{"9992 Test"});
}

// Replaces the plan, table 724, with a few ports that each show one case: a number for one tenant
// only, leading blanks, a blank number, a quote inside the number, and a number shared by two
// ports.
class StationLookups : public SheetdefTest {
protected:
    void SetUp() override
    {
        SheetdefTest::SetUp();
        gdbWork->execute("DELETE * FROM 724");
        addPort(10, 15, "201", db::Value());
        addPort(11, 40, db::Value(), "305");
        addPort(12, 15, " 202", "  ");
        addPort(13, 15, "1'2", db::Value());
        addPort(20, 15, "777", db::Value());
        addPort(5, 15, "777", db::Value());   // added later: the plan's order, not the port's
    }

    static void addPort(int port, int device, const db::Value& tenant1, const db::Value& tenant2)
    {
        addRow(*gdbWork, "724", {{"port_no", port}, {"device", device}, {"tenant1_no", tenant1}, {"tenant2_no", tenant2}});
    }
};

TEST_F(StationLookups, StationNumberOfPort)
{
    struct Case {
        std::int16_t port;
        std::int16_t tenant;
        QString station;
    };
    // Tenant 0 reads tenant1_no, tenant 1 reads tenant2_no, and 2 accepts a number from either, so
    // port 11 gives nothing for 0 but "305" for 1 and 2. Any other tenant value, such as 5, gives
    // an empty text.
    for (const Case& c : {Case{10, 0, "201"}, Case{10, 1, ""}, Case{10, 2, "201"}, Case{11, 0, ""},
                          Case{11, 1, "305"}, Case{11, 2, "305"}, Case{12, 0, "202"}, Case{12, 1, ""},
                          Case{12, 2, "202"}, Case{99, 0, ""}, Case{99, 2, ""}, Case{10, 5, ""}})
        EXPECT_EQ(GetStationNumberOfPort(c.port, c.tenant), c.station) << c.port << "/" << c.tenant;
}

// The ports of a list looked up from one reading of the plan: what the lookup of each port
// gives, the first record of a port listed twice in the plan.
TEST_F(StationLookups, PortsOfAListAsEachPortsLookup)
{
    // A second record for port 10 is added after "201"; the list reading has to keep the first and
    // not overwrite it.
    addPort(10, 15, "888", db::Value());
    // Includes ports missing from the plan, the special destination 2000 and port 10 twice.
    const std::vector<std::int16_t> ports{10, 11, 12, 13, 20, 5, 99, 2000, 10};
    for (const std::int16_t tenant : {0, 1, 2, 5}) {
        const PlanStations plan(tenant, ports);
        for (const std::int16_t port : ports)
            EXPECT_EQ(plan.OfPort(port), GetStationNumberOfPort(port, tenant)) << port << "/" << tenant;
    }
    // The loop only shows that both ways agree; this pins the actual value.
    EXPECT_EQ(PlanStations(0, ports).OfPort(10), "201");
}

TEST_F(StationLookups, SpecialDestinationNeedsNoPlan)
{
    // Read before the table is dropped and checked to be non-empty below, as two empty texts would
    // match without proving anything.
    const QString expected = LoadTitleString(kTextSpecialDestination);
    gdbWork->execute("DROP TABLE 724");
    for (std::int16_t tenant : {0, 1, 2})
        EXPECT_EQ(GetStationNumberOfPort(2000, tenant), expected);
    EXPECT_FALSE(expected.isEmpty());
}

TEST_F(StationLookups, PortOfStationNumber)
{
    struct Case {
        QString station;
        std::int16_t tenant;
        std::int16_t port;
    };
    // Ports 20 and 5 both hold "777", and 20 wins because its record comes first. The device type
    // plays no part, so "305" on device 40 is found. The quote in "1'2" must not break the search.
    for (const Case& c : {Case{"201", 0, 10}, Case{"201", 1, kNoPort}, Case{"201", 2, 10}, Case{"305", 0, kNoPort},
                          Case{"305", 1, 11}, Case{"305", 2, 11}, Case{"1'2", 0, 13}, Case{"777", 0, 20},
                          Case{"999", 2, kNoPort}, Case{"201", 3, kNoPort}, Case{"", 0, kNoPort},
                          // port 12 holds a blank tenant 2 number: a blank finds no port
                          Case{"  ", 1, kNoPort}, Case{"", 1, kNoPort}, Case{" ", 2, kNoPort}})
        EXPECT_EQ(GetPortOfStationNumber(c.station, c.tenant), c.port) << c.station.toStdString() << "/" << c.tenant;
}

TEST_F(StationLookups, MissingPlanReachesTheCaller)
{
    gdbWork->execute("DROP TABLE 724");
    EXPECT_THROW(GetStationNumberOfPort(10, 0), db::Error);
    EXPECT_THROW(GetPortOfStationNumber("201", 0), db::Error);
}

// Read ahead where nobody waits: the station lists and every port's lookup, opened without
// writing anything; what the file holds after them is what the lookups give.
TEST_F(StationLookups, ReadAheadQueriesWriteNothingAndTheLookupsFollowTheFile)
{
    // Taken before the queries are built, so a write made while building or opening them would
    // change the mark.
    const QByteArray mark = gdbWork->changeMark();
    const QStringList queries = StationListQueries() + StationLookupQueries();
    // contains() compares whole strings, so the list must hold exactly the text PortPlanQuery
    // gives for each port in the plan.
    for (const std::int16_t port : {5, 10, 11, 12, 13, 20})
        EXPECT_TRUE(queries.contains(PortPlanQuery(port))) << port;
    EXPECT_FALSE(queries.filter(QRegularExpression("^SELECT \\* FROM 724 WHERE device = \\d+.* ORDER BY port_no$")).isEmpty());
    EXPECT_FALSE(queries.filter(QRegularExpression("^SELECT \\* FROM 724 WHERE device = \\d+$")).isEmpty());
    for (const char* feature : {"611", "612"})
        EXPECT_TRUE(queries.contains(QStringLiteral("SELECT * FROM %1 WHERE status = 1 ORDER BY port_no").arg(feature)));
    // The recordsets are dropped at once; opening each one also proves that the query is valid.
    for (const QString& query : queries)
        gdbWork->openRecordset(query);
    EXPECT_EQ(gdbWork->changeMark(), mark);
    EXPECT_EQ(GetStationNumberOfPort(10, 0), "201");

    gdbWork->execute("UPDATE 724 SET tenant1_no = '299' WHERE port_no = 10");
    // The number changed after the read-ahead, so an answer kept from it would still be "201".
    EXPECT_EQ(GetStationNumberOfPort(10, 0), "299");
    gdbWork->execute("DROP TABLE 724");
    // Without the plan there are no ports to build queries for; the call leaves them out instead
    // of throwing.
    EXPECT_TRUE(StationLookupQueries().filter(QStringLiteral("port_no =")).isEmpty());
}

TEST_F(StationLookups, StationsOfTheStationDeviceTypes)
{
    // Removes the delivered rows for this MMC, so that the row added next alone decides which
    // devices are station types: 16 and 15.
    gdbSheetInfo->execute("DELETE * FROM LineType WHERE mmc_no = 1021");
    addRow(*gdbSheetInfo, "LineType",
           {{"mmc_no", 1021}, {"type_count", 2}, {"device1", 16}, {"device2", 15}, {"country", allCountries()},
            {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    EXPECT_TRUE(IsNumberOfLineTypes(0, "201"));
    EXPECT_TRUE(IsNumberOfLineTypes(0, "1'2"));
    EXPECT_FALSE(IsNumberOfLineTypes(1, "305"));   // device 40 is no station type
    EXPECT_FALSE(IsNumberOfLineTypes(1, "201"));   // 201 is a tenant-1 number
    EXPECT_FALSE(IsNumberOfLineTypes(0, "999"));
    // With no row applying, no device counts as a station type, so even 201 on device 15 is
    // refused.
    gnCountry = 255;   // no LineType row applies
    EXPECT_FALSE(IsNumberOfLineTypes(0, "201"));
}

}  // namespace
