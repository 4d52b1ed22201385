// The on-line editor end to end, through the main window against the simulated system over
// the LAN and a direct cable: Link / Mode On-Line, the passcode, the on-line tree; opening MMC
// 102 downloads it, an edited cell is saved and uploaded into the system's own table; a lost
// line during the upload is reported and, on the LAN, ends the on-line mode afterwards; Mode
// Off-Line ends it too.

#include "../tree/online_fixture.h"
#include "../common/outside_wait.h"
#include "transfer_link_fixture.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "core/paths.h"
#include "db/db.h"
#include "core/wait.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QTreeWidget>

namespace {

using sim::Outcome;

constexpr int kStations = 4;
constexpr int kOutsideNumberColumn = 4;   // the outside number of "all calls": field 2
constexpr int kForwardMsg = 3;            // the message of MMC 102

class OnLineEditor : public OnLineTest, public ::testing::WithParamInterface<LinkUnderTest> {
protected:
    void SetUp() override
    {
        OnLineTest::SetUp();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        seedSystem();
        startAgainstSimulator(GetParam() == LinkUnderTest::Lan ? kLinkLan : kLinkSerial);
    }

    // Four single-line stations 201-204 on ports 0-3, and a forward record of port 0.
    void seedSystem()
    {
        db::Database& system = sim_->store().database();
        for (int port = 0; port < kStations; ++port) {
            system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                          "VALUES (%1, 15, 0, 0, %1)").arg(port));
            system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) "
                                          "VALUES (%1, 15, '%2', '%2')").arg(port).arg(201 + port));
        }
        system.execute("INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '555', 0)");
    }

    void goOnLine()
    {
        whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
        window_->mnuLink_Click(0);
        ASSERT_EQ(gbOnLine, -1);
    }

    // The tree node of an MMC, clicked and double-clicked as the user does.
    frmChild* openFromTree(const QString& mmc)
    {
        QTreeWidget& tree = *window_->tvTreeView;
        for (QTreeWidgetItem* node : tree.findItems(mmc + " : ", Qt::MatchStartsWith | Qt::MatchRecursive)) {
            emit tree.itemClicked(node, 0);
            emit tree.itemDoubleClicked(node, 0);
            return ActiveSheetWindow();
        }
        return nullptr;
    }

    // On-line, MMC 102 open with the outside number of port 0 edited and not saved yet.
    frmChild* openEdited102()
    {
        goOnLine();
        frmChild* sheet = openFromTree("102");
        if (sheet)
            typeInto(sheet->grdForm(), sheet->grdForm().FixedRows(), kOutsideNumberColumn, "0123");
        return sheet;
    }

    static void typeInto(grid::GridModel& grid, int row, int col, const QString& text)
    {
        ASSERT_TRUE(grid.beginEdit(row, col));
        grid.setEditText(text);
        ASSERT_TRUE(grid.commitEdit());
    }

    QString systemDigitsOfPort0() const
    {
        auto rows = sim_->store().database().openRecordset("SELECT * FROM 102 WHERE port_no = 0");
        return rows->eof() ? QString("<none>") : rows->field(2).textOr("<Null>");
    }

    static QString workDigitsOfPort0()
    {
        auto rows = gdbWork->openRecordset("SELECT * FROM 102 WHERE port_no = 0");
        return rows->eof() ? QString("<none>") : rows->field(2).textOr("<Null>");
    }

    // How a message names the sheet of MMC 102: its number and its title.
    static QString sheetLineOf102()
    {
        for (const TMenuItem& item : gaMenuItems)
            if (item.MmcNo == 102)
                return "MMC " + item.Text;
        return "<MMC 102 is not in the list>";
    }

    // Runs the events as the program's own loop does between two user actions (a wait
    // would count as a routine still running) until done() holds or `ms` have passed.
    static bool settleUntil(const std::function<bool()>& done, int ms = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return done();
    }

    // An edited 102 open, what `send` makes the system send unasked on the LAN, and the end of
    // the on-line mode it brings: the texts of the boxes shown, each answered OK, until a while
    // after the sheets closed.
    QStringList toldOfUnaskedMessages(const std::function<void()>& send)
    {
        if (!openEdited102()) {
            ADD_FAILURE() << "MMC 102 did not open";
            return {};
        }
        dialogs::Script user;
        user.answer(dialogs::OK);
        send();
        EXPECT_TRUE(settleUntil([] { return gbOnLine == 0 && gnOpenSheets == 0; }));
        settleUntil([] { return false; }, 100);   // time for a second box
        QStringList texts;
        for (const dialogs::Prompt& prompt : user.prompts())
            texts << prompt.text;
        return texts;
    }
};

