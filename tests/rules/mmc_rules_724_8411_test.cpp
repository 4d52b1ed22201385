// The per-MMC rules of the sheets from MMC 724 upward.

#include "rules_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/cards.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/frmDuplicate.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

using dialogs::OK;
using dialogs::Yes;

// The ids stay in braces here; RulesTest::texts puts the loaded texts in when a case runs, so
// nothing is loaded while this constant is initialised.
const QString kOutOf9999 = QStringLiteral("{2025} 0 {2026} 9999{2027}");

// The verdict stands apart from the cell: typing 12 over V1.00 in 841 brings V1.00 back and is
// still accepted, while 23456 brings it back and is refused. Cells not listed afterwards go
// unchecked, so a copying case also lists neighbours that must stay as they were. In 853 with
// group 5 an edit in row 6 fills rows 5, 7 and 8, and rows 4 and 9 mark the ends of that block.
// The last number of those cases is the group index.
const RuleCase kCases[] = {
    // MMC 841 and 8411, vertical option sheets (values in column 1).
    {"841 V2.35 stays", 841, {}, 5, 1, "V1.00", "V2.35", {}, {{5, 1, "V2.35"}}, true, {}},
    {"841 2.35 gets its V", 841, {}, 5, 1, "V1.00", "2.35", {}, {{5, 1, "V2.35"}}, true, {}},
    {"841 235 gets V and point", 841, {}, 5, 1, "V1.00", "235", {}, {{5, 1, "V2.35"}}, true, {}},
    {"841 2345", 841, {}, 29, 1, "V1.00", "2345", {}, {{29, 1, "V23.45"}}, true, {}},
    {"841 12 brings the old text back", 841, {}, 5, 1, "V1.00", "12", {}, {{5, 1, "V1.00"}}, true, {}},
    {"841 23456 refused", 841, {}, 5, 1, "V1.00", "23456", {OK}, {{5, 1, "V1.00"}}, false, {kOutOf9999}},
    {"8411 version row", 8411, {}, 1, 1, "", "V1.2.3", {}, {{1, 1, "V1.23"}}, true, {}},
    {"841 row 30 as a number", 841, {}, 30, 1, "1", "007", {}, {{30, 1, "7"}}, true, {}},
    {"841 row 31 address", 841, {}, 31, 1, "", "010020030040", {}, {{31, 1, "10.20.30.40"}}, true, {}},
    {"841 row 33 eight characters", 841, {}, 33, 1, "", "123456789", {Yes}, {{33, 1, "12345678"}}, true,
     {"{2392} 8 {2393}\r\n{2394}"}},
    {"841 row 39 may be emptied", 841, {}, 39, 1, "20", "", {}, {{39, 1, ""}}, true, {}},
    {"841 row 39 range", 841, {}, 39, 1, "20", "181", {OK}, {{39, 1, "20"}}, false, {"{2025} 0 {2026} 180{2027}"}},
    {"841 row 61 takes 0", 841, {}, 61, 1, "10", "0", {}, {{61, 1, "0"}}, true, {}},
    {"841 row 61 below 5", 841, {}, 61, 1, "10", "3", {OK}, {{61, 1, "10"}}, false, {"{2025} 5 {2026} 99{2027}"}},
    {"841 row 70 range", 841, {}, 70, 1, "1", "64", {OK}, {{70, 1, "1"}}, false, {"{2025} 0 {2026} 63{2027}"}},
    {"841 row 95 empty comes back, accepted", 841, {}, 95, 1, "x", "", {}, {{95, 1, "x"}}, true, {}},
    {"841 row 94 empty refused", 841, {}, 94, 1, "x", "", {}, {{94, 1, "x"}}, false, {}},
    {"8411 row 97 empty comes back", 8411, {}, 97, 1, "x", "", {}, {{97, 1, "x"}}, true, {}},
    {"8411 row 96 empty refused", 8411, {}, 96, 1, "x", "", {}, {{96, 1, "x"}}, false, {}},
    {"8411 row 95 has no rule", 8411, {}, 95, 1, "x", "", {}, {{95, 1, ""}}, true, {}},
    // Names, numbers and copies.
    {"730 unique name", 730, {{1, 2, "DAY"}}, 2, 2, "", "DAY", {OK}, {{2, 2, ""}}, false, {"{2036}"}},
    {"734 moves to the first empty column", 734, {{2, 1, "3"}}, 2, 4, "", "7", {}, {{2, 2, "7"}, {2, 4, ""}}, true, {}},
    {"734 stays without an empty column", 734, {{2, 1, "3"}, {2, 2, "4"}, {2, 3, "5"}}, 2, 4, "", "7", {},
     {{2, 4, "7"}}, true, {}},
    {"734 range", 734, {}, 2, 4, "", "65", {OK}, {{2, 4, ""}, {2, 1, ""}}, false, {"{2025} 1 {2026} 64{2027}"}},
    {"804 duplicate name", 804, {{3, 1, "SMDR"}}, 2, 1, "", "SMDR", {OK}, {{2, 1, ""}}, false, {"{2040}"}},
    {"804 code 0 may repeat", 804, {{3, 1, "NOT USED"}}, 2, 1, "", "NOT USED", {}, {{2, 1, "NOT USED"}}, true, {}},
    {"804 TELLAR seconds", 804, {{2, 1, "TELLAR"}}, 2, 8, "0", "1000", {OK}, {{2, 8, "0"}}, false,
     {"{2025} 0 {2026} 999{2027}"}},
    {"804 other seconds", 804, {{2, 1, "SMDR"}}, 2, 8, "0", "1000", {}, {{2, 8, "1000"}}, true, {}},
    {"807 row 2 columns 6-10", 807, {}, 2, 7, "1", "3", {},
     {{2, 6, "3"}, {2, 7, "3"}, {2, 8, "3"}, {2, 9, "3"}, {2, 10, "3"}, {2, 4, ""}}, true, {}},
    {"807 row 2 column 2", 807, {}, 2, 2, "1", "4", {}, {{2, 4, "4"}, {2, 5, "4"}, {2, 6, ""}}, true, {}},
    {"807 row 11", 807, {}, 11, 12, "1", "9", {}, {{11, 11, "9"}, {11, 14, "9"}}, true, {}},
    {"807 other rows up to 8", 807, {}, 3, 1, "1", "9", {OK}, {{3, 1, "1"}}, false, {"{2025} 1 {2026} 8{2027}"}},
    {"824 at least the name's length", 824, {{2, 2, "ABC"}}, 2, 3, "5", "2", {OK}, {{2, 3, "5"}}, false,
     {"{2025} 3 {2026} 20{2027}"}},
    {"826 SELF in both", 826, {}, 2, 3, "1", "SELF", {}, {{2, 2, "SELF"}, {2, 3, "SELF"}}, true, {}},
    {"826 column 1 pairs with 2", 826, {}, 2, 1, "1", "SELF", {}, {{2, 2, "SELF"}}, true, {}},
    {"826 SELF partner turns 1", 826, {{2, 2, "SELF"}}, 2, 3, "SELF", "5", {}, {{2, 2, "1"}, {2, 3, "5"}}, true, {}},
    {"829 range", 829, {}, 2, 2, "5", "0", {OK}, {{2, 2, "5"}}, false, {"{2025} 1 {2026} 65535{2027}"}},
    {"835 row 49 steps of 8", 835, {}, 49, 1, "8", "12", {OK}, {{49, 1, "8"}}, false, {"{2415}"}},
    {"835 row 49 takes 16", 835, {}, 49, 1, "8", "16", {}, {{49, 1, "16"}}, true, {}},
    {"835 row 51 steps of 10", 835, {}, 51, 1, "0", "25", {OK}, {{51, 1, "0"}}, false, {"{2416}"}},
    {"837 ports from 1024", 837, {}, 7, 1, "5060", "100", {OK}, {{7, 1, "5060"}}, false,
     {"{2025} 1024 {2026} 65535{2027}"}},
    {"837 row 43 from 30", 837, {}, 43, 1, "60", "29", {OK}, {{43, 1, "60"}}, false,
     {"{2025} 30 {2026} 999999{2027}"}},
    {"853 group 5 fills the block", 853, {{4, 2, "a"}}, 6, 2, "", "x", {},
     {{5, 2, "x"}, {7, 2, "x"}, {8, 2, "x"}, {4, 2, "a"}, {9, 2, ""}}, true, {}, 5},
    {"853 group 3 copies nothing", 853, {}, 6, 2, "", "x", {}, {{5, 2, ""}, {7, 2, ""}}, true, {}, 3},
    {"862 same key rows", 862, {{2, 0, "1"}, {2, 1, "A"}, {4, 0, "1"}, {4, 1, "A"}, {5, 0, "1"}, {5, 1, "B"}},
     2, 3, "", "7", {}, {{4, 3, "7"}, {5, 3, ""}}, true, {}},
    {"852 partner code", 852, {{2, 3, "MNF04"}, {6, 3, "MNF05"}}, 2, 5, "", "on", {}, {{6, 5, "on"}}, true, {}},
    {"852 partner code backwards", 852, {{2, 3, "MNF04"}, {6, 3, "MNF05"}}, 6, 5, "", "off", {}, {{2, 5, "off"}},
     true, {}},
};

