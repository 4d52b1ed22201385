// The per-MMC rules of the sheets from MMC 102 to 716.

#include "rules_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

using dialogs::No;
using dialogs::OK;
using dialogs::Yes;

// Edits one cell at a time on a prepared sheet and compares the cells, the acceptance flag and the
// prompts with what the rule of that sheet demands. Rules that need only the sheet's own cells and
// its group are rows of one table; those that need a dial plan, item names, stored messages or
// several edits have a test of their own. There the tables, cells and answers must be set before
// the edit that uses them. Later edits see the cells that earlier ones left, and prompts pile up
// until newScript(), so the order within a test matters.
const QString kCutQuestion3 = QStringLiteral("{2392} 3 {2393}\r\n{2394}");

// Ranges, lengths and uniqueness that depend only on the sheet's own cells and group.
const RuleCase kCases[] = {
    {"601 shows 9999 as F-STN", 601, {}, 2, 3, "5", "9999", {}, {{2, 3, "F-STN"}}, true, {}},
    {"601 refuses 0", 601, {}, 2, 3, "5", "0", {OK}, {{2, 3, "5"}}, false, {"{2025} 1 {2026} 9999{2027}"}},
    {"601 refuses 10000", 601, {}, 2, 3, "5", "10000", {OK}, {{2, 3, "5"}}, false, {"{2025} 1 {2026} 9999{2027}"}},
    {"501 timer 2 takes 0", 501, {{2, 0, "2"}}, 2, 1, "5", "0", {}, {{2, 1, "0"}}, true, {}},
    {"501 timer 77 stops at 9", 501, {{2, 0, "77"}}, 2, 1, "5", "10", {OK}, {{2, 1, "5"}}, false,
     {"{2025} 0 {2026} 9{2027}"}},
    {"501 timer 19 goes to 250", 501, {{2, 0, "19"}}, 2, 1, "5", "250", {}, {{2, 1, "250"}}, true, {}},
    {"501 timer 41 starts at 10", 501, {{2, 0, "41"}}, 2, 1, "15", "9", {OK}, {{2, 1, "15"}}, false,
     {"{2025} 10 {2026} 250{2027}"}},
    {"608 takes tens only", 608, {}, 2, 2, "10", "25", {OK}, {{2, 2, "10"}}, false, {"{2039}"}},
    {"608 keeps the rows within 2000", 608, {{1, 2, "1990"}}, 2, 2, "0", "50", {OK}, {{2, 2, "0"}}, false,
     {"{2025} 0 {2026} 10{2027}"}},
    {"609 sum within 2000", 609, {{1, 2, "1950"}, {3, 2, ""}}, 2, 2, "0", "50", {}, {{2, 2, "50"}}, true, {}},
    {"614 group 0 stops at 100", 614, {}, 2, 2, "5", "101", {OK}, {{2, 2, "5"}}, false,
     {"{2025} 1 {2026} 100{2027}"}},
    {"614 group 1 starts at 101", 614, {}, 2, 2, "150", "100", {OK}, {{2, 2, "150"}}, false,
     {"{2025} 101 {2026} 200{2027}"}, 1},
    {"702 name of 12 unique", 702, {{1, 2, "RECEPTION"}}, 2, 2, "", "RECEPTION", {OK}, {{2, 2, ""}}, false,
     {"{2036}"}},
    {"707 name cut to 10", 707, {}, 2, 2, "", "ABCDEFGHIJK", {Yes}, {{2, 2, "ABCDEFGHIJ"}}, true,
     {"{2392} 10 {2393}\r\n{2394}"}},
    {"710 name sets its length", 710, {}, 2, 1, "", "1234", {}, {{2, 1, "1234"}, {2, 2, "4"}, {2, 3, "1"}}, true, {}},
    {"710 length below the name", 710, {{2, 1, "1234"}}, 2, 2, "4", "3", {OK}, {{2, 2, "4"}}, false,
     {"{2025} 4 {2026} 31{2027}"}},
    {"714 offset within the name", 714, {{2, 1, "12345"}}, 2, 15, "0", "5", {}, {{2, 15, "5"}}, true, {}},
    {"714 offset beyond the name", 714, {{2, 1, "12345"}}, 2, 15, "0", "6", {OK}, {{2, 15, "0"}}, false,
     {"{2025} 0 {2026} 5{2027}"}},
    {"716 group 1 name of 3", 716, {}, 2, 1, "AB", "ABCD", {No}, {{2, 1, "AB"}}, false, {kCutQuestion3}, 1},
    {"716 group 0 has no rule", 716, {}, 2, 1, "AB", "ABCD", {}, {{2, 1, "ABCD"}}, true, {}},
    {"716 group 3 range", 716, {}, 2, 4, "1", "5", {OK}, {{2, 4, "1"}}, false, {"{2025} 1 {2026} 4{2027}"}, 3},
    {"120 keeps 99", 120, {}, 2, 7, "5", "99", {}, {{2, 7, "99"}}, true, {}},
    {"120 puts back 100, still accepted", 120, {}, 2, 7, "5", "100", {}, {{2, 7, "5"}}, true, {}},
    {"120 puts back 0", 120, {}, 2, 7, "5", "0", {}, {{2, 7, "5"}}, true, {}},
    {"120 keeps the text of code 50", 120, {}, 2, 7, "5", "No Limit", {}, {{2, 7, "No Limit"}}, true, {}},
    {"219 new kind clears the row", 219, {{2, 1, "a"}, {2, 2, "b"}, {3, 1, "c"}}, 2, 0, "x", "y", {},
     {{2, 0, "y"}, {2, 1, ""}, {2, 2, ""}, {3, 1, "c"}}, true, {}},
    {"103 has no rule", 103, {}, 2, 2, "1", "abc", {}, {{2, 2, "abc"}}, true, {}},
};

