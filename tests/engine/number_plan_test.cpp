/*
 * Checks entries against the dial plan and the lists of numbers built from it. check() puts an
 * entry in cell (1, 1) and runs CheckNumberInPlan: a fitting number stands, another one opens a
 * choice list of the kind's candidates, and a pick replaces the text. Closing the list, or having
 * no candidates, restores the old text and sets gbEditAccepted to 0. The last tests call the
 * waiting station list and the trunk prefix decoder directly. Plan, line types and tables must be
 * written before the check.
 */
#include "engine_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/number_plan.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

namespace {

class NumberPlanTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A plan row is a port, its line type and the numbers for the first and second tenant.
        // Kind 7100 accepts line types 15 and 20, so ports 5, 6 and 600 count as its stations.
        setDialPlan({
            {5, 15, "205", "2205"},
            {6, 20, "206"},
            {7, 32, "9"},                       // a trunk: not a station of the kinds below
            {gnNamedPortBase + 2, 209, "389"},  // the port some kinds offer besides their stations
            {600, 15, "7"},                     // the port of waiting entry 51
        });
        setLineType(7100, {15, 20});
    }

    grid::GridModel& grid() { return sheet_.grdForm(); }

    // The check on an entry of cell (1, 1) whose text was "old".
    void check(std::int16_t kind, const QString& text, std::int16_t tenant = 0)
    {
        // The check leaves gbEditAccepted alone when an entry stands, so it has to start at -1.
        // The tenant counts from 0.
        gsCellTextBefore = "old";
        gbEditAccepted = -1;
        grid().setTextMatrix(1, 1, text);
        CheckNumberInPlan(grid(), 1, 1, kind, tenant, text);
    }
};

TEST_F(NumberPlanTest, StationsOfTheKindStandWithoutAChoice)
{
    check(7100, "206");
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_EQ(grid().TextMatrix(1, 1), "206");
    check(7100, "2205", 1);
    EXPECT_EQ(gbEditAccepted, -1);
    // A kind without a LineType row checks nothing.
    check(7199, "anything");
    EXPECT_EQ(gbEditAccepted, -1);
}

TEST_F(NumberPlanTest, AnotherEntryIsOfferedTheKindsStations)
{
    QStringList offered;
    answerChoiceList("206", &offered);
    // The offer leaves out 9 and 389, whose line types 32 and 209 are not among those of the kind.
    check(7100, "2205");   // tenant 2's number, checked for tenant 1
    EXPECT_EQ(offered, (QStringList{"205", "206", "7"}));
    EXPECT_EQ(grid().TextMatrix(1, 1), "206");
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_EQ(gsChosenValue, "206");
}