TEST_F(RulesTest, RulesOf724To8411)
{
    for (const RuleCase& c : kCases)
        runCase(c);
}

// The number of decimals follows from version, country and the kind in column 1. With no kind
// given, country 1 gets three decimals at versions 105 and 175 but two at 104, country 2 gets two,
// and country 13 leaves the text as typed.
TEST_F(RulesTest, Mmc761DecimalsByVersionAndCountry)
{
    // The typed digits count from the right and are padded with zeros: 5 becomes 0.005 with three
    // decimals and 0.05 with two, 2345 becomes 2.345 or 23.45.
    const struct {
        std::int16_t version;
        std::uint8_t country;
        QString kind;
        QString typed;
        QString amount;   // column 2 afterwards: the typed text where no form applies
    } cases[] = {
        {105, 1, "", "5", "0.005"},        {105, 1, "", "2345", "2.345"},    {105, 1, "", "12345", "12.345"},
        {175, 1, "", "45", "0.045"},       {104, 1, "", "5", "0.05"},        {104, 1, "", "2345", "23.45"},
        {175, 2, "", "123", "1.23"},       {175, 13, "", "5", "5"},          {175, 0, "Pulse", "5", "5"},
        {175, 0, "Amount", "5", "0.05"},
    };
    useSheet(761);
    for (const auto& c : cases) {
        gnDbVersion = c.version;
        gnCountry = c.country;
        setCells({{2, 1, c.kind}, {2, 2, "old"}});
        edit(2, 2, "old", c.typed);
        // Without the cast the country, a std::uint8_t, would be streamed as a character.
        EXPECT_EQ(cell(2, 2), c.amount) << c.version << " " << int(c.country) << " " << c.typed.toStdString();
    }

    // Both edits below go over their limit and open one message apiece, so two answers are queued
    // first. 100000 is the first value above 99999, the limit at version 105, and 10000 the first
    // above 9999, the limit at 104.
    script_->answer(OK).answer(OK);
    gnCountry = 1;
    gnDbVersion = 105;
    edit(2, 2, "old", "100000");
    gnDbVersion = 104;
    edit(2, 2, "old", "10000");
    EXPECT_EQ(promptTexts(), (QStringList{rangeMessage(0, 99999), rangeMessage(0, 9999)}));
}

