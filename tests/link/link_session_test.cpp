// Login, logout, requests and every outcome of an exchange, against the simulated system
// over loopback TCP, a direct cable and a modem on a pseudo-terminal.

#include "link_fixture.h"
#include "../common/outside_wait.h"

#include "core/wait.h"
#include "link/request_end.h"

#include <QSet>
#include <QTest>

namespace {

using sim::Outcome;

constexpr std::int16_t kMmcMessage = 50;

TEST_P(EachLink, LogsInStoresTheSystemInformationAndLogsOut)
{
    ASSERT_TRUE(goOnLine());
    EXPECT_EQ(gbOnLine, -1) << "the login that went through put the program on-line";
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGIN), 1);
    EXPECT_EQ(sim_->receivedCount(141), 1) << "the SUPER user's initial read";
    EXPECT_EQ(table20000Field(0).longOr(-1), 39) << "system type 0x93 stored as system 39";
    EXPECT_EQ(table20000Field(1).longOr(-1), 1);
    EXPECT_EQ(table20000Field(2).longOr(-1), 75);
    EXPECT_EQ(table20000Field(4).textOr(), QStringLiteral("4321"));
    EXPECT_EQ(table20000Field(5).longOr(-1), 5);

    EndSession(SessionEnd::ModeOffLine);
    EXPECT_EQ(gbOnLine, 0);
    ASSERT_TRUE(waitUntilOutside([this] { return sim_->receivedCount(MSG_SESSION, SUB_LOGOUT) == 1; }))
        << "the logout reaches the system before the link closes";
    if (GetParam() == LinkUnderTest::Modem) {
        EXPECT_TRUE(waitUntilOutside([this] { return sim_->hangups() == 1; })) << "the modem is hung up";
    }
    EXPECT_EQ(promptCount(), GetParam() == LinkUnderTest::Modem ? 1 : 0) << "only the modem's question";
}

TEST_P(EachLink, ThirtyFrameReplyIsAcknowledgedAfterFrames24And30AndDecodedOnce)
{
    ASSERT_TRUE(goOnLine());
    const QByteArray data = serveReply(kMmcMessage, 30);
    decoded_.clear();

    EXPECT_EQ(RequestMessage(kMmcMessage, SUB_NONE, QString()), LINK_OK);
    ASSERT_EQ(decoded_.size(), 1u);
    EXPECT_EQ(decoded_[0].msgId, kMmcMessage);
    EXPECT_EQ(decoded_[0].data, data);
    ASSERT_TRUE(waitUntilOutside([this] { return sim_->ackPoints(kMmcMessage).size() == 2; }));
    EXPECT_EQ(sim_->ackPoints(kMmcMessage), (std::vector<int>{24, 30}));
}

TEST_P(EachLink, KeyedRequestCarriesItsSixCharacters)
{
    ASSERT_TRUE(goOnLine());
    sim_->store().setReplyData(MSG_KEYED_REQUEST, QByteArray(8, 'x'));
    EXPECT_EQ(RequestMessage(MSG_KEYED_REQUEST, SUB_NONE, QStringLiteral("050F00")), LINK_OK);
    ASSERT_EQ(sim_->receivedCount(MSG_KEYED_REQUEST), 1);
    const auto keyed = std::find_if(sim_->received().begin(), sim_->received().end(),
                                    [](const sim::Received& r) { return r.msgId == MSG_KEYED_REQUEST; });
    EXPECT_EQ(keyed->data.size(), 6) << "DataLength (byte 6)";
    EXPECT_EQ(keyed->data.toHex(' '), QByteArray("30 35 30 46 30 30")) << "bytes 8-13";
}

TEST_P(EachLink, LoginNotAcceptedIsReportedAndTheLinkCloses)
{
    sim_->script().add(MSG_SESSION, Outcome::NotAccepted);
    script_->answer(dialogs::OK);
    const LoginOutcome login = goOnLine();
    EXPECT_FALSE(login);
    EXPECT_EQ(login.state, LINK_NOT_ACCEPTED);
    ASSERT_NE(lastPrompt(), nullptr);
    EXPECT_EQ(lastPrompt()->text, markerText(2302));
    EXPECT_EQ(lastPrompt()->title, markerText(2303));
    EXPECT_EQ(lastPrompt()->style & 0x70, dialogs::Exclamation);
    EXPECT_FALSE(link_->cltSocket.state() == QAbstractSocket::ConnectedState);
    EXPECT_FALSE(link_->sioSocket.isOpen());
}

TEST_P(EachLink, LoginReplyWithoutDataFails)
{
    sim_->script().add(MSG_SESSION, Outcome::NoData);
    script_->answer(dialogs::OK);
    const LoginOutcome login = goOnLine();
    EXPECT_FALSE(login);
    EXPECT_EQ(login.state, LINK_FAILED);
    EXPECT_EQ(lastPrompt()->text, markerText(2309));
    EXPECT_EQ(lastPrompt()->title, markerText(2308));
    EXPECT_TRUE(gdbWork->openRecordset(QStringLiteral("SELECT * FROM 20000"))->eof()) << "nothing decoded";
}

