// AfterEdit action 8 with the copy into the paired station's row, and the line classes.

#include "rules_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/mmc_rules.h"
#include "sheetwin/sheetwin_globals.h"

namespace {

using dialogs::OK;

// Ports 10 and 11 name each other in table 217, port 12 has -32768 there and port 13 has no
// record, so rows 1 to 4 cover a pair and two ways of having no partner.
class TenantRowTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        useStationSheet(110, "000008");
        setDialPlan({{10, 15, "201"}, {11, 15, "202"}, {12, 15, "203"}, {13, 15, "204"}});
        createTable("217", {{"port_no", db::FieldType::Integer}, {"partner", db::FieldType::Integer}},
                    {{10, 11}, {11, 10}, {12, -32768}});
    }

    // A station sheet (port in column 0, station in column 1) with the AfterEdit digits given.
    void useStationSheet(int mmc, const QString& kinds, const std::map<int, QString>& parameters = {})
    {
        // The position of a digit in `kinds` is its column, counted from 0: 000008 puts action 8
        // on column 5.
        sheet_.mmc = QString::number(mmc);
        layGrid(5, 7);
        setRule("AfterEdit", mmc, 0, kinds, parameters);
        setCells({{1, 0, "10"}, {1, 1, "201"}, {2, 0, "11"}, {2, 1, "202"}, {3, 0, "12"}, {3, 1, "203"},
                  {4, 0, "13"}, {4, 1, "204"}});
    }
};

TEST_F(TenantRowTest, AnAcceptedValueGoesToThePartnerStation)
{
    edit(1, 5, "", "X1");
    EXPECT_EQ(cell(2, 5), "X1");
    EXPECT_EQ(gbEditAccepted, -1);

    edit(2, 5, "X1", "X2");   // and back from the partner
    EXPECT_EQ(cell(1, 5), "X2");

    edit(3, 5, "", "Y");   // a partner of -32768 is none
    edit(4, 5, "", "Z");   // a port without a pair
    EXPECT_EQ(columnTexts(sheet_.grdForm(), 5, 1), (QStringList{"X2", "X2", "Y", "Z"}));
}

// 202 belongs to port 11, the partner of the edited row. The old text comes back and nothing is
// copied, which the empty cell of row 2 shows.
TEST_F(TenantRowTest, ThePartnersOwnNumberIsRefused)
{
    script_->answer(OK);
    edit(1, 5, "old", "202");
    EXPECT_EQ(promptTexts(), QStringList{T(2036)});
    EXPECT_EQ(cell(1, 5), "old");
    EXPECT_EQ(cell(2, 5), "");
    EXPECT_EQ(gbEditAccepted, 0);
}

// Under MMC 100 an empty text is refused here, and the copy has to depend on the verdict:
// otherwise "kept" would be overwritten.
TEST_F(TenantRowTest, ARefusedStepLeavesThePartnerAlone)
{
    useStationSheet(100, "000008");
    setCells({{2, 5, "kept"}});
    edit(1, 5, "old", "");
    EXPECT_EQ(cell(1, 5), "old");
    EXPECT_EQ(cell(2, 5), "kept");
    EXPECT_EQ(gbEditAccepted, 0);
}

TEST_F(TenantRowTest, RangeOfTheRuleParameter)
{
    useStationSheet(301, "000008", {{5, "   1  99"}});
    // Both limits come from the parameter of column 5 and belong to the range: 1 and 99 pass, 0
    // and 100 bring the message.
    for (const auto& [typed, accepted] : {std::pair{"1", true}, {"99", true}, {"0", false}, {"100", false}}) {
        newScript();
        if (!accepted)
            script_->answer(OK);
        edit(3, 5, "5", typed);
        EXPECT_EQ(gbEditAccepted, accepted ? -1 : 0) << typed;
        EXPECT_EQ(promptTexts(), accepted ? QStringList{} : QStringList{rangeMessage(1, 99)});
    }
}

TEST_F(TenantRowTest, Mmc102DestinationIsNotTheStationItself)
{
    useStationSheet(102, "00888888888", {{4, "4"}});
    script_->answer(OK);
    // Row 3 is station 203 itself, so its own number is refused while 201 passes.
    edit(3, 3, "", "203");
    EXPECT_EQ(promptTexts(), QStringList{T(2036)});
    EXPECT_EQ(cell(3, 3), "");
    EXPECT_EQ(gbEditAccepted, 0);

    edit(3, 3, "", "201");
    EXPECT_EQ(cell(3, 3), "201");
    EXPECT_EQ(gbEditAccepted, -1);

    newScript();
    script_->answer(dialogs::Yes);
    edit(3, 4, "", "ABCDEF");   // the parameter is the longest text
    EXPECT_EQ(cell(3, 4), "ABCD");
}

// Equal values are not enough, and different ones may match: 2 with 2 is the same class, 3 with 3
// is not, and 5 with 206 is in either order.
TEST_F(RulesTest, LineClassesOfStations)
{
    const struct {
        int first;
        int second;
        bool same;
    } cases[] = {
        {5, 206, true}, {206, 5, true}, {2, 2, true},   {2, 25, false}, {3, 3, false}, {55, 74, true},
        {62, 210, true}, {69, 211, true}, {0, 53, true}, {0, 2, false}, {45, 78, true}, {84, 54, true},
    };
    for (const auto& c : cases) {
        setDialPlan({{1, c.first, "201"}, {2, c.second, "202"}});
        EXPECT_EQ(IsSameLineClass(sheet_, "201", "202"), c.same) << c.first << " " << c.second;
    }
    EXPECT_FALSE(IsSameLineClass(sheet_, "201", "999"));

    sheet_.host.cboTenant().setListIndex(1);   // tenant 2 numbers
    // The numbers of tenant 2 are in the fourth value; the third is Null, so a lookup among the
    // first tenant's numbers would find nothing.
    setDialPlan({{1, 5, db::Value(), "301"}, {2, 6, db::Value(), "302"}});
    EXPECT_TRUE(IsSameLineClass(sheet_, "301", "302"));
}

} // namespace
