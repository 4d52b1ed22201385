// Bulk transfers on-line as a technician runs them: Link / Mode On-Line with the passcode typed,
// Link / Download from System or Upload to System by the mouse, the file's passcode typed, the
// tables chosen with clicks in the selection window, and the box that ends the run. Every count
// and name in that box is checked against what the simulated system itself received, answered
// and stored.

#include "journey.h"

#include "../common/outside_program.h"
#include "../common/outside_wait.h"
#include "../common/simulated_system.h"

#include "app/bulk_transfer.h"
#include "app/derEdevud.h"
#include "app/frmLoad.h"
#include "app/frmPW.h"
#include "app/frmSelectItem.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/wait.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "link/link_controller.h"
#include "link/session_events.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"
#include "transfer/bulk_compare.h"
#include "transfer/decoder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <iostream>

namespace {

using sim::Outcome;

constexpr int kForwardMsg = 3;     // MMC 102, the last position of a download of 102
constexpr int kPlanMsg = 118;      // MMC 724
constexpr int kPortsMsg = 145;     // table 8061
constexpr int kCardsMsg = 144;     // MMC 806
constexpr int kAfterPlanMsg = 130; // the position after 724 in a download of 102
// A download of 102 asks for these, in order; an upload of the file sends the first three and 102.
const std::vector<int> kDownloadIds = {145, 144, 118, 130, 141, 18, 3};
const std::vector<int> kUploadIds = {kPortsMsg, kCardsMsg, kPlanMsg, kForwardMsg};

// The reason line of another PC's notice: the text and the simulated other PC's address.
QString otherPc()
{
    return text(9873) + " (192.168.0.15)";
}

QString titleOf(int msgId)
{
    std::int16_t mmc = 0;
    QString title;
    GetTreeText(std::int16_t(msgId), mmc, title);
    return title;
}

class RunJourney : public JourneyTest {
protected:
    virtual bool lan() const = 0;