// Rows 1 to 4 hold ports 10, 11, 150 and 151: the first two belong to slots, the others lie beyond
// them. Columns 5 and 6 hold the numbers of the two tenants.
class DialPlanRule : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        useSheet(724, 5, 7);
        // Port 11 has 20, the beginning of 201, and that makes 201 on port 10 a conflict. The
        // plan's own 201 for port 10 does not count against it.
        setDialPlan({{10, 15, "201"}, {11, 15, "20"}, {150, 15, "301"}});
        setCells({{1, 0, "10"}, {2, 0, "11"}, {3, 0, "150"}, {4, 0, "151"}, {1, 4, "Front"}, {2, 4, "Back"},
                  {1, 6, "5001"}, {2, 5, "20"}, {3, 6, "5003"}, {4, 5, "3"}});
    }

    // Answers the conflict list with OverWrite or Cancel; `listed` gets its rows.
    void answerConflicts(bool overwrite, QStringList* listed)
    {
        // edit() does not return while the modal list is open, so the answer is queued beforehand
        // and the zero timer fires inside the list's event loop. Call this before edit(), with a
        // `listed` that outlives it.
        QTimer::singleShot(0, [overwrite, listed] {
            auto* window = qobject_cast<frmDuplicate*>(QApplication::activeModalWidget());
            if (!window) {
                ADD_FAILURE() << "no conflict list is open";
                return;
            }
            // Row 0, the heading, is read as well. Reading comes before the click because the
            // click ends the dialog.
            for (int row = 0; row < window->grdData->Rows(); ++row)
                listed->append(rowTexts(*window->grdData, row).join(u'|'));
            (overwrite ? window->cmdSave : window->cmdCancel)->click();
        });
    }
};