TEST_F(NumberPlanTest, ClosingTheChoiceWithoutAPickRefuses)
{
    answerChoiceList(QString());
    check(7100, "9");
    EXPECT_EQ(grid().TextMatrix(1, 1), "old");
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(NumberPlanTest, NoCandidateAtAllShowsTheMessageAndRefuses)
{
    // No plan row has line type 99, so there is nothing to offer and a message box comes instead
    // of the list.
    setLineType(7101, {99});
    script_->answer(dialogs::OK);
    check(7101, "205");
    EXPECT_EQ(promptTexts(), QStringList{T(2023)});
    EXPECT_EQ(script_->prompts().front().title, T(2024));
    EXPECT_EQ(grid().TextMatrix(1, 1), "old");
    EXPECT_EQ(gbEditAccepted, 0);
}

TEST_F(NumberPlanTest, TrunkPrefixLettersAndProgramCodesOfTheKinds)
{
    setLineType(714, {15});
    setLineType(732, {15});
    setLineType(733, {15});
    setWaitingEntries({});
    struct Case {
        std::int16_t kind;
        QString text;
        bool stands;
    } cases[] = {
        {714, "a", true}, {714, "389", true}, {714, "C", false},
        {732, "b17", true}, {732, "P7", true}, {732, "p12", true}, {732, "P13", false}, {732, "P", false},
        {733, "B1", false}, {733, "P01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::number(c.kind) + " " + c.text).toStdString());
        // An answer is queued just for the refused cases, because one without a list reports a
        // failure. Processing events at the end of the pass makes such a leftover fail under its
        // own case.
        if (!c.stands)
            answerChoiceList(QString());
        check(c.kind, c.text);
        EXPECT_EQ(gbEditAccepted, c.stands ? -1 : 0);
        QApplication::processEvents();
    }
}

TEST_F(NumberPlanTest, TheChoiceOffersEveryCandidateOfTheKindInTextOrder)
{
    setLineType(732, {20});
    // Port 600 has the number 7 and a wait length of 2, so this entry adds 70 to 79 to the choice.
    setWaitingEntries({{51, "Sales", 2, 1}});
    QStringList offered;
    answerChoiceList("B", &offered);
    check(732, "P13");
    QStringList expected = {"206"};
    for (int i = 0; i <= 9; ++i)
        expected << QString("7%1").arg(i);
    expected << "B" << "C" << "D";
    for (int i = 1; i <= 12; ++i)
        expected << QString("P%1").arg(i, 2, 10, QLatin1Char('0'));
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(grid().TextMatrix(1, 1), "B");

    offered.clear();
    setLineType(714, {20});
    answerChoiceList("A", &offered);
    // Kind 714 refuses C and leaves it out of the offer, but adds 389 from the named port; waiting
    // numbers and program codes are absent.
    check(714, "C");
    EXPECT_EQ(offered, (QStringList{"206", "389", "A", "B", "D"}));
}

TEST_F(NumberPlanTest, GroupKindsOfferTheTenantsGroupNumbers)
{
    // Of these groups 718 offers the first alone: group 2 has type 4 instead of 2, and group 3
    // belongs to the second tenant. A group's port is the base plus its number.
    setGroups({{0, 1, 2}, {0, 2, 4}, {1, 3, 2}});
    setDialPlan({{gnGroupPortBase601 + 1, 206, "501"}, {gnGroupPortBase601 + 2, 206, "502"},
                 {gnGroupPortBase601 + 3, 206, "503"}});
    check(718, "501");
    EXPECT_EQ(gbEditAccepted, -1);
    QStringList offered;
    answerChoiceList("501", &offered);
    check(718, "502");
    EXPECT_EQ(offered, QStringList{"501"});
}

TEST_F(NumberPlanTest, AnEntryWithAnApostropheIsFoundLikeAnyOther)
{
    setDialPlan({{5, 15, "2'5"}});
    // The apostrophe must not end a quoted text in the lookup, or the number would not be found.
    check(7100, "2'5");
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_EQ(grid().TextMatrix(1, 1), "2'5");
}

TEST_F(NumberPlanTest, AMissingTableRefusesTheEntry)
{
    if (gdbWork->hasTable("221"))
        gdbWork->execute("DROP TABLE 221");
    // 205 is in the plan, but kind 222 cannot be checked without table 221, so the entry is
    // refused and no list opens.
    check(222, "205");
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(grid().TextMatrix(1, 1), "old");
}

TEST_F(NumberPlanTest, WaitingStationsWidenToTheWaitLength)
{
    // A number shorter than the wait length stands for the numbers that begin with it: 5 at length
    // 3 gives 500 to 599, and 52 gives 520 to 529. 5234 is too long and gives none.
    setDialPlan({{600, 0, "5"}, {601, 0, "52"}, {602, 0, "523"}, {603, 0, "5234"}, {604, 0, "7", "8"},
                 {605, 0, "9"}, {606, 0, "6"}});
    setWaitingEntries({
        {51, "a", 3, 1},    // port 600: 500-599
        {52, "b", 3, 1},    // port 601: 520-529
        {53, "c", 3, 1},    // port 602: 523
        {54, "d", 3, 1},    // port 603: longer than its wait length
        {55, "e", 1, 1},    // port 604: 7 (tenant 1), 8 (tenant 2)
        {56, " ", 2, 1},    // no name: not listed
        {57, "g", 2, 0},    // not displayed
    });
    const QStringList stations = ListWaitingStations(0);
    ASSERT_EQ(stations.size(), 100 + 10 + 1 + 1);
    EXPECT_EQ(stations.front(), "500");
    EXPECT_EQ(stations.at(99), "599");
    // The list follows the entries and keeps duplicates: 523 comes once from the range of 52 and
    // once as its own entry.
    EXPECT_EQ(stations.mid(100), (QStringList{"520", "521", "522", "523", "524", "525", "526", "527", "528", "529",
                                               "523", "7"}));
    EXPECT_EQ(ListWaitingStations(1), QStringList{"8"});
}

TEST_F(NumberPlanTest, WaitingStationsAreNotBoundedByAFixedList)
{
    std::vector<PlanRow> plan;
    std::vector<std::vector<db::Value>> entries;
    for (int i = 0; i < 4; ++i) {
        // One digit at wait length 4 leaves three open, so an entry gives 1000 numbers and the
        // four give 4000.
        plan.push_back({gnEntryPortBase824 + i, 0, QString::number(i + 1)});
        entries.push_back({i, "x", 4, 1});
    }
    setDialPlan(plan);
    setWaitingEntries(entries);
    EXPECT_EQ(ListWaitingStations(0).size(), 4000);
}

TEST_F(NumberPlanTest, TrunkPrefixTextNamesTheKindOfTheDestination)
{
    // The names are found by item number. Letters decide without the plan, in either case: b gives
    // item 4 and D5 item 8. Other texts are looked up, so line type 203 gives Special and 207
    // Trunk Group, while 777 is not in the plan and gives Unknown.
    setItems(402, {{1, "Station"}, {3, "Trunk Group"}, {4, "Trunk B"}, {8, "Trunk D"}, {12, "Special"}, {14, "Unknown"}});
    setDialPlan({{5, 15, "205"}, {9, 203, "9"}, {10, 207, "801"}});
    struct Case {
        QString text;
        QString kind;
    } cases[] = {{"D5", "Trunk D"}, {"b", "Trunk B"}, {"777", "Unknown"}, {"9", "Special"}, {"205", "Station"},
                 {"801", "Trunk Group"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        DecodeTrunkPrefixText(sheet_, 402, c.text, 1, 2);
        EXPECT_EQ(grid().TextMatrix(1, 1), c.kind);
    }
}

} // namespace