// The optional last number of a case is the group. It moves the range of 614, 1 to 100 for group 0
// and 101 to 200 for group 1, and decides whether 716 has a rule at all. The totals of 608 and 609
// count the other rows: 1990 leaves room for 10, so 50 is refused, while 1950 and 50 make exactly
// 2000 and pass. The limits of 710 and 714 follow the name: a name of four needs a length of at
// least 4, and a name of five allows offsets up to 5.
TEST_F(RulesTest, RangesLengthsAndUniquenessOf102To716)
{
    // A restored cell does not always mean a refused edit: 120 puts the old value back for 0 and
    // 100 but still reports the edit as accepted, without a prompt.
    for (const RuleCase& c : kCases)
        runCase(c);
}

TEST_F(RulesTest, Mmc102NeedsTheDestinationBeforeItsKind)
{
    useSheet(102);
    // Columns 5 and 6 are filled and column 7 is not, so only the second destination is missing.
    setCells({{2, 2, "All Calls"}, {2, 5, "201"}, {2, 6, "x"}});
    script_->answer(OK);
    edit(2, 2, "All Calls", "Busy/No Answer");   // code 4 needs columns 5-6 and 7-8
    // An ASSERT, because the next lines read the first prompt and must not run without one.
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, "Please first input the destination number....");
    EXPECT_EQ(script_->prompts()[0].style, dialogs::Information);
    EXPECT_EQ(cell(2, 2), "All Calls");
    EXPECT_EQ(gbEditAccepted, 0);

    setCells({{2, 7, "202"}});
    edit(2, 2, "All Calls", "Busy/No Answer");
    EXPECT_EQ(cell(2, 2), "Busy/No Answer");
    EXPECT_EQ(gbEditAccepted, -1);
}

TEST_F(RulesTest, Mmc102EmptiesARefusedDestination)
{
    useSheet(102);
    setDialPlan({{5, 15, "201"}});
    edit(2, 5, "", "201");
    EXPECT_EQ(cell(2, 5), "201");
    EXPECT_EQ(gbEditAccepted, -1);

    QStringList offered;
    answerChoiceList("", &offered);
    // 999 is not in the dial plan, so the list of known stations opens; it is closed without a
    // choice.
    edit(2, 5, "201", "999");
    EXPECT_EQ(offered, QStringList{"201"});
    EXPECT_EQ(cell(2, 5), "");   // not the previous number
    EXPECT_EQ(gbEditAccepted, 0);
}