    void SetUp() override
    {
        JourneyTest::SetUp();
        // Answers come well inside a tenth of the link's time-outs on a loaded machine too.
        timing::setScale(0.1);
        SetTransferClock([] { return std::int64_t(0); });   // elapsed times [ 0 : 0 ] under any load
        sim_ = MakeSimulator(pathOf("simulator.db"));
        LoadProgramTemplate(*sim_);
        db::Database& system = sim_->store().database();
        system.execute("INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '555', 0)");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
        ASSERT_TRUE(sim_->start());
        file_ = configurationFile("run.dpl");
        for (const QString sql : {"INSERT INTO 806 (cabinet_no, slot_no, card_id, card_choice, spare4, spare5, card2_id) "
                                  "VALUES (0, 0, 5, 0, 0, 0, 0)",
                                  "INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (0, 15, 0, 0, 0)"}) {
            system.execute(sql);
            executeOn(file_, sql);
        }
        executeOn(file_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
        executeOn(file_, "INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '111', 0)");
        window_ = &start();
        PointLinkAt(*sim_, *window_, lan() ? kLinkLan : kLinkSerial);
        goOnLineByMenu("4321");
        ASSERT_EQ(gbOnLine, -1);
    }

    void TearDown() override
    {
        SetTransferClock(nullptr);
        CloseTransferWindow();
        EndLink();
        JourneyTest::TearDown();
        sim_.reset();
    }

    // Link / Download from System (menu entry 2) or Upload to System (3) by the mouse: the file
    // chosen, its passcode typed, only MMC 102 ticked (every MMC as the window opens when asked;
    // with verification when asked), the action button clicked; the boxes answered OK. The texts
    // of the boxes of the run, in order.
    QStringList run(int entry, bool verify = false, int boxes = 1, bool everyTable = false,
                    const std::function<void(const dialogs::Prompt&)>& whileFirstBoxUp = {})
    {
        for (int msgId : kDownloadIds)
            acksBefore_[msgId] = sim_->ackPoints(msgId).size();
        receivedBeforeRun_ = sim_->received().size();
        dialogs::Script user;
        if (entry == 2)
            user.answer(dialogs::No);
        user.file(file_);
        for (int i = 0; i < boxes; ++i) {
            if (i == 0 && whileFirstBoxUp)
                user.answer(dialogs::OK, whileFirstBoxUp);
            else
                user.answer(dialogs::OK);
        }
        alsoWhenShown([]() -> QWidget* { return qobject_cast<frmPW*>(QApplication::activeModalWidget()); },
                      [this] {
                          passcodeTitle_ = QApplication::activeModalWidget()->windowTitle();
                          screenshot(QApplication::activeModalWidget(), QStringLiteral("file_passcode_on_line"));
                          type("Ab12");
                          press(Qt::Key_Return);
                      });
        alsoWhenShown([]() -> QWidget* { return qobject_cast<frmSelectItem*>(QApplication::activeModalWidget()); },
                      [verify, everyTable] {
                          choose(*qobject_cast<frmSelectItem*>(QApplication::activeModalWidget()), verify, everyTable);
                      });
        chooseFromMenu(1, window_->mnuLink[entry]);
        QStringList texts;
        bool afterFile = false;
        for (const dialogs::Prompt& prompt : user.prompts()) {
            if (prompt.kind != dialogs::PromptKind::Message)
                afterFile = true;
            else if (afterFile)
                texts << prompt.text;
            if (prompt.kind == dialogs::PromptKind::Message)
                lastBox_ = prompt;
        }
        return texts;
    }

    static void choose(frmSelectItem& select, bool verify, bool everyTable)
    {
        if (!everyTable)
            tickOnly102(select);
        if (verify)
            click(select.chkUpload, select.chkUpload->rect().center());
        click(select.cmdButton[0], select.cmdButton[0]->rect().center());
    }

    static void tickOnly102(frmSelectItem& select)
    {
        click(select.chkAll, select.chkAll->rect().center());
        select.cboKinds->setFocus();
        while (select.cboKinds->currentText().toInt() > 100)
            press(Qt::Key_Up);
        int row = 1;
        while (row < select.grdMMC->Rows() && !select.grdMMC->TextMatrix(row, 2).startsWith("102 :"))
            ++row;
        QWidget* viewport = select.grdMMCView->viewport();
        const QPoint at = select.grdMMCView->cellRect(row, 3).center();
        click(viewport, at);
    }

    // Cancel clicked once the system sees the next table after `previous` begun: its message
    // received over the LAN, its ENQ answered on the cable.
    void cancelOnceNextBegins(int previous)
    {
        const std::size_t from = sim_->received().size();
        alsoWhenShown(
            [this, previous, from]() -> QWidget* {
                return sim_->nextTableBegun(previous, from) ? TransferWindow() : nullptr;
            },
            [] { click(TransferWindow()->cmdCancel, TransferWindow()->cmdCancel->rect().center()); });
    }

    // The tables whose reply the program acknowledged during the run, as the system counted them.
    std::vector<int> repliesTaken()
    {
        std::vector<int> taken;
        for (int msgId : kDownloadIds) {
            if (sim_->ackPoints(msgId).size() > acksBefore_[msgId])
                taken.push_back(msgId);
        }
        return taken;
    }

public:
    static QString stopped(int header, const QString& reason, int msgId, int countText, int done, int total)
    {
        return text(header) + "\n" + reason + "\n\n" + text(9863).arg(titleOf(msgId)) + "\n"
               + text(countText).arg(done).arg(total);
    }

protected:
    // The run's last box shown again by the dialog service, with its icon, title and wrapping
    // as the technician saw it, written to CORV_SCREENSHOT_DIR and closed with Return.
    void shoot(const QString& name)
    {
        const dialogs::ShownWindows shown;
        alsoWhenShown([]() -> QWidget* { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                      [name] {
                          screenshot(QApplication::activeModalWidget(), name);
                          press(Qt::Key_Return);
                      });
        dialogs::msgBox(lastBox_.text, lastBox_.style, lastBox_.title);
    }

    QString fileDigitsOfPort0() const
    {
        auto file = db::Database::open(file_);
        auto rows = file->openRecordset("SELECT * FROM 102 WHERE port_no = 0");
        return rows->eof() ? QString("<none>") : rows->field(2).textOr("<Null>");
    }

    std::unique_ptr<sim::Simulator> sim_;
    QString file_;
    std::map<int, std::size_t> acksBefore_;
    QString passcodeTitle_;   // of the passcode window of the last run
    std::size_t receivedBeforeRun_ = 0;   // messages the system received before the last run (the login's reads)
    dialogs::Prompt lastBox_{dialogs::PromptKind::Message, {}};   // acknowledgements before the run (the login's reads)
};

class OnlineRunJourney : public RunJourney, public ::testing::WithParamInterface<bool> {
protected:
    bool lan() const override { return GetParam(); }
};

// On-line, Link / Upload to System and Download from System ask for the file's passcode: the
// window is titled by it, not by the system's passcode that the login asks.
TEST_P(OnlineRunJourney, ThePasscodeWindowNamesTheFilesPasscode)
{
    run(3);
    EXPECT_EQ(passcodeTitle_, text(381)) << "Upload to System";
    EXPECT_EQ(sim_->storedUploads(), kUploadIds) << "the file's passcode let the upload in";
    passcodeTitle_.clear();
    run(2);
    EXPECT_EQ(passcodeTitle_, text(381)) << "Download from System";
}

// A notice in the same batch as the acknowledgement of 724: 724 went through, the stop is at 102.
TEST_P(OnlineRunJourney, ANoticeRightBehindTheLastAcknowledgementCountsTheTableAsSent)
{
    if (!lan())
        GTEST_SKIP() << "notices of another PC come over the LAN";
    sim_->script().add(kPlanMsg, Outcome::OtherUserBehind);
    const QStringList boxes = run(3);
    const std::vector<int> stored = sim_->storedUploads();
    ASSERT_EQ(stored, (std::vector<int>{kPortsMsg, kCardsMsg, kPlanMsg}));
    EXPECT_EQ(boxes, QStringList{stopped(9860, otherPc(), kForwardMsg, 9864, int(stored.size()), 4)});
    shoot("item1-upload-notice-behind-ack");
    EXPECT_EQ(TransferWindow()->lblLoad->text(), "The database upload was failed.");
    EXPECT_EQ(gbOnLine, 0);
}

TEST_P(OnlineRunJourney, ALogoutRightBehindTheLastAcknowledgementCountsTheTableAsSent)
{
    if (!lan())
        GTEST_SKIP() << "the notice behind an answer is a LAN batch";
    sim_->script().add(kPlanMsg, Outcome::LogoutBehind);
    const QStringList boxes = run(3);
    const std::vector<int> stored = sim_->storedUploads();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(boxes, (QStringList{stopped(9860, text(2279), kForwardMsg, 9864, 3, 4)})) << "told once, by the run";
}

// The system sends noise and then never answers 724: the run goes on and names it unanswered.
TEST_P(OnlineRunJourney, ARequestNeverAnsweredIsNamedUnansweredNotRefused)
{
    if (lan())
        GTEST_SKIP() << "a LAN request without an answer ends the run (its time-out)";
    timing::setScale(0.02);
    sim_->script().add(kPlanMsg, Outcome::GarbageThenSilence, 0);
    const QStringList boxes = run(2);
    const std::vector<int> taken = repliesTaken();
    EXPECT_EQ(taken, (std::vector<int>{145, 144, 130, 141, 18, 3}));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(text(9871) + "\n" + text(2310))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(text(9865).arg(int(taken.size())).arg(7) + "\n\n" + text(9926) + "\n    "
                                  + titleOf(kPlanMsg)))
        << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains(text(9868)));
    shoot("item2-serial-unanswered");
    EXPECT_EQ(fileDigitsOfPort0(), "555");
}

// Cancel while the last table is exchanged: every table came, the run says completed.
TEST_P(OnlineRunJourney, CancelDuringTheLastTableStillCompletesTheDownload)
{
    cancelOnceNextBegins(kDownloadIds[5]);
    const QStringList boxes = run(2);
    EXPECT_EQ(repliesTaken(), kDownloadIds);
    EXPECT_EQ(boxes, QStringList{text(2262) + "\n" + text(2310) + " [ 0 : 0 ]"});
    shoot("item3-cancel-at-last-download");
    EXPECT_EQ(fileDigitsOfPort0(), "555");
    EXPECT_EQ(gbOnLine, -1);
}

TEST_P(OnlineRunJourney, CancelDuringTheLastTableStillCompletesTheUpload)
{
    cancelOnceNextBegins(kPlanMsg);
    const QStringList boxes = run(3);
    EXPECT_EQ(sim_->storedUploads(), kUploadIds);
    EXPECT_EQ(boxes, QStringList{text(2260) + "\n" + text(2310) + " [ 0 : 0 ]"});
    shoot("item3-cancel-at-last-upload");
    EXPECT_EQ(TransferWindow()->lblLoad->text(), "Loading the database was completed.");
}

// A notice in the pause after 724 (LAN), or Cancel while 724 is exchanged: 724 came, the stop
// names the next table.
TEST_P(OnlineRunJourney, StoppedAtNamesTheFirstTableThatDidNotComeIn)
{
    if (lan()) {
        // The simulated system shares the program's thread: its notice goes out while the pause
        // runs the event loop, which a pause of the full length does but for its last moments. A
        // starved core may read it only in the next table's wait: the stop then names the table
        // after that one, which is as true.
        timing::setScale(1.0);
        sim_->script().add(kPlanMsg, Outcome::OtherUserAfter);
    } else
        cancelOnceNextBegins(kCardsMsg);
    const QStringList boxes = run(2);
    const std::vector<int> taken = repliesTaken();
    ASSERT_GE(taken.size(), 3u) << "724 came in";
    ASSERT_LT(taken.size(), kDownloadIds.size());
    EXPECT_TRUE(std::equal(taken.begin(), taken.end(), kDownloadIds.begin())) << "tables come in in list order";
    if (!lan())
        EXPECT_EQ(taken.size(), 3u) << "Cancel during 724: the run stops behind it";
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], stopped(9861, lan() ? otherPc() : text(9872), kDownloadIds[taken.size()], 9865, int(taken.size()), 7)
                            + "\n" + text(9866));
    shoot(lan() ? "item4-lan-notice-in-pause" : "item4-serial-cancel");
}

