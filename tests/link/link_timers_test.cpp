// Keep-alive and idle lock-out on a clock scaled down to milliseconds.

#include "link_fixture.h"
#include "../common/outside_wait.h"

#include "core/wait.h"
#include "shellstate/bound_windows.h"

#include <QTest>
#include <QWidget>

namespace {

constexpr int kKeepAliveMs = 55000;
constexpr int kLockOutTickMs = 58000;
// The keep-alive's interval and the lock-out's minutes are what these cases time: they run on a
// clock ten times short (a keep-alive every 5.5 s, a lock-out tick every 5.8 s).
constexpr double kTimersScale = 0.1;

// The idle lock-out runs on serial and modem links (LAN: LanLink.IdleTimersNeverRun).
class IdleLink : public EachLink {
protected:
    void SetUp() override
    {
        EachLink::SetUp();
        timing::setScale(kTimersScale);
    }
};

TEST_P(EachLink, KeepAliveRunsOnModemLinksOnly)
{
    timing::setScale(kTimersScale);
    ASSERT_TRUE(goOnLine());
    gnIdleLimit = 0;
    EnableIdleTimers(true);
    const bool modem = GetParam() == LinkUnderTest::Modem;
    if (modem) {
        EXPECT_TRUE(waitUntil([this] { return sim_->receivedCount(MSG_KEEP_ALIVE) >= 2; }, 5 * kKeepAliveMs));
    } else {
        pause(3 * kKeepAliveMs);
        EXPECT_EQ(sim_->receivedCount(MSG_KEEP_ALIVE), 0);
    }
    EXPECT_EQ(gbOnLine, -1) << "a keep-alive does not end the connection";
    EnableIdleTimers(false);
}

// The limit passes inside a wait of a running routine (what a question or a modal window is):
// the logout goes out and the link closes at once, so nothing answered meanwhile reaches the
// system, but nothing closes under the routine; the session ends, with its box, once the
// routine is over, and the windows that work on it (program files, dumps) close before its box.
TEST_P(IdleLink, IsLoggedOutAfterTheLimitOnceTheRunningRoutineIsOver)
{
    ASSERT_TRUE(goOnLine());
    QWidget sessionWindow;
    sessionWindow.show();
    BindToSession(&sessionWindow);
    bool closedBeforeTheBox = false;
    gnIdleLimit = 3;
    script_->answer(dialogs::OK, [&](const dialogs::Prompt&) { closedBeforeTheBox = !sessionWindow.isVisible(); });
    const int promptsBefore = promptCount();
    EnableIdleTimers(true);
    ASSERT_TRUE(waitUntil([] { return gnIdleMinutes == 2; }, 4 * kLockOutTickMs));
    EXPECT_EQ(gbOnLine, -1) << "two ticks are within a limit of three";
    ASSERT_TRUE(waitUntilOutside([this] { return sim_->receivedCount(MSG_SESSION, SUB_LOGOUT) == 1; }));
    EXPECT_TRUE(SessionExchange::logoutPending());
    EXPECT_FALSE(link_->sioSocket.isOpen()) << "the link closed with the logout";
    EXPECT_EQ(gbOnLine, -1) << "the session ends once the routine is over";
    EXPECT_EQ(promptCount(), promptsBefore);
    EXPECT_TRUE(sessionWindow.isVisible());

    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 10000));
    EXPECT_EQ(lastPrompt()->text, markerText(2279));
    EXPECT_EQ(lastPrompt()->title, markerText(2280));
    EXPECT_EQ(promptCount(), promptsBefore + 1);
    EXPECT_TRUE(closedBeforeTheBox) << "the box came up over a window about to close";
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), 1) << "one logout";
    EXPECT_FALSE(SessionExchange::logoutPending());
    EXPECT_TRUE(SessionLoggedOutBySystem());
    EXPECT_FALSE(link_->tmrLockOut.enabled());
    EXPECT_FALSE(link_->tmrAlive.enabled());
}

// Idle at the top of the event loop, the limit ends the session at once.
TEST_P(IdleLink, IsLoggedOutAtOnceWhenNothingRuns)
{
    ASSERT_TRUE(goOnLine());
    gnIdleLimit = 1;
    script_->answer(dialogs::OK);
    EnableIdleTimers(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 20000));
    EXPECT_EQ(lastPrompt()->text, markerText(2279));
    EXPECT_FALSE(SessionExchange::logoutPending());
    EXPECT_TRUE(waitUntilOutside([this] { return sim_->receivedCount(MSG_SESSION, SUB_LOGOUT) == 1; }));
    EXPECT_FALSE(link_->tmrLockOut.enabled());
}