TEST_P(OnLineEditor, AnEditedCellReachesTheSystemsTable)
{
    goOnLine();
    frmChild* sheet = openFromTree("102");
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    ASSERT_EQ(grid.Rows() - grid.FixedRows(), kStations) << "the stations the download brought";
    const int row = grid.FixedRows();
    EXPECT_EQ(grid.TextMatrix(row, kOutsideNumberColumn), "555") << "downloaded before the sheet opened";

    typeInto(grid, row, kOutsideNumberColumn, "0123");
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(systemDigitsOfPort0(), "0123");
    EXPECT_EQ(gbSheetUploaded, -1);

    window_->mnuLink_Click(1);   // Mode Off-Line
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(gnOpenSheets, 0);
    EXPECT_TRUE(waitUntilOutside([this] { return sim_->receivedCount(MSG_SESSION, SUB_LOGOUT) == 1; }));
}

TEST_P(OnLineEditor, ALostLineDuringTheUploadIsReported)
{
    frmChild* sheet = openEdited102();
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    sim_->script().add(sim::kAnyMessage, Outcome::DropMidReply, 0);
    if (GetParam() == LinkUnderTest::Serial)
        shortTimeOuts(kScale);   // the line's silence ends by a time-out
    dialogs::Script user;
    user.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdSave);
    ASSERT_EQ(user.prompts().size(), 1u);
    if (GetParam() == LinkUnderTest::Lan) {
        // The on-line mode ends next and closes the sheet: the user learns the edit is lost.
        EXPECT_EQ(user.prompts()[0].text,
                  text(2227) + "\n" + text(9191) + "\n\n" + text(9850) + "\n" + sheetLineOf102());
        EXPECT_EQ(user.prompts()[0].title, text(2228));
    } else {
        // A line without an answer: no refusal. The table is named, not stored where its last
        // message never went, else not known.
        const std::vector<sim::Received>& sent = sim_->received();
        const bool lastWent = std::any_of(sent.begin(), sent.end(), [](const sim::Received& m) {
            return m.msgId == kForwardMsg && m.kind >= KIND_UPLOAD_SHEET && m.code == CODE_LAST;
        });
        EXPECT_EQ(user.prompts()[0].text, text(lastWent ? 9509 : 9513) + "\n    102 : Call Forward");
    }
    EXPECT_EQ(systemDigitsOfPort0(), "555") << "the system keeps its table";
    EXPECT_EQ(workDigitsOfPort0(), "555") << "the work database mirrors the system";
    EXPECT_EQ(gbSheetModified, -1) << "the sheet keeps the edit for another try";
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), kOutsideNumberColumn), "0123");
    EXPECT_EQ(gnOpenSheets, 1) << "nothing closed while the save ran";

    // Once the save is over, a LAN connection known to be gone ends the on-line mode without
    // telling the user again; the serial line is still open and waits for the next exchange.
    const bool lan = GetParam() == LinkUnderTest::Lan;
    settleUntil([] { return gbOnLine == 0; }, lan ? 30000 : 200);
    EXPECT_EQ(gbOnLine, lan ? 0 : -1);
    EXPECT_EQ(gnOpenSheets, lan ? 0 : 1);
    EXPECT_EQ(user.prompts().size(), 1u);
}

// A link that is gone (the LAN connection closed, the serial device removed) ends the on-line
// mode once the routine that found it is over, and the user is told once.
TEST_P(OnLineEditor, ALinkThatIsGoneEndsTheOnLineMode)
{
    goOnLine();
    ASSERT_NE(openFromTree("102"), nullptr);
    dialogs::Script user;
    user.answer(dialogs::OK);
    if (GetParam() == LinkUnderTest::Lan)
        sim_->dropLanConnections();
    else
        sim_.reset();   // its terminal goes with it

    EXPECT_TRUE(settleUntil([] { return gbOnLine == 0; }));
    EXPECT_EQ(gnOpenSheets, 0);
    EXPECT_EQ(gdbWork, nullptr) << "the closed mode of the main window";
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text, text(2227) + "\n" + text(9191));
    if (sim_)
        EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), 0) << "nothing can reach the system";
}

// A link lost between two exchanges ends the on-line mode too: before the sheets close, the
// message names the one whose edit never reached the system, and the work database, which
// mirrors the system, keeps what the system holds.
TEST_P(OnLineEditor, ALinkLostWhileASheetIsEditedNamesThatSheet)
{
    frmChild* sheet = openEdited102();
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    ASSERT_EQ(gbSheetModified, -1);
    dialogs::Script user;
    user.answer(dialogs::OK);
    if (GetParam() == LinkUnderTest::Lan)
        sim_->dropLanConnections();
    else
        sim_.reset();   // its terminal goes with it

    EXPECT_TRUE(settleUntil([] { return gbOnLine == 0 && gnOpenSheets == 0; }));
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text,
              text(2227) + "\n" + text(9191) + "\n\n" + text(9850) + "\n" + sheetLineOf102());
    auto work = db::Database::open(dbDir() + "/workdb.mdb");
    auto rows = work->openRecordset("SELECT * FROM 102 WHERE port_no = 0");
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->field(2).toText(), "555");
}