struct SystemTypeCase {
    std::uint8_t code;
    int stored;
};

TEST_P(EachLink, SystemTypeCodesBecomeSystemNumbers)
{
    for (const SystemTypeCase c : {SystemTypeCase{0x93, 39}, SystemTypeCase{0x10, 1}, SystemTypeCase{0xC0, 38},
                                   SystemTypeCase{0x55, 0x55}}) {
        sim::SystemInfo info;
        info.systemCode = c.code;
        sim_->store().setSystemInfo(info);
        ASSERT_TRUE(goOnLine());
        EXPECT_EQ(table20000Field(0).longOr(-1), c.stored) << "code " << int(c.code);
        EndSession(SessionEnd::ModeOffLine);
        if (GetParam() == LinkUnderTest::Modem)
            expectModemQuestion();   // the next round dials again
    }
}

TEST_P(EachLink, AdminReadsItsFourMessagesAndGoesOnPastAMissingOne)
{
    gnUserMode = 1;
    sim_->store().setReplyData(135, QByteArray(10, 'a'));
    sim_->store().setReplyData(103, QByteArray(10, 'c'));
    sim_->store().setReplyData(121, QByteArray(10, 'd'));
    ASSERT_TRUE(goOnLine()) << "96 answers no such MMC";
    QList<int> requested;
    for (const sim::Received& r : sim_->received()) {
        if (r.msgId != MSG_SESSION && r.code != sim::kCodeAck)
            requested << r.msgId;
    }
    EXPECT_EQ(requested, (QList<int>{135, 96, 103, 121}));
}

TEST_P(EachLink, AdminLoginEndsSilentlyWhenAnInitialReadIsRefused)
{
    gnUserMode = 1;
    sim_->script().add(103, Outcome::NotAccepted);
    const int promptsBefore = promptCount();
    const LoginOutcome login = goOnLine();
    EXPECT_FALSE(login);
    EXPECT_EQ(login.state, LINK_NOT_ACCEPTED);
    EXPECT_TRUE(login.firstReadEnded);
    EXPECT_EQ(gbOnLine, 0) << "a first read that did not go through leaves the program off-line";
    EXPECT_EQ(promptCount(), promptsBefore + (GetParam() == LinkUnderTest::Modem ? 1 : 0));
    EXPECT_EQ(sim_->receivedCount(121), 0);
}

TEST_P(EachLink, ForcedLogoutEndsTheConnection)
{
    ASSERT_TRUE(goOnLine());
    sim_->script().add(kMmcMessage, Outcome::ForcedLogout);
    script_->answer(dialogs::OK);
    EXPECT_EQ(RequestMessage(kMmcMessage, SUB_NONE, QString()), LINK_LOGGED_OUT);
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(lastPrompt()->text, markerText(2279));
    EXPECT_EQ(lastPrompt()->title, markerText(2280));
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), 0) << "no logout answers the system's own";
}

// Another PC answers a request of a command's routine: the routine goes on, its next request
// does not reach the system and ends as another PC's, and once the routine is over the session
// ends in one box, with no logout to the other PC's system.
TEST_P(EachLink, AnotherPcAnsweringARoutinesRequestEndsTheSessionOnceTheRoutineIsOver)
{
    constexpr std::int16_t kNextMessage = 51;
    ASSERT_TRUE(goOnLine());
    sim_->script().add(kMmcMessage, Outcome::OtherUser);
    script_->answer(dialogs::OK);
    const int promptsBefore = promptCount();
    {
        const SessionRoutine routine;
        EXPECT_FALSE(RequestWentThrough(RequestMessage(kMmcMessage, SUB_NONE, QString()), {}));
        EXPECT_EQ(gbOnLine, -1) << "the session ended inside the routine";
        EXPECT_EQ(RequestMessage(kNextMessage, SUB_NONE, QString()), LINK_OTHER_USER);
        EXPECT_EQ(sim_->receivedCount(kNextMessage), 0);
        EXPECT_EQ(promptCount(), promptsBefore);
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 10000));
    ASSERT_EQ(promptCount(), promptsBefore + 1);
    EXPECT_TRUE(lastPrompt()->text.startsWith(markerText(9873)));
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), 0);
}

// Outcomes of one request, with the state it leaves and the message the link shows.
struct OutcomeCase {
    LinkUnderTest link;
    Outcome outcome;
    int times;          // 0: every answer
    std::uint8_t state;
    int text;           // 0: no message; 2227 stands for 2227 + 9191
    int title;
    bool decoded = false;   // the reply reaches the decoder
};

void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << linkName(c.link) << " outcome " << int(c.outcome) << " x" << c.times;
}

class RequestOutcome : public LinkFixture, public ::testing::WithParamInterface<OutcomeCase> {};

