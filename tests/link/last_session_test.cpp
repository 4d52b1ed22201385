// A frame the system announced on a direct cable as the last session ended, read at the next Mode
// On-Line before the login's answer, is of the session that ended: the system then accepts the
// login, the frame is logged and the new session stands. (A modem's new call: the simulated system
// announces the last call's notice anew behind the login's answer, where nothing tells it from a
// notice of the new session.)

#include "link_fixture.h"

#include "link/comm_log.h"

#include <QFile>
#include <QTest>

namespace {

class LastSession : public LinkFixture {};

TEST_F(LastSession, ANoticeThatCrossedItsLogoutDoesNotEndTheNextSession)
{
    useLink(LinkUnderTest::Serial);
    gbCommLog = -1;
    ASSERT_TRUE(goOnLine());
    EndSession(SessionEnd::ModeOffLine);
    sim_->announceOtherUserNotice();
    ASSERT_TRUE(goOnLine());
    ASSERT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGIN), 2);
    QTest::qWait(200);
    EXPECT_EQ(promptCount(), 0) << lastPrompt()->text.toStdString();
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_FALSE(TakeOtherUserNotice());
    EXPECT_EQ(RequestMessage(MSG_SESSION, SUB_LOGIN, QString()), LINK_OK) << "the session goes on";
    ASSERT_TRUE(CloseCommLog());
    QFile log(CommLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("N : " + markerText(9516).toLatin1())) << "the frame's note in the log";
}

} // namespace