// Mode Off-Line with an edited sheet asks its save question first while the link can still take
// the change: Cancel stays on-line with the edit, Yes saves and sends it before the logout.
TEST_P(OnLineEditor, ModeOffLineLetsTheEditedSheetSendItsChangeFirst)
{
    frmChild* sheet = openEdited102();
    ASSERT_NE(sheet, nullptr);
    {
        dialogs::Script user;
        user.answer(dialogs::Cancel);
        window_->mnuLink_Click(1);
        ASSERT_EQ(user.prompts().size(), 1u);
        EXPECT_EQ(user.prompts()[0].text, text(2010));
        EXPECT_EQ(user.prompts()[0].style, dialogs::YesNoCancel | dialogs::Question);
    }
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_EQ(gnOpenSheets, 1);
    EXPECT_EQ(sheet->grdForm().TextMatrix(sheet->grdForm().FixedRows(), kOutsideNumberColumn), "0123");

    dialogs::Script user;
    user.answer(dialogs::Yes);
    window_->mnuLink_Click(1);
    EXPECT_EQ(systemDigitsOfPort0(), "0123");
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(gnOpenSheets, 0);
    EXPECT_TRUE(waitUntilOutside([this] { return sim_->receivedCount(MSG_SESSION, SUB_LOGOUT) == 1; }));
}

// A logout by the system ends the on-line mode unasked: the edit can no longer reach the
// system, and the message names the sheet whose edit was lost with it.
TEST_P(OnLineEditor, ALogoutBySystemWhileASheetIsEditedNamesThatSheet)
{
    if (GetParam() != LinkUnderTest::Lan)
        GTEST_SKIP() << "the simulator sends the notice unasked on the LAN";
    EXPECT_EQ(toldOfUnaskedMessages([this] { sim_->sendForcedLogout(); }),
              QStringList{text(2279) + "\n\n" + text(9975) + "\n" + sheetLineOf102()});
    EXPECT_EQ(systemDigitsOfPort0(), "555");
}

// Another PC's notice and the system's logout right behind it, while no routine runs: the logout
// alone is told, naming the sheet whose edit was lost.
TEST_P(OnLineEditor, ANoticeAndALogoutTogetherTellOnlyTheLogout)
{
    if (GetParam() != LinkUnderTest::Lan)
        GTEST_SKIP() << "the simulator sends the notices unasked on the LAN";
    EXPECT_EQ(toldOfUnaskedMessages([this] {
                  sim_->sendOtherUserNotice();
                  sim_->sendForcedLogout();
              }),
              QStringList{text(2279) + "\n\n" + text(9975) + "\n" + sheetLineOf102()});
}

// Another PC's notice while no routine runs: once, before the sheets close, the technician is told
// that another PC (by its address) logged in and the program is off-line, with the sheet whose
// edit never reached the system; it never waits to answer a later request.
TEST_P(OnLineEditor, AnotherPcsNoticeWhileIdleIsToldOnceAndEndsTheOnLineMode)
{
    if (GetParam() != LinkUnderTest::Lan)
        GTEST_SKIP() << "a notice the system sends unasked while the line is idle is a LAN message";
    EXPECT_EQ(toldOfUnaskedMessages([this] {
                  sim_->setOtherUser("10.1.2.3");
                  sim_->sendOtherUserNotice();
              }),
              QStringList{text(9873) + " (10.1.2.3)\n\n" + text(9850) + "\n" + sheetLineOf102()});
}

// A line that drops and a connection that is closed on purpose are told apart: Mode Off-Line
// shows no lost-link message.
TEST_P(OnLineEditor, ModeOffLineIsNotALostLink)
{
    goOnLine();
    dialogs::Script user;
    window_->mnuLink_Click(1);
    settleUntil([] { return false; }, 200);
    EXPECT_TRUE(user.prompts().empty());
}

// The main window on-line: the status bar names the mode and the link, and the tree ends with
// the group of the items that exist only on-line. With CORV_SCREENSHOT_DIR set the window is
// saved there as a picture, a sheet open.
TEST_P(OnLineEditor, TheMainWindowShowsTheOnLineMode)
{
    goOnLine();
    EXPECT_EQ(window_->sbPanels[1]->text(), text(6043));
    if (GetParam() == LinkUnderTest::Lan) {
        EXPECT_TRUE(window_->sbPanels[2]->text().contains("127.0.0.1"));
    }
    const QTreeWidget& tree = *window_->tvTreeView;
    const QTreeWidgetItem* last = tree.topLevelItem(tree.topLevelItemCount() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(keyOf(last), "on");
    ASSERT_NE(openFromTree("102"), nullptr);

    const QString folder = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    window_->resize(1100, 720);
    window_->show();
    // The groups closed but the on-line one, so it shows below them.
    window_->tvTreeView->collapseAll();
    window_->tvTreeView->topLevelItem(window_->tvTreeView->topLevelItemCount() - 1)->setExpanded(true);
    QApplication::processEvents();
    const QString name = QStringLiteral("transfer_online_%1.png").arg(GetParam() == LinkUnderTest::Lan ? "lan" : "serial");
    EXPECT_TRUE(window_->grab().save(folder + "/" + name));
}

INSTANTIATE_TEST_SUITE_P(Links, OnLineEditor, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });

} // namespace
