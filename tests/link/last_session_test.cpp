// A frame the system announced on a serial line as the last session ended, read at the next Mode
// On-Line before the login's answer, is of the session that ended: the system then accepts the
// login, the frame is logged and the new session stands. On a modem the next session is a new
// call: the notice that crossed the last logout is of the last call, and is told in neither.

#include "link_fixture.h"

#include "link/comm_log.h"

#include <QFile>
#include <QTest>

namespace {

class LastSession : public EachLink {};

TEST_P(LastSession, ANoticeThatCrossedItsLogoutDoesNotEndTheNextSession)
{
    gbCommLog = -1;
    ASSERT_TRUE(goOnLine());
    EndSession(SessionEnd::ModeOffLine);
    sim_->announceOtherUserNotice();
    if (GetParam() == LinkUnderTest::Modem)
        expectModemQuestion();
    ASSERT_TRUE(goOnLine());
    ASSERT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGIN), 2);
    QTest::qWait(200);
    EXPECT_EQ(RequestMessage(MSG_SESSION, SUB_LOGIN, QString()), LINK_OK) << "the session goes on";
    EXPECT_EQ(promptCount(), GetParam() == LinkUnderTest::Modem ? 2 : 0) << "the modem's questions alone";
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_EQ(SendingBarredBy(), LINK_OK);
    ASSERT_TRUE(CloseCommLog());
    QFile log(CommLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("N : " + markerText(9516).toLatin1())) << "the frame's note in the log";
}

INSTANTIATE_TEST_SUITE_P(SerialLines, LastSession, ::testing::Values(LinkUnderTest::Serial, LinkUnderTest::Modem),
                         [](const auto& info) { return std::string(linkName(info.param)); });

} // namespace
