// The direct edits of the version steps, each on the records that show its edge.

#include "upgrade_fixture.h"

#include "dbtools/upgrade.h"

namespace {

using db::Value;

// Keeps the order of the rows, so the result can be compared by position with a list built in the
// order the records were added. Each row must reach as far as the field asked for.
std::vector<Value> column(const std::vector<std::vector<Value>>& rows, int field)
{
    std::vector<Value> values;
    for (const auto& row : rows)
        values.push_back(row[field]);
    return values;
}

TEST_F(UpgradeTest, Version101KeepsFourCharactersOfTheUserId)
{
    // One text over the limit, one at it and one below it; an empty text and a Null must each stay
    // what they are.
    const std::pair<Value, Value> cases[] = {
        {"ABCDE", "ABCD"}, {"ABCD", "ABCD"}, {"AB", "AB"}, {"", ""}, {Value(), Value()}};
    int port = 0;
    for (const auto& [stored, kept] : cases) {
        // Eighteen fields reach just to position 17, the user id. Field 0 gets a new port for each
        // record, the rest stay Null.
        std::vector<Value> fields(18);
        fields[0] = port++;
        fields[17] = stored;
        addRecord("846", fields);
    }
    ASSERT_TRUE(UpgradeDatabaseVersion(100, 101, false));
    std::vector<Value> expected;
    for (const auto& c : cases)
        expected.push_back(c.second);
    EXPECT_EQ(column(records("846"), 17), expected);
}

// Tenant 0 has records without the new ones, tenant 1 has them already, tenant 2 (not
// visited) and the missing tenant of 501 get nothing.
TEST_F(UpgradeTest, Versions102And103AddTheNewItemsToTenantsThatHaveRecords)
{
    for (const auto& fields : std::vector<std::vector<Value>>{
             {0, 1, 5}, {1, 69, 3}, {1, 70, 3}, {1, 71, 3}, {2, 1, 5}})
        addRecord("210", fields);
    addRecord("501", {1, 2, 30});
    ASSERT_TRUE(UpgradeDatabaseVersion(100, 103, false));
    // The added items come after all the stored records: tenant 0 gains 69 and 70 with value 0 and
    // 71 with value 1.
    const std::vector<std::vector<Value>> items = {{0, 1, 5}, {1, 69, 3}, {1, 70, 3}, {1, 71, 3}, {2, 1, 5},
                                                   {0, 69, 0}, {0, 70, 0}, {0, 71, 1}};
    EXPECT_EQ(records("210"), items);
    const std::vector<std::vector<Value>> timers = {{1, 2, 30}, {1, 79, 10}};
    EXPECT_EQ(records("501"), timers);
}

TEST_F(UpgradeTest, Version107MakesThePorts232To239MobileExtensions)
{
    // The ports run past both ends of the range, so 230, 231 and 240 show that the neighbours stay
    // as they were.
    for (int port = 230; port <= 240; ++port) {
        if (port == 235)
            continue;
        addRecord("724", {port, 15, QString::number(port + 100), "x"});
        addRecord("8061", {port, 15, 0, 3, 9});
    }
    // The file is still the 1.00 template: the versions passed in choose the steps, not the one
    // stored in the file.
    ASSERT_TRUE(UpgradeDatabaseVersion(106, 107, false));
    for (const auto& row : records("724")) {
        const int port = int(row[0].toLong());
        const bool mobile = port >= 232 && port <= 239;
        EXPECT_EQ(row[1], Value(mobile ? 79 : 15)) << port;
        EXPECT_EQ(row[2], mobile ? Value("") : Value(QString::number(port + 100))) << port;
        EXPECT_EQ(row[3], Value(mobile ? "" : "x")) << port;
    }
    for (const auto& row : records("8061")) {
        const int port = int(row[0].toLong());
        const bool mobile = port >= 232 && port <= 239;
        EXPECT_EQ(row[1], Value(mobile ? 79 : 15)) << port;
        // Field 4 becomes the place within the mobile range, counted from 0: port 232 gets 0 and
        // port 239 gets 7.
        EXPECT_EQ(row[4], Value(mobile ? port - 232 : 9)) << port;
    }
    EXPECT_EQ(records("724").size(), 10u) << "no record is made for the missing port 235";
}

// 40 records of type 1 with a type-2 record in tenth place, and one of type 3 after them.
TEST_F(UpgradeTest, Version111KeepsTheFirst32IpPortsOfTypeOne)
{
    makeFile(-1);
    std::vector<Value> types(40, 1);
    types.insert(types.begin() + 9, 2);
    types.push_back(3);
    for (int i = 0; i < int(types.size()); ++i)
        addRecord("844", {176 + i, types[i]});
    ASSERT_TRUE(UpgradeDatabaseVersion(110, 111, false));
    std::vector<Value> expected(types.size(), 0);
    // Positions 0 to 8 give nine kept records, position 9 is the type-2 one, and 10 to 32 give the
    // other 23. The type-1 records from 33 to 40 are over the limit and turn to 0, as do the
    // records of types 2 and 3.
    for (int i = 0, kept = 0; i < int(types.size()) && kept < 32; ++i) {
        if (types[i] == Value(1)) {
            expected[i] = 1;
            ++kept;
        }
    }
    EXPECT_EQ(column(records("844"), 1), expected);
}

TEST_F(UpgradeTest, Version111LeavesAnExistingTable8411AndTable841Alone)
{
    makeFile(-1);
    // Table 841 is filled with 1 and table 8411 with 2, so a record carried over from one to the
    // other would show.
    std::vector<Value> phone(88, 1);
    addRecord("841", phone);
    addRecord("8411", std::vector<Value>(112, 2));
    const auto before841 = records("841");
    const auto before8411 = records("8411");
    ASSERT_TRUE(UpgradeDatabaseVersion(110, 111, false));
    EXPECT_EQ(records("8411"), before8411);
    EXPECT_EQ(records("841"), before841);
}

TEST_F(UpgradeTest, From104To106TheBlocksHaveTheirHeadingsOnly)
{
    ASSERT_TRUE(UpgradeDatabaseVersion(104, 106, false));
    const QByteArray log = conversionLog();
    // The text begins at the last dash of the header, so the comparison also proves that no entry
    // stands under either heading.
    EXPECT_TRUE(log.endsWith("-\r\n\r\n\r\n[ Conversion to V1.05 ]\r\n\r\n[ Conversion to V1.06 ]\r\n"));
}

} // namespace