// The system logs the program out during the verification's re-download.
TEST_P(OnlineRunJourney, AStopInTheVerificationShowsInTheTransferWindow)
{
    sim_->script().add(kPlanMsg, Outcome::Accept);
    sim_->script().add(kPlanMsg, Outcome::ForcedLogout);
    const QStringList boxes = run(3, true);
    ASSERT_EQ(boxes.size(), 1) << "the logout is told once, by the run";
    EXPECT_TRUE(boxes[0].startsWith(text(9862) + "\n" + text(2279) + "\n\n" + text(9863).arg(titleOf(kPlanMsg))));
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->lblLoad->text(), text(9929));
    EXPECT_EQ(load->grdStatus->TextMatrix(2, 2), text(9928));
    EXPECT_EQ(load->cmdCancel->text(), "Close");
    screenshot(load, "item5-verification-stopped");
}

// Another program holds the file's write lock when the reply of 724 is stored.
TEST_P(OnlineRunJourney, AReplyTheFileCannotTakeStopsTheDownloadThere)
{
    LinkShell& shell = window_->lnkController->shell;
    shell.storeReceivedMessageData = [this](std::int16_t msgId, std::int32_t count) {
        if (msgId != kPlanMsg)
            return StoreReceivedMessageData(msgId, count);
        QProcess holder;
        if (!startOutsideProgram(holder, QStringLiteral(CORV_OTHER_WRITER), {"--hold", file_}))
            return false;
        while (!holder.canReadLine() && holder.waitForReadyRead(10000)) {
        }
        EXPECT_EQ(holder.readLine().trimmed(), "held") << holder.readAllStandardError().toStdString();
        const bool stored = StoreReceivedMessageData(msgId, count);
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
        return stored;
    };
    const QStringList boxes = run(2);
    const std::vector<int> taken = repliesTaken();
    EXPECT_EQ(taken, (std::vector<int>{145, 144, 118})) << "the reply of 724 came whole";
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], stopped(9861, text(9927), kPlanMsg, 9865, 2, 7) + "\n" + text(9866));
    shoot("item6-file-locked");
    EXPECT_EQ(gbOnLine, -1) << "the link is sound";
}