TEST_F(RulesTest, Mmc115ShowsTheMessageOfItsNumber)
{
    useSheet(115);
    // Stored messages count from 0 and the typed numbers from 1, so number 2 shows msg_no 1.
    // Number 5 finds only blanks and shows nothing. Number 3 has a row for tenant 1 only, so the
    // built-in text appears.
    addRow(*gdbWork, "715", {{"tenant_no", 0}, {"msg_no", 1}, {"message", "Back at 3"}});
    addRow(*gdbWork, "715", {{"tenant_no", 0}, {"msg_no", 4}, {"message", "   "}});
    addRow(*gdbWork, "715", {{"tenant_no", 1}, {"msg_no", 2}, {"message", "Tenant 2"}});
    const struct {
        QString number;
        QString message;
    } cases[] = {{"0", "Cancel PGM MSG"}, {"2", "Back at 3"}, {"5", ""}, {"3", "On Vacation"}};
    for (const auto& c : cases) {
        // The old text is put back each time, so that a message that was never written cannot pass
        // for an empty one.
        setCells({{2, 3, "old"}});
        edit(2, 2, "9", c.number);
        EXPECT_EQ(cell(2, 3), c.message) << c.number.toStdString();
    }
    script_->answer(OK);
    edit(2, 2, "9", "21");
    EXPECT_EQ(promptTexts(), QStringList{rangeMessage(0, 20)});
    EXPECT_EQ(cell(2, 2), "9");
}

TEST_F(RulesTest, Mmc115TimesFollowTheirKind)
{
    useSheet(115, 4, 20);
    setItems(115, {{1, "Minutes"}, {2, "Days"}});
    // Each time stands two columns to the right of its kind: 6 belongs to 4, 9 to 7 and 12 to 10.
    // "Hours" is not among the items set above and so has no code.
    setCells({{2, 4, "Minutes"}, {2, 7, "Days"}, {2, 10, "Hours"}});
    // Minutes are stored with two digits: 7 becomes 07, while 05 and 45 stay.
    edit(2, 6, "12", "7");
    EXPECT_EQ(cell(2, 6), "07");
    edit(2, 6, "12", "05");
    EXPECT_EQ(cell(2, 6), "05");
    edit(2, 6, "12", "45");
    EXPECT_EQ(cell(2, 6), "45");

    // Two answers are enough for the three refusals that follow, as the last one asks nothing.
    script_->answer(OK).answer(OK);
    edit(2, 6, "12", "60");
    EXPECT_EQ(cell(2, 6), "12");
    edit(2, 9, "3", "0");
    EXPECT_EQ(cell(2, 9), "3");
    EXPECT_EQ(promptTexts(), (QStringList{rangeMessage(0, 59), rangeMessage(1, 31)}));

    edit(2, 12, "3", "4");   // a kind of neither code: refused without a word
    EXPECT_EQ(cell(2, 12), "3");
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(script_->prompts().size(), 2u);
}

TEST_F(RulesTest, Mmc420CountFollowsTheChoiceAbove)
{
    useSheet(420, 9, 2);
    setItems(420, {{0, "Fixed"}, {1, "Rotary"}});
    setCells({{3, 1, "Fixed"}, {4, 1, "5"}, {7, 1, "2"}});
    // Under "Fixed" a count of 10 is accepted; the same 10 is refused below once row 3 says
    // "Rotary".
    edit(4, 1, "5", "10");
    EXPECT_EQ(gbEditAccepted, -1);

    edit(3, 1, "Fixed", "Rotary");
    // A new choice in row 3 empties the count right below it and leaves row 7 alone.
    EXPECT_EQ(cell(4, 1), "");
    EXPECT_EQ(cell(7, 1), "2");

    script_->answer(OK);
    edit(4, 1, "", "10");
    EXPECT_EQ(promptTexts(), QStringList{rangeMessage(1, 7)});
}

