// The on-line login through the passcode window, against the simulated system on loopback:
// the system information, the initial reads, the on-line tree, and the ways the start fails.

#include "online_fixture.h"
#include "../common/outside_wait.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/frmSelectItem.h"
#include "dbtools/frmNewPW.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"
#include "transfer/decoder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

namespace {

using sim::Outcome;

constexpr int kSettingsMessage = 141;   // system options, table 860

// Starts the program with its link pointed at the simulator but leaves the login to the tests,
// which run it through goOnLine. The hook on received data gives the tables read during the login
// known contents, so the expected flags, passcode and menu do not depend on the message map.
class OnLineLoginTest : public OnLineTest {
protected:
    void SetUp() override
    {
        OnLineTest::SetUp();
        // Byte i ends up in field i of 860. Options 5 and 25 are set by 1 and option 39 by 2,
        // while option 34 stays 0, which gives the flags -1, -1, 0, -1 that the first test
        // expects.
        QByteArray options(64, '\0');
        options[5] = 1;
        options[25] = 1;
        options[39] = 2;
        sim_->store().setReplyData(kSettingsMessage, options);
        ASSERT_NO_FATAL_FAILURE(startAgainstSimulator(kLinkLan));
        // The controller exists only after the start above, hence the guard on that line. The
        // program's own storing still runs first and its result is passed back unchanged; the
        // tables are replaced after it, or it would write over them.
        window_->lnkController->shell.storeReceivedMessageData = [this](std::int16_t msgId, std::int32_t count) {
            const bool stored = StoreReceivedMessageData(msgId, count);
            replaceReadTables(msgId, count);
            return stored;
        };
    }

    // The tables the passcode window reads, written here whatever the message map makes of
    // the simulator's bytes: the options of 141 byte by byte, a tenant 0 passcode, one MMC
    // open to ADMIN users.
    void replaceReadTables(std::int16_t msgId, std::int32_t count)
    {
        if (msgId == kSettingsMessage) {
            gdbWork->execute("DELETE * FROM 860");
            auto options = gdbWork->openRecordset("SELECT * FROM 860");
            options->addNew();
            // Bounded by both the reply and the table: a longer reply is cut at the last field,
            // and a shorter one leaves the remaining fields unset.
            for (int i = 0; i < std::min<int>(count, options->fieldCount()); ++i)
                options->setField(i, int(gaReceiveData[std::size_t(i)]));
            options->update();
        } else if (msgId == 96) {
            gdbWork->execute("DELETE * FROM 201");
            gdbWork->execute("INSERT INTO 201 (tenant_no, passcode) VALUES (0, '7777')");
        } else if (msgId == 103) {
            gdbWork->execute("DELETE * FROM 802");
            gdbWork->execute("INSERT INTO 802 (mmc_no, tenant1, tenant2) VALUES ('724', 1, 0)");
        }
    }

    // Link / Mode : On-Line, the passcode window answered by `drive`.
    void goOnLine(const std::function<void(frmPW&)>& drive)
    {
        whenPasscodeWindowShows(drive);
        window_->mnuLink_Click(0);
    }

