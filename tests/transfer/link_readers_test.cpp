// Every reader of the configuration link hands the session what is not its own answer: a refusal
// of a table whose upload went through, another PC's notice, the system's logout, each read in the
// wait of a request, of the login's reads or of the program's own end, is told as the session's
// event, once.

#include "transfer_link_fixture.h"

#include "core/wait.h"
#include "link/request_end.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "transfer/encoder.h"

#include <QTest>

namespace {

using sim::Outcome;

constexpr std::int16_t kStationForward = 102;
constexpr std::int16_t kIpPhoneOptions = 8411;
constexpr int kSuperInitialRead = 141;
// The address the simulated system names in another PC's notice.
const QString kOtherPc = QStringLiteral("192.168.0.15");

// The frame the system sends where a reader waits for something else.
enum class Stray { EarlierTablesRefusal, OtherPcNotice, SystemLogout };

struct StrayCase {
    const char* name;
    Stray stray;
};

const StrayCase kStrays[] = {
    {"a refusal of an earlier table", Stray::EarlierTablesRefusal},
    {"another PC's notice", Stray::OtherPcNotice},
    {"the system's logout", Stray::SystemLogout},
};

class Readers : public TransferLinkTest {
protected:
    void SetUp() override
    {
        TransferLinkTest::SetUp();
        forwardMsg_ = messageOf(kStationForward);
        ASSERT_GT(forwardMsg_, 0);
        ASSERT_TRUE(goOnLine());
    }

    // 102 saved with a forward of port 20: its upload went through.
    void saveForward()
    {
        if (workRows(QStringLiteral("102")).empty()) {
            addWorkRow(QStringLiteral("102"), {20, -32768, QStringLiteral("0123456"), 12, QStringLiteral("0"), -32768,
                                               QStringLiteral("1"), -32768, QStringLiteral("2"), -32768, 3});
        }
        sim_->script().clear();
        const std::size_t stored = sim_->storedSizes(forwardMsg_).size();
        ASSERT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
        ASSERT_EQ(sim_->storedSizes(forwardMsg_).size(), stored + 1) << "the system stored it";
    }

    sim::Message frameOf(Stray stray) const
    {
        switch (stray) {
        case Stray::EarlierTablesRefusal: return sim::makeMessage(forwardMsg_, 0, 1, sim::kCodeNotAccepted);
        case Stray::OtherPcNotice:
            return sim::makeMessage(sim::kSessionId, 1, 1, sim::kCodeOtherUser, sim::addressBytes(kOtherPc));
        case Stray::SystemLogout: break;
        }
        return sim::makeMessage(sim::kSessionId, 0, 1, sim::kCodeLast);
    }

    // What the technician is told of the stray frame: the refusal's box, or the session's end.
    QString toldOf(Stray stray) const
    {
        switch (stray) {
        case Stray::EarlierTablesRefusal: return LoadTitleString(9541) + QStringLiteral("\n    102 : Call Forward");
        case Stray::OtherPcNotice: return LoadTitleString(kTextOtherPcLoggedIn) + " (" + kOtherPc + ")";
        case Stray::SystemLogout: break;
        }
        return LoadTitleString(kTextLoggedOut);
    }

    // Whether the session stands after the stray frame was told.
    static bool sessionStandsAfter(Stray stray) { return stray == Stray::EarlierTablesRefusal; }

    // Every box shown so far, once the event loop has turned for what waits for the running
    // routine to be over.
    QStringList boxesTold(std::size_t atLeast)
    {
        (void)QTest::qWaitFor([&] { return script_->prompts().size() >= atLeast; }, 60000);
        QTest::qWait(50);
        QStringList texts;
        for (const dialogs::Prompt& prompt : script_->prompts())
            texts << prompt.text;
        return texts;
    }

