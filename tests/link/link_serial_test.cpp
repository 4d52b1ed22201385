// The serial links: short result codes, a dead line, and the modem's dialling and hang-up.

#include "link_fixture.h"
#include "../common/outside_wait.h"

#include "core/wait.h"

#include <QTimer>

namespace {

using sim::Outcome;

// Exercises the link over the pseudo-terminal, first as a direct cable and then as a modem. The
// modem tests set what the modem answers to a dial, queue the user's answers and call
// DialRemoteModem, which returns once the dial has ended. They then check the prompts and the
// commands the simulated modem received. A user's Cancel is imitated by a timer that sets
// gbCancelRequested while the dial is running, so the dial has to keep processing events.
class SerialLink : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        useLink(LinkUnderTest::Serial);
    }
};

TEST_F(SerialLink, ShortResultCodesCountAsTheirLongForms)
{
    // Set before going on-line, so that the login itself already runs on short codes.
    sim_->setSerialShortCodes(true);
    ASSERT_TRUE(goOnLine()) << "the login reply comes with 0x01";
    sim_->script().add(50, Outcome::NoSuchMmc);
    EXPECT_EQ(RequestMessage(50, SUB_NONE, QString()), LINK_NO_SUCH_MMC);
    sim_->script().add(50, Outcome::NotAccepted);
    EXPECT_EQ(RequestMessage(50, SUB_NONE, QString()), LINK_NOT_ACCEPTED);
}

TEST_F(SerialLink, OnADeadLineOnlyTheLogoutCountsAsSent)
{
    // A modem line that is not in a call ignores the handshake.
    sim_->setModem(true);
    // Opens the port without dialling or logging in, so no call exists when the frames are sent.
    ASSERT_TRUE(OpenLink());
    shortTimeOuts();
    TLinkMessage logout;
    BuildRequestMessage(logout, MSG_SESSION, SUB_LOGOUT, 1, 0, CODE_LAST);
    // The logout is reported as sent although the handshake gets no answer, so ending a session
    // does not fail on a dead line. The request below meets the same silence and is reported as
    // not sent.
    EXPECT_TRUE(SendSerialFrame(std::vector<std::uint8_t>(logout.begin(), logout.end())));
    TLinkMessage request;
    BuildRequestMessage(request, 50, SUB_NONE, 1, 0, CODE_LAST);
    EXPECT_FALSE(SendSerialFrame(std::vector<std::uint8_t>(request.begin(), request.end())));
}

// The No to the modem question is queued here, so answers a test adds are used after it.
class ModemLink : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        useLink(LinkUnderTest::Modem);
        expectModemQuestion();
    }
};

TEST_F(ModemLink, ConnectSplitOverTwoAnswersIsRecognised)
{
    // The word CONNECT is cut in the middle, so neither piece is enough by itself and the answers
    // have to be joined before they are searched.
    sim_->setDialAnswer({QStringLiteral("\r\nCON"), QStringLiteral("NECT 19200\r\n")});
    ASSERT_TRUE(DialRemoteModem());
    EXPECT_TRUE(sim_->modemCommands().contains(QStringLiteral("ATDT") + QString::fromLatin1(kModemNumber)));
    EXPECT_TRUE(ConnectAndLogin());
}

TEST_F(ModemLink, InitialisationStringIsSentAndItsOkIsNoConnection)
{
    // Assigning directly would construct the new script while the old one still exists. Resetting
    // first ends the old one, along with the No queued in SetUp.
    script_.reset();
    script_ = std::make_unique<dialogs::Script>();
    // In order: Yes to the initialisation question, the string to send, and OK to the failure
    // message.
    script_->answer(dialogs::Yes).input(QStringLiteral("AT&F")).answer(dialogs::OK);
    // With no answer to the dial, the OK to the initialisation string is the one reply that could
    // be mistaken for a connection.
    sim_->setDialAnswer({});
    shortTimeOuts();
    EXPECT_FALSE(DialRemoteModem()) << "only the 60 s timer ends a dial the modem does not answer";
    EXPECT_TRUE(sim_->modemCommands().contains(QStringLiteral("AT&F")));
    EXPECT_EQ(lastPrompt()->text, QStringLiteral("Failed connection to remote MODEM."));
    EXPECT_EQ(lastPrompt()->title, QStringLiteral("Failed Link"));
}

// A busy line shows its own message before the general failure message, so it needs one more
// answer.
struct DialCase {
    const char* answer;
    bool busy;
};