TEST_F(RulesTest, Mmc606KeepsGroupAndRowsWithin250)
{
    useSheet(606);
    // The number of the chosen group counts towards the total: 240 with 5 and 3 makes 248, so row
    // 3 may take 2 at most. The empty row 4 counts as 0.
    sheet_.host.cboGroup().AddItem("240");
    sheet_.host.cboGroup().setListIndex(0);
    setCells({{1, 2, "5"}, {2, 2, "3"}, {4, 2, ""}});
    script_->answer(OK);
    edit(3, 2, "0", "3");
    EXPECT_EQ(promptTexts(), QStringList{rangeMessage(0, 2)});
    EXPECT_EQ(cell(3, 2), "0");
    edit(3, 2, "0", "2");
    EXPECT_EQ(gbEditAccepted, -1);

    newScript();
    sheet_.host.cboGroup().AddItem("0");
    sheet_.host.cboGroup().setListIndex(1);
    // With group 0 and empty rows the total leaves plenty of room, yet 6 is refused: a single row
    // takes no more than 5.
    setCells({{1, 2, ""}, {2, 2, ""}});
    script_->answer(OK);
    edit(3, 2, "0", "6");
    EXPECT_EQ(promptTexts(), QStringList{rangeMessage(0, 5)});
}

TEST_F(RulesTest, Mmc605NumbersAreUniqueFromRowTwo)
{
    useSheet(605);
    // The number is in the dial plan, so only the comparison with the other rows can refuse it.
    setDialPlan({{5, 15, "201"}});
    setCells({{1, 1, "201"}});
    edit(3, 1, "", "201");   // row 1 is not compared
    EXPECT_EQ(gbEditAccepted, -1);

    setCells({{2, 1, "201"}});
    script_->answer(OK);
    edit(3, 1, "", "201");
    EXPECT_EQ(promptTexts(), QStringList{T(2036)});
    EXPECT_EQ(gbEditAccepted, 0);
}

// Rows: own station in column 1, partner in column 2.
TEST_F(RulesTest, Mmc217PairsStationsBothWays)
{
    useSheet(217);
    setDialPlan({{1, 15, "201"}, {2, 15, "202"}, {3, 15, "203"}, {4, 15, "204"}, {5, 15, "205"}});
    // Before the edit 202 points to 201, and both 204 and 205 point to 203.
    setCells({{1, 1, "201"}, {1, 2, "203"}, {2, 1, "202"}, {2, 2, "201"}, {3, 1, "203"},
              {4, 1, "204"}, {4, 2, "203"}, {5, 1, "205"}, {5, 2, "203"}});
    edit(1, 2, "202", "203");
    // Row 1 now names 203, so row 3 names 201 in return. Row 2, the former partner, loses its
    // link, and so does row 4, which also named 203; row 5 keeps its 203.
    EXPECT_EQ(columnTexts(sheet_.grdForm(), 2, 1).mid(0, 5), (QStringList{"203", "", "201", "", "203"}));
    EXPECT_EQ(gbEditAccepted, -1);

    script_->answer(OK);
    // 201 is the row's own station, and a station cannot be its own partner.
    edit(1, 2, "203", "201");
    EXPECT_EQ(promptTexts(), QStringList{T(2036)});
    EXPECT_EQ(cell(1, 2), "203");
    EXPECT_EQ(gbEditAccepted, 0);
}

TEST_F(RulesTest, Mmc315StationsOfOneLineClass)
{
    useSheet(315, 3, 2, 1, 0);
    // All four devices used below are allowed on this sheet, so a refusal comes from the pair and
    // not from one station.
    setLineType(315, {2, 5, 19, 25});
    setDialPlan({{1, 5, "201"}, {2, 19, "202"}, {3, 2, "203"}, {4, 25, "204"}});
    setCells({{1, 0, "201"}});
    edit(1, 1, "", "202");
    EXPECT_EQ(gbEditAccepted, -1);

    const struct {
        QString first;
        QString second;
    } refused[] = {{"203", "204"}, {"201", "201"}};
    // 203 has device 2 and 204 device 25, which do not go together, while 5 and 19 did above. The
    // second pair names the same station twice. Both get the same message, and the new cell stays
    // empty.
    for (const auto& c : refused) {
        newScript();
        script_->answer(OK);
        setCells({{1, 0, c.first}});
        edit(1, 1, "", c.second);
        EXPECT_EQ(promptTexts(), QStringList{T(2036)});
        EXPECT_EQ(cell(1, 1), "");
        EXPECT_EQ(gbEditAccepted, 0);
    }
}

} // namespace
