// The LAN link: reassembly of split replies, the take-over from another PC, the system's
// own logout notice and connect failures.

#include "link_fixture.h"

#include "core/wait.h"

#include <QTcpServer>
#include <QTest>

namespace {

// Drives the LAN link by preparing the simulated system and queueing the user's answers, then
// going on-line or sending a request. Answers are queued before the step that raises the prompt,
// because a prompt takes its answer from the script at that moment. Results are read from the
// returned state, the prompts the script recorded, the socket and the messages the simulator
// received. The base SetUp runs before useLink, which needs a simulator to point the settings at.
class LanLink : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        useLink(LinkUnderTest::Lan);
    }

    static QString otherUserQuestion(const QString& address)
    {
        return QStringLiteral("Another user is using Vizodize Vovedod.(") + address
               + QStringLiteral(")\nDo you want to continue?");
    }
};

TEST_F(LanLink, ReplyArrivingIn50_50_60BytePiecesIsReassembled)
{
    ASSERT_TRUE(goOnLine());
    // Two messages of 8 header and 40 data bytes, each padded to 80, make 160 bytes on the wire.
    // The pieces 50, 50 and 60 add up to that, and the first two end inside a message.
    const QByteArray data = serveReply(60, 2, 40);
    // Drops whatever the login decoded, so that the count below covers this request alone.
    decoded_.clear();
    sim_->setLanPieces({50, 50, 60});
    EXPECT_EQ(RequestMessage(60, SUB_NONE, QString()), LINK_OK);
    ASSERT_EQ(decoded_.size(), 1u);
    EXPECT_EQ(decoded_[0].data, data);
}

TEST_F(LanLink, TakesOverFromAnotherUserOnTheTakeOverPort)
{
    sim_->setOtherUser(QStringLiteral("192.168.0.15"));
    script_->answer(dialogs::Yes);
    ASSERT_TRUE(goOnLine());
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, otherUserQuestion(QStringLiteral("192.168.0.15")));
    EXPECT_EQ(script_->prompts()[0].style, dialogs::Question | dialogs::YesNo | dialogs::DefaultButton2)
        << "Return does not take the other PC's session";
    EXPECT_EQ(sim_->takeovers(), 1) << "a logout on the take-over port";
    // The session stays on the connection that carried the take-over instead of moving back to the
    // normal port.
    EXPECT_EQ(link_->cltSocket.peerPort(), sim_->takeoverPort());
    // The logout on the take-over port comes before the login on the same connection.
    std::vector<int> sessionSubs;
    for (const sim::Received& r : sim_->received()) {
        if (r.msgId == MSG_SESSION)
            sessionSubs.push_back(r.subIndex);
    }
    // Comparing the whole list checks the order and also that no further session message was sent.
    EXPECT_EQ(sessionSubs, (std::vector<int>{SUB_LOGOUT, SUB_LOGIN}));
}

TEST_F(LanLink, DecliningTheTakeOverLeavesTheOtherUser)
{
    sim_->setOtherUser(QStringLiteral("10.1.2.3"));
    script_->answer(dialogs::No);
    EXPECT_FALSE(goOnLine());
    EXPECT_EQ(sim_->takeovers(), 0);
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION), 0) << "nothing is sent to a system another PC holds";
    EXPECT_EQ(link_->cltSocket.state(), QAbstractSocket::UnconnectedState);
}

TEST_F(LanLink, NoConnectionOnTheTakeOverPortIsAConnectFailure)
{
    sim_->setOtherUser(QStringLiteral("10.1.2.3"));
    sim_->setTakeoverListening(false);
    // Two prompts follow each other: Yes to the take-over question, then OK to the connect
    // failure.
    script_->answer(dialogs::Yes).answer(dialogs::OK);
    shortTimeOuts();
    EXPECT_FALSE(goOnLine());
    EXPECT_EQ(lastPrompt()->text, markerLines(2227, 9191));
    EXPECT_EQ(lastPrompt()->title, markerText(2228));
}

TEST_F(LanLink, NoSystemAtTheAddressIsAConnectFailure)
{
    QTcpServer probe;
    // Port 0 lets the operating system pick a free port. Closing the probe leaves a port number
    // with no listener behind it.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    link_->sessionPort = probe.serverPort();
    probe.close();
    script_->answer(dialogs::OK);
    shortTimeOuts();
    EXPECT_FALSE(goOnLine());
    EXPECT_EQ(lastPrompt()->text, markerLines(2227, 9191));
}

TEST_F(LanLink, EmptyAddressIsRefusedBeforeConnecting)
{
    // Blanks alone have to be refused just as an empty address is.
    gsIpAddress = QStringLiteral("  ");
    script_->answer(dialogs::OK);
    EXPECT_FALSE(goOnLine());
    EXPECT_EQ(lastPrompt()->text, markerText(2150));
    EXPECT_EQ(lastPrompt()->title, markerText(2024));
}

TEST_F(LanLink, SystemLogoutNoticeWhileIdleEndsTheConnection)
{
    ASSERT_TRUE(goOnLine());
    script_->answer(dialogs::OK);
    sim_->sendForcedLogout();
    // Idle: events come from the program's own loop, not from a wait of a running routine.
    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 60000));
    EXPECT_EQ(lastPrompt()->text, markerText(2279));
    // The mask 0x70 keeps the icon part of the style, so the buttons do not matter here.
    EXPECT_EQ(lastPrompt()->style & 0x70, dialogs::Information);
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), 0);
    EXPECT_EQ(RequestMessage(60, SUB_NONE, QString()), LINK_LOGGED_OUT) << "a request after the logout goes nowhere, without a word";
    EXPECT_EQ(lastPrompt()->text, markerText(2279));
}

TEST_F(LanLink, LogoutNoticeWhileNotOnLineChangesNothing)
{
    ASSERT_TRUE(goOnLine());
    // Clearing the flag by hand leaves the socket connected while the program counts as off-line.
    gbOnLine = 0;
    // Connected after the link's own reader, so it runs once the program has read the notice.
    QObject reader;
    bool read = false;
    QObject::connect(&link_->cltSocket, &QTcpSocket::readyRead, &reader, [&read] { read = true; });
    sim_->sendForcedLogout();
    ASSERT_TRUE(waitUntil([&read] { return read; }, 60000));
    EXPECT_EQ(link_->cltSocket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(promptCount(), 0);
}

TEST_F(LanLink, LogoutRequestReturnsWithoutWaiting)
{
    ASSERT_TRUE(goOnLine());
    // With silence as the answer, a logout that waited for a reply could not end as LINK_OK.
    sim_->script().add(MSG_SESSION, sim::Outcome::Silence, 0);
    EXPECT_EQ(RequestMessage(MSG_SESSION, SUB_LOGOUT, QString()), LINK_OK);
    EXPECT_EQ(promptCount(), 0);
}

TEST_F(LanLink, IdleTimersNeverRun)
{
    ASSERT_TRUE(goOnLine());
    // Even an explicit request to enable the timers leaves both off on the LAN.
    EnableIdleTimers(true);
    EXPECT_FALSE(link_->tmrLockOut.enabled());
    EXPECT_FALSE(link_->tmrAlive.enabled());
}

} // namespace