void PrintTo(const DialCase& c, std::ostream* os)
{
    *os << QString::fromLatin1(c.answer).trimmed().toStdString();
}

class DialFailure : public ModemLink, public ::testing::WithParamInterface<DialCase> {};

TEST_P(DialFailure, EndsTheDialAtOnce)
{
    // A Cancel long before the modem timer: a dial that the answer does not end is cancelled.
    QTimer sentinel;
    sentinel.setSingleShot(true);
    QObject::connect(&sentinel, &QTimer::timeout, [] { gbCancelRequested = -1; });
    // The 300 ms start when the progress window appears. If the modem's answer did not end the
    // dial, the Cancel would, and the last prompt would then speak of a cancelled connection and
    // fail the check below.
    link_->shell.showProgressCancel = [&sentinel] { sentinel.start(300); };
    sim_->setDialAnswer({QString::fromLatin1(GetParam().answer)});
    if (GetParam().busy)
        script_->answer(dialogs::OK);
    script_->answer(dialogs::OK);
    EXPECT_FALSE(DialRemoteModem());
    const auto& prompts = script_->prompts();
    if (GetParam().busy) {
        // The busy message comes just before the last prompt, which is the failure message.
        EXPECT_EQ(prompts[prompts.size() - 2].text, QStringLiteral("Busy..."));
    }
    EXPECT_EQ(prompts.back().text, QStringLiteral("Failed connection to remote MODEM."));
    EXPECT_FALSE(link_->sioSocket.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Answers, DialFailure,
                         ::testing::Values(DialCase{"\r\nBUSY\r\n", true}, DialCase{"\r\nNO CARRIER\r\n", false},
                                           DialCase{"\r\nNO DIALTONE\r\n", false},
                                           DialCase{"\r\nNO ANSWER\r\n", false}, DialCase{"\r\nERROR\r\n", false}));

TEST_F(ModemLink, NumberThatIsNoModemSiteIsNotDialled)
{
    gtComm.PhoneNumber = QStringLiteral("0399999999");
    script_->answer(dialogs::OK);
    EXPECT_FALSE(DialRemoteModem());
    EXPECT_EQ(lastPrompt()->text, markerText(2144));
    // Other commands may have reached the modem; the prefix ATD covers every form of dialling.
    for (const QString& command : sim_->modemCommands())
        EXPECT_FALSE(command.startsWith(QLatin1String("ATD")));
}

TEST_F(ModemLink, NumberWithCommandCharactersIsNotDialled)
{
    const QString number = QStringLiteral("0312;H0");
    // The number is entered as a known site first, so the refusal comes from its characters and
    // not from a failed lookup. In a dial command the semicolon ends the number and H0 would be
    // run as a command of its own.
    auto sites = gdbLinkInfo->openRecordset(QStringLiteral("SELECT * FROM comm_info"));
    sites->addNew();
    sites->setField(0, QStringLiteral("Branch"));
    sites->setField(1, number);
    sites->setField(2, 2);
    sites->update();
    gtComm.PhoneNumber = number;
    script_->answer(dialogs::OK);
    EXPECT_FALSE(DialRemoteModem());
    EXPECT_EQ(lastPrompt()->text, markerText(2144));
    for (const QString& command : sim_->modemCommands())
        EXPECT_FALSE(command.startsWith(QLatin1String("ATD")));
}

TEST_F(ModemLink, CancelEndsTheDial)
{
    sim_->setDialAnswer({});
    // The Cancel comes 20 ms after the progress window is shown, when the dial is already waiting
    // for an answer that never arrives.
    link_->shell.showProgressCancel = [] { QTimer::singleShot(20, [] { gbCancelRequested = -1; }); };
    script_->answer(dialogs::OK);
    EXPECT_FALSE(DialRemoteModem());
    EXPECT_EQ(lastPrompt()->text, QStringLiteral("Canceled connection to remote MODEM."));
    EXPECT_EQ(lastPrompt()->title, QStringLiteral("Canceled Link"));
}

TEST_F(ModemLink, HangUpKeepsTheEscapeGuardTime)
{
    ASSERT_TRUE(goOnLine());
    // A modem in a call takes commands only after an escape sequence with silence around it.
    // Without that pause the hang-up would travel as data and the call would stay up.
    CloseLink();
    EXPECT_TRUE(waitUntilOutside([this] { return sim_->hangups() == 1; }));
    EXPECT_TRUE(sim_->modemCommands().contains(QStringLiteral("ATZ")));
}

} // namespace
