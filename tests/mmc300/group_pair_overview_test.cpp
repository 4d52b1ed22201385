// Rules of MMC 314, 315 and 409 beyond the round trips: the entries of a class group as flag
// rows of one group at a time; the one pair of stations of 315 that an unchanged save keeps;
// the six views of the trunk overview, which is never saved.

#include "../mmc100/sheet_cases.h"

#include "grid/grid_model.h"

namespace {

// A db::Value made without an argument is Null, which is not the same as 0 for the flag bytes:
// Null sets all eight entries of MMC 314.
const db::Value kNull;

// ---- MMC 314 ----------------------------------------------------------------------------------

constexpr int kAllGroups = 100;   // the group list's last entry
// A hundred entries fill twelve bytes and four bits of a thirteenth, which is why the records
// below have 13 flag bytes.
constexpr int kEntryRows = 100;

class ClassGroupEntriesTest : public SheetsTest {
protected:
    Texts members()
    {
        Texts shown;
        for (int r = 1; r < grid().Rows(); ++r)
            shown << grid().TextMatrix(r, 1);
        return shown;
    }
    // The field names count from 1 while the vector counts from 0, so bytes[0] goes to flags1.
    // Fields beyond the end of the vector are not set.
    static StoredRecord GroupRecord(int group, const std::vector<db::Value>& bytes)
    {
        FieldValues fields = {{"port_no", group}};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            fields.push_back({"flags" + QString::number(i + 1), bytes[i]});
        return {"314", fields};
    }
    static Texts Repeat(const QString& text, int times)
    {
        Texts texts;
        for (int i = 0; i < times; ++i)
            texts << text;
        return texts;
    }
};

// The expected texts count from 0 and the grid rows from 1. Byte 0 holds 5, bits 0 and 2, which
// are rows 1 and 3. Byte 1 is Null and covers rows 9 to 16, the indexes 8 to 15.
TEST_F(ClassGroupEntriesTest, BitBOfByteJIsTheEntryOfRow8JPlusBPlus1)
{
    std::vector<db::Value> bytes(13, db::Value(0));
    bytes[0] = 5;
    bytes[1] = kNull;
    store({GroupRecord(2, bytes)});
    open(314, 0, 2);
    ASSERT_EQ(grid().Rows(), 1 + kEntryRows);
    EXPECT_EQ(grid().TextMatrix(1, 0), "1");
    EXPECT_EQ(grid().TextMatrix(kEntryRows, 0), "100");
    Texts expected = Repeat("No", kEntryRows);
    for (const int r : {0, 2})
        expected[r] = "Yes";
    for (int r = 8; r < 16; ++r)
        expected[r] = "Yes";   // a Null byte sets all eight
    EXPECT_EQ(members(), expected);
}

// Group 0 is stored with every entry out, so a fill of the all choice that read its record would
// show "No". Group 7 has no record at all.
TEST_F(ClassGroupEntriesTest, AGroupWithoutARecordAndTheAllChoiceShowEveryEntryIn)
{
    store({GroupRecord(0, std::vector<db::Value>(13, db::Value(0)))});
    open(314, 0, 7);
    EXPECT_EQ(members(), Repeat("Yes", kEntryRows));
    open(314, 0, kAllGroups);
    EXPECT_EQ(members(), Repeat("Yes", kEntryRows)) << "the table is not read";
}

// Row 1 off clears bit 0 of the first byte, 255 - 1 = 254. The last byte would be 15 with its four
// entries in; row 100 off clears bit 3 and leaves 7. The save writes a record for each group from
// 0 to 99, whether or not it had one.
TEST_F(ClassGroupEntriesTest, TheAllChoiceSavesEveryGroup)
{
    open(314, 0, kAllGroups);
    edit({{1, 1, "No"}, {kEntryRows, 1, "No"}});
    ASSERT_TRUE(save());
    const std::vector<Texts> saved = records("SELECT * FROM 314 ORDER BY port_no");
    ASSERT_EQ(saved.size(), 100u);
    Texts bytes = {"254"};
    for (int i = 1; i < 12; ++i)
        bytes << "255";
    bytes << "7";   // entries 96-98 in; 99 out; bits 4-7 hold no entry
    for (int group = 0; group < 100; ++group)
        EXPECT_EQ(saved[std::size_t(group)], Texts{QString::number(group)} + bytes) << group;
}

// Group 4 starts with 2 in each byte, so row 2 is in and row 1 is out. The two edits swap them and
// the first byte becomes 1, while the second byte keeps its 2. The neighbours 3 and 5 are compared
// before and after.
TEST_F(ClassGroupEntriesTest, OneGroupReplacesOnlyItsOwnRecord)
{
    store({GroupRecord(3, std::vector<db::Value>(13, db::Value(1))), GroupRecord(4, std::vector<db::Value>(13, db::Value(2))),
           GroupRecord(5, std::vector<db::Value>(13, db::Value(3)))});
    const std::vector<Texts> others = records("SELECT * FROM 314 WHERE port_no <> 4 ORDER BY port_no");
    open(314, 0, 4);
    edit({{2, 1, "No"}, {1, 1, "Yes"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 314 WHERE port_no <> 4 ORDER BY port_no"), others);
    const std::vector<Texts> replaced = records("SELECT * FROM 314 WHERE port_no = 4");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].mid(0, 3), Texts({"4", "1", "2"}));
}

// Group 9 has no record, so the rows that are left show "Yes". Byte 12 covers rows 89 to 96 and
// stays full; of byte 13 only rows 97 and 98 remain, which gives 1 + 2 = 3.
TEST_F(ClassGroupEntriesTest, ALayoutOfFewerRowsSavesZeroBitsForTheRest)
{
    open(314, 0, 9);
    grid().setRows(1 + 98);
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT flags12, flags13 FROM 314 WHERE port_no = 9"), std::vector<Texts>({{"255", "3"}}));
}

// ---- MMC 315 ----------------------------------------------------------------------------------

using LineClassPairTest = SheetsTest;

// This sheet has no number column: columns 0 and 1 are the two stations of the pair. Emptying the
// second stores -32768 for its port and leaves the first at 10.
TEST_F(LineClassPairTest, AnUnchangedSaveKeepsThePairAndAnEmptiedCellStoresNone)
{
    store({{"315", {{"port1", 10}, {"port2", 12}}}});
    open(315);
    EXPECT_EQ(row(1), Texts({"201", "203"}));
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 315"), std::vector<Texts>({{"10", "12"}}));

    edit({{1, 1, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 315"), std::vector<Texts>({{"10", "-32768"}}));
}

// Neither old record shows a station, yet the save puts one record in the place of both. The typed
// numbers are those of the second tenant, so port 12 is 303 here and 203 in the test above.
TEST_F(LineClassPairTest, TheSaveLeavesOneRecordOfTheTenantsPorts)
{
    store({{"315", {{"port1", 1}, {"port2", 2}}}, {"315", {{"port1", 3}, {"port2", 4}}}});
    open(315, 1);
    EXPECT_EQ(row(1), Texts({"", ""})) << "ports without a station of tenant 2";
    edit({{1, 0, "303"}, {1, 1, "305"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 315"), std::vector<Texts>({{"12", "15"}}));
}

// ---- MMC 409 ----------------------------------------------------------------------------------

constexpr int kLcoTrunk = 32;
// Both codes serve as the device in the plan and in the table. For port 150 the two differ on
// purpose, and the overview shows neither: the port lies beyond the slots, which decides the text.
constexpr int kDidTrunk = 24;

// The values are passed to open() as the group and choose the view, so their order matters. The
// first number past the end, 6, serves as the unknown view.
enum View { kPosition, kFeatures, kTollType, kTrunkRing, kDisaStatus, kTrunkGroup };

class TrunkOverviewTest : public SheetsTest {
protected:
    void SetUp() override
    {
        SheetsTest::SetUp();
        setPlan({{10, kKeyset, "201"}, {11, kKeyset, "202"}, {40, kLcoTrunk, "701"}, {41, kDidTrunk, "711"},
                 {42, kLcoTrunk, "702"}, {150, kLcoTrunk, "799"}});
        // Port 40 comes first and carries the details that firstTrunk() reads. Port 150 is stored
        // ahead of 41 and 42, so that table order can be told from port order. Port 45 is not in
        // the plan.
        store({{"409", {{"port_no", 40}, {"device", kLcoTrunk}, {"position1", 0}, {"position2", 3},
                        {"position3", 255}, {"position4", kNull}, {"dial_type", kNull}, {"direction", 2},
                        {"toll1", 1}, {"toll6", 255}, {"name", " Main "}, {"line_no", "  "}, {"answer_sup", 1},
                        {"ring_port1", 10}, {"ring_port2", 2000}, {"ring_port3", -32768}, {"night_port", 2000},
                        {"disa1", 3}, {"groups1", 165}, {"groups2", kNull}, {"groups3", 255}, {"groups4", 3},
                        {"cli_format", 1}, {"metering", kNull}}},
               {"409", {{"port_no", 45}, {"device", kLcoTrunk}}},
               {"409", {{"port_no", 150}, {"device", kDidTrunk}}},
               {"409", {{"port_no", 41}, {"device", 255}}},
               {"409", {{"port_no", 42}, {"device", 99}}}});
    }
    Texts headers()
    {
        Texts shown;
        for (int c = 0; c < grid().Cols(); ++c)
            shown << grid().TextMatrix(0, c);
        return shown;
    }
    // Leaves out the trunk's own number in column 0.
    Texts firstTrunk() { return row(1).mid(1); }
};

// Cabinet and slot are stored from 0 and shown from 1, so 0 and 3 read as 1 and 4. A position of
// 255 or Null shows nothing, and so does device 255.
TEST_F(TrunkOverviewTest, PositionsListTheTrunksWithAStationInTableOrder)
{
    open(409, 0, kPosition);
    EXPECT_EQ(headers(), Texts({"Trunk", "Device", "Cabinet", "Slot", "Circuit", "Channel"}));
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"701", "LCO Trunk", "1", "4", "", ""},
                                              {"799", "VoIP Trunk", "", "", "", ""},
                                              {"711", "", "", "", "", ""},
                                              {"702", "", "", "", "", ""}}))
        << "port 45 has no station; a port beyond the slots is the VoIP trunk; device 99 has no name";
    EXPECT_EQ(grid().ColWidth(1), 2400);
    EXPECT_EQ(grid().ColAlignment(3), grid::flexAlignCenterCenter);
}

// Null in the dial type and the metering shows a default text and not an empty cell. The name
// loses its outer blanks, and a number made of blanks shows as empty.
TEST_F(TrunkOverviewTest, FeaturesShowCodesByTheirOffsetTextsAndStations)
{
    open(409, 0, kFeatures);
    EXPECT_EQ(headers(), Texts({"Trunk", "Dial Type", "Direction", "Name", "Number", "Answer Sup.", "Night Dest.",
                                "CLI Format", "Metering Mode"}));
    EXPECT_EQ(firstTrunk(), Texts({"DTMF", "Outgoing", "Main", "", "Supervised", "Voice Mail", "Extended", "Standard"}));
    EXPECT_EQ(grid().ColWidth(8), 2500);
}

// Unset fields differ by view: toll types show "Any", as 255 does, ring ports stay empty, as
// -32768 does, and DISA shows "No".
TEST_F(TrunkOverviewTest, TollRingAndDisaViewsAreNumberedColumns)
{
    open(409, 0, kTollType);
    EXPECT_EQ(headers(), Texts({"Trunk", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(firstTrunk(), Texts({"Local", "Any", "Any", "Any", "Any", "Any"}));
    open(409, 0, kTrunkRing);
    EXPECT_EQ(firstTrunk(), Texts({"201", "Voice Mail", "", "", "", ""}));
    open(409, 0, kDisaStatus);
    EXPECT_EQ(firstTrunk(), Texts({"Night Only", "No", "No", "No", "No", "No"}));
    EXPECT_EQ(grid().ColWidth(6), 1000);
}

// 165 is 128 + 32 + 4 + 1, so the bits 7, 5, 2 and 0 are set. Both the bit order and the meaning
// of Null are the reverse of MMC 314, where bit 0 comes first and Null sets all eight. Thirty
// groups take three bytes and the upper six bits of the fourth.
TEST_F(TrunkOverviewTest, TrunkGroupsShowEachFlagBit7First)
{
    open(409, 0, kTrunkGroup);
    ASSERT_EQ(grid().Cols(), 31);
    EXPECT_EQ(grid().TextMatrix(0, 30), "30");
    Texts expected = {"Yes", "No", "Yes", "No", "No", "Yes", "No", "Yes"};   // 165
    for (int i = 0; i < 8; ++i)
        expected << "No";                                                    // Null
    for (int i = 0; i < 8; ++i)
        expected << "Yes";                                                   // 255
    for (int i = 0; i < 6; ++i)
        expected << "No";                                                    // 3: bits 1 and 0 not shown
    EXPECT_EQ(firstTrunk(), expected);
}

TEST_F(TrunkOverviewTest, AnUnknownViewLeavesColumn0AndTheSaveWritesNothing)
{
    open(409, 0, 6);
    EXPECT_EQ(grid().Cols(), 1);
    EXPECT_EQ(grid().TextMatrix(1, 0), "701");
    const std::vector<Texts> before = records("SELECT * FROM 409");
    // The unknown view has only column 0, so a known view is opened to have a cell to edit. The
    // save reports success all the same, and the records must equal those read before.
    open(409, 0, kPosition);
    edit({{1, 2, "Other"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 409"), before);
}

}  // namespace
