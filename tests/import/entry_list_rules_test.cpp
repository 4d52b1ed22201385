// The row writer on the numbered lists: the code lists of MMC 707 and 708 per tenant, the
// entry table of 714 with its destinations, and the number list of 728. One question may clear
// the list; the entries are numbered afresh in key order; a full list takes no new entry.

#include "../mmc100/sheets_fixture.h"
#include "imported_rows.h"

#include "import/row_writer.h"
#include "shellstate/shell_globals.h"

namespace {

const db::Value kNull;

// Destinations of 714 beside the fixture's stations: a station group on port 350, a trunk
// group on port 370 and the voice mail on port 380.
const std::vector<PlanRow> kGroups = {
    {350, 206, "550"},
    {370, 207, "570"},
    {380, 201, "580"},
};

// One import: the records in the table beforehand, the rows to import for a tenant, and the table
// afterwards. The number of answers is also the number of questions expected, so an empty list
// means that no question may be asked. In the expected rows "~" stands for Null.
struct ListCase {
    const char* name;
    // Counts from 0, so 1 is the tenant a user knows as tenant 2.
    int tenant;
    std::vector<StoredRecord> stored;
    std::vector<QStringList> cells;
    std::vector<std::uint8_t> answers;   // the question whether to clear the list
    std::vector<QStringList> expected;
};

StoredRecord code(int entry, int tenant, const db::Value& text, int number = 0)
{
    return {"707", {{"entry_no", entry}, {"tenant_no", tenant}, {"auth_code", text}, {"number", number}}};
}

StoredRecord number(int entry, const db::Value& digits, const db::Value& text)
{
    return {"728", {{"entry_no", entry}, {"number", digits}, {"name", text}}};
}

// The fields in `more` follow the three given here, so a case names only the ones it needs.
StoredRecord digits(int entry, int tenant, const QString& key, const FieldValues& more = {})
{
    FieldValues fields = {{"entry_no", entry}, {"tenant_no", tenant}, {"incom_digit", key}};
    fields.insert(fields.end(), more.begin(), more.end());
    return {"714", fields};
}

class EntryListImportTest : public SheetsTest {
protected:
    void SetUp() override
    {
        SheetsTest::SetUp();
        // The fixture's stations stay in the plan with the groups after them, as the cases use
        // both.
        std::vector<PlanRow> plan = kFixturePlan;
        plan.insert(plan.end(), kGroups.begin(), kGroups.end());
        setPlan(plan);
    }

    void run(std::int16_t mmc, const QString& query, const std::vector<ListCase>& cases)
    {
        for (const ListCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The cases share one table, so what the case before left has to go first.
            gdbWork->execute("DELETE * FROM " + QString::number(mmc));
            store(c.stored);
            ImportedRows rows;
            rows.cells = c.cells;
            rows.tenant = c.tenant;
            rows.answers.assign(c.answers.begin(), c.answers.end());
            // None of these cases fills a list; rows skipped for another reason, such as a letter
            // in a code, do not count here.
            EXPECT_EQ(WriteImportedRows(mmc, rows).skippedOf(SkipReason::FullList), 0);
            EXPECT_EQ(rows.asked, QStringList(c.answers.size(), QString())) << "one question, without a subject";
            EXPECT_EQ(rows.allRowsOffered, std::vector<bool>(c.answers.size(), false));
            EXPECT_EQ(records(query), c.expected);
        }
    }