TEST_P(IdleLink, LimitOfZeroNeverLocksOut)
{
    ASSERT_TRUE(goOnLine());
    gnIdleLimit = 0;
    // One lock-out tick per millisecond: far more ticks than the byte counter holds.
    timing::setScale(1.0 / kLockOutTickMs);
    EnableIdleTimers(true);
    link_->tmrAlive.setEnabled(false);
    pause(600 * kLockOutTickMs);
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_TRUE(link_->tmrLockOut.enabled());
    EnableIdleTimers(false);
}

// A session message that the system sends in place of the keep-alive's answer: the keep-alive
// runs outside any exchange, at the top of the event loop, so the session tells it at once (the
// logout) or at its next check (another PC's notice), in one box, and the program is off-line.
struct KeepAliveCase {
    sim::Outcome outcome;
    int text;    // the box starts with it
    int title;
};

void PrintTo(const KeepAliveCase& c, std::ostream* os)
{
    *os << "outcome " << int(c.outcome);
}

class KeepAliveAnswer : public LinkFixture, public ::testing::WithParamInterface<KeepAliveCase> {};

TEST_P(KeepAliveAnswer, IsToldOnceAndEndsTheSession)
{
    useLink(LinkUnderTest::Modem);
    expectModemQuestion();
    ASSERT_TRUE(goOnLine());
    gnIdleLimit = 0;
    sim_->script().add(MSG_KEEP_ALIVE, GetParam().outcome);
    script_->answer(dialogs::OK);
    const int promptsBefore = promptCount();
    link_->tmrAlive.setInterval(1000);
    EnableIdleTimers(true);
    // The events at the top of the loop, as the program's own loop runs them.
    EXPECT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 10000)) << "the keep-alive's answer went untold";
    ASSERT_EQ(promptCount(), promptsBefore + 1);
    EXPECT_TRUE(lastPrompt()->text.startsWith(markerText(GetParam().text))) << lastPrompt()->text.toStdString();
    EXPECT_EQ(lastPrompt()->title, markerText(GetParam().title));
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), 0) << "the system ended the session itself";
    EXPECT_FALSE(link_->tmrAlive.enabled());
}

// A refusal of a table whose upload went through, in place of the keep-alive's answer: the
// keep-alive hands it to the session, which tells it; the session stands.
TEST_F(LinkFixture, ARefusalReadByTheKeepAliveIsTold)
{
    constexpr std::int16_t kSavedTable = 36;
    useLink(LinkUnderTest::Modem);
    expectModemQuestion();
    ASSERT_TRUE(goOnLine());
    gnIdleLimit = 0;
    NoteUploadTaken(kSavedTable);
    sim_->sendAheadOfAnswer(MSG_KEEP_ALIVE, sim::makeMessage(kSavedTable, 0, 1, sim::kCodeNotAccepted));
    script_->answer(dialogs::OK);
    const int promptsBefore = promptCount();
    link_->tmrAlive.setInterval(1000);
    EnableIdleTimers(true);
    EXPECT_TRUE(QTest::qWaitFor([this, promptsBefore] { return promptCount() > promptsBefore; }, 10000));
    ASSERT_EQ(promptCount(), promptsBefore + 1);
    EXPECT_TRUE(lastPrompt()->text.startsWith(markerText(kTextRefusedAfterUpload))) << lastPrompt()->text.toStdString();
    EXPECT_EQ(gbOnLine, -1);
    EnableIdleTimers(false);
}

INSTANTIATE_TEST_SUITE_P(Modem, KeepAliveAnswer,
                         ::testing::Values(KeepAliveCase{sim::Outcome::ForcedLogout, kTextLoggedOut, kTitleLoggedOut},
                                           KeepAliveCase{sim::Outcome::OtherUser, kTextOtherPcLoggedIn, kTitleOtherPc}));

INSTANTIATE_TEST_SUITE_P(SerialAndModem, IdleLink, ::testing::Values(LinkUnderTest::Serial, LinkUnderTest::Modem),
                         [](const auto& info) { return std::string(linkName(info.param)); });

} // namespace