    std::int16_t forwardMsg_ = 0;
};

// A request's wait: the system's own frame comes right ahead of the request's answer. A refusal
// of a table whose upload went through is checked by reading the table back: the system holds
// it, so nothing is told.
TEST_P(Readers, AFrameInARequestsWaitIsTheSessions)
{
    const std::int16_t requested = messageOf(kIpPhoneOptions);
    for (const StrayCase& c : kStrays) {
        SCOPED_TRACE(c.name);
        if (gbOnLine != -1)
            ASSERT_TRUE(goOnLine());
        saveForward();
        const std::size_t told = script_->prompts().size();
        const int forwardReads = sim_->receivedCount(forwardMsg_);
        sim_->sendAheadOfAnswer(requested, frameOf(c.stray));
        if (c.stray == Stray::EarlierTablesRefusal) {
            RequestWentThrough(RequestMessage(requested, SUB_NONE, QString()), QString());
            EXPECT_TRUE(QTest::qWaitFor([&] { return sim_->receivedCount(forwardMsg_) > forwardReads; }, 5000))
                << "the refused table read back";
            EXPECT_EQ(boxesTold(told).size(), qsizetype(told));
            EXPECT_EQ(gbOnLine, -1);
            continue;
        }
        script_->answer(dialogs::OK);
        RequestWentThrough(RequestMessage(requested, SUB_NONE, QString()), QString());
        const QStringList boxes = boxesTold(told + 1);
        ASSERT_EQ(boxes.size(), qsizetype(told + 1)) << boxes.join(" / ").toStdString();
        EXPECT_EQ(boxes.back().toStdString(), toldOf(c.stray).toStdString());
        EXPECT_EQ(gbOnLine == -1, sessionStandsAfter(c.stray));
    }
}

// The login's reads: a frame ahead of the first read's answer. The new session has no table of
// its own yet, so an earlier table's refusal is of the session that ended; another PC's notice
// answers the read, the system's logout ends the login, told once.
TEST_P(Readers, AFrameInALoginsReadEndsTheLoginAsTheSessionsEvent)
{
    saveForward();
    EndSession(SessionEnd::ModeOffLine);
    for (const StrayCase& c : kStrays) {
        SCOPED_TRACE(c.name);
        const std::size_t told = script_->prompts().size();
        const int logouts = sim_->receivedCount(MSG_SESSION, SUB_LOGOUT);
        script_->answer(dialogs::OK);
        sim_->sendAheadOfAnswer(kSuperInitialRead, frameOf(c.stray));
        const LoginOutcome login = ConnectAndLogin();
        switch (c.stray) {
        case Stray::EarlierTablesRefusal:
            EXPECT_TRUE(login.onLine);
            EXPECT_EQ(script_->prompts().size(), told);
            break;
        case Stray::OtherPcNotice:
            EXPECT_FALSE(login.onLine);
            EXPECT_EQ(login.state, LINK_OTHER_USER);
            EXPECT_EQ(OtherUserAddress(), kOtherPc);
            break;
        case Stray::SystemLogout:
            EXPECT_FALSE(login.onLine);
            EXPECT_EQ(login.state, LINK_LOGGED_OUT);
            ASSERT_EQ(script_->prompts().size(), told + 1);
            EXPECT_EQ(script_->prompts().back().text, toldOf(c.stray));
            break;
        }
        EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), logouts) << "no logout to a system that ended it";
        if (gbOnLine == -1)
            EndSession(SessionEnd::ModeOffLine);
    }
}

// The program's own end (Mode Off-Line, Exit) reads what the system announced on a serial line
// while the program was idle before its logout goes: the frame is told as the session's event, and
// no logout goes to a system another PC holds or that ended the session itself.
TEST_P(Readers, AFrameReadAsTheProgramEndsTheSessionIsTold)
{
    if (GetParam() != LinkUnderTest::Serial)
        GTEST_SKIP() << "a LAN link reads every frame as it comes";
    const SessionEnd ends[] = {SessionEnd::ModeOffLine, SessionEnd::Exit};
    for (const SessionEnd end : ends) {
        for (const StrayCase& c : kStrays) {
            SCOPED_TRACE(std::string(c.name) + (end == SessionEnd::Exit ? " at Exit" : " at Mode Off-Line"));
            if (gbOnLine != -1)
                ASSERT_TRUE(goOnLine());
            saveForward();
            const std::size_t told = script_->prompts().size();
            const int logouts = sim_->receivedCount(MSG_SESSION, SUB_LOGOUT);
            script_->answer(dialogs::OK);
            switch (c.stray) {
            case Stray::EarlierTablesRefusal: sim_->announceRefusal(forwardMsg_); break;
            case Stray::OtherPcNotice: sim_->announceOtherUserNotice(); break;
            case Stray::SystemLogout: sim_->announceForcedLogout(); break;
            }
            QSerialPort& line = link_->sioSocket;
            ASSERT_TRUE(QTest::qWaitFor([&line] { return line.bytesAvailable() > 0 || line.waitForReadyRead(1); }, 5000))
                << "announced";
            EndSession(end);
            ASSERT_EQ(script_->prompts().size(), told + 1) << "told before the end returns";
            EXPECT_EQ(script_->prompts().back().text, toldOf(c.stray));
            EXPECT_EQ(gbOnLine, 0);
            EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), logouts + (sessionStandsAfter(c.stray) ? 1 : 0));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, Readers, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });

} // namespace
