// The row writer on the station texts of MMC 104, 404 and 405: the station key, the overwrite
// question and its answers for a run, the cut to 11 characters and a run that fails as a whole.

#include "../mmc100/sheets_fixture.h"
#include "imported_rows.h"

#include "import/row_writer.h"
#include "shellstate/shell_globals.h"

namespace {

const db::Value kNull;

class RowWriterTest : public SheetsTest {
protected:
    // Goes past the row writer straight into the table. Its keys are ports, while the cells name
    // stations: port 10 is station 201 of the first tenant.
    void storeTexts(const std::vector<std::pair<int, db::Value>>& texts, const QString& table = "104")
    {
        for (const auto& [port, text] : texts)
            addRow(*gdbWork, table, {{"port_no", port}, {"name", text}});
    }
    // Sorting by port keeps the comparison free of the order of writing. Null comes back as "~", a
    // stored empty text as an empty string.
    static std::vector<QStringList> texts(const QString& table = "104")
    {
        return records("SELECT * FROM " + table + " ORDER BY port_no");
    }
};

TEST_F(RowWriterTest, AKeyIsANumberTheChosenTenantHasOnADeviceOfTheMmcAndEachRowLeftOutIsCounted)
{
    ImportedRows rows;
    // Each of the eight rows lands in one count: two are written, two keys are blank, "abc" and
    // "2O3" are no numbers, 305 is the other tenant's and 299 has a device type that 104 does not
    // take.
    rows.cells = {{" 201 ", "Front"}, {"abc", "Letters"}, {"", "No key"}, {"   ", "Blank key"},
                  {"305", "Other tenant"}, {"299", "Music"}, {"202", "Desk"}, {"2O3", "Letter O"}};
    const ImportTally tally = WriteImportedRows(104, rows);
    EXPECT_EQ(texts(), (std::vector<QStringList>{{"10", "Front"}, {"11", "Desk"}}));
    EXPECT_EQ(tally.written, 2);
    EXPECT_EQ(tally.skipped, (std::array<int, kSkipReasons>{2, 2, 1, 1, 0, 0, 0}))
        << "blank, no number, not in the plan, device type not taken";
    EXPECT_EQ(tally.textsCut, 0);
    EXPECT_TRUE(rows.asked.isEmpty());

    ImportedRows secondTenant;
    secondTenant.tenant = 1;
    // The table still holds the first run. This tenant has no 202, so "Desk" must stay, and with
    // no answers queued any question would fail the test.
    secondTenant.cells = {{"305", "Second"}, {"202", "Only tenant 1"}, {"404", "Single line"}};
    WriteImportedRows(104, secondTenant);
    EXPECT_EQ(texts(), (std::vector<QStringList>{{"10", "Front"}, {"11", "Desk"}, {"13", "Single line"}, {"15", "Second"}}));
}

TEST_F(RowWriterTest, AKeyWithAnApostropheIsLookedUpLikeAnyOther)
{
    ImportedRows rows;
    // A raw apostrophe would end a quoted SQL literal and break the query. The key must match no
    // station, not be taken as 201.
    rows.cells = {{"201'", "Quote"}};
    EXPECT_NO_THROW(WriteImportedRows(104, rows));
    EXPECT_TRUE(texts().empty());
}

struct OverwriteCase {
    const char* name;
    std::vector<std::pair<int, db::Value>> stored;
    std::vector<QStringList> cells;
    std::vector<std::uint8_t> answers;
    // Field name and cell are both trimmed for the question: " Station " and " 201 " give "Station
    // : 201".
    QStringList asked;
    std::vector<QStringList> expected;
};

// The trimmed cell is compared before it is cut: "ABCDEFGHIJKLMNO" is stored as "ABCDEFGHIJK", so
// the same import finds a difference next time and asks. A row also sees what earlier rows of its
// run wrote: the second row of 201 meets "One" and needs a Yes to store "Two". No for all rows
// still lets 203 be written, as it has no record yet.
TEST_F(RowWriterTest, AStoredTextIsReplacedAsTheAnswersSay)
{
    const std::vector<OverwriteCase> cases = {
        {"a new station gets a record", {}, {{"201", "Front"}}, {}, {}, {{"10", "Front"}}},
        {"Null is replaced without a question", {{10, kNull}}, {{"201", "Front"}}, {}, {}, {{"10", "Front"}}},
        {"empty is replaced without a question", {{10, ""}}, {{"201", "Front"}}, {}, {}, {{"10", "Front"}}},
        {"an equal text is written again", {{10, "Front"}}, {{"201", " Front "}}, {}, {}, {{"10", "Front"}}},
        {"letter case counts", {{10, "front"}}, {{"201", "Front"}}, {kAnswerNo}, {"Station : 201"}, {{"10", "front"}}},
        {"No keeps the text", {{10, "Old"}}, {{" 201 ", "New"}}, {kAnswerNo}, {"Station : 201"}, {{"10", "Old"}}},
        {"Yes replaces it", {{10, "Old"}}, {{"201", "New"}}, {kAnswerYes}, {"Station : 201"}, {{"10", "New"}}},
        {"a single answer decides its own row",
         {{10, "Old"}, {11, "Old2"}},
         {{"201", "New"}, {"202", "New2"}},
         {kAnswerNo, kAnswerYes},
         {"Station : 201", "Station : 202"},
         {{"10", "Old"}, {"11", "New2"}}},
        {"Yes for all rows asks once",
         {{10, "Old"}, {11, "Old2"}},
         {{"201", "New"}, {"202", "New2"}},
         {kAnswerYesToAll},
         {"Station : 201"},
         {{"10", "New"}, {"11", "New2"}}},
        {"No for all rows asks once",
         {{10, "Old"}, {11, "Old2"}},
         {{"201", "New"}, {"202", "New2"}, {"203", "New3"}},
         {kAnswerNoToAll},
         {"Station : 201"},
         {{"10", "Old"}, {"11", "Old2"}, {"12", "New3"}}},
        {"an empty cell asks and Yes stores Null", {{10, "Old"}}, {{"201", "  "}}, {kAnswerYes}, {"Station : 201"}, {{"10", "~"}}},
        {"a long text is cut to 11 characters", {}, {{"201", "ABCDEFGHIJKLMNO"}}, {}, {}, {{"10", "ABCDEFGHIJK"}}},
        {"a cut text asks again on the next import",
         {{10, "ABCDEFGHIJK"}},
         {{"201", "ABCDEFGHIJKLMNO"}},
         {kAnswerNo},
         {"Station : 201"},
         {{"10", "ABCDEFGHIJK"}}},
        {"two rows of one station both write",
         {},
         {{"201", "One"}, {"201", "Two"}},
         {kAnswerYes},
         {"Station : 201"},
         {{"10", "Two"}}},
    };
    for (const OverwriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        gdbWork->execute("DELETE * FROM 104");
        storeTexts(c.stored);
        ImportedRows rows;
        rows.cells = c.cells;
        rows.answers.assign(c.answers.begin(), c.answers.end());
        WriteImportedRows(104, rows);
        EXPECT_EQ(rows.asked, c.asked);
        // A question too many fails in askOverwrite; this check catches one too few.
        EXPECT_TRUE(rows.answers.empty()) << "every answer was asked for";
        EXPECT_EQ(texts(), c.expected);
    }
}

TEST_F(RowWriterTest, AnAnswerForAllRowsHoldsForItsRunOnly)
{
    storeTexts({{10, "Old"}, {11, "Old2"}});
    ImportedRows rows;
    rows.cells = {{"201", "New"}, {"202", "New2"}};
    rows.answers = {kAnswerNoToAll};
    WriteImportedRows(104, rows);
    // If the earlier No for all rows still held, these answers would stay queued. Instead both
    // stations are asked about again, and asked, which is not cleared between the runs, ends with
    // one question from the first and two from the second.
    rows.answers = {kAnswerYes, kAnswerNo};
    WriteImportedRows(104, rows);
    EXPECT_EQ(rows.asked, QStringList({"Station : 201", "Station : 201", "Station : 202"}));
    EXPECT_EQ(texts(), (std::vector<QStringList>{{"10", "New"}, {"11", "Old2"}}));
}

TEST_F(RowWriterTest, TrunkTextsOf404And405FollowTheSameRules)
{
    std::vector<PlanRow> plan = kFixturePlan;
    plan.push_back({48, 7, "701"});
    setPlan(plan);
    for (const QString table : {"404", "405"}) {
        SCOPED_TRACE(table.toStdString());
        ImportedRows rows;
        rows.cells = {{"701", "Main line north"}, {"201", "A station"}};
        // The table's name is also the MMC number. Station 201 gets no record here, unlike in 104.
        WriteImportedRows(std::int16_t(table.toInt()), rows);
        EXPECT_EQ(texts(table), (std::vector<QStringList>{{"48", "Main line n"}}));
    }
}

TEST_F(RowWriterTest, AFailingRowUndoesTheWholeRun)
{
    gdbWork->execute("DROP TABLE 104");
    // With room for 5 characters, "Too long" passes the cut to 11 whole and is refused by the
    // database.
    gdbWork->createTable({"104", {{"port_no", db::FieldType::Integer}, {"name", db::FieldType::Text, 5}}});
    storeTexts({{12, "Keep"}});
    ImportedRows rows;
    // The failing row comes last, so there are two good rows before it to undo, while "Keep" from
    // before the run must survive.
    rows.cells = {{"201", "One"}, {"202", "Two"}, {"204", "Too long"}};
    EXPECT_THROW(WriteImportedRows(104, rows), db::Error);
    EXPECT_EQ(texts(), (std::vector<QStringList>{{"12", "Keep"}}));
}

TEST_F(RowWriterTest, AnMmcWithoutRowsOfItsOwnWritesNothing)
{
    for (const std::int16_t mmc : {std::int16_t(706), std::int16_t(999)}) {
        ImportedRows rows;
        // 201 is a valid key for 104, so rows that strayed into that table would show up in the
        // check below.
        rows.cells = {{"201", "Front"}};
        EXPECT_NO_THROW(WriteImportedRows(mmc, rows));
    }
    EXPECT_TRUE(texts().empty());
}

} // namespace