// A message 254 that is no notice before the reply of 724: the reply is still awaited and stored.
TEST_P(OnlineRunJourney, ASessionFrameThatIsNoNoticeLeavesTheRequestToItsReply)
{
    sim_->script().add(kPlanMsg, Outcome::SessionFrameFirst);
    executeOn(file_, "DELETE FROM 724");
    const QStringList boxes = run(2);
    EXPECT_EQ(repliesTaken(), kDownloadIds);
    EXPECT_EQ(boxes, QStringList{text(2262) + "\n" + text(2310) + " [ 0 : 0 ]"});
    auto file = db::Database::open(file_);
    EXPECT_FALSE(file->openRecordset("SELECT * FROM 724")->eof());
}

// The system's fault log holds entries of both groups, two of them marked for clearing. A
// download of every table, then an upload of the same file with verification: the upload sends
// the marked entry of one group, the log keeps every other entry, and 997 reads back the same.
TEST_P(OnlineRunJourney, AVerifiedUploadRightAfterAFullDownloadFindsTheFaultLogTheSame)
{
    db::Database& system = sim_->store().database();
    for (int group = 0; group < 2; ++group) {
        for (int entry = 0; entry < 3; ++entry) {
            system.execute(QString("INSERT INTO 997 (item, choice, clear, index, code, value) VALUES (%1, 0, %2, %3, 1, 5)")
                               .arg(group)
                               .arg(entry == 1 ? 1 : 0)
                               .arg(entry));
        }
    }
    const QStringList downloaded = run(2, false, 1, true);
    ASSERT_EQ(downloaded.size(), 1);
    EXPECT_TRUE(downloaded[0].startsWith(text(2262))) << downloaded[0].toStdString();
    CloseTransferWindow();
    const QStringList verified = run(3, true, 1, true);
    ASSERT_EQ(verified.size(), 1);
    EXPECT_TRUE(verified[0].contains("Not Same : 0,")) << verified[0].toStdString();
    int entries = 0;
    for (auto rows = system.openRecordset("SELECT * FROM 997"); !rows->eof(); rows->moveNext())
        ++entries;
    EXPECT_EQ(entries, 6) << "the log keeps every entry";
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    int row = 1;
    while (row < load->grdMMC->Rows() && !load->grdMMC->TextMatrix(row, 0).contains("997"))
        ++row;
    ASSERT_LT(row, load->grdMMC->Rows()) << "997 is verified";
    EXPECT_EQ(load->grdMMC->TextMatrix(row, 1), "Same");
}

// An upload of every table sends the ports table twice, ahead of the list and behind the cards,
// and the system refuses both: the run's box names it once among the refused tables.
TEST_P(OnlineRunJourney, ATableSentTwiceAndRefusedBothTimesIsNamedOnce)
{
    sim_->script().add(kPortsMsg, Outcome::NotAccepted, 0);
    const QStringList boxes = run(3, false, 1, true);
    EXPECT_GE(sim_->receivedCount(kPortsMsg), 2 * LINK_TRIES) << "both sends of the ports, every try refused";
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].count(titleOf(kPortsMsg)), 1) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(text(9867) + "\n    " + titleOf(kPortsMsg))) << boxes[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Links, OnlineRunJourney, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Lan" : "Serial"; });

} // namespace