    // `count` distinct keys of `width` digits from `first`, in rows of one cell.
    static std::vector<QStringList> keyRows(int first, int count, int width)
    {
        std::vector<QStringList> cells;
        // Padded with zeros to the width, so that the order of the keys as text is also their
        // order as numbers.
        for (int i = 0; i < count; ++i)
            cells.push_back({QStringLiteral("%1").arg(first + i, width, 10, QLatin1Char('0'))});
        return cells;
    }
};

// The number cell counts from 1 and is stored one lower: "5" gives 4. For a code given twice the
// later row wins, so 3333 with "" and then "7" stores 6. A code is compared before it is cut, so
// 12 digits do not match the stored 10 they are cut to and a second entry appears. Null codes sort
// before the others and are never matched, so each short code adds an entry.
TEST_F(EntryListImportTest, CodeListsOfATenantAreClearedOrMergedAndNumberedInCodeOrder)
{
    // Cells: code, number.
    const std::vector<ListCase> cases = {
        {"tenant 2 is asked about, cleared and numbered alone", 1,
         {code(0, 0, "1111", 3), code(1, 0, "2222"), code(0, 1, "9999")},
         {{"3333", "2"}},
         {kAnswerYes},
         {{"0", "0", "1111", "3"}, {"1", "0", "2222", "0"}, {"0", "1", "3333", "1"}}},
        {"no entries: no question, numbered in code order", 0,
         {},
         {{"5555"}, {"1111"}, {" 3333 "}},
         {},
         {{"0", "0", "1111", "0"}, {"1", "0", "3333", "0"}, {"2", "0", "5555", "0"}}},
        {"Yes replaces the list by one entry per code", 0,
         {code(0, 0, "1111", 3), code(1, 0, "2222", 4)},
         {{"2222", "5"}, {"3333", ""}, {"3333", "7"}},
         {kAnswerYes},
         {{"0", "0", "2222", "4"}, {"1", "0", "3333", "6"}}},
        {"No merges, and a stored code takes the row's number", 0,
         {code(0, 0, "2222", 3), code(1, 0, "4444", 4)},
         {{"2222", ""}, {"3333", "2"}},
         {kAnswerNo},
         {{"0", "0", "2222", "0"}, {"1", "0", "3333", "1"}, {"2", "0", "4444", "4"}}},
        {"a code under four digits adds a Null code each time, first in order", 0,
         {},
         {{"1111"}, {"123", "2"}, {"456", "2"}},
         {},
         {{"0", "0", "~", "1"}, {"1", "0", "~", "1"}, {"2", "0", "1111", "0"}}},
        {"a code of 12 digits stores 10, and the next import adds it again", 0,
         {code(0, 0, "1234567890")},
         {{"123456789012", "1"}},
         {kAnswerNo},
         {{"0", "0", "1234567890", "0"}, {"1", "0", "1234567890", "0"}}},
        {"a code with a letter or without digits is skipped", 0,
         {},
         {{"12A4"}, {""}, {"  "}, {"12'4"}},
         {},
         {}},
        {"numbers count from 0; below 1 or above 30 store 0", 0,
         {},
         {{"1001", "5"}, {"1002", "30"}, {"1003", "31"}, {"1004", "0"}, {"1005", ""}, {"1006", "-3"}, {"1007", "12abc"}},
         {},
         {{"0", "0", "1001", "4"}, {"1", "0", "1002", "29"}, {"2", "0", "1003", "0"}, {"3", "0", "1004", "0"},
          {"4", "0", "1005", "0"}, {"5", "0", "1006", "0"}, {"6", "0", "1007", "11"}}},
    };
    run(707, "SELECT * FROM 707 ORDER BY tenant_no, entry_no", cases);

    // Keys are compared as text, character by character: 0123, 10, 123, 123456789012, 7, 9. Unlike
    // in 707, a single digit is a full code here.
    const std::vector<ListCase> codes = {
        {"one digit is a code; 15 digits store 12; 10 sorts before 9; 0123 beside 123", 0,
         {},
         {{"9"}, {"7"}, {"123456789012345"}, {"10"}, {"0123"}, {"123"}, {"12A4"}},
         {},
         {{"0", "0", "0123"}, {"1", "0", "10"}, {"2", "0", "123"}, {"3", "0", "123456789012"}, {"4", "0", "7"},
          {"5", "0", "9"}}},
    };
    run(708, "SELECT * FROM 708 ORDER BY tenant_no, entry_no", codes);
}

TEST_F(EntryListImportTest, AFullListTakesNoNewEntryAndTheRowsLeftOutAreCounted)
{
    ImportedRows rows;
    rows.cells = keyRows(1000, 460, 4);
    // The list of 707 holds 450 entries. Of the codes 1000 to 1459, those up to 1449 get the
    // entries 0 to 449 and the last ten are left out.
    EXPECT_EQ(WriteImportedRows(707, rows).skippedOf(SkipReason::FullList), 10);
    const auto codes = records("SELECT * FROM 707 ORDER BY entry_no");
    ASSERT_EQ(codes.size(), 450u);
    EXPECT_EQ(codes.front(), QStringList({"0", "0", "1000", "0"}));
    EXPECT_EQ(codes.back(), QStringList({"449", "0", "1449", "0"}));

    // A stored code is still updated in a full list; only a new one is left out.
    ImportedRows merged;
    // 1449 is stored already and only takes its number, 3 stored as 2. 0999 and 2000 are new and
    // both left out, although 0999 would sort before the rest: a new key does not push a stored
    // one out.
    merged.cells = {{"1449", "3"}, {"0999"}, {"2000"}};
    merged.answers = {kAnswerNo};
    EXPECT_EQ(WriteImportedRows(707, merged).skippedOf(SkipReason::FullList), 2);
    EXPECT_EQ(records("SELECT * FROM 707 WHERE auth_code = '1449'"), (std::vector<QStringList>{{"449", "0", "1449", "2"}}));

    ImportedRows numbers;
    for (const QStringList& key : keyRows(10000, 1600, 5))
        numbers.cells.push_back({key[0], "Text"});
    // 728 holds 1500 entries, so the keys 10000 to 11499 go in and the last 100 are left out.
    EXPECT_EQ(WriteImportedRows(728, numbers).skippedOf(SkipReason::FullList), 100);
    const auto list = records("SELECT * FROM 728 ORDER BY entry_no");
    ASSERT_EQ(list.size(), 1500u);
    EXPECT_EQ(list.back(), QStringList({"1499", "11499", "Text"}));
}

TEST_F(EntryListImportTest, StoredEntriesBeyondTheNumberedSizeKeepTheirNumbers)
{
    std::vector<StoredRecord> stored;
    // These are ten entries more than 707 numbers, with entry numbers starting at 900 and the
    // codes 5000 to 5459 in the same order.
    for (int i = 0; i < 460; ++i)
        stored.push_back(code(900 + i, 0, QStringLiteral("%1").arg(5000 + i)));
    gdbWork->beginTrans();
    store(stored);
    gdbWork->commitTrans();
    ImportedRows rows;
    rows.cells = {{"5000", "2"}};
    rows.answers = {kAnswerNo};
    // The one row updates a stored code, so nothing is left out even though the list is over its
    // size.
    EXPECT_EQ(WriteImportedRows(707, rows).skippedOf(SkipReason::FullList), 0);
    const auto codes = records("SELECT * FROM 707 ORDER BY auth_code");
    ASSERT_EQ(codes.size(), 460u);
    EXPECT_EQ(codes[0], QStringList({"0", "0", "5000", "1"}));
    EXPECT_EQ(codes[449], QStringList({"449", "0", "5449", "0"}));
    // The first 450 in code order are numbered 0 to 449. The code 5450 comes after them and keeps
    // its 900 + 450 = 1350, and it is not deleted.
    EXPECT_EQ(codes[450], QStringList({"1350", "0", "5450", "0"}));
}

// The star has a lower character code than the digits, so "0*12#" sorts before "0101". A key over
// 16 digits is compared uncut with keys already cut, so even two equal rows of one import do not
// meet and both go in.
TEST_F(EntryListImportTest, EntryTableKeysAreDigitsStarsAndHashes)
{
    // Cells: the digits only.
    const std::vector<ListCase> cases = {
        {"digits, * and #; blanks around a key; 0101 beside 101", 0,
         {},
         {{"0*12#"}, {"12A"}, {"12-3"}, {" 0101 "}, {"101"}, {""}},
         {},
         {{"0", "0", "0*12#"}, {"1", "0", "0101"}, {"2", "0", "101"}}},
        {"20 digits store 16, so the same key twice makes two entries", 0,
         {},
         {{"12345678901234567890"}, {"12345678901234567890"}},
         {},
         {{"0", "0", "1234567890123456"}, {"1", "0", "1234567890123456"}}},
        {"Yes clears tenant 2 only", 1,
         {digits(0, 0, "5"), digits(0, 1, "6")},
         {{"7"}},
         {kAnswerYes},
         {{"0", "0", "5"}, {"0", "1", "7"}}},
        {"No merges the rows into the tenant's entries", 0,
         {digits(0, 0, "5"), digits(1, 0, "6")},
         {{"4"}, {"6"}},
         {kAnswerNo},
         {{"0", "0", "4"}, {"1", "0", "5"}, {"2", "0", "6"}}},
    };
    run(714, "SELECT entry_no, tenant_no, incom_digit FROM 714 ORDER BY tenant_no, entry_no", cases);
}

// A destination is stored as a kind and a value: B in either case gives kind 4 without a value, a
// station kind 1, a station group kind 2, a trunk group kind 3 and the voice mail kind 9 with its
// port. A blank or an unknown number such as 299 gives kind 0 and -32768.
TEST_F(EntryListImportTest, EntryTableFieldsComeFromTheirRowsOrTheirDefaults)
{
    // Cells: digits, destinations 1-6, name, digits to delete, overflow, camp-on, ring time.
    const QString query = "SELECT incom_digit, kind1, dest1, kind2, dest2, kind3, dest3, kind4, dest4, kind5, dest5, kind6, "
                          "dest6, name, del_digits, overflow, camp_on, ring_time, ring1 FROM 714 ORDER BY entry_no";
    // In the second case the name is cut to 11 characters and "12abc" gives 12 digits to delete.
    // The overflow takes a station such as 204 or the words voice mail in any case, stored as
    // 2000; 201 and 999 leave it unset. Camp-on is set by a lone Y or y, not by "Yes". A blank
    // ring time gives 1, while "0" stays 0. In the last case blank cells overwrite stored values
    // with these defaults, and ring1, which no cell supplies, keeps its 2.
    const std::vector<ListCase> cases = {
        {"destinations by the device of the station, or busy for B", 0,
         {},
         {{"1", " b ", "550", "570", "580", "202", "305"}, {"2", "", "299", "B", "B1", "204", "303"}},
         {},
         {{"1", "4", "-32768", "2", "2", "3", "2", "9", "380", "1", "11", "0", "-32768", "~", "0", "-32768", "0", "1", "0"},
          {"2", "0", "-32768", "0", "-32768", "4", "-32768", "0", "-32768", "1", "13", "0", "-32768", "~", "0", "-32768",
           "0", "1", "0"}}},
        {"the other fields: a cut name, leading numbers, the overflow station or voice mail, Y", 0,
         {},
         {{"1", "", "", "", "", "", "", "ABCDEFGHIJKLMN", "12abc", "204", "y", ""},
          {"2", "", "", "", "", "", "", "", "", " VOICE MAIL ", " Y ", "3"},
          {"3", "", "", "", "", "", "", "", "", "Voice Mail", "Yes", "0"},
          {"4", "", "", "", "", "", "", "", "", "201", "N", ""},
          {"5", "", "", "", "", "", "", "", "", "999", "", ""}},
         {},
         {{"1", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "ABCDEFGHIJK",
           "12", "13", "1", "1", "0"},
          {"2", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "~", "0", "2000",
           "1", "3", "0"},
          {"3", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "~", "0", "2000",
           "0", "0", "0"},
          {"4", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "~", "0", "-32768",
           "0", "1", "0"},
          {"5", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "~", "0", "-32768",
           "0", "1", "0"}}},
        {"No with a stored entry replaces every written field; the others stay", 0,
         {digits(0, 0, "1",
                 {{"kind1", 9}, {"dest1", 380}, {"kind2", 4}, {"name", "Old"}, {"del_digits", 3}, {"overflow", 13},
                  {"camp_on", 1}, {"ring_time", 5}, {"ring1", 2}})},
         {{"1", "202"}},
         {kAnswerNo},
         {{"1", "1", "11", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "0", "-32768", "~", "0", "-32768",
           "0", "1", "2"}}},
    };
    run(714, query, cases);
}

// The first case imports for tenant 1 and still clears every entry, since this list has no tenant.
// A blank text is stored as Null, even over a stored text: "123" loses its "A". Numbers are text
// keys, so 10 sorts before 123 and 123 before 9.
TEST_F(EntryListImportTest, NumberListIsOneForTheWholeSystem)
{
    // Cells: number, text.
    const std::vector<ListCase> cases = {
        {"Yes replaces the list whatever the tenant", 1,
         {number(0, "111", "A"), number(1, "222", "B")},
         {{"333", "C"}, {"222", ""}},
         {kAnswerYes},
         {{"0", "222", "~"}, {"1", "333", "C"}}},
        {"No merges; 0123 is not 123; a stored number takes the row's text", 0,
         {number(0, "123", "A"), number(1, "9", "Nine")},
         {{"0123", "Lead"}, {"123", ""}, {"10", "Ten"}},
         {kAnswerNo},
         {{"0", "0123", "Lead"}, {"1", "10", "Ten"}, {"2", "123", "~"}, {"3", "9", "Nine"}}},
        {"18 digits store 14, a text of 20 characters 16; keys with letters are skipped", 0,
         {},
         {{"123456789012345678", "ABCDEFGHIJKLMNOPQRST"}, {"12A", "x"}, {"ABC", "y"}, {"", "z"}},
         {},
         {{"0", "12345678901234", "ABCDEFGHIJKLMNOP"}}},
    };
    run(728, "SELECT * FROM 728 ORDER BY entry_no", cases);
}

// An import whose second row cannot be stored, with the query that shows the table before and
// after it.
struct FailingRun {
    const char* name;
    std::int16_t mmc;
    std::vector<StoredRecord> stored;
    std::vector<QStringList> cells;
    QString query;
};

TEST_F(EntryListImportTest, AFailureAfterTheListWasClearedLeavesItAsItWas)
{
    // A code of six digits that a narrower table cannot hold fails the second row of 707; 300
    // digits to delete fail the second row of 714.
    gdbWork->execute("DROP TABLE 707");
    // The code column takes 5 characters here, so "3333" fits and "123456" passes the rules for
    // codes but is refused by the table. The failure thus comes from the database during writing,
    // not from the check of the cells.
    gdbWork->createTable({"707",
                          {{"entry_no", db::FieldType::Integer},
                           {"tenant_no", db::FieldType::Integer},
                           {"auth_code", db::FieldType::Text, 5},
                           {"number", db::FieldType::Byte}}});
    const std::vector<FailingRun> runs = {
        {"707", 707, {code(0, 0, "1111", 3), code(1, 0, "2222", 4)}, {{"3333"}, {"123456"}},
         "SELECT * FROM 707 ORDER BY entry_no"},
        {"714", 714, {digits(0, 0, "5"), digits(1, 0, "6")}, {{"7"}, {"8", "", "", "", "", "", "", "", "300"}},
         "SELECT entry_no, tenant_no, incom_digit FROM 714 ORDER BY entry_no"},
    };
    for (const FailingRun& failing : runs) {
        SCOPED_TRACE(failing.name);
        store(failing.stored);
        // Taken after the records are stored, so it is the state the failed import has to leave
        // behind.
        const auto before = records(failing.query);
        ImportedRows rows;
        rows.cells = failing.cells;
        rows.answers = {kAnswerYes};
        EXPECT_THROW(WriteImportedRows(failing.mmc, rows), db::Error);
        // The answer is used up when the question is asked, so an empty list shows that the import
        // got past the question before it threw.
        EXPECT_TRUE(rows.answers.empty()) << "the list was cleared before the failing row";
        // The clearing and the rows written after it are undone together; keeping either would
        // leave a list that is empty or half filled.
        EXPECT_EQ(records(failing.query), before);
    }
}

} // namespace