// The list shows its heading and one conflict, port 11 with 20. Cancelling puts the empty text
// back and leaves the conflicting number and the other tenant's number alone.
TEST_F(DialPlanRule, CancelKeepsThePreviousNumber)
{
    QStringList listed;
    answerConflicts(false, &listed);
    edit(1, 5, "", "201");
    EXPECT_EQ(listed, (QStringList{T(8382) + "|" + T(9001) + "|" + T(8000) + "1", "11|SLT|20"}));
    EXPECT_EQ(cell(1, 5), "");
    EXPECT_EQ(cell(2, 5), "20");
    EXPECT_EQ(cell(1, 6), "5001");
    EXPECT_EQ(gbEditAccepted, 0);
}

// The typed 201 stays and the edit clears two other cells: the 20 of port 11, as the conflicting
// number, and the 5001 of port 10 itself.
TEST_F(DialPlanRule, OverWriteTakesTheNumberFromTheConflictingPorts)
{
    QStringList listed;
    answerConflicts(true, &listed);
    edit(1, 5, "", "201");
    EXPECT_EQ(listed.size(), 2);
    EXPECT_EQ(cell(1, 5), "201");
    EXPECT_EQ(cell(2, 5), "");
    EXPECT_EQ(cell(1, 6), "");   // a slot port keeps one tenant's number
    EXPECT_EQ(gbEditAccepted, -1);
}

// No answer to a conflict list is queued, as none may open. Port 150 keeps its 5003 in column 6,
// where port 10 loses its 5001 in the test above.
TEST_F(DialPlanRule, PortsBeyondTheSlotsKeepBothNumbers)
{
    edit(3, 5, "", "4001");   // "3" of port 151 is no prefix of it
    EXPECT_EQ(cell(3, 5), "4001");
    EXPECT_EQ(cell(3, 6), "5003");
    EXPECT_EQ(gbEditAccepted, -1);
}

TEST_F(DialPlanRule, NetworkLcrNumbersDoNotStartWithZero)
{
    sheet_.host.cboGroup().AddItem("NETWORK-LCR");
    sheet_.host.cboGroup().setListIndex(0);
    script_->answer(OK);
    edit(1, 5, "", "012");
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, "Can't you use [0] as first digit");
    EXPECT_EQ(script_->prompts()[0].style, 80);
    EXPECT_EQ(cell(1, 5), "");
    EXPECT_EQ(gbEditAccepted, 0);
}