namespace {

// A system notice (another PC's, or the system's logout) placed anywhere in the exchange of 724:
// the run's boxes, counts and "Stopped at" follow from what the simulated system itself took,
// stored or sent whole, and the file holds what the box says.
enum class Event { OtherUser, Logout };
enum class Placement { InTheAnswersWrite, AFewMsAfter, InThePause, InsideTheTable, InPlaceOfTheAnswer };
enum class Direction { Download, Upload };

struct EventCase {
    Event event;
    Placement placement;
    Direction direction;
    bool lan;
};

std::string nameOf(const EventCase& c)
{
    static const char* const placements[] = {"InTheAnswersWrite", "AFewMsAfter", "InThePause", "InsideTheTable",
                                             "InPlaceOfTheAnswer"};
    return std::string(c.event == Event::OtherUser ? "Notice" : "Logout") + placements[int(c.placement)]
           + (c.direction == Direction::Download ? "Download" : "Upload") + (c.lan ? "Lan" : "Serial");
}

std::vector<EventCase> everyEventCase()
{
    std::vector<EventCase> cases;
    for (Event event : {Event::OtherUser, Event::Logout})
        for (Placement placement : {Placement::InTheAnswersWrite, Placement::AFewMsAfter, Placement::InThePause,
                                    Placement::InsideTheTable, Placement::InPlaceOfTheAnswer})
            for (Direction direction : {Direction::Download, Direction::Upload})
                for (bool lan : {true, false})
                    cases.push_back({event, placement, direction, lan});
    return cases;
}

constexpr int kPlanRows = 30;   // rows of 724 in the file and the system: its upload takes several messages

class SessionEventJourney : public RunJourney, public ::testing::WithParamInterface<EventCase> {
protected:
    bool lan() const override { return GetParam().lan; }

    void SetUp() override
    {
        RunJourney::SetUp();
        if (!HasFatalFailure())
            giveThePlanManyRows(*sim_, file_);
    }

public:
    // The system's 724 differs from the file's: the file shows whether its reply was stored.
    static void giveThePlanManyRows(sim::Simulator& simulator, const QString& file_)
    {
        db::Database& system = simulator.store().database();
        system.execute("DELETE FROM 724");
        executeOn(file_, "DELETE FROM 724");
        for (int port = 0; port < kPlanRows; ++port) {
            const QString row = QString("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (%1, 15, '%2', '201')");
            system.execute(row.arg(port).arg("209"));
            executeOn(file_, row.arg(port).arg("201"));
        }
        simulator.prepareReplies();
    }

protected:

    void script()
    {
        const EventCase& c = GetParam();
        const bool notice = c.event == Event::OtherUser;
        switch (c.placement) {
        case Placement::InTheAnswersWrite:
            sim_->script().add(kPlanMsg, notice ? Outcome::OtherUserBehind : Outcome::LogoutBehind);
            break;
        case Placement::InThePause:
            sim_->setLanNoticeGap(3);
            [[fallthrough]];
        case Placement::AFewMsAfter:
            sim_->script().add(kPlanMsg, notice ? Outcome::OtherUserAfter : Outcome::LogoutAfter);
            break;
        case Placement::InsideTheTable:
            // A reply: after its first frame; an upload: behind the second message's acknowledgement.
            if (c.direction == Direction::Upload)
                sim_->script().add(kPlanMsg, Outcome::Accept);
            sim_->script().add(kPlanMsg, notice ? Outcome::OtherUserAmid : Outcome::LogoutAmid);
            break;
        case Placement::InPlaceOfTheAnswer:
            sim_->script().add(kPlanMsg, notice ? Outcome::OtherUser : Outcome::ForcedLogout);
            break;
        }
    }

    // The tables of a download the program took: it acknowledged the last frame, or (serial)
    // took that frame off the line, which a logout right behind it keeps from being acknowledged.
    std::vector<int> downloadTaken(std::size_t deliveredBefore)
    {
        const std::vector<int> acked = repliesTaken();
        const std::vector<int>& delivered = sim_->repliesDelivered();
        std::vector<int> taken;
        for (int msgId : kDownloadIds) {
            const bool wasDelivered =
                std::find(delivered.begin() + std::ptrdiff_t(deliveredBefore), delivered.end(), msgId) != delivered.end();
            if (std::find(acked.begin(), acked.end(), msgId) != acked.end() || (!lan() && wasDelivered))
                taken.push_back(msgId);
        }
        return taken;
    }

    QString planTenantInFile() const
    {
        auto file = db::Database::open(file_);
        auto rows = file->openRecordset("SELECT tenant1_no FROM 724 WHERE port_no = 0");
        return rows->eof() ? QString("<none>") : rows->field(0).textOr("<Null>");
    }

    QString planTenantInSystem()
    {
        auto rows = sim_->store().database().openRecordset("SELECT tenant1_no FROM 724 WHERE port_no = 0");
        return rows->eof() ? QString("<none>") : rows->field(0).textOr("<Null>");
    }

