/*
 * Checks what becomes of a cell entry once it has been typed. A rule text in the AfterEdit table
 * holds one action digit per column or per row; a test writes such a rule where it needs one, and
 * edit() puts a new text over an old one. The outcome is read from the cell and from
 * gbEditAccepted, which is -1 when the entry stands and 0 when it is refused. Message boxes are
 * answered from script_, so an answer has to be queued before the edit that raises the box.
 */
#include "engine_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <optional>

namespace {

// The two must differ: setActionRule() puts the tested digit at one of these indexes and a decoy
// at the other.
constexpr int kRow = 2;
constexpr int kCol = 3;

// One action digit at the edited cell and what an edit from "old" to `typed` comes to.
struct ActionCase {
    const char* name;
    char action;
    // For action 2 this holds both bounds in one text: "   1 999" means 1 to 999.
    QString parameter;
    QString typed;
    std::optional<int> answer;   // the answer to the one message box shown, if any
    QString expectedCell;
    bool accepted;
};

// The parameter picks the orientation of the rule: 0 reads the digit by column, 1 by row.
class AfterEditActions : public EngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setLineType(7001, {15});
        setDialPlan({{5, 15, "201"}, {6, 20, "202"}});
    }

    // The rule row of the sheet with the digit at the edited cell, by column or by row.
    void setActionRule(const ActionCase& c)
    {
        const bool byColumn = GetParam() == 0;
        const int index = byColumn ? kCol : kRow;
        // The other orientation's position holds another action that must not run.
        QString kinds(std::max(kRow, kCol) + 1, u'0');
        // With action 1 by column the text becomes "0051", by row "0015". Reading the wrong axis
        // would run action 5, which refuses an empty entry, and so break the two cases that expect
        // one to stand.
        kinds[byColumn ? kRow : kCol] = u'5';
        kinds[index] = QLatin1Char(c.action);
        setRule("AfterEdit", 402, byColumn ? db::Value(0) : db::Value(1), kinds, {{index, c.parameter}});
    }
};

const ActionCase kActionCases[] = {
    {"plan_number_of_kind", '1', "7001", "201", {}, "201", true},
    {"range_inside", '2', "   1 999", "500", {}, "500", true},
    {"range_empty_entry_runs_nothing", '2', "   1 999", "", {}, "", true},
    {"range_not_a_number", '2', "   1 999", "abc", dialogs::OK, "old", false},
    {"minimum_length_short", '3', "3", "ab", dialogs::OK, "old", false},
    {"minimum_length_met", '3', "3", "abc", {}, "abc", true},
    {"maximum_length_cut", '4', "8", "abcdefghij", dialogs::Yes, "abcdefgh", true},
    {"maximum_length_refused", '4', "8", "abcdefghij", dialogs::No, "old", false},
    {"empty_refused_silently", '5', "", "", {}, "old", false},
    {"not_empty_stands", '5', "", "x", {}, "x", true},
    {"mmc_rule_stands", '6', "", "42", {}, "42", true},
    {"empty_entry_refused", '7', "", "", {}, "old", false},
    {"tenant_row_action_empty", '8', "", "", {}, "", true},
    {"ip_address_rewritten", '9', "", "010020030040", {}, "10.20.30.40", true},
    {"ip_address_out_of_range", '9', "", "256.1.1.1", dialogs::OK, "old", false},
};