    // Message ids in the order the simulator holds them, without the session messages that carry
    // login and logout. Tests compare the whole list, so an extra, missing or reordered read fails
    // them.
    std::vector<int> requestsAfterLogin() const
    {
        std::vector<int> ids;
        for (const sim::Received& message : sim_->received()) {
            if (message.msgId != MSG_SESSION)
                ids.push_back(message.msgId);
        }
        return ids;
    }
};

TEST_F(OnLineLoginTest, TheSystemsPasscodeOpensTheOnLineModeAndItsTree)
{
    dialogs::Script user;
    // One OK for one refusal: 4320 is turned down, then 4321 is accepted in the same window.
    user.answer(dialogs::OK);
    goOnLine([](frmPW& pw) {
        EXPECT_EQ(pw.windowTitle(), text(380));
        enter(pw, "4320");
        enter(pw, "4321");
    });
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_TRUE(window_->mnuLink[1]->isVisible()) << "on-line mode";
    EXPECT_EQ(requestsAfterLogin(), (std::vector<int>{141, 145, 144, 118, 163, 18, 130, 140}));
    // Versions are kept as major * 100 + minor, so 1.75 reads 175.
    EXPECT_EQ(gnSystemVersion, 175);
    EXPECT_EQ(gnDbVersion, 175);
    EXPECT_EQ(gnIdleLimit, 5);
    EXPECT_EQ((std::array<int, 4>{gbSystemOption5, gbSystemOption25, gbSystemOption34, gbSystemOption39}),
              (std::array<int, 4>{-1, -1, 0, -1}));
    EXPECT_TRUE(gdbWork->openRecordset("SELECT * FROM 20000")->field(4).isNull())
        << "the system's passcode is not kept in clear";
    const QTreeWidget& tree = *window_->tvTreeView;
    // The on-line branch is expected as the last top-level node, with MMC 990 as its single child.
    const QTreeWidgetItem* last = tree.topLevelItem(tree.topLevelItemCount() - 1);
    EXPECT_EQ(keyOf(last), "on");
    ASSERT_EQ(last->childCount(), 1);
    EXPECT_TRUE(last->child(0)->text(0).startsWith("990 : "));
}

TEST_F(OnLineLoginTest, AdminLogsInWithTenant0sPasscodeAndSeesHisMmcs)
{
    gnUserMode = 1;
    // The content of these two replies does not matter, since replaceReadTables writes tables 201
    // and 802 once they arrive. They have to exist so that the messages are received at all.
    sim_->store().setReplyData(96, QByteArray(8, '\0'));
    sim_->store().setReplyData(103, QByteArray(8, '\0'));
    dialogs::Script user;
    user.answer(dialogs::OK);
    goOnLine([](frmPW& pw) {
        enter(pw, "4321");   // the system's own passcode is not the ADMIN's
        enter(pw, "7777");
    });
    EXPECT_EQ(user.prompts().back().text, text(2226));
    EXPECT_EQ(gbOnLine, -1);
    // Table 802 was given one row, for 724, so the ADMIN's menu holds that one item.
    EXPECT_EQ(textsOf(gaMenuItems), QStringList{"724 : Dial Number Plan"});
}

TEST_F(OnLineLoginTest, ALostLinkDuringTheReadsEndsTheStart)
{
    // Gives message 118 a body of 3 * 72 = 216 bytes, so that there is a reply to break off in the
    // middle.
    sim_->store().setReplyData(118, QByteArray(3 * 72, '\0'));
    sim_->script().add(118, Outcome::DropMidReply);
    dialogs::Script user;
    user.answer(dialogs::OK);
    goOnLine([](frmPW& pw) { enter(pw, "4321"); });
    // One box: the link's own, not a second one of the passcode window saying the same.
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_TRUE(user.prompts()[0].text.startsWith(text(2227))) << user.prompts()[0].text.toStdString();
    EXPECT_EQ(user.prompts()[0].title, text(2228));
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_FALSE(gdbWork);
    // The reads stop at the broken one: 163, 18, 130 and 140, which follow 118 in a full login,
    // are not requested.
    EXPECT_EQ(requestsAfterLogin(), (std::vector<int>{141, 145, 144, 118}));
}

TEST_F(OnLineLoginTest, ASystemBeyondTheNewestVersionIsAskedAbout)
{
    struct VersionCase {
        std::uint8_t softwareMajor, softwareMinor, configMajor, configMinor;
    };
    // The configuration version 2.20, reported, or taken from the software version.
    int logouts = 0;
    // The second case has 255 for both configuration numbers, which stands for a version not
    // reported, so 2.20 must come from the software version instead.
    for (const VersionCase& c : {VersionCase{1, 75, 2, 20}, VersionCase{2, 20, 255, 255}}) {
        sim::SystemInfo info;
        info.softwareMajor = c.softwareMajor;
        info.softwareMinor = c.softwareMinor;
        info.configMajor = c.configMajor;
        info.configMinor = c.configMinor;
        sim_->store().setSystemInfo(info);
        dialogs::Script user;
        user.answer(dialogs::No);
        goOnLine([](frmPW& pw) { enter(pw, "4321"); });
        ASSERT_FALSE(user.prompts().empty());
        EXPECT_EQ(user.prompts().back().text, text(2229) + "\n" + text(2230) + "\n" + text(2231));
        // 2.20 makes 220, above the newest known 180. The version is held at 180 even though the
        // user answers No and the start is given up.
        EXPECT_EQ(gnDbVersion, 180);
        EXPECT_EQ(gbOnLine, 0);
        ++logouts;
        // The simulator counts logouts over the whole test, so the first round waits for 1 and the
        // second for 2. The wait is needed because the logout may reach the simulator after
        // goOnLine has returned.
        EXPECT_TRUE(waitUntilOutside([&] { return sim_->receivedCount(MSG_SESSION, SUB_LOGOUT) == logouts; }));
        // The link is closed here so that the next round logs in over a new one, with the system
        // information set for it.
        CloseLink();
    }
}

// A download into a new file: the window offers only the system's country, asks no version,
// and makes the file at the system's configuration version before the transfer selection, beside
// its name: a download cancelled in the selection leaves nothing under the name.
TEST_F(OnLineLoginTest, ADownloadIntoANewFileTakesTheSystemsCountryAndVersion)
{
    sim::SystemInfo info;
    info.country = 6;
    // Both versions become 1.50, the 150 expected below for the connected system and for the new
    // file.
    info.softwareMinor = 50;
    info.configMinor = 50;
    sim_->store().setSystemInfo(info);
    goOnLine([](frmPW& pw) { enter(pw, "4321"); });
    ASSERT_EQ(gbOnLine, -1);
    ASSERT_EQ(gnDbVersion, 150);

    const QString path = pathOf("DB_USER/download.dpl");
    QStringList countries;
    bool countryFixed = false;
    bool selectionShown = false;
    std::optional<TFileIdentity> identity;
    bool table8411 = false;
    QTimer poll;
    poll.setInterval(1);
    // The windows are modal, so the menu click further down does not return until they are closed.
    // This timer fires inside their event loops and answers whichever one is active.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* select = qobject_cast<frmSelectItem*>(modal); select && select->isVisible()) {
            poll.stop();
            selectionShown = true;
            // The identity is read while the selection is open, and only if nothing stands under
            // the final name yet. If the file were already there, identity would stay empty and
            // the assertion after the click would fail.
            if (gdbWork && !QFile::exists(path)) {
                identity = ReadFileIdentity(*gdbWork);
                table8411 = gdbWork->hasTable("8411");
            }
            select->cmdButton[1]->click();
            return;
        }
        auto* window = qobject_cast<frmNewPW*>(modal);
        // A filled country list also marks the window as answered, so a later tick does not type
        // and click a second time.
        if (!window || !window->isVisible() || !countries.isEmpty())
            return;
        for (int i = 0; i < window->cboCountry->count(); ++i)
            countries << window->cboCountry->itemText(i);
        countryFixed = !window->cboCountry->isEnabled();
        window->txtPassword->setText("Zq9x");
        window->txtConfirm->setText("Zq9x");
        window->cmdOk->click();
    });
    poll.start();
    dialogs::Script user;
    user.answer(dialogs::Yes).file(path);
    window_->mnuLink_Click(2);

    EXPECT_EQ(countries, QStringList({"Italy"}));
    EXPECT_TRUE(countryFixed);
    // The two prompts are the file dialog and the question answered with Yes; a question about the
    // version would make a third.
    EXPECT_EQ(user.prompts().size(), 2u) << "no version question";
    EXPECT_TRUE(selectionShown) << "the transfer selection follows";
    ASSERT_TRUE(identity) << "the file the download fills is not beside its name";
    EXPECT_EQ(identity->Version, 150);
    EXPECT_EQ(identity->Country, 6);
    EXPECT_TRUE(table8411);
    EXPECT_FALSE(QFile::exists(path));
    // The unfinished file lies in the same folder, so the cancelled download must leave neither
    // the name itself nor a temporary file.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({"*.tmp"}, QDir::Files), QStringList{});
}

} // namespace