    // A step of a starved core can time out before the answer to 724's last message is read: the
    // event then ends the wait, and the program cannot know whether the system holds 724. Naming
    // it not known is true once that message went: the box counts the two tables before it, which
    // the system holds, and nothing after 724 reached the system.
    bool planToldNotKnownTruly(const QString& box, const QString& reason)
    {
        const QString notKnown = "\n\n" + text(9509) + "\n    " + titleOf(kPlanMsg);
        const bool told = box == stopped(9860, reason, kPlanMsg, 9864, 2, 4) + notKnown
                          || box == stopped(9860, reason, kForwardMsg, 9864, 2, 4) + notKnown;
        if (!told)
            return false;
        const auto& received = sim_->received();
        const bool lastWent = std::any_of(received.begin(), received.end(), [](const sim::Received& m) {
            return m.msgId == kPlanMsg && m.kind >= KIND_UPLOAD_FIRST && m.kind <= KIND_UPLOAD_LAST && m.code == sim::kCodeLast;
        });
        const std::vector<int> stored = sim_->storedUploads();
        EXPECT_TRUE(lastWent) << "told not known: 724's last message went";
        EXPECT_TRUE(stored.size() >= 2 && stored[0] == kPortsMsg && stored[1] == kCardsMsg) << "told sent: the system holds them";
        EXPECT_EQ(std::count(stored.begin(), stored.end(), kForwardMsg), 0) << "nothing went after 724";
        return true;
    }
};

// The run's last box for the tables that went `through`, the first positions of `ids`: stopped
// at the next one, or (the event behind the last table) the end of the list with the event told.
QString lastBoxOf(bool download, const std::vector<int>& ids, const std::vector<int>& through, const QString& reason)
{
    EXPECT_TRUE(through.size() <= ids.size() && std::equal(through.begin(), through.end(), ids.begin()))
        << "tables go through in list order";
    const int done = int(through.size());
    const int total = int(ids.size());
    if (through.size() < ids.size()) {
        return download ? RunJourney::stopped(9861, reason, ids[through.size()], 9865, done, total) + "\n" + text(9866)
                        : RunJourney::stopped(9860, reason, ids[through.size()], 9864, done, total);
    }
    return text(download ? 2262 : 2260) + "\n" + text(2310) + " [ 0 : 0 ]\n\n" + reason;
}

TEST_P(SessionEventJourney, TheBoxTellsWhatTheSystemRecordedAndTheFileHoldsIt)
{
    const EventCase& c = GetParam();
    script();
    const bool logout = c.event == Event::Logout;
    const QString reason = logout ? text(2279) : otherPc();
    const std::size_t deliveredBefore = sim_->repliesDelivered().size();
    const QStringList boxes = run(c.direction == Direction::Download ? 2 : 3);
    QStringList expected;   // one box: a logout is told once, by the run
    if (c.direction == Direction::Download) {
        const std::vector<int> taken = downloadTaken(deliveredBefore);
        expected << lastBoxOf(true, kDownloadIds, taken, reason);
        const bool planTaken = std::find(taken.begin(), taken.end(), kPlanMsg) != taken.end();
        EXPECT_EQ(planTenantInFile(), planTaken ? "209" : "201") << "the file holds what the box says";
        EXPECT_EQ(fileDigitsOfPort0(), "111");
    } else {
        if (c.placement == Placement::InsideTheTable)
            ASSERT_GE(sim_->receivedCount(kPlanMsg), 3) << "724 goes in several messages";
        // A table the system stored twice (a loaded machine waited out an answer and sent it
        // again whole) went once.
        std::vector<int> stored = sim_->storedUploads();
        stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
        expected << lastBoxOf(false, kUploadIds, stored, reason);
        const bool planStored = std::find(stored.begin(), stored.end(), kPlanMsg) != stored.end();
        EXPECT_EQ(planTenantInSystem(), planStored ? "201" : "209") << "the system holds what the box says";
        if (boxes.size() == 1 && boxes != expected && planToldNotKnownTruly(boxes[0], reason))
            expected = boxes;
    }
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(gbOnLine, 0);
    // Nothing is left over to be told again.
    yieldOnce();
    EXPECT_EQ(EndAwaitingRoutine(), LINK_OK);
}

INSTANTIATE_TEST_SUITE_P(Events, SessionEventJourney, ::testing::ValuesIn(everyEventCase()),
                         [](const auto& info) { return nameOf(info.param); });

// Another PC's notice just before a middle acknowledgement of 724 (LAN upload): nothing more goes
// to the system, and the run stops at 724, telling the notice.
class NoticeBeforeAMiddleAck : public RunJourney {
protected:
    bool lan() const override { return true; }
};

TEST_F(NoticeBeforeAMiddleAck, NothingMoreGoesAndTheRunStopsThere)
{
    SessionEventJourney::giveThePlanManyRows(*sim_, file_);
    sim_->script().add(kPlanMsg, Outcome::Accept);
    sim_->script().add(kPlanMsg, Outcome::OtherUserThenAck);
    const QStringList boxes = run(3);
    const auto& received = sim_->received();
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const sim::Received& m) { return m.msgId == kPlanMsg && m.kind >= KIND_UPLOAD_FIRST; }),
              2)
        << "the message under way, no more";
    EXPECT_EQ(sim_->storedUploads(), (std::vector<int>{kPortsMsg, kCardsMsg}));
    EXPECT_EQ(boxes, QStringList{stopped(9860, otherPc(), kPlanMsg, 9864, 2, 4)});
    EXPECT_EQ(gbOnLine, 0);
}