// Grid row r edits slot r - 1: row 7 writes gaSlots[6] and row 3 gaSlots[2], while row 11 would be
// slot 10 and has to leave the last slot's card alone. gaSlots is global, so it is copied first
// and put back at the end.
TEST_F(RulesTest, Mmc806CardOfASlot)
{
    const auto saved = gaSlots;
    useSheet(806, 12, 2);
    // Zeros in advance show that the edit itself writes the 255s expected behind the card's ports.
    gaSlots[6].PortDevice.fill(0);
    edit(7, 1, "", "2BRI4SLI");   // card 13 in slot 6
    EXPECT_EQ(gaSlots[6].CardId, 13);
    EXPECT_EQ(gaSlots[6].CardPorts, 5);
    for (int port = 0; port < kSlotPortCapacity; ++port) {
        const std::uint8_t expected = port < 5 ? GetCardPortKind(13, std::int16_t(port)) : 255;
        EXPECT_EQ(gaSlots[6].PortDevice[std::size_t(port)], expected) << port;
    }
    edit(3, 1, "", "2BRI4SLI");   // slot 2 gets the card's own six ports
    EXPECT_EQ(gaSlots[2].CardPorts, 6);

    edit(7, 1, "2BRI4SLI", T(10000));
    EXPECT_EQ(gaSlots[6].CardId, 255);
    EXPECT_EQ(gaSlots[6].CardPorts, 0);
    EXPECT_EQ(gaSlots[6].PortDevice[0], 255);

    const auto before = gaSlots;
    edit(11, 1, "", "2BRI4SLI");   // beyond the tenth slot
    EXPECT_EQ(gaSlots[9].CardId, before[9].CardId);
    EXPECT_EQ(gbEditAccepted, -1);
    gaSlots = saved;
}

TEST_F(RulesTest, Mmc759NamesAreShortUniqueAndMoveUp)
{
    useSheet(759);
    for (int row = 1; row < 10; ++row)
        setCells({{row, 0, QString::number(row)}});
    setCells({{1, 1, "SALES"}, {2, 1, "SUPPORT"}, {5, 1, "NIGHT"}});
    script_->answer(Yes);
    // 17 letters against a limit of 16: after Yes the text is kept without its last letter, Q.
    edit(2, 1, "SUPPORT", "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(cell(2, 1), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(promptTexts(), QStringList{texts("{2392} (16) {2393}\r\n{2394}")});

    newScript();
    script_->answer(OK);
    edit(2, 1, "SUPPORT", "NIGHT");
    EXPECT_EQ(promptTexts(), QStringList{T(2038) + T(2395) + "5"});
    EXPECT_EQ(cell(2, 1), "SUPPORT");
    EXPECT_EQ(gbEditAccepted, 0);

    // The name goes to the first empty row, 3, and the edited row 6 is left empty.
    edit(6, 1, "", "HOLIDAY");   // rows 3 and 4 are empty
    EXPECT_EQ(cell(3, 1), "HOLIDAY");
    EXPECT_EQ(cell(6, 1), "");
}

// Columns 3 and 5 take a number, and its label goes to the column on the left. The second value of
// the dial plan entry decides: 15 makes 201 a Station, 206 makes 501 a Group.
TEST_F(RulesTest, Mmc759LabelsEachDestination)
{
    useSheet(759);
    setDialPlan({{5, 15, "201"}, {360, 206, "501"}});
    setCells({{2, 2, "?"}, {2, 4, "?"}});
    edit(2, 3, "", "201");
    edit(2, 5, "", "501");
    EXPECT_EQ(cell(2, 2), "Station");
    EXPECT_EQ(cell(2, 4), "Group");
}

} // namespace
