// MMC 615, the member lists of the groups: one column per group, the mode in row 1 and 240
// member places in rows 30-269, stored in up to eight records per group. What the fill shows
// for missing and partial records, and what the save stores for members with and without
// gaps. The fixture's plan: ports 10-13 carry the first tenant's 201-204.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"

#include <map>

namespace {

constexpr int kModeRow = 1;
constexpr int kFirstMember = 30;
constexpr int kLastMember = 269;
// Member ports fill positions 4 to 35 of a record, so a member's row is 30 + 32 * seq_no +
// position - 4. The 240 places need seven full records and 16 fields of an eighth.
constexpr int kMemberFields = 32;
constexpr int kNone = -32768;

using GroupMembersTest = EditedSheetsTest;

// A record of a group: seq_no, mode and count, then the member ports by field.
FieldValues Part(int group, int part, const db::Value& mode, const std::map<int, int>& members)
{
    // The count is 0 whatever the members are; the fill shows them nonetheless, so it does not go
    // by the count.
    FieldValues fields = {{"group_no", group}, {"seq_no", part}, {"mode", mode}, {"count", 0}};
    for (const auto& [field, port] : members)
        fields.push_back({"member" + QString::number(field - 4), port});
    return fields;
}

TEST_F(GroupMembersTest, LabelsTheRowsAndHidesTheRowsBetweenModeAndMembers)
{
    openSheet(615);
    ASSERT_EQ(grid().Rows(), kLastMember + 1);
    // A label column and one column each for groups 0 to 19, so group g stands in column g + 1.
    EXPECT_EQ(grid().Cols(), 21);
    EXPECT_EQ(grid().TextMatrix(kModeRow, 0), "Mode");
    EXPECT_EQ(grid().TextMatrix(kFirstMember, 0), "Member1");
    EXPECT_EQ(grid().TextMatrix(kLastMember, 0), "Member240");
    for (int row = 2; row < kFirstMember; ++row)
        EXPECT_EQ(grid().RowHeight(row), 0) << row;
    EXPECT_GT(grid().RowHeight(kModeRow), 0);
    EXPECT_GT(grid().RowHeight(kLastMember), 0);
}

TEST_F(GroupMembersTest, ShowsEachPartInItsOwnRowsAndTheModeOfPartZeroOnly)
{
    // Port 99 is in no plan, and position 20 of part 7 would be row 270, one past the last place;
    // neither may show. The mode 3 in part 2 of group 1 must not replace the 2 of part 0.
    store({{"615", Part(0, 1, 2, {{4, 10}})},            // no part 0: nothing of the group shows
           {"615", Part(0, 7, 2, {{19, 10}})},
           {"615", Part(1, 0, 2, {{4, 10}, {35, 11}})},  // parts 0 and 2
           {"615", Part(1, 2, 3, {{4, 12}})},
           {"615", Part(2, 0, 255, {{5, 99}, {6, kNone}})},
           {"615", Part(2, 7, 0, {{19, 13}, {20, 10}})}});
    openSheet(615);

    EXPECT_EQ(grid().TextMatrix(kModeRow, 1), "Sequential");
    for (int row = 2; row <= kLastMember; ++row)
        ASSERT_EQ(grid().TextMatrix(row, 1), "") << row;

    EXPECT_EQ(grid().TextMatrix(kModeRow, 2), "Ring All");
    EXPECT_EQ(grid().TextMatrix(30, 2), "201");
    EXPECT_EQ(grid().TextMatrix(61, 2), "202");
    // Rows 62 to 93 belong to part 1, which is not stored: the gap keeps its 32 rows, and part 2
    // still starts at 30 + 64 = 94.
    for (int row = 62; row <= 93; ++row)
        ASSERT_EQ(grid().TextMatrix(row, 2), "") << row;
    EXPECT_EQ(grid().TextMatrix(94, 2), "203");

    // An unset mode of 255 shows Sequential, as a group without part 0 does.
    EXPECT_EQ(grid().TextMatrix(kModeRow, 3), "Sequential");
    EXPECT_EQ(grid().TextMatrix(31, 3), "") << "a port without a plan record";
    EXPECT_EQ(grid().TextMatrix(32, 3), "");
    EXPECT_EQ(grid().TextMatrix(kLastMember, 3), "204") << "part 7, field 19";
    EXPECT_EQ(grid().TextMatrix(kLastMember - 1, 3), "");
}

// Members typed into group 0's column (row -> station), with the mode "Circular".
struct MemberSave {
    const char* what;
    std::map<int, QString> members;
    // The number of cells with a text, whether or not a station has that number.
    int count;
    std::vector<std::map<int, int>> parts;   // per record from seq_no 0: member ports by field
};

// GoogleTest finds this by name and puts the title into failure messages in place of the bytes of
// the struct.
void PrintTo(const MemberSave& c, std::ostream* out)
{
    *out << c.what;
}

std::map<int, QString> Rows(int first, int last, const QString& station)
{
    std::map<int, QString> rows;
    for (int row = first; row <= last; ++row)
        rows[row] = station;
    return rows;
}

std::map<int, QString> Merged(std::map<int, QString> rows, const std::map<int, QString>& more)
{
    for (const auto& [row, station] : more)
        rows[row] = station;
    return rows;
}

std::map<int, int> Fields(int first, int last, int port)
{
    std::map<int, int> fields;
    for (int field = first; field <= last; ++field)
        fields[field] = port;
    return fields;
}

// The records run from 0 to the one of the last member, and there is at least one. Row 100 is 70
// places after row 30: 70 = 2 * 32 + 6, so record 2, position 4 + 6 = 10. Record 1 is stored in
// between with no member.
const MemberSave kMemberSaves[] = {
    {"no members: one record of count 0", {}, 0, {{}}},
    {"rows 30-62: record 1 holds row 62 alone", Merged(Rows(30, 61, "201"), {{62, "202"}}), 33,
     {Fields(4, 35, 10), {{4, 11}}}},
    {"240 members: record 7 holds rows 254-269 in fields 4-19", Merged(Rows(30, 253, "201"), Rows(254, 269, "203")), 240,
     {Fields(4, 35, 10), Fields(4, 35, 10), Fields(4, 35, 10), Fields(4, 35, 10), Fields(4, 35, 10), Fields(4, 35, 10),
      Fields(4, 35, 10), Fields(4, 19, 12)}},
    {"rows 30 and 100: stored where they stand, up to record 2", {{30, "201"}, {100, "202"}}, 2,
     {{{4, 10}}, {}, {{10, 11}}}},
    {"a number of no station stores no member but counts", {{31, "999"}}, 1, {{}}},
};

class MemberSaveTest : public GroupMembersTest, public ::testing::WithParamInterface<MemberSave> {};

TEST_P(MemberSaveTest, StoresTheMembersOfAGroupByPosition)
{
    const MemberSave& c = GetParam();
    openSheet(615);
    std::vector<CellEdit> edits = {{kModeRow, 1, "Circular"}};
    for (const auto& [row, station] : c.members)
        edits.push_back({row, 1, station});
    // Not through the rules: the cells repeat 201 and hold 999, and editThroughRules would expect
    // each of them to stand.
    edit(edits);
    ASSERT_TRUE(save());

    std::vector<Texts> expected;
    for (int part = 0; part < int(c.parts.size()); ++part) {
        // Group 0, the part, Circular as code 1, and the same total count in each part.
        Texts record = {"0", QString::number(part), "1", QString::number(c.count)};
        for (int field = 4; field < 4 + kMemberFields; ++field) {
            const auto member = c.parts[std::size_t(part)].find(field);
            record << QString::number(member == c.parts[std::size_t(part)].end() ? kNone : member->second);
        }
        expected.push_back(record);
    }
    EXPECT_EQ(records("SELECT * FROM 615 WHERE group_no = 0 ORDER BY seq_no"), expected);
}

INSTANTIATE_TEST_SUITE_P(Mmc615, MemberSaveTest, ::testing::ValuesIn(kMemberSaves));

TEST_F(GroupMembersTest, TheSaveKeepsOnlyTheGroupsOfTheSheetEachWithItsMode)
{
    // Group 25 has no column and its record is gone after the save, as is part 1 of group 3, which
    // showed nothing for want of part 0.
    store({{"615", Part(25, 0, 1, {{4, 10}})}, {"615", Part(3, 1, 1, {{4, 10}})}});
    openSheet(615);
    edit({{kModeRow, 4, "Longest Idle"}, {kModeRow, 5, ""}});
    ASSERT_TRUE(save());
    std::vector<Texts> expected;
    for (int group = 0; group < 20; ++group)
        expected.push_back({QString::number(group), "0", group == 3 ? "3" : "0", "0"});
    EXPECT_EQ(records("SELECT group_no, seq_no, mode, count FROM 615 ORDER BY group_no, seq_no"), expected);
}

TEST_F(GroupMembersTest, MembersTypedThroughTheRulesStandAndComeBack)
{
    openSheet(615);
    // The last place of column 8 makes group 7 use its eighth record, so the test also covers a
    // member far from the first part.
    editThroughRules({{30, 1, "201"}, {31, 1, "204"}, {kLastMember, 8, "202"}});
    ASSERT_TRUE(save());
    openSheet(615);
    EXPECT_EQ(grid().TextMatrix(30, 1), "201");
    EXPECT_EQ(grid().TextMatrix(31, 1), "204");
    EXPECT_EQ(grid().TextMatrix(kLastMember, 8), "202");
}

}  // namespace