// 724 goes in several messages and one of its acknowledgements comes late, as an event of its own.
// Where it comes depends on the machine's load: after its wait (the table goes again from its
// first message, and is read back), in a later wait, after the run, or on a starved core in its
// own wait. No end comes and the line stays up, so wherever it comes the program can learn what
// the system holds: the run tells every table sent, which the system then holds, and an answer
// that paired with no message was checked by reading 724 back. No message of 724 ever went alone,
// out of its table.
class LateAcknowledgementJourney : public RunJourney, public ::testing::WithParamInterface<bool> {
protected:
    bool lan() const override { return GetParam(); }

    // The system's 724 is the file's: every row of it, none of the system's own left.
    bool systemHoldsTheFilesPlan()
    {
        int rows = 0;
        int fromTheFile = 0;
        for (auto plan = sim_->store().database().openRecordset("SELECT tenant1_no FROM 724"); !plan->eof(); plan->moveNext()) {
            ++rows;
            fromTheFile += plan->field(0).textOr() == "201" ? 1 : 0;
        }
        return rows == kPlanRows && fromTheFile == kPlanRows;
    }

    // Every try of 724 began at its first message and went on in order (a refused message going
    // again at once).
    void expectNoMessageWentAlone()
    {
        int previous = 0;
        for (const sim::Received& message : sim_->received()) {
            if (!isPlanUpload(message))
                continue;
            EXPECT_TRUE(message.sequence == 1 || message.sequence == previous || message.sequence == previous + 1)
                << "message " << message.sequence << " of 724 went after message " << previous;
            previous = message.sequence;
        }
    }

    static bool isPlanUpload(const sim::Received& message)
    {
        return message.msgId == kPlanMsg && message.kind >= KIND_UPLOAD_FIRST && message.kind <= KIND_UPLOAD_LAST;
    }

    // How often 724 went from its first message.
    int planPasses() const
    {
        const auto& received = sim_->received();
        return int(std::count_if(received.begin(), received.end(),
                                 [](const sim::Received& m) { return isPlanUpload(m) && m.sequence == 1; }));
    }

    // How often the system was asked for 724 after the late answer went (the login reads it too).
    int planReadsAfterTheLateAnswer() const
    {
        const auto& received = sim_->received();
        const std::vector<std::size_t>& later = sim_->laterAnswersSent();
        const std::size_t from = later.empty() ? received.size() : std::max(later.back(), receivedBeforeRun_);
        return int(std::count_if(received.begin() + std::ptrdiff_t(from), received.end(),
                                 [](const sim::Received& m) { return m.msgId == kPlanMsg && m.kind == KIND_REQUEST; }));
    }

    // Every 724 the system stored was whole.
    void expectEveryStoreWhole()
    {
        const std::vector<int> stores = sim_->storedSizes(kPlanMsg);
        ASSERT_FALSE(stores.empty());
        for (int size : stores)
            EXPECT_EQ(size, stores.front()) << "every 724 the system stored was whole";
    }

    // The run's one box says completed, and the system holds every table as the file has it.
    void expectTheRunTrue(const QStringList& boxes)
    {
        ASSERT_GE(sim_->receivedCount(kPlanMsg), 3) << "724 goes in several messages";
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], text(2260) + "\n" + text(2310) + " [ 0 : 0 ]") << "the session stood: every table known";
        EXPECT_TRUE(systemHoldsTheFilesPlan()) << "told completed: the system holds the file's 724";
        for (int msgId : {kPortsMsg, kCardsMsg, kForwardMsg})
            EXPECT_FALSE(sim_->storedSizes(msgId).empty()) << msgId << " told sent: the system holds it";
        expectNoMessageWentAlone();
        EXPECT_EQ(gbOnLine, -1);
    }

    // Once every late answer is out, the session ends as Mode Off-Line ends it. An acknowledgement
    // that paired with no message (the table went again, so one answer was left over) is checked by
    // reading 724 back once the program has read it, and nothing is told while the session stands.
    // The LAN reads it as it comes, so it is checked before the end; a serial line reads what the
    // system announced only when the program next talks, and where that is the logout, the end tells
    // 724 not known, which is then true. So the end tells 724 not known exactly where the system was
    // not asked for it after the late answer went. The test waits as the technician does after a
    // run, in the program's own loop, where no routine holds the session's check. (The end is
    // called, not chosen from the menu: the check of a late answer may hold the main window at any
    // moment.)
    void expectTheLateAnswerCheckedTrue()
    {
        dialogs::Script user;
        user.answer(dialogs::OK);
        ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 30000));
        const bool answerLeftOver = planPasses() > 1;
        if (lan() && answerLeftOver)
            EXPECT_TRUE(QTest::qWaitFor([this] { return planReadsAfterTheLateAnswer() > 0; }, 10000))
                << "the LAN read the late answer while the session stood: 724 is read back";
        EXPECT_EQ(user.prompts().size(), 0u) << "nothing is told while the system can be asked";
        EndSession(SessionEnd::ModeOffLine);
        QStringList told;
        for (const dialogs::Prompt& prompt : user.prompts())
            told << prompt.text;
        const bool checked = !answerLeftOver || planReadsAfterTheLateAnswer() > 0;
        if (checked)
            EXPECT_EQ(told, QStringList{}) << "checked: the system holds the file's 724";
        else
            EXPECT_EQ(told, QStringList{text(9509) + "\n    " + titleOf(kPlanMsg)}) << "never read back: not known";
        EXPECT_EQ(gbOnLine, 0);
    }
};

