// An end of the session that comes while a command's routine runs, between two of its waits:
// another PC's answer to the routine's request, the system's logout behind its answer, the link
// lost in the middle of its reply. The routine goes on to its end on what it had (the work
// database open, its window in place); only then does the session end, told in one box.
// Each command is given as a technician gives it, its last key or click alone, so that the test
// looks at the program the moment the routine has returned.

#include "online_sheet_journey.h"

#include "link/link_message.h"
#include "maintenance/frmTrace.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

// Named: the file is built in one unit with the other on-line journeys.
namespace routine_scope {

using sim::Outcome;

constexpr int kPage7091 = 113;   // the second page of MMC 709
constexpr int kDumpMessage = 237;

enum class Routine { OpenSheet, PageOf709, TraceRead };
enum class End { OtherPcAnswers, LogoutBehindTheAnswer, LinkLostMidReply };

struct Case {
    Routine routine;
    End end;
    bool lan;
};

Outcome outcomeOf(End end)
{
    switch (end) {
    case End::OtherPcAnswers: return Outcome::OtherUser;
    case End::LogoutBehindTheAnswer: return Outcome::LogoutBehind;
    case End::LinkLostMidReply: break;
    }
    return Outcome::DropMidReply;
}

// The title of the one box; another PC's and the logout's texts in full.
struct Told {
    std::int16_t title;
    QString text;   // empty: the title says enough (the lost link's box names the link's setup)
};

Told toldOf(End end)
{
    switch (end) {
    case End::OtherPcAnswers: return {2024, text(9873) + " (192.168.0.15)"};
    case End::LogoutBehindTheAnswer: return {2280, text(2279)};
    case End::LinkLostMidReply: break;
    }
    return {2228, {}};
}

// A lost link may be told by the exchange that met it, inside the routine; the others are told
// once it is over.
bool toldOnlyOnceTheRoutineIsOver(End end)
{
    return end != End::LinkLostMidReply;
}

std::string nameOf(const ::testing::TestParamInfo<Case>& info)
{
    const char* routines[] = {"OpenSheet", "PageOf709", "TraceRead"};
    const char* ends[] = {"OtherPcAnswers", "LogoutBehindTheAnswer", "LinkLostMidReply"};
    const Case& c = info.param;
    return std::string(routines[int(c.routine)]) + ends[int(c.end)] + (c.lan ? "Lan" : "Serial");
}

class RoutineScope : public OnlineSheetJourney, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override
    {
        delete TraceWindow();
        OnlineSheetJourney::TearDown();
    }

    // Everything of the routine made ready; returns its last input, which runs it, and the
    // message its request asks for.
    std::pair<std::function<void()>, int> prepare(Routine routine)
    {
        switch (routine) {
        case Routine::OpenSheet:
            chooseSheetByKeys(708);
            return {[this] { QTest::keyClick(window_->tvTreeView, Qt::Key_Return); }, kMsg708};
        case Routine::PageOf709: {
            sheet_ = openSheet(709);
            if (!sheet_)
                throw std::runtime_error("709 did not open");
            QComboBox* pages = sheet_->cboGroupBox();
            click(pages, pages->rect().center());
            press(Qt::Key_Down, Qt::AltModifier);
            press(Qt::Key_Home);
            press(Qt::Key_Down);
            return {[] { QTest::keyClick(focused(), Qt::Key_Return); }, kPage7091};
        }
        case Routine::TraceRead:
            doubleClickTreeNode(990);
            trace_ = TraceWindow();
            if (!trace_ || !QTest::qWaitForWindowActive(trace_, 60000))
                throw std::runtime_error("the dump window did not open");
            click(trace_->txtAddr, trace_->txtAddr->rect().center());
            type("2000");
            return {[this] { QTest::mouseClick(trace_->Command1[frmTrace::kStart], Qt::LeftButton); }, kDumpMessage};
        }
        return {};
    }

    // What the routine worked on is still there: its sheet window, or the dump window. A page
    // whose request did not go through shows the page it showed before.
    void expectTheRoutinesWindowInPlace(const Case& c) const
    {
        if (c.routine == Routine::PageOf709) {
            ASSERT_FALSE(sheet_.isNull());
            EXPECT_FALSE(sheet_->IsUnloading());
            if (c.end != End::LinkLostMidReply)
                EXPECT_EQ(sheet_->MmcNumber(), 709);
        }
        if (c.routine == Routine::TraceRead) {
            ASSERT_FALSE(trace_.isNull());
            EXPECT_TRUE(trace_->isVisible());
            EXPECT_TRUE(trace_->isEnabled()) << "the read is over";
        }
    }

    QPointer<frmChild> sheet_;
    QPointer<frmTrace> trace_;
};

TEST_P(RoutineScope, TheSessionEndsOnceTheRoutineIsOver)
{
    const Case c = GetParam();
    startOnLine(c.lan);
    dialogs::Script user;
    bool dumpWindowUpAtTheBox = false;
    user.answer(dialogs::OK, [&](const dialogs::Prompt&) { dumpWindowUpAtTheBox = !trace_.isNull() && trace_->isVisible(); });
    const auto [runRoutine, msgId] = prepare(c.routine);
    sim_->script().add(msgId, outcomeOf(c.end));
    const int boxesBefore = int(user.prompts().size());
    const int logoutsBefore = sim_->receivedCount(MSG_SESSION, SUB_LOGOUT);
    runRoutine();

    // The routine has returned: the end is not acted on yet.
    EXPECT_EQ(gbOnLine, -1) << "the session ended inside the routine";
    ASSERT_TRUE(gdbWork);
    EXPECT_TRUE(gdbWork->isOpen()) << "the work database closed under the routine";
    expectTheRoutinesWindowInPlace(c);
    if (toldOnlyOnceTheRoutineIsOver(c.end))
        EXPECT_EQ(int(user.prompts().size()), boxesBefore) << "the end was told inside the routine";
    EXPECT_GE(sim_->receivedCount(msgId), 1);

    // Once the routine is over, the session ends in one box and takes its windows along.
    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 20000));
    settleFor(50);
    ASSERT_EQ(int(user.prompts().size()) - boxesBefore, 1) << boxesOf(user).join(" | ").toStdString();
    const Told told = toldOf(c.end);
    EXPECT_EQ(user.prompts().back().title, text(told.title));
    if (!told.text.isEmpty())
        EXPECT_EQ(user.prompts().back().text, told.text);
    EXPECT_TRUE(OpenSheetWindows().empty());
    EXPECT_TRUE(trace_.isNull() || !trace_->isVisible()) << "the dump window stayed open off-line";
    if (toldOnlyOnceTheRoutineIsOver(c.end))
        EXPECT_FALSE(dumpWindowUpAtTheBox) << "the box came up over the dump window about to close";
    EXPECT_FALSE(gdbWork && gdbWork->isOpen());
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), logoutsBefore) << "a logout went to a session that had ended";
}

std::vector<Case> routineCases()
{
    std::vector<Case> cases;
    for (Routine routine : {Routine::OpenSheet, Routine::PageOf709, Routine::TraceRead})
        for (End end : {End::OtherPcAnswers, End::LogoutBehindTheAnswer, End::LinkLostMidReply})
            for (bool lan : {true, false}) {
                // A direct serial line has no carrier to lose.
                if (lan || end != End::LinkLostMidReply)
                    cases.push_back({routine, end, lan});
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ends, RoutineScope, ::testing::ValuesIn(routineCases()), nameOf);

} // namespace routine_scope
