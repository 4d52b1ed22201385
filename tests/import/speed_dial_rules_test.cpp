// The row writer on the speed-dial lists of MMC 105 (per station) and 705 (the system's): the
// list sizes of table 606, the speed-dial numbers a list takes, the destinations by device
// type, the comparison that decides the overwrite question, and the cut texts.

#include "../mmc100/sheets_fixture.h"
#include "imported_rows.h"

#include "import/row_writer.h"
#include "shellstate/shell_globals.h"

namespace {

const db::Value kNull;

// Destinations beside the fixture's stations: the voice mail, and two named ports of which the
// second (gnNamedPortBase + 2) is taken as a destination.
const std::vector<PlanRow> kDestinations = {
    {380, 201, "580"},
    {389, 209, "589"},
    {390, 209, "590"},
};

// Each stored record names its own table, so a case can set list sizes in 606 beside entries of
// the list itself. The expected rows are the whole list table after the run, in the table's column
// order, which differs from the order of the cells.
struct SpeedDialCase {
    const char* name;
    std::vector<StoredRecord> stored;
    std::vector<QStringList> cells;
    std::vector<std::uint8_t> answers;
    QStringList asked;
    std::vector<QStringList> expected;
    // Last and with a default, so that cases for the first tenant can leave it out. It is an
    // index: 1 selects the tenant whose stations include 301 and 305.
    int tenant = 0;
};

// The list size of a port in blocks of ten entries: 3 gives a station the numbers 0 to 29. Port
// 9999 holds the size of the system's list, where 5 gives 500 to 549.
StoredRecord blocks(int port, const db::Value& count)
{
    return {"606", {{"port_no", port}, {"blocks", count}}};
}

// An entry of 105 is identified by port and speed-dial number together. It carries a copy of the
// list size in entry_cnt, which may differ from what 606 says now. A destination of -32768 means
// none.
StoredRecord stationEntry(int port, int entries, int number, const db::Value& name, int destination,
                          const db::Value& dialled)
{
    return {"105", {{"port_no", port}, {"entry_cnt", entries}, {"spd_no", number}, {"name", name},
                    {"dest_port", destination}, {"dial_no", dialled}}};
}

// The dialled text comes before the name here, the other way round from stationEntry and from the
// cells, so the two are easily swapped. The list size is fixed at 200, the size used when 606
// gives none.
StoredRecord systemEntry(int number, int destination, const db::Value& dialled, const db::Value& name)
{
    return {"705", {{"list_size", 200}, {"spd_no", number}, {"port", destination}, {"digits", dialled},
                    {"name", name}}};
}

class SpeedDialImportTest : public SheetsTest {
protected:
    void SetUp() override
    {
        SheetsTest::SetUp();
        std::vector<PlanRow> plan = kFixturePlan;
        plan.insert(plan.end(), kDestinations.begin(), kDestinations.end());
        // Has to follow the base SetUp. The new plan contains the fixture's stations again,
        // because the cases use them as owners and as destinations beside the added ports.
        setPlan(plan);
    }