// The acknowledgement of 724's last message comes late, when the system has stored the table: 724
// goes again from its first message, never its last message alone (which the system would take for
// a new table of that one message). The system takes every message: each table it stored is whole.
class LateLastAcknowledgementJourney : public LateAcknowledgementJourney {};

TEST_P(LateLastAcknowledgementJourney, TheTableGoesAgainWholeAndTheRunSaysWhatTheSystemHolds)
{
    SessionEventJourney::giveThePlanManyRows(*sim_, file_);
    sim_->script().add(kPlanMsg, Outcome::LateAck);
    expectTheRunTrue(run(3));
    expectEveryStoreWhole();
    expectTheLateAnswerCheckedTrue();
}

INSTANTIATE_TEST_SUITE_P(Links, LateLastAcknowledgementJourney, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Lan" : "Serial"; });

// The second acknowledgement of 724 comes late, and the system answers the next message of 724
// (the first sent again, where the late acknowledgement met no wait) with E3. Where the late
// acknowledgement lands in that wait ahead of the E3, the LAN pairs it with the first message (an
// acknowledgement names no message: the protocol's limit), the rest of the table follows, and the
// system stores the table short of its first message. The E3 then pairs with no message: the table
// is read back, found short, and goes again. So a table stored between may be short; what the
// run tells is checked against what the system holds at its end.
class LateMiddleAcknowledgementJourney : public LateAcknowledgementJourney {};

TEST_P(LateMiddleAcknowledgementJourney, ThenE3ToTheNextMessageTheRunSaysWhatTheSystemHolds)
{
    SessionEventJourney::giveThePlanManyRows(*sim_, file_);
    sim_->script().add(kPlanMsg, Outcome::Accept);
    sim_->script().add(kPlanMsg, Outcome::LateAnswer);
    sim_->script().add(kPlanMsg, Outcome::Retry);
    expectTheRunTrue(run(3));
    expectTheLateAnswerCheckedTrue();
}

INSTANTIATE_TEST_SUITE_P(Links, LateMiddleAcknowledgementJourney, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Lan" : "Serial"; });

// A LAN reply that never comes in its time: the run stops there, told once by the run's box, and
// the reply sent late (while that box is up) is not taken.
class LateReplyJourney : public RunJourney {
protected:
    bool lan() const override { return true; }
};

TEST_F(LateReplyJourney, AReplyAfterItsTimeOutIsDroppedAndTheRunStopsThere)
{
    timing::setScale(0.02);
    sim_->script().add(kPlanMsg, Outcome::Held);
    const QStringList boxes = run(2, false, 1, false, [this](const dialogs::Prompt&) {
        sim_->releaseHeldAnswers();
        for (int i = 0; i < 20; ++i)
            yieldOnce();
    });
    EXPECT_EQ(repliesTaken(), (std::vector<int>{kPortsMsg, kCardsMsg}));
    EXPECT_EQ(boxes, (QStringList{stopped(9861, text(2309), kPlanMsg, 9865, 2, 7) + "\n" + text(9866)}));
    EXPECT_EQ(fileDigitsOfPort0(), "111");
}

// Another PC's notice inside the reply of 724, which then breaks off: the notice ends the reply
// at once (no wait for the rest), and the run's one box names the other PC with its address; the
// program goes off-line.
class NoticeInABrokenReply : public RunJourney, public ::testing::WithParamInterface<bool> {
protected:
    bool lan() const override { return GetParam(); }
};

TEST_P(NoticeInABrokenReply, TheRunsBoxNamesTheOtherPcToo)
{
    timing::setScale(0.02);
    SessionEventJourney::giveThePlanManyRows(*sim_, file_);
    sim_->script().add(kPlanMsg, Outcome::OtherUserAmidBreaksOff);
    const QStringList boxes = run(2);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(otherPc())) << boxes[0].toStdString();
    if (lan()) {
        EXPECT_EQ(repliesTaken(), (std::vector<int>{kPortsMsg, kCardsMsg}));
        EXPECT_EQ(boxes[0], stopped(9861, otherPc(), kPlanMsg, 9865, 2, 7) + "\n" + text(9866));
    }
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(fileDigitsOfPort0(), "111");
    yieldOnce();
    EXPECT_EQ(EndAwaitingRoutine(), LINK_OK) << "nothing left to be told again";
}

INSTANTIATE_TEST_SUITE_P(Links, NoticeInABrokenReply, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Lan" : "Serial"; });

} // namespace
