// Link / Mode On-Line that does not end on-line, with a configuration file open: the program stays
// off-line on that file. Its status bar names the file, and a sheet opened from the tree shows and
// saves the file's rows, never the work database made for the attempt.

#include "online_sheet_journey.h"

#include "fixture_file.h"

#include "app/frmPW.h"
#include "core/settings.h"
#include "link/link_message.h"

#include <QLabel>
#include <QTcpServer>

// Named: the file is built in one unit with the other on-line journeys.
namespace online_entry {

using sim::Outcome;

constexpr int kNameCol = 2;
constexpr int kRowOfPort1 = 2;
const QString kNameOfPort1 = QStringLiteral("SELECT name FROM 104 WHERE port_no = 1");

enum class Failure {
    NoSerialDevice,
    NothingListening,
    LoginRefused,
    OtherPcHoldsTheSystem,
    SilentSystem,
    PasscodeCancelled,
    FirstReadRefused,
};

struct Case {
    const char* name;
    Failure failure;
    std::vector<int> answers;   // to the boxes of the attempt, in order
};

std::string nameOf(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// A port of the loopback that nothing listens on.
std::uint16_t closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const std::uint16_t port = server.serverPort();
    server.close();
    return port;
}

class FailedModeOnLine : public OnlineSheetJourney, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        OnlineSheetJourney::SetUp();
        startSimulator(true);
        gbCommLog = 0;   // the attempts' log is not looked at here
        fixturePath_ = pathOf("DB_USER/fixture.dpl");
        MakeFixtureFile(fixturePath_, "Ab12");
        openByMenu(fixturePath_, "Ab12");
        ASSERT_TRUE(gdbWork);
    }

    void prepare(Failure failure)
    {
        switch (failure) {
        case Failure::NoSerialDevice:
            gtComm.LinkKind = kLinkSerial;
            settings::set("COMMSETUP", "COMPORT1_DEVICE", pathOf("no-such-device"));
            break;
        case Failure::NothingListening:
            window_->lnkController->sessionPort = closedPort();
            break;
        case Failure::LoginRefused:
            sim_->script().add(MSG_SESSION, Outcome::NotAccepted);
            break;
        case Failure::OtherPcHoldsTheSystem:
            sim_->setOtherUser(QStringLiteral("192.168.0.15"));
            break;
        case Failure::SilentSystem:
            sim_->script().add(MSG_SESSION, Outcome::Silence);
            break;
        case Failure::PasscodeCancelled:
            whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [] { press(Qt::Key_Escape); });
            break;
        case Failure::FirstReadRefused:
            sim_->script().add(141, Outcome::NotAccepted);
            break;
        }
    }

    // What the work database holds of port 1's name.
    static std::vector<QStringList> workNameOfPort1()
    {
        const QString work = dbDir() + "/workdb.mdb";
        if (!QFile::exists(work))
            return {};
        try {
            std::vector<QStringList> names;
            auto rows = db::Database::open(work, true)->openRecordset(kNameOfPort1);
            for (; !rows->eof(); rows->moveNext())
                names.push_back({rows->field(0).textOr()});
            return names;
        } catch (const std::exception&) {
            return {};   // no table 104 there: nothing of the sheet's either
        }
    }
};

TEST_P(FailedModeOnLine, LeavesTheProgramOffLineOnItsFile)
{
    const Case& c = GetParam();
    prepare(c.failure);
    {
        dialogs::Script user;
        for (int answer : c.answers)
            user.answer(answer);
        chooseFromMenu(1, window_->mnuLink[0]);
        ASSERT_TRUE(QTest::qWaitFor([&user, &c] { return user.prompts().size() >= c.answers.size(); }, 20000))
            << boxesOf(user).join(" | ").toStdString();
        settleFor(50);
        EXPECT_EQ(user.prompts().size(), c.answers.size()) << boxesOf(user).join(" | ").toStdString();
    }
    ASSERT_EQ(gbOnLine, 0);
    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(gdbWork->path(), fixturePath_);
    EXPECT_TRUE(window_->sbPanels[2]->text().startsWith(fixturePath_)) << window_->sbPanels[2]->text().toStdString();
    EXPECT_TRUE(window_->mnuFile[2]->isEnabled()) << "File / Close offered";

    frmChild& names = openSheetByKeys(104);
    typeIntoCell(names, kRowOfPort1, kNameCol, "Lobby");
    save();
    EXPECT_EQ(names.Modified(), 0);
    EXPECT_EQ(recordsOfSavedFile(kNameOfPort1), std::vector<QStringList>{{"Lobby"}});
    EXPECT_NE(workNameOfPort1(), std::vector<QStringList>{{"Lobby"}});
}

const std::vector<Case> kCases = {
    {"NoSerialDevice", Failure::NoSerialDevice, {dialogs::OK}},
    {"NothingListening", Failure::NothingListening, {dialogs::OK}},
    {"LoginRefused", Failure::LoginRefused, {dialogs::OK}},
    {"OtherPcHoldsTheSystem", Failure::OtherPcHoldsTheSystem, {dialogs::No}},
    {"SilentSystem", Failure::SilentSystem, {dialogs::OK}},
    {"PasscodeCancelled", Failure::PasscodeCancelled, {dialogs::Yes}},
    {"FirstReadRefused", Failure::FirstReadRefused, {dialogs::OK}},
};

INSTANTIATE_TEST_SUITE_P(Failures, FailedModeOnLine, ::testing::ValuesIn(kCases), nameOf);

// With no file open, the work database made for the attempt closes with it: nothing is left to
// read or write, and the status bar says no database is open.
class FailedModeOnLineWithoutAFile : public OnlineSheetJourney {};

TEST_F(FailedModeOnLineWithoutAFile, LeavesNoDatabaseOpen)
{
    startSimulator(true);
    gbCommLog = 0;
    window_->lnkController->sessionPort = closedPort();
    dialogs::Script user;
    user.answer(dialogs::OK);
    chooseFromMenu(1, window_->mnuLink[0]);
    ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.prompts().empty(); }, 20000));
    settleFor(50);
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(gdbWork, nullptr) << "the work database stays open off-line";
    EXPECT_EQ(window_->sbPanels[2]->text(), text(6041));
    EXPECT_FALSE(window_->mnuFile[2]->isEnabled()) << "File / Close offered";
}

} // namespace online_entry