    void run(std::int16_t mmc, const QStringList& names, const std::vector<SpeedDialCase>& cases)
    {
        const QString table = QString::number(mmc);
        for (const SpeedDialCase& c : cases) {
            SCOPED_TRACE(c.name);
            gdbWork->execute("DELETE * FROM " + table);
            // List sizes left by one case would change which numbers the next one accepts, so 606
            // is emptied along with the list, before the case stores its own records.
            gdbWork->execute("DELETE * FROM 606");
            store(c.stored);
            ImportedRows rows;
            rows.cells = c.cells;
            rows.names = names;
            rows.tenant = c.tenant;
            rows.answers.assign(c.answers.begin(), c.answers.end());
            WriteImportedRows(mmc, rows);
            EXPECT_EQ(rows.asked, c.asked);
            EXPECT_TRUE(rows.answers.empty()) << "every answer was asked for";
            // 105 repeats speed-dial numbers from station to station and needs the port to give a
            // fixed order; in 705 the number alone is enough.
            const QString order = mmc == 105 ? "port_no, spd_no" : "spd_no";
            EXPECT_EQ(records("SELECT * FROM " + table + " ORDER BY " + order), c.expected);
        }
    }
};

// Both constants are longer than the limits they test: 13 characters against 11 for the name, and
// 30 against 24 for the number to dial.
const QString kThirteen = "ABCDEFGHIJKLM";
const QString kThirty = "123456789012345678901234567890";

// A bad owner or speed-dial number drops the row, but a destination that is not accepted still
// writes it, with -32768. A question comes up when the stored first text is not empty and either
// text differs: stored "Same" and "555" against "Same" and "666" asks, while a Null second text
// does not. The destination takes no part, so 11 becomes 12 unasked when both texts are equal. No
// for all rows goes further than a single No: it also skips entry 1, whose empty first text would
// otherwise be replaced without a question.
TEST_F(SpeedDialImportTest, StationListsTakeTheirNumbersSizesAndDestinations)
{
    // Cells: owner, speed-dial number, first text, destination, second text.
    const std::vector<SpeedDialCase> cases = {
        {"without a 606 record a station has the entries 0 to 9",
         {},
         {{"201", "0", "A", "", "1"}, {"201", "9", "B", "", "2"}, {"201", "10", "C", "", "3"}},
         {}, {},
         {{"10", "10", "0", "A", "-32768", "1"}, {"10", "10", "9", "B", "-32768", "2"}}},
        {"three blocks give the entries 0 to 29",
         {blocks(10, 3)},
         {{"201", "29", "A", "", "1"}, {"201", "30", "B", "", "2"}},
         {}, {},
         {{"10", "30", "29", "A", "-32768", "1"}}},
        {"blocks of 255 or Null give ten entries",
         {blocks(10, 255), blocks(11, kNull)},
         {{"201", "9", "A", "", "1"}, {"201", "10", "B", "", "2"}, {"202", "9", "C", "", "3"}, {"202", "10", "D", "", "4"}},
         {}, {},
         {{"10", "10", "9", "A", "-32768", "1"}, {"11", "10", "9", "C", "-32768", "3"}}},
        {"letters or an empty number give entry 0; a negative or fractional number is skipped",
         {},
         {{"201", "abc", "A", "", "1"}, {"202", "", "B", "", "2"}, {"203", "-1", "C", "", "3"}, {"203", "2.5", "D", "", "4"}},
         {}, {},
         {{"10", "10", "0", "A", "-32768", "1"}, {"11", "10", "0", "B", "-32768", "2"}}},
        {"a new entry takes the station's size, a stored one keeps its own",
         {blocks(10, 2), stationEntry(10, 7, 3, "", -32768, "x")},
         {{"201", "3", "New", "", "Num"}, {"201", "4", "Next", "", "N2"}},
         {}, {},
         {{"10", "7", "3", "New", "-32768", "Num"}, {"10", "20", "4", "Next", "-32768", "N2"}}},
        {"a destination is a station the 1051 types list, or the second named port",
         {},
         {{"201", "0", "", "202", "1"}, {"201", "1", "", " 589 ", "2"}, {"201", "2", "", "590", "3"},
          {"201", "3", "", "299", "4"}, {"201", "4", "", "580", "5"}, {"201", "5", "", "204", "6"}},
         {}, {},
         {{"10", "10", "0", "~", "11", "1"}, {"10", "10", "1", "~", "389", "2"}, {"10", "10", "2", "~", "-32768", "3"},
          {"10", "10", "3", "~", "-32768", "4"}, {"10", "10", "4", "~", "-32768", "5"}, {"10", "10", "5", "~", "13", "6"}}},
        {"an unknown destination or one of the other tenant is none",
         {},
         {{"201", "0", "", "999", "1"}, {"201", "1", "", "305", "2"}, {"201", "2", "", "30'5", "3"}},
         {}, {},
         {{"10", "10", "0", "~", "-32768", "1"}, {"10", "10", "1", "~", "-32768", "2"}, {"10", "10", "2", "~", "-32768", "3"}}},
        {"tenant 2 finds the owner and the destination among its own numbers",
         {},
         {{"301", "0", "A", "305", "1"}, {"201", "1", "B", "303", "2"}},
         {}, {},
         {{"10", "10", "0", "A", "15", "1"}},
         1},
        {"an empty first text beside a stored one asks; Yes clears it",
         {stationEntry(10, 10, 0, "Old", 11, "555")},
         {{"201", "0", "", "", "555"}},
         {kAnswerYes}, {"name1 : 201name2 : 0"},
         {{"10", "10", "0", "~", "-32768", "555"}}},
        {"equal texts are written again without a question",
         {stationEntry(10, 10, 0, "Same", 11, "555")},
         {{"201", "0", " Same ", "203", " 555 "}},
         {}, {},
         {{"10", "10", "0", "Same", "12", "555"}}},
        {"equal first texts and another second text ask; No keeps the entry",
         {stationEntry(10, 10, 5, "Same", 11, "555")},
         {{" 201 ", "5", "Same", "", "666"}},
         {kAnswerNo}, {"name1 : 201name2 : 5"},
         {{"10", "10", "5", "Same", "11", "555"}}},
        {"equal first texts and no stored second text need no question",
         {stationEntry(10, 10, 5, "Same", 11, kNull)},
         {{"201", "5", "Same", "", "666"}},
         {}, {},
         {{"10", "10", "5", "Same", "-32768", "666"}}},
        {"a stored entry without a first text is replaced without a question",
         {stationEntry(10, 10, 5, "", 11, "555")},
         {{"201", "5", "New", "", "666"}},
         {}, {},
         {{"10", "10", "5", "New", "-32768", "666"}}},
        {"No for all rows skips even an entry without a first text",
         {stationEntry(10, 10, 0, "Old", 11, "1"), stationEntry(10, 10, 1, "", 11, "2")},
         {{"201", "0", "New", "", "1"}, {"201", "1", "New", "", "2"}},
         {kAnswerNoToAll}, {"name1 : 201name2 : 0"},
         {{"10", "10", "0", "Old", "11", "1"}, {"10", "10", "1", "", "11", "2"}}},
        {"texts are cut to 11 and 24 characters",
         {},
         {{"201", "0", kThirteen, "", kThirty}},
         {}, {},
         {{"10", "10", "0", kThirteen.left(11), "-32768", kThirty.left(24)}}},
    };
    // The question joins owner and entry without a separator, each as trimmed field name and cell,
    // which gives "name1 : 201name2 : 0".
    run(105, {" name1 ", "name2", "Name", "Station", "Number"}, cases);
}

// Numbers run from 500 to 499 plus ten per block, so 5 blocks end at 549, and the size of station
// port 10 has no influence. Unlike in the station lists, letters or an empty number skip the row
// instead of meaning entry 0. Here an empty second text is what lets an entry be replaced unasked:
// 500 loses "Old" without a question, whereas 501 has the same "Num" but another name and asks. A
// row with both texts empty is still written, with Null for each.
TEST_F(SpeedDialImportTest, TheSystemListTakesItsNumbersFrom500)
{
    // Cells: speed-dial number, first text, destination, second text.
    const std::vector<SpeedDialCase> cases = {
        {"without the 9999 record the numbers 500 to 699",
         {},
         {{"499", "A", "", "1"}, {"500", "B", "", "2"}, {"699", "C", "", "3"}, {"700", "D", "", "4"}},
         {}, {},
         {{"200", "500", "-32768", "2", "B"}, {"200", "699", "-32768", "3", "C"}}},
        {"five blocks give 500 to 549",
         {blocks(9999, 5), blocks(10, 1)},
         {{"549", "A", "", "1"}, {"550", "B", "", "2"}},
         {}, {},
         {{"50", "549", "-32768", "1", "A"}}},
        {"the unset size gives 200 entries",
         {blocks(9999, -32768)},
         {{"699", "A", "", "1"}},
         {}, {},
         {{"200", "699", "-32768", "1", "A"}}},
        {"a number that is not numeric, empty or fractional is skipped",
         {},
         {{"5O0", "A", "", "1"}, {"", "B", "", "2"}, {"  ", "C", "", "3"}, {"500.5", "D", "", "4"}, {" 501 ", "E", "", "5"}},
         {}, {},
         {{"200", "501", "-32768", "5", "E"}}},
        {"an entry without a second text is replaced; another first text asks by the number",
         {systemEntry(500, 11, "", "Old"), systemEntry(501, 11, "Num", "Old")},
         {{"500", "New", "202", "X"}, {"501", "New", "", " Num "}},
         {kAnswerYes}, {"No. : 501"},
         {{"200", "500", "11", "X", "New"}, {"200", "501", "-32768", "Num", "New"}}},
        {"the destination is looked up for the tenant last chosen",
         {},
         {{"500", "", "305", ""}, {"501", "", "202", ""}},
         {}, {},
         {{"200", "500", "15", "~", "~"}, {"200", "501", "-32768", "~", "~"}},
         1},
    };
    // There is no owner column, so the cells start with the speed-dial number and the question
    // names that field alone.
    run(705, {" No. ", "Name", "Station", "Number"}, cases);
}

} // namespace