// The exchanges that end by the program's time-out: no answer comes that the program can take (a
// LAN frame beyond a message's length, an acknowledgement in place of a reply, a modem's lost
// carrier). Bad frames and the system's own answers end the others.
bool endsByATimeOut(const OutcomeCase& c)
{
    switch (c.outcome) {
    case Outcome::Silence: return true;
    case Outcome::Ack:
    case Outcome::OverlongFrame: return c.link == LinkUnderTest::Lan;
    case Outcome::DropMidReply: return c.link == LinkUnderTest::Modem;
    default: return false;
    }
}

TEST_P(RequestOutcome, LeavesItsLinkStateAndMessage)
{
    const OutcomeCase c = GetParam();
    useLink(c.link);
    if (c.link == LinkUnderTest::Modem)
        expectModemQuestion();
    ASSERT_TRUE(goOnLine());
    // Only the exchanges that end by time-outs run on a short clock: on its short steps a loaded
    // machine would miss an answer and ask again, which the system then answers otherwise.
    if (endsByATimeOut(c))
        shortTimeOuts();
    const QByteArray data = serveReply(kMmcMessage, 4);
    decoded_.clear();
    sim_->script().add(kMmcMessage, c.outcome, c.times);
    if (c.text != 0)
        script_->answer(dialogs::OK);
    const int promptsBefore = promptCount();

    EXPECT_EQ(RequestMessage(kMmcMessage, SUB_NONE, QString()), c.state);
    if (c.text == 0) {
        EXPECT_EQ(promptCount(), promptsBefore);
    } else {
        ASSERT_EQ(promptCount(), promptsBefore + 1);
        EXPECT_EQ(lastPrompt()->text, c.text == 2227 ? markerLines(2227, 9191) : markerText(c.text));
        EXPECT_EQ(lastPrompt()->title, markerText(c.title));
    }
    if (c.decoded) {
        ASSERT_EQ(decoded_.size(), 1u);
        EXPECT_EQ(decoded_[0].data, data);
    } else {
        EXPECT_TRUE(decoded_.empty()) << "only a complete reply reaches the decoder";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lan, RequestOutcome,
    ::testing::Values(OutcomeCase{LinkUnderTest::Lan, Outcome::Accept, 1, LINK_OK, 0, 0, true},
                      // An acknowledgement is an upload's answer, never a read's reply: the read
                      // waits for its reply, which does not come.
                      OutcomeCase{LinkUnderTest::Lan, Outcome::Ack, 1, LINK_FAILED, 2309, 2308},
                      OutcomeCase{LinkUnderTest::Lan, Outcome::NotAccepted, 1, LINK_NOT_ACCEPTED, 0, 0},
                      OutcomeCase{LinkUnderTest::Lan, Outcome::NoSuchMmc, 1, LINK_NO_SUCH_MMC, 0, 0},
                      OutcomeCase{LinkUnderTest::Lan, Outcome::Retry, 1, LINK_RETRY, 0, 0},
                      OutcomeCase{LinkUnderTest::Lan, Outcome::Silence, 1, LINK_FAILED, 2309, 2308},
                      OutcomeCase{LinkUnderTest::Lan, Outcome::Garbage, 1, LINK_OK, 0, 0, true},
                      OutcomeCase{LinkUnderTest::Lan, Outcome::OverlongFrame, 1, LINK_FAILED, 2309, 2308},
                      OutcomeCase{LinkUnderTest::Lan, Outcome::DropMidReply, 1, LINK_LOST, 2227, 2228}));

INSTANTIATE_TEST_SUITE_P(
    Serial, RequestOutcome,
    ::testing::Values(OutcomeCase{LinkUnderTest::Serial, Outcome::Accept, 1, LINK_OK, 0, 0, true},
                      // Read as no frame of the reply: the system, silent after it, is asked again.
                      OutcomeCase{LinkUnderTest::Serial, Outcome::Ack, 1, LINK_OK, 0, 0, true},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::NotAccepted, 1, LINK_NOT_ACCEPTED, 0, 0},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::NoSuchMmc, 1, LINK_NO_SUCH_MMC, 0, 0},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::Retry, 1, LINK_OK, 0, 0, true},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::Retry, 0, LINK_RETRY, 0, 0},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::Silence, 0, LINK_UNANSWERED, 0, 0},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::Garbage, 1, LINK_OK, 0, 0, true},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::BadChecksumOnce, 1, LINK_OK, 0, 0, true},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::BadChecksum, 0, LINK_FAILED, 2309, 2308},
                      OutcomeCase{LinkUnderTest::Serial, Outcome::OverlongFrame, 0, LINK_FAILED, 2309, 2308},
                      OutcomeCase{LinkUnderTest::Modem, Outcome::Garbage, 1, LINK_OK, 0, 0, true},
                      // A lost carrier takes every answer after it: a stall that has the program
                      // ask again before the drop meets the drop in the second answer.
                      OutcomeCase{LinkUnderTest::Modem, Outcome::DropMidReply, 0, LINK_FAILED, 2309, 2308}));

INSTANTIATE_TEST_SUITE_P(Links, EachLink,
                         ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial, LinkUnderTest::Modem),
                         [](const auto& info) { return std::string(linkName(info.param)); });

} // namespace