TEST_P(AfterEditActions, EveryActionInBothOrientations)
{
    for (const ActionCase& c : kActionCases) {
        SCOPED_TRACE(c.name);
        newScript();
        if (c.answer)
            script_->answer(*c.answer);
        setActionRule(c);
        edit(kRow, kCol, "old", c.typed);
        EXPECT_EQ(sheet_.grdForm().TextMatrix(kRow, kCol), c.expectedCell);
        EXPECT_EQ(gbEditAccepted, c.accepted ? -1 : 0);
        EXPECT_TRUE(script_->finished());
        // The count tells a silent refusal from one with a message, since both leave "old" in the
        // cell.
        EXPECT_EQ(script_->prompts().size(), c.answer ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientation, AfterEditActions, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "ByColumn" : "ByRow"; });

TEST_F(EngineTest, RangeMessageNamesTheBoundsAndRestoresTheOldText)
{
    setRule("AfterEdit", 402, 0, "0002", {{3, "   1 999"}});
    script_->answer(dialogs::OK);
    edit(1, 3, "12", "abc");
    ASSERT_EQ(script_->prompts().size(), 1u);
    const dialogs::Prompt& prompt = script_->prompts().front();
    EXPECT_EQ(prompt.text, T(2025) + " 1 " + T(2026) + " 999" + T(2027));
    EXPECT_EQ(prompt.title, T(2028));
    EXPECT_EQ(prompt.style, dialogs::Critical);
    EXPECT_EQ(sheet_.grdForm().TextMatrix(1, 3), "12");
    EXPECT_EQ(gbEditAccepted, 0);
}

TEST_F(EngineTest, UnchangedTextStandsWithoutAnyRule)
{
    setRule("AfterEdit", 402, 0, "0005");
    edit(1, 3, "7", "  7 ");
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_EQ(sheet_.grdForm().TextMatrix(1, 3), "  7 ");
}

TEST_F(EngineTest, OnlyTheFirstApplicableRuleRowCounts)
{
    // A row for another country comes first and is passed over; the third row is never read.
    gdbSheetInfo->execute("DELETE * FROM AfterEdit WHERE mmc_no = 402");
    const auto addRule = [](const QString& kinds, const QString& country, int systemMaskLength) {
        addRow(*gdbSheetInfo, "AfterEdit",
               {{"mmc_no", 402}, {"orientation", 0}, {"kinds", kinds}, {"country", country},
                {"System", systemMaskFor(39, systemMaskLength)}, {"Version", kFullVersionRange}});
    };
    addRule("0005", QString(64, u'0'), 64);
    addRule("0000", allCountries(), 64);
    addRule("0005", allCountries(), 63);
    // The first and third rows would refuse the empty entry through digit 5 at column 3, so an
    // accepted empty cell shows that the second row, with no action, was the one used.
    edit(1, 3, "old", "");
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_EQ(sheet_.grdForm().TextMatrix(1, 3), "");
}

TEST_F(EngineTest, DigitsBeyondTheRuleTextMeanNoAction)
{
    // Column 3 lies past the end of "05". Were the last digit carried on, action 5 would refuse
    // the empty entry.
    setRule("AfterEdit", 402, 0, "05");
    edit(1, 3, "old", "");
    EXPECT_EQ(gbEditAccepted, -1);
}

TEST_F(EngineTest, AFailureInsideTheRulesRefusesTheEdit)
{
    // Action 2 without its parameter cannot read a range: the entry must not stand unchecked.
    setRule("AfterEdit", 402, 0, "0002");
    edit(1, 3, "12", "5000");
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(sheet_.grdForm().TextMatrix(1, 3), "12");
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(EngineTest, APositionBeyondAByteRefusesTheEdit)
{
    setRule("AfterEdit", 402, 1, "5");
    layGrid(300, 3);
    // Row 260 is above 255, the largest byte value. A position merely past the end of the rule
    // text means no action, but this one is refused, even though action 5 would let "13" stand.
    edit(260, 1, "12", "13");
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(sheet_.grdForm().TextMatrix(260, 1), "12");
}

TEST_F(EngineTest, EmptyEntryRuleClearsTheNeighbourOnSomeSheets)
{
    // On sheet 402 action 7 refuses an empty entry; on these three it stands and empties a second
    // cell: the one to the left on 607 and 426, the one to the right on 722.
    struct Case {
        const char* mmc;
        int col;
        int clearedRow;
        int clearedCol;
    } cases[] = {{"607", 3, 2, 2}, {"426", 3, 2, 2}, {"722", 1, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        sheet_.mmc = c.mmc;
        layGrid(5, 5);
        setRule("AfterEdit", QString(c.mmc).toInt(), 0, "07777");
        sheet_.grdForm().setTextMatrix(c.clearedRow, c.clearedCol, "neighbour");
        edit(2, c.col, "old", "");
        EXPECT_EQ(gbEditAccepted, -1);
        EXPECT_EQ(sheet_.grdForm().TextMatrix(c.clearedRow, c.clearedCol), "");
    }
}

TEST_F(EngineTest, EmptyEntryOnMmc217ClearsThePartnerOfTheOldStation)
{
    sheet_.mmc = "217";
    setRule("AfterEdit", 217, 0, "0007");
    grid::GridModel& grid = sheet_.grdForm();
    grid.setTextMatrix(3, 1, "205");
    grid.setTextMatrix(3, 2, "partner");
    // The edit is in row 1, yet row 3 loses its partner: that row is found through the old text,
    // 205, not through the edited position.
    edit(1, 3, "205", "");
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_EQ(grid.TextMatrix(3, 2), "");
}

TEST_F(EngineTest, Mmc430CopiesAPortSettingOverThePortRange)
{
    sheet_.mmc = "430";
    setRule("AfterEdit", 430, 0, "000005");
    layGrid(6, 6);
    grid::GridModel& grid = sheet_.grdForm();
    const QString ports[] = {"", "120", "20", "112", "141", "142"};
    for (int r = 1; r < 6; ++r)
        grid.setTextMatrix(r, 0, ports[r]);
    // Port 120 passes "b" on to 112 and 141 but not to 20 or 142, so 141 still belongs to the
    // range and 142 does not.
    edit(1, 5, "a", "b");
    EXPECT_EQ(columnTexts(grid, 5, 1), (QStringList{"b", "", "b", "b", ""}));
    layGrid(6, 6);
    for (int r = 1; r < 6; ++r)
        grid.setTextMatrix(r, 0, ports[r]);
    edit(2, 5, "a", "b");
    EXPECT_EQ(columnTexts(grid, 5, 1), (QStringList{"", "b", "", "", ""}));
}

TEST_F(EngineTest, Mmc763FallsBackToLcr)
{
    sheet_.mmc = "763";
    setRule("AfterEdit", 763, 0, "00008");
    // Action 8 lets an empty entry stand on sheet 402; here the cell gets "LCR" in place of the
    // erased "ALL".
    edit(1, 4, "ALL", "");
    EXPECT_EQ(sheet_.grdForm().TextMatrix(1, 4), "LCR");
}

TEST_F(EngineTest, Mmc303NumbersMayNotRepeat)
{
    sheet_.mmc = "303";
    setLineType(3030, {15});
    setDialPlan({{5, 15, "201"}});
    setRule("AfterEdit", 303, 0, "0011111", {{2, "3030"}, {3, "3030"}, {4, "3030"}, {5, "3030"}, {6, "3030"}});
    layGrid(7, 7);
    grid::GridModel& grid = sheet_.grdForm();
    // A number in column 2 may not stand in a member column too, and a row may not repeat a
    // number. Across rows the member columns, 3 to 6, can hold it four times: with three elsewhere
    // the fourth is accepted, with four the fifth is refused.
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int>> others;   // cells already holding 201
        int col;
        bool accepted;
    } cases[] = {
        {"alone", {}, 3, true},
        {"in_column_2_elsewhere_in_a_member_column", {{4, 5}}, 2, false},
        {"twice_in_the_row", {{2, 5}}, 3, false},
        {"in_column_2_of_another_row", {{4, 2}}, 3, false},
        {"three_times_elsewhere", {{3, 4}, {4, 5}, {5, 6}}, 3, true},
        {"four_times_elsewhere", {{1, 3}, {3, 4}, {4, 5}, {5, 6}}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newScript();
        layGrid(7, 7);
        for (const auto& [r, col] : c.others)
            grid.setTextMatrix(r, col, "201");
        if (!c.accepted)
            script_->answer(dialogs::OK);
        edit(2, c.col, "old", "201");
        EXPECT_EQ(gbEditAccepted, c.accepted ? -1 : 0);
        EXPECT_EQ(grid.TextMatrix(2, c.col), c.accepted ? "201" : "old");
        EXPECT_EQ(promptTexts(), c.accepted ? QStringList() : QStringList{T(2036)});
    }
}

TEST_F(EngineTest, Mmc805CellsWithoutAnActionFollowTheirRows)
{
    sheet_.mmc = "805";
    layGrid(80, 3);
    grid::GridModel& grid = sheet_.grdForm();
    // The emptied entry counts as accepted, yet the old "3" is back in the cell.
    edit(10, 1, "3", "");
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_EQ(grid.TextMatrix(10, 1), "3");

    script_->answer(dialogs::OK);
    // The permitted range depends on the row: 0 to 9 in row 70, 0 to 20 in row 79.
    edit(70, 1, "3", "10");
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(promptTexts(), QStringList{T(2025) + " 0 " + T(2026) + " 9" + T(2027)});

    newScript();
    script_->answer(dialogs::OK);
    edit(79, 1, "3", "21");
    EXPECT_EQ(promptTexts(), QStringList{T(2025) + " 0 " + T(2026) + " 20" + T(2027)});
}

TEST_F(EngineTest, GroupMemberRowsAreCheckedAndMayNotRepeat)
{
    sheet_.mmc = "601";
    setItems(601, {{0, "Ring"}, {1, "Hunt"}});
    // All three numbers are of the admitted type 15, so 201 in row 32 is refused only because row
    // 31 already has it.
    setLineType(6011, {15});
    setDialPlan({{5, 15, "201"}, {6, 15, "202"}, {7, 15, "203"}});
    layGrid(40, 3);
    grid::GridModel& grid = sheet_.grdForm();
    grid.setTextMatrix(3, 1, "Ring");
    grid.setTextMatrix(31, 1, "201");

    edit(35, 1, "202", "");
    EXPECT_EQ(gbEditAccepted, -1);

    script_->answer(dialogs::OK);
    edit(32, 1, "202", "201");
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(grid.TextMatrix(32, 1), "202");
    EXPECT_EQ(promptTexts(), QStringList{T(2036)});

    edit(33, 1, "", "203");
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_EQ(grid.TextMatrix(33, 1), "203");
}

} // namespace
