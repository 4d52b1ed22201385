// Bulk transfers end to end, through the main window against the simulated system over the LAN
// and a direct cable: Link / Download from System and Upload to System with a configuration
// file, the selection window driven with clicks, the run with its progress window, the
// verification after an upload with its report, and the ways a run ends early.

#include "../crash/file_content.h"
#include "../tree/online_fixture.h"
#include "transfer_link_fixture.h"

#include "app/bulk_transfer.h"
#include "app/derEdevud.h"
#include "app/frmData.h"
#include "app/frmDispMsg.h"
#include "app/frmLoad.h"
#include "app/frmPW.h"
#include "app/frmSelectItem.h"
#include "dbtools/frmNewPW.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/wait.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "link/link_globals.h"
#include "link/link_internal.h"
#include "link/link_message.h"
#include "link/request_end.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"
#include "sheetdef/lookups.h"
#include "transfer/bulk_compare.h"
#include "transfer/encoder.h"
#include "transfer/transfer_lists.h"
#include "shellstate/temporary_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include <unistd.h>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using sim::Outcome;

constexpr int kForwardMsg = 3;     // MMC 102
constexpr int kPlanMsg = 118;      // MMC 724
constexpr int kPortsMsg = 145;     // table 8061
constexpr int kAfterPlanMsg = 130; // the position after 724 in a download of 102
constexpr int kCardsMsg = 144;     // MMC 806
constexpr int kPartnerMsg = 18;    // MMC 217
constexpr int kItpMsg = 154;       // MMC 844

// The user's clicks in the selection window.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
void showHundred(frmSelectItem& select, int hundred)
{
    select.cboKinds->setFocus();
    while (select.cboKinds->currentText().toInt() < hundred)
        QTest::keyClick(select.cboKinds, Qt::Key_Down);
    while (select.cboKinds->currentText().toInt() > hundred)
        QTest::keyClick(select.cboKinds, Qt::Key_Up);
}
int rowOf(frmSelectItem& select, int mmc)
{
    for (int row = 1; row < select.grdMMC->Rows(); ++row) {
        if (select.grdMMC->TextMatrix(row, 2).startsWith(QString::number(mmc) + " :"))
            return row;
    }
    return -1;
}
// A double click on the box of the MMC's row, after showing its hundred.
void toggle(frmSelectItem& select, int mmc)
{
    showHundred(select, mmc / 100 * 100);
    const int row = rowOf(select, mmc);
    ASSERT_GT(row, 0) << "MMC " << mmc << " is not listed";
    select.grdMMC->ShowCell(row, 3);
    QWidget* viewport = select.grdMMCView->viewport();
    const QPoint at = select.grdMMCView->cellRect(row, 3).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}
// Clears every box, ticks the MMCs, presses the action button.
void chooseOnly(frmSelectItem& select, std::initializer_list<int> mmcs, bool verify = false)
{
    click(select.chkAll);
    for (int mmc : mmcs)
        toggle(select, mmc);
    if (verify)
        click(select.chkUpload);
    click(select.cmdButton[0]);
}

// A double click on a row of the progress window's result grid.
void doubleClickRow(frmLoad& load, int row)
{
    load.grdMMC->ShowCell(row, 0);
    QWidget* viewport = load.grdMMCView->viewport();
    const QPoint at = load.grdMMCView->cellRect(row, 0).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

void saveScreenshot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->window()->grab().save(dir + "/" + name + ".png");
}

// The title a run gives a position: its tree text.
QString titleOf(int msgId)
{
    std::int16_t mmc = 0;
    QString title;
    GetTreeText(std::int16_t(msgId), mmc, title);
    return title;
}

// The message boxes of the run: those after the file dialog that chose its file.
std::vector<dialogs::Prompt> runMessages(const std::vector<dialogs::Prompt>& prompts)
{
    auto first = prompts.begin();
    for (auto it = prompts.begin(); it != prompts.end(); ++it) {
        if (it->kind != dialogs::PromptKind::Message)
            first = it + 1;
    }
    return {first, prompts.end()};
}

// A message box as the user saw it, drawn for the screenshot folder.
void saveMessageShot(const dialogs::Prompt& prompt, const QString& name)
{
    if (qEnvironmentVariable("CORV_SCREENSHOT_DIR").isEmpty())
        return;
    // Drawn without showing: a shown box would count as one nobody answered.
    QMessageBox box(QMessageBox::Warning, prompt.title, prompt.text, QMessageBox::Ok);
    box.ensurePolished();
    box.adjustSize();
    saveScreenshot(&box, name);
}

int tick(frmSelectItem& select, int mmc)
{
    const int row = rowOf(select, mmc);
    return row < 0 ? -1 : select.grdMMC->cellChecked(row, 3);
}

std::uint8_t entryChecked(const frmSelectItem& select, int mmc)
{
    for (const TMenuItem& entry : select.Entries()) {
        if (entry.MmcNo == mmc)
            return entry.Checked;
    }
    return 1;
}

// The selection window alone, shown without a run behind it.
class SelectionWindow : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        startProgram();
        gnTransferMode = 2;
    }
    void TearDown() override
    {
        window_.reset();
        gnTransferMode = 0;
        gnUserMode = 0;
        TreeTest::TearDown();
    }
    frmSelectItem& open()
    {
        window_ = std::make_unique<frmSelectItem>();
        window_->show();
        QApplication::setActiveWindow(window_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }
    std::unique_ptr<frmSelectItem> window_;
};

TEST_F(SelectionWindow, TicksSurviveAChangeOfHundredAndBack)
{
    frmSelectItem& select = open();
    saveScreenshot(&select, "frmSelectItem");
    EXPECT_EQ(tick(select, 102), grid::flexChecked);
    toggle(select, 102);
    EXPECT_EQ(tick(select, 102), grid::flexUnchecked);
    showHundred(select, 400);
    EXPECT_EQ(entryChecked(select, 102), 0) << "the grid gave up the focus";
    showHundred(select, 100);
    EXPECT_EQ(tick(select, 102), grid::flexUnchecked);
    EXPECT_EQ(tick(select, 100), grid::flexChecked);
    toggle(select, 102);
    EXPECT_EQ(tick(select, 102), grid::flexChecked);
}

// Every title shows whole in the name column in every language; where the usual width holds
// them all, as in English, the column keeps it.
TEST_F(SelectionWindow, TheNameColumnHoldsEveryTitleInEveryLanguage)
{
    const std::uint8_t before = gnLanguage;
    for (std::uint8_t language : {0, 1, 7, 8, 10}) {
        gnLanguage = language;
        frmSelectItem& select = open();
        const int columnPixels = select.grdMMCView->twipsToPixelsX(select.grdMMC->ColWidth(2));
        const int room = grid::CellTextRect(QRect(0, 0, columnPixels, 1)).width();
        const QFontMetrics metrics(select.grdMMCView->font());
        for (const TMenuItem& entry : select.Entries())
            EXPECT_LE(metrics.horizontalAdvance(entry.Text), room) << int(language) << " " << entry.Text.toStdString();
        if (language == 0)
            EXPECT_EQ(select.grdMMC->ColWidth(2), 3700);
        EXPECT_GE(select.grdMMCView->width(), columnPixels) << int(language);
        saveScreenshot(&select, QStringLiteral("frmSelectItem-%1").arg(language));
    }
    gnLanguage = before;
}

TEST_F(SelectionWindow, AllOrNoneChangesEveryHundred)
{
    frmSelectItem& select = open();
    EXPECT_TRUE(select.chkAll->isChecked());
    click(select.chkAll);
    for (const TMenuItem& entry : select.Entries())
        EXPECT_EQ(entry.Checked, 0) << entry.Text.toStdString();
    showHundred(select, 800);
    ASSERT_GT(select.grdMMC->Rows(), 1);
    for (int row = 1; row < select.grdMMC->Rows(); ++row)
        EXPECT_EQ(select.grdMMC->cellChecked(row, 3), grid::flexUnchecked);
    click(select.chkAll);
    EXPECT_EQ(entryChecked(select, 102), 255);
    EXPECT_EQ(select.grdMMC->cellChecked(1, 3), grid::flexChecked);
}

TEST_F(SelectionWindow, AFourDigitMmcStandsUnderItsHundred)
{
    frmSelectItem& select = open();
    showHundred(select, 400);
    const int row = rowOf(select, 4251);
    ASSERT_GT(row, 0);
    EXPECT_EQ(select.grdMMC->TextMatrix(row, 1), "425");
    for (int r = 1; r < select.grdMMC->Rows(); ++r)
        EXPECT_TRUE(select.grdMMC->TextMatrix(r, 2).startsWith('4')) << r;
}

TEST_F(SelectionWindow, TheModeDecidesTheCaptionsAndTheHundreds)
{
    gnTransferMode = 1;
    {
        frmSelectItem& select = open();
        EXPECT_EQ(select.cmdButton[0]->text(), text(433));
        EXPECT_TRUE(select.chkUpload->isEnabled());
        click(select.chkUpload);
        EXPECT_EQ(gbVerifyAfterUpload, -1);
        EXPECT_EQ(select.cboKinds->count(), 9);
    }
    gnTransferMode = 2;
    gnUserMode = 1;
    gaMenuItems = {TMenuItem{0, 118, 724, 4, "724 : Dial Number Plan", 255}};
    frmSelectItem& select = open();
    EXPECT_EQ(gbVerifyAfterUpload, 0) << "cleared at every opening";
    EXPECT_FALSE(select.chkUpload->isEnabled());
    EXPECT_EQ(select.cmdButton[0]->text(), text(434));
    EXPECT_EQ(select.cboKinds->count(), 7);
    EXPECT_EQ(select.cboKinds->itemText(6), "700");
    showHundred(select, 700);
    EXPECT_EQ(rowOf(select, 724), 1);
}

class BulkTransfer : public OnLineTest, public ::testing::WithParamInterface<LinkUnderTest> {
protected:
    void SetUp() override
    {
        OnLineTest::SetUp();
        // The elapsed times read [ 0 : 0 ] however long the machine takes.
        SetTransferClock([] { return std::int64_t(0); });
        prepareDefinitions();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        db::Database& system = sim_->store().database();
        system.execute("INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '555', 0)");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
        startAgainstSimulator(GetParam() == LinkUnderTest::Lan ? kLinkLan : kLinkSerial);
        file_ = configurationFile("bulk.dpl");
        // The same cards and ports in the system and the file: the comparison before an upload
        // finds nothing and the selection window opens at once.
        for (const QString sql : {"INSERT INTO 806 (cabinet_no, slot_no, card_id, card_choice, spare4, spare5, card2_id) "
                                  "VALUES (0, 0, 5, 0, 0, 0, 0)",
                                  "INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (0, 15, 0, 0, 0)"}) {
            system.execute(sql);
            executeOn(file_, sql);
        }
        whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
        window_->mnuLink_Click(0);
        ASSERT_EQ(gbOnLine, -1);
    }

    // Changes to the definitions, made before the program starts.
    virtual void prepareDefinitions() {}

    // Runs `act` once, when the system sees the next table after `previous` begun (in a download
    // of 102 the third, 724, after 806): its request received over the LAN, its ENQ answered on
    // the cable. Timed by the line, not by the window, which shows a position before it goes.
    void whenNextTableBegins(QTimer& timer, int previous, std::function<void()> act)
    {
        const std::size_t from = sim_->received().size();
        QObject::connect(&timer, &QTimer::timeout, [this, &timer, previous, from, act = std::move(act)] {
            if (sim_->nextTableBegun(previous, from)) {
                timer.stop();
                act();
            }
        });
        timer.start(0);
    }

    // Where the verification's requests begin: behind the upload's last message (none before
    // the upload has begun).
    std::optional<std::size_t> afterTheUpload() const
    {
        const auto& received = sim_->received();
        const auto last = std::find_if(received.rbegin(), received.rend(), [](const sim::Received& message) {
            return message.kind >= KIND_UPLOAD_FIRST && message.kind <= KIND_UPLOAD_LAST;
        });
        if (last == received.rend())
            return std::nullopt;
        return std::size_t(received.rend() - last);
    }

    void TearDown() override
    {
        SetTransferClock(nullptr);
        drive_.reset();
        CloseTransferWindow();
        OnLineTest::TearDown();
    }

    // Answers the passcode window of the file, then lets `choose` drive the selection window.
    // Each runs from an event of its own: the polling timer cannot fire again while its slot runs.
    void driveWindows(std::function<void(frmSelectItem&)> choose)
    {
        drive_ = std::make_unique<QTimer>();
        drive_->setInterval(1);
        QObject::connect(drive_.get(), &QTimer::timeout, [this, choose = std::move(choose)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == handled_)
                return;
            handled_ = modal;
            if (auto* pw = qobject_cast<frmPW*>(modal)) {
                QTimer::singleShot(0, pw, [pw] { enter(*pw, "Ab12"); });
            } else if (auto* newFile = qobject_cast<frmNewPW*>(modal)) {
                QTimer::singleShot(0, newFile, [newFile] {
                    QTest::keyClicks(newFile->txtPassword, "Ab12");
                    QTest::keyClicks(newFile->txtConfirm, "Ab12");
                    QTest::keyClick(newFile->txtConfirm, Qt::Key_Return);
                });
            } else if (auto* select = qobject_cast<frmSelectItem*>(modal)) {
                drive_->stop();
                QTimer::singleShot(0, select, [select, choose] { choose(*select); });
            }
        });
        drive_->start();
    }

    // Link / Download from System into the file, `choose` in the selection window, then the
    // answers to the boxes that follow; what the user was asked.
    std::vector<dialogs::Prompt> download(std::function<void(frmSelectItem&)> choose,
                                          std::initializer_list<int> answers = {})
    {
        dialogs::Script user;
        user.answer(dialogs::No).file(file_);
        return transfer(user, 2, std::move(choose), answers);
    }

    // The same into a new file at `path`, its window given the passcode Ab12.
    std::vector<dialogs::Prompt> downloadIntoNewFile(const QString& path, std::function<void(frmSelectItem&)> choose,
                                                     std::initializer_list<int> answers = {})
    {
        dialogs::Script user;
        user.answer(dialogs::Yes).file(path);
        return transfer(user, 2, std::move(choose), answers);
    }

    // The files of a folder: a working copy or a journal left beside a file shows here.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::vector<dialogs::Prompt> upload(std::function<void(frmSelectItem&)> choose,
                                        std::initializer_list<int> answers = {})
    {
        dialogs::Script user;
        user.file(file_);
        return transfer(user, 3, std::move(choose), answers);
    }

    std::vector<dialogs::Prompt> transfer(dialogs::Script& user, int menu, std::function<void(frmSelectItem&)> choose,
                                          std::initializer_list<int> answers)
    {
        for (int answer : answers)
            user.answer(answer);
        driveWindows(std::move(choose));
        window_->mnuLink_Click(menu);
        return user.prompts();
    }

    QString fileDigitsOfPort0() const
    {
        auto file = db::Database::open(file_);
        auto rows = file->openRecordset("SELECT * FROM 102 WHERE port_no = 0");
        return rows->eof() ? QString("<none>") : rows->field(2).textOr("<Null>");
    }

    // The first message of every upload, as (id, kind), in order.
    std::vector<std::pair<int, int>> uploadStarts() const
    {
        std::vector<std::pair<int, int>> starts;
        for (const sim::Received& message : sim_->received()) {
            if (message.kind >= KIND_UPLOAD_FIRST && message.kind <= KIND_UPLOAD_LAST && message.sequence == 1)
                starts.emplace_back(message.msgId, message.kind);
        }
        return starts;
    }

    std::vector<int> requests() const
    {
        std::vector<int> ids;
        for (const sim::Received& message : sim_->received()) {
            if (message.kind < KIND_UPLOAD_SHEET && message.msgId != MSG_SESSION)
                ids.push_back(message.msgId);
        }
        return ids;
    }

    // The work database is current again, the program on-line with its idle timers.
    void expectBackOnLine() const
    {
        EXPECT_EQ(gbOnLine, -1);
        EXPECT_EQ(gnTransferMode, 0);
        ASSERT_TRUE(gdbWork);
        EXPECT_TRUE(gdbWork->path().endsWith("workdb.mdb"));
        EXPECT_TRUE(window_->mnuLink[1]->isVisible()) << "on-line mode";
        EXPECT_TRUE(window_->isEnabled());
    }

    // However the download ended, the file is back in its rollback journal with no log beside
    // it: the file alone holds all of it (header bytes 18 and 19: 1 for a rollback journal).
    void expectFileAloneOnDisk() const
    {
        EXPECT_FALSE(QFile::exists(file_ + "-wal"));
        QFile file(file_);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(20).mid(18), QByteArray("\x01\x01", 2));
    }

    QString file_;
    std::unique_ptr<QTimer> drive_;
    QPointer<QWidget> handled_;
};

TEST_P(BulkTransfer, ADownloadReplacesTheChosenTablesOfTheFile)
{
    executeOn(file_, "INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '111', 0)");
    const std::size_t before = sim_->received().size();
    const auto user = download([](frmSelectItem& select) { chooseOnly(select, {102, 806}); }, {dialogs::OK});
    EXPECT_EQ(fileDigitsOfPort0(), "555");
    std::vector<int> asked;
    for (std::size_t i = before; i < sim_->received().size(); ++i)
        asked.push_back(sim_->received()[i].msgId);
    EXPECT_EQ(asked, (std::vector<int>{145, 144, 118, 130, 141, 18, kForwardMsg, kCardsMsg}));
    EXPECT_EQ(user.back().text, text(2262) + "\n" + text(2310) + " [ 0 : 0 ]");
    EXPECT_EQ(TransferWindow(), nullptr);
    expectBackOnLine();
    expectFileAloneOnDisk();
}

TEST_P(BulkTransfer, NoSuchMmcLeavesItsTableAndTheDownloadGoesOn)
{
    executeOn(file_, "INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '111', 0)");
    sim_->script().add(kForwardMsg, Outcome::NoSuchMmc);
    const auto user = download([](frmSelectItem& select) { chooseOnly(select, {102, 724}); }, {dialogs::OK});
    EXPECT_EQ(fileDigitsOfPort0(), "111");
    EXPECT_EQ(requests().back(), kPlanMsg);
    auto file = db::Database::open(file_);
    EXPECT_FALSE(file->openRecordset("SELECT * FROM 724")->eof());
}

// 125 s on the transfer's clock read as two minutes and five seconds.
TEST_P(BulkTransfer, TheElapsedTimeReadsMinutesAndSeconds)
{
    std::int64_t now = 0;
    SetTransferClock([&now] { return now += 62'500; });
    const auto user = download([](frmSelectItem& select) { chooseOnly(select, {}); }, {dialogs::OK});
    EXPECT_TRUE(user.back().text.endsWith("[ 1 : 2 ]")) << user.back().text.toStdString();
    now = 0;
    SetTransferClock([&now] { return now += 125'000; });
    const auto again = download([](frmSelectItem& select) { chooseOnly(select, {}); }, {dialogs::OK});
    EXPECT_TRUE(again.back().text.endsWith("[ 2 : 5 ]"));
}

TEST_P(BulkTransfer, ASecondDownloadShowsTheProgressWindowAsTheFirst)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QStringList seen;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&seen] {
            if (frmLoad* load = TransferWindow(); load && load->isVisible() && seen.isEmpty())
                seen << load->cmdCancel->text() << load->lblLoad->text() << QString::number(load->Label1->isVisible());
        });
        look.start(0);
        download([](frmSelectItem& select) { chooseOnly(select, {}); }, {dialogs::OK});
        EXPECT_EQ(seen, (QStringList{text(340), text(342), "1"}));
    }
}

TEST_P(BulkTransfer, AnUploadSendsTheTablesWithDataFirstMiddleAndLast)
{
    executeOn(file_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
    executeOn(file_, "INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '777', 0)");
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {102}); }, {dialogs::OK});
    // 154 at position 0 is empty: no first kind at all; 102 is the last position.
    EXPECT_EQ(uploadStarts(), (std::vector<std::pair<int, int>>{
                                  {kPortsMsg, KIND_UPLOAD_MIDDLE}, {kCardsMsg, KIND_UPLOAD_MIDDLE},
                                  {kPlanMsg, KIND_UPLOAD_MIDDLE}, {kForwardMsg, KIND_UPLOAD_LAST}}));
    EXPECT_EQ(user.back().text, text(2260) + "\n" + text(2310) + " [ 0 : 0 ]");
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr) << "the window stays after an upload";
    EXPECT_EQ(load->lblLoad->text(), "Loading the database was completed.");
    EXPECT_EQ(load->cmdCancel->text(), "Close");
    click(load->cmdCancel);
    EXPECT_EQ(TransferWindow(), nullptr);
    expectBackOnLine();
}

TEST_P(BulkTransfer, TheTitleClosingLineAndButtonAreInTheLanguageShown)
{
    gnLanguage = 10;
    executeOn(file_, "INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '777', 0)");
    upload([](frmSelectItem& select) { chooseOnly(select, {102}); }, {dialogs::OK});
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->lblLoad->text(), QString::fromUtf8("Перенос базы данных завершён."));
    EXPECT_EQ(load->cmdCancel->text(), QString::fromUtf8("Закрыть"));
    EXPECT_EQ(load->windowTitle(), QString::fromUtf8("Передача/Загрузка"));
    click(load->cmdCancel);
    EXPECT_EQ(TransferWindow(), nullptr) << "the translated Close closes the window";
    gnLanguage = 0;
}

TEST_P(BulkTransfer, PositionZeroWithDataGoesFirst)
{
    executeOn(file_, "INSERT INTO 844 (port_no, itp_type) VALUES (0, 1)");
    executeOn(file_, "INSERT INTO 217 (port_no, partner) VALUES (0, 1)");
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {}); }, {dialogs::OK});
    EXPECT_EQ(uploadStarts(), (std::vector<std::pair<int, int>>{{kItpMsg, KIND_UPLOAD_FIRST},
                                                                 {kPortsMsg, KIND_UPLOAD_MIDDLE},
                                                                 {kCardsMsg, KIND_UPLOAD_MIDDLE},
                                                                 {kPartnerMsg, KIND_UPLOAD_LAST}}));
}

TEST_P(BulkTransfer, CancelInTheUploadLeavesTheWindowWithClose)
{
    executeOn(file_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [this, &press] {
        if (frmLoad* load = TransferWindow(); load && load->isVisible()) {
            press.stop();
            EXPECT_FALSE(window_->isEnabled()) << "the main window waits for the run";
            click(load->cmdCancel);
            EXPECT_FALSE(load->cmdCancel->isEnabled());
        }
    });
    press.start(0);
    const auto user = runMessages(upload([](frmSelectItem& select) { chooseOnly(select, {}); }, {dialogs::OK}));
    ASSERT_EQ(user.size(), 1u);
    EXPECT_TRUE(user[0].text.startsWith(text(9860) + "\n" + text(9872) + "\n\n")) << user[0].text.toStdString();
    EXPECT_EQ(uploadStarts().size(), 1u) << "the run stops after the entry under way";
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->lblLoad->text(), "The database upload was canceled.");
    EXPECT_EQ(load->cmdCancel->text(), "Close");
    EXPECT_TRUE(load->cmdCancel->isEnabled());
    expectBackOnLine();
}

TEST_P(BulkTransfer, CancelInTheDownloadKeepsWhatArrived)
{
    QTimer press;
    whenNextTableBegins(press, kCardsMsg, [] { click(TransferWindow()->cmdCancel); });
    download([](frmSelectItem& select) { chooseOnly(select, {102}); }, {dialogs::OK});
    EXPECT_EQ(TransferWindow(), nullptr);
    EXPECT_EQ(sim_->receivedCount(kForwardMsg), 0);
    auto file = db::Database::open(file_);
    EXPECT_FALSE(file->openRecordset("SELECT * FROM 724")->eof()) << "received before the cancel";
    EXPECT_EQ(fileDigitsOfPort0(), "<none>");
    expectBackOnLine();
    expectFileAloneOnDisk();
}

TEST_P(BulkTransfer, CancelInTheSelectionWindowSendsNothing)
{
    const std::size_t before = sim_->received().size();
    download([](frmSelectItem& select) { click(select.cmdButton[1]); });
    EXPECT_EQ(sim_->received().size(), before);
    EXPECT_EQ(TransferWindow(), nullptr);
    expectBackOnLine();
}

// A download into a new file builds it beside its name and puts it in place once every table came.
TEST_P(BulkTransfer, ADownloadIntoANewFileTakesItsNameOnceWhole)
{
    const QString folder = pathOf("site");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/download.dpl";
    QStringList besideDuringTheRun;
    QTimer look;
    whenNextTableBegins(look, kCardsMsg, [&] { besideDuringTheRun = filesIn(folder); });
    const auto user = downloadIntoNewFile(path, [](frmSelectItem& select) { chooseOnly(select, {102}); }, {dialogs::OK});
    EXPECT_EQ(user.back().text, text(2262) + "\n" + text(2310) + " [ 0 : 0 ]");
    EXPECT_FALSE(besideDuringTheRun.contains("download.dpl")) << "under its name before the download was whole";
    EXPECT_EQ(besideDuringTheRun.filter(".tmp").size(), 1) << besideDuringTheRun.join(' ').toStdString();
    EXPECT_EQ(filesIn(folder), QStringList{"download.dpl"});
    auto file = db::Database::open(path);
    auto rows = file->openRecordset("SELECT * FROM 102 WHERE port_no = 0");
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->field(2).textOr(), "555");
    expectBackOnLine();
}

// A download into a new file that does not bring every table leaves nothing under the name and
// nothing beside it, and says so.
TEST_P(BulkTransfer, ADownloadIntoANewFileThatIsNotWholeLeavesNothing)
{
    enum class End { RefusedTable, CancelInTheRun, CancelInTheSelection };
    const struct {
        const char* name;
        End end;
    } cases[] = {{"a table refused", End::RefusedTable},
                 {"Cancel in the run", End::CancelInTheRun},
                 {"Cancel in the selection", End::CancelInTheSelection}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = pathOf(QStringLiteral("site-%1").arg(int(c.end)));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/download.dpl";
        QTimer press;
        if (c.end == End::RefusedTable)
            sim_->script().add(kForwardMsg, Outcome::NotAccepted);
        if (c.end == End::CancelInTheRun)
            whenNextTableBegins(press, kCardsMsg, [] { click(TransferWindow()->cmdCancel); });
        std::vector<dialogs::Prompt> user;
        if (c.end == End::CancelInTheSelection)
            user = downloadIntoNewFile(path, [](frmSelectItem& select) { click(select.cmdButton[1]); });
        else
            user = downloadIntoNewFile(path, [](frmSelectItem& select) { chooseOnly(select, {102}); }, {dialogs::OK});
        if (c.end != End::CancelInTheSelection) {
            ASSERT_FALSE(user.empty());
            EXPECT_TRUE(user.back().text.contains(text(9512))) << user.back().text.toStdString();
            EXPECT_FALSE(user.back().text.contains(text(9866))) << user.back().text.toStdString();
        }
        EXPECT_EQ(filesIn(folder), QStringList{});
        expectBackOnLine();
    }
}

// The line goes while the third position is under way: a pulled cable or a removed device.
TEST_P(BulkTransfer, ADroppedLinkEndsTheDownloadOffLine)
{
    QTimer cut;
    whenNextTableBegins(cut, kCardsMsg, [this] {
        if (GetParam() == LinkUnderTest::Lan)
            sim_->dropLanConnections();
        else
            sim_.reset();   // its terminal goes with it
    });
    const std::size_t logins = sim_->receivedCount(MSG_SESSION);
    const auto user = download([](frmSelectItem& select) { chooseOnly(select, {102}); },
                               {dialogs::OK, dialogs::OK, dialogs::OK});
    ASSERT_FALSE(user.empty());
    EXPECT_TRUE(user.back().text.startsWith(text(9861) + "\n")) << user.back().text.toStdString();
    EXPECT_TRUE(user.back().text.contains("\n\n" + text(9863).arg("")) && user.back().text.endsWith(text(9866)))
        << user.back().text.toStdString();
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(TransferWindow(), nullptr);
    EXPECT_TRUE(window_->isEnabled());
    if (sim_)
        EXPECT_EQ(std::size_t(sim_->receivedCount(MSG_SESSION)), logins) << "no logout";
    expectFileAloneOnDisk();
}

// Three tables the system took, one it acknowledged but kept, two the file does not have.
TEST_P(BulkTransfer, TheVerificationComparesEveryUploadedTable)
{
    executeOn(file_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '209', '209')");
    executeOn(file_, "INSERT INTO 217 (port_no, partner) VALUES (0, 1)");
    sim_->script().add(kPlanMsg, Outcome::AckKeepTable, 0);
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {}, true); }, {dialogs::OK});
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(user.back().text,
              "Verifying the database was completed.\n( Same : 3, Not Same : 1, No Data : 2 )");
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    saveScreenshot(load, "frmLoad-verified");
    const QStringList expected = {"No Data", "Same", "Same", "Not Same", "No Data", "Same"};
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(load->grdMMC->TextMatrix(p + 1, 1), expected[p]) << p;
    EXPECT_EQ(load->grdMMC->cellBackColor(1, 0), grid::Rgb(255, 170, 170));
    EXPECT_EQ(load->grdMMC->cellBackColor(4, 1), grid::Rgb(187, 187, 255));
    EXPECT_NE(load->grdMMC->cellBackColor(2, 1), grid::Rgb(187, 187, 255));
    EXPECT_FALSE(load->lstLoad->isVisible());
    EXPECT_EQ(load->grdStatus->TextMatrix(3, 2), "0 : 0");
    EXPECT_EQ(load->lblLoad->text(), "Loading the database was completed.");

    QFile report(VerifyReportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(report.readAll()).split("\r\n");
    ASSERT_GE(lines.size(), 15);
    EXPECT_EQ(lines[0], QString(77, '-'));
    EXPECT_EQ(lines[1], "Upload File        [" + file_ + "]");
    EXPECT_EQ(lines[2], "Download File      [" + dbDir() + "/workdb.mdb]");
    EXPECT_TRUE(lines[3].startsWith("Start Time         ["));
    EXPECT_EQ(lines[4], QString(77, '-'));
    EXPECT_EQ(lines.mid(5, 6), (QStringList{
                                   "[Msg ID : 154][MMC No : 0844] Don't have Data.",
                                   "[Msg ID : 145][MMC No : 8061] Verifying result is same.",
                                   "[Msg ID : 144][MMC No : 0806] Verifying result is same.",
                                   "[Msg ID : 118][MMC No : 0724] Verifying result is not same.",
                                   "[Msg ID : 141][MMC No : 0860] Don't have Data.",
                                   "[Msg ID : 018][MMC No : 0217] Verifying result is same.",
                               }));
    EXPECT_EQ(lines[11], "");
    EXPECT_TRUE(lines[12].startsWith("End Time           ["));
    EXPECT_EQ(lines.mid(13), (QStringList{"", "", ""}));

    // A double click on "Same" or "No Data" does nothing.
    dialogs::Script nothingAsked;
    for (int row : {1, 2}) {
        doubleClickRow(*load, row);
        EXPECT_TRUE(load->isEnabled());
    }
    EXPECT_TRUE(nothingAsked.prompts().empty());
}

// The protocol's own limit: the first message of 724 acknowledged twice, the second ahead of the
// next message's answer, and that message silently not taken. Every message has one answer, the
// run says 724 went; the verification after the upload names it.
// A row a sheet made holds Null in the fields the sheet does not show: the upload sends the wire's
// empty value there, and the system holds that. The verification compares what the upload sends
// with what the system gives back, as the read-back after an upload does: the same.
TEST_P(BulkTransfer, AVerifiedTableWithNullFieldsIsWhatTheUploadSent)
{
    executeOn(file_, "INSERT INTO 102 (port_no, all_digits, busy_port, forward_type) VALUES (0, '111', NULL, NULL)");
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {102}, true); }, {dialogs::OK});
    ASSERT_FALSE(user.empty());
    EXPECT_TRUE(user.back().text.contains("Not Same : 0")) << user.back().text.toStdString();
    auto held = sim_->store().database().openRecordset("SELECT all_digits, forward_type FROM 102 WHERE port_no = 0");
    ASSERT_FALSE(held->eof());
    EXPECT_EQ(held->field(0).textOr(), "111") << "the system holds what the upload sent";
    EXPECT_FALSE(held->field(1).isNull()) << "the wire has no Null";
    QFile report(VerifyReportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(report.readAll()).contains("\r\n[Msg ID : 003][MMC No : 0102] Verifying result is same.\r\n"));
}

TEST_P(BulkTransfer, AMessageNotTakenBehindARepeatedAcknowledgementIsNamedByTheVerification)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    for (int port = 0; port < 40; ++port)
        executeOn(file_, QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (%1, 15, '%2', '%2')")
                             .arg(port)
                             .arg(200 + port));
    sim_->script().add(kPlanMsg, Outcome::AckAgainAtNext);
    sim_->script().add(kPlanMsg, Outcome::Silence);
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {}, true); }, {dialogs::OK});
    ASSERT_FALSE(user.empty());
    EXPECT_TRUE(user.back().text.contains("Not Same : 1")) << user.back().text.toStdString();
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->grdMMC->TextMatrix(4, 0), titleOf(kPlanMsg));
    EXPECT_EQ(load->grdMMC->TextMatrix(4, 1), "Not Same");
}

// The results show in the language in force, and the window still tells them apart by what
// the verification found: a double click opens the viewer on "not the same" alone.
TEST_P(BulkTransfer, TheVerificationActsAlikeInAnotherLanguage)
{
    const std::uint8_t before = gnLanguage;
    gnLanguage = 7;
    executeOn(file_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '209', '209')");
    executeOn(file_, "INSERT INTO 217 (port_no, partner) VALUES (0, 1)");
    sim_->script().add(kPlanMsg, Outcome::AckKeepTable, 0);
    upload([](frmSelectItem& select) { chooseOnly(select, {}, true); }, {dialogs::OK});
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    saveScreenshot(load, "frmLoad-verified-italian");
    const QString same = text(9562), notSame = text(9567), noData = text(9568);
    EXPECT_EQ(same, QString::fromUtf8("Uguale"));
    const QStringList expected = {noData, same, same, notSame, noData, same};
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(load->grdMMC->TextMatrix(p + 1, 1), expected[p]) << p;
    EXPECT_EQ(load->grdMMC->TextMatrix(0, 1), text(9569));
    EXPECT_EQ(load->grdStatus->TextMatrix(3, 1), text(9577));

    dialogs::Script nothingAsked;
    for (int row : {1, 2}) {
        doubleClickRow(*load, row);
        EXPECT_EQ(DataWindow(), nullptr) << row;
        EXPECT_TRUE(load->isEnabled()) << row;
    }
    doubleClickRow(*load, 4);
    frmData* viewer = DataWindow();
    ASSERT_NE(viewer, nullptr) << "the row not the same opens the viewer";
    saveScreenshot(viewer, "frmData-italian");
    EXPECT_EQ(viewer->windowTitle(), text(9578).arg(724));
    EXPECT_EQ(viewer->chkAdd[0]->text(), text(9581));
    EXPECT_TRUE(nothingAsked.prompts().empty());
    viewer->close();
    QApplication::processEvents();
    click(load->cmdCancel);
    EXPECT_EQ(TransferWindow(), nullptr) << "Close closes the window in Italian too";
    gnLanguage = before;
}

// A mend: a line lost while the verification requests the tables again ends it as a failed
// link does: off-line, no report, no summary, the transfer window showing the stop.
TEST_P(BulkTransfer, ALinkLostInTheVerificationEndsItOffLine)
{
    for (int port = 0; port < 40; ++port)   // a reply of several frames
        executeOn(file_, QString("INSERT INTO 217 (port_no, partner) VALUES (%1, 1)").arg(port));
    QFile::remove(VerifyReportPath());
    // The LAN connection drops in the middle of the reply to the request of 217; the serial
    // device goes while that request is under way.
    sim_->script().add(kPartnerMsg, Outcome::Accept, 3);   // the three messages of the upload
    if (GetParam() == LinkUnderTest::Lan)
        sim_->script().add(kPartnerMsg, Outcome::DropMidReply, 1);
    QTimer cut;
    // The cable goes once the re-download's request of 217, after that of 806, is announced.
    QObject::connect(&cut, &QTimer::timeout, [this, &cut] {
        const std::optional<std::size_t> verification = afterTheUpload();
        if (!verification || !sim_->nextTableBegun(kCardsMsg, *verification))
            return;
        cut.stop();
        sim_.reset();
    });
    if (GetParam() == LinkUnderTest::Serial)
        cut.start(0);
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {}, true); },
                             {dialogs::OK, dialogs::OK, dialogs::OK});
    for (const dialogs::Prompt& prompt : user)
        EXPECT_FALSE(prompt.text.startsWith("Verifying the database was completed.")) << "no summary";
    EXPECT_FALSE(QFile::exists(VerifyReportPath())) << "no report";
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_TRUE(window_->isEnabled());
    ASSERT_NE(TransferWindow(), nullptr);
    EXPECT_NE(TransferWindow()->grdStatus->TextMatrix(1, 2), "Running") << "the upload went through";
    EXPECT_EQ(TransferWindow()->grdStatus->TextMatrix(2, 2), text(9928)) << "the re-download stopped";
    EXPECT_EQ(TransferWindow()->lblLoad->text(), text(9929));
}

// The report's name may lead to the file that was uploaded: the verification is not begun, it
// says why, and the file keeps every byte.
TEST_P(BulkTransfer, AReportNameLeadingToTheUploadedFileStopsTheVerificationUnwritten)
{
    executeOn(file_, "INSERT INTO 217 (port_no, partner) VALUES (0, 1)");
    QFile::remove(VerifyReportPath());
    ASSERT_TRUE(QFile::link(file_, VerifyReportPath()));
    const auto digest = [this] {
        QFile file(file_);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    };
    const QByteArray before = digest();
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {}, true); }, {dialogs::OK});
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(user.back().text, text(9862) + "\n" + text(9961) + "\n" + VerifyReportPath());
    const auto& received = sim_->received();
    const auto lastUpload = std::find_if(received.rbegin(), received.rend(), [](const sim::Received& message) {
        return message.kind >= KIND_UPLOAD_FIRST && message.kind <= KIND_UPLOAD_LAST;
    });
    ASSERT_NE(lastUpload, received.rend()) << "the upload went";
    EXPECT_TRUE(std::none_of(received.rbegin(), lastUpload, [](const sim::Received& message) {
        return message.kind < KIND_UPLOAD_SHEET && message.msgId != MSG_SESSION;
    })) << "nothing was asked again";
    EXPECT_EQ(TransferWindow() ? TransferWindow()->grdStatus->TextMatrix(2, 2) : QString(), text(9928));
    EXPECT_TRUE(QFileInfo(VerifyReportPath()).isSymLink());
    EXPECT_EQ(digest(), before);
    ASSERT_NE(TransferWindow(), nullptr);
    EXPECT_EQ(TransferWindow()->lblLoad->text(), text(9929));
    QFile::remove(VerifyReportPath());
}

// A mend: a request the system does not accept during the verification cannot show what the
// system holds; the table is "Not Same" rather than compared with what the work database had.
TEST_P(BulkTransfer, ARedownloadNotAcceptedIsNotSame)
{
    executeOn(file_, "INSERT INTO 217 (port_no, partner) VALUES (0, 1)");
    sim_->script().add(kPartnerMsg, Outcome::Accept, 1);         // the upload
    sim_->script().add(kPartnerMsg, Outcome::NotAccepted, 1);    // the request again
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {}, true); }, {dialogs::OK});
    EXPECT_EQ(user.back().text, "Verifying the database was completed.\n( Same : 2, Not Same : 1, No Data : 3 )");
    ASSERT_NE(TransferWindow(), nullptr);
    EXPECT_EQ(TransferWindow()->grdMMC->TextMatrix(6, 1), "Not Same");
}

// A mend: an error in the run is told, the status line does not read completed, and the
// closing steps still bring the work database back.
TEST_P(BulkTransfer, AnErrorInTheRunIsToldAndTheClosingStepsRun)
{
    executeOn(file_, "DROP TABLE 845");
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {845}); }, {dialogs::OK});
    EXPECT_EQ(user.back().text, text(9540));
    EXPECT_TRUE(uploadStarts().empty());
    if (frmLoad* load = TransferWindow())
        EXPECT_NE(load->lblLoad->text(), "Loading the database was completed.");
    expectBackOnLine();
}

// Runs that end early, or reach the end with tables the system refused ------------------------

QString stoppedText(int header, const QString& reason, int msgId, int countText, int done, int total)
{
    return text(header) + "\n" + reason + "\n\n" + text(9863).arg(titleOf(msgId)) + "\n"
           + text(countText).arg(done).arg(total);
}
QString uploadStopped(const QString& reason, int msgId, int sent, int total)
{
    return stoppedText(9860, reason, msgId, 9864, sent, total);
}
QString downloadStopped(const QString& reason, int msgId, int received, int total)
{
    return stoppedText(9861, reason, msgId, 9865, received, total) + "\n" + text(9866);
}

// Another PC's notice or the system's logout in the wait of 724's only message: the system may
// have stored it before the end, so whether it holds 724 is not known, and nothing more goes.
QString planNotKnown(const QString& reason)
{
    return uploadStopped(reason, kForwardMsg, 2, 4) + "\n\n" + text(9509) + "\n    " + TableTitleOf(kPlanMsg);
}

// The reason line of another PC's notice: the text and the other PC's address.
QString otherPc(const char* address = "192.168.0.15")
{
    return text(9873) + " (" + address + ")";
}

QStringList textsOf(const std::vector<dialogs::Prompt>& prompts)
{
    QStringList texts;
    for (const dialogs::Prompt& prompt : prompts)
        texts << prompt.text;
    return texts;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool noCompletionText(const std::vector<dialogs::Prompt>& prompts)
{
    for (const dialogs::Prompt& prompt : prompts) {
        for (int completed : {2260, 2262}) {
            if (prompt.text.startsWith(text(completed)))
                return false;
        }
    }
    return true;
}

// The upload of the file with 724 and 102 sends four tables: 8061, 806, 724, 102.
class EarlyEnd : public BulkTransfer {
protected:
    void SetUp() override
    {
        BulkTransfer::SetUp();
        executeOn(file_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
        executeOn(file_, "INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '111', 0)");
        before_ = bytesOf(file_);
    }

    // The boxes of the run.
    std::vector<dialogs::Prompt> uploadOnly102(std::initializer_list<int> answers)
    {
        return runMessages(upload([](frmSelectItem& select) { chooseOnly(select, {102}); }, answers));
    }
    // Downloads 8061, 806, 724, 130, 141, 217, 102 in that order.
    std::vector<dialogs::Prompt> downloadOnly102(std::initializer_list<int> answers)
    {
        return runMessages(download([](frmSelectItem& select) { chooseOnly(select, {102}); }, answers));
    }
    // The first messages of the uploads of msgId: one per try.
    int uploadTries(int msgId) const
    {
        int tries = 0;
        for (const sim::Received& message : sim_->received())
            tries += message.msgId == msgId && message.kind >= KIND_UPLOAD_FIRST && message.sequence == 1;
        return tries;
    }

    void expectOffLineWithTheFileUntouched()
    {
        EXPECT_EQ(gbOnLine, 0);
        EXPECT_TRUE(window_->isEnabled());
        EXPECT_EQ(bytesOf(file_), before_) << "an upload only reads the file";
    }
    void expectSoundFile()
    {
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file_.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(file, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(file);
    }

    QByteArray before_;
    static constexpr int kUploadTables = 4;
    static constexpr int kDownloadPositions = 7;
};

TEST_P(EarlyEnd, ALogoutInPlaceOfAnAcknowledgementEndsTheUpload)
{
    sim_->script().add(kPlanMsg, Outcome::ForcedLogout);
    const auto user = uploadOnly102({dialogs::OK});
    EXPECT_EQ(textsOf(user), (QStringList{planNotKnown(text(2279))})) << "told once";
    EXPECT_EQ(sim_->receivedCount(kForwardMsg), 0);
    expectOffLineWithTheFileUntouched();
    ASSERT_NE(TransferWindow(), nullptr);
    EXPECT_EQ(TransferWindow()->lblLoad->text(), "The database upload was failed.");
    saveScreenshot(TransferWindow(), "frmLoad-logged-out");
    saveMessageShot(user.back(), "message-upload-logged-out");
}

TEST_P(EarlyEnd, ALogoutInPlaceOfTheReplyEndsTheDownload)
{
    sim_->script().add(kForwardMsg, Outcome::ForcedLogout);
    const auto user = downloadOnly102({dialogs::OK});
    ASSERT_EQ(user.size(), 1u) << "told once";
    EXPECT_TRUE(user[0].text.startsWith(text(9861) + "\n" + text(2279) + "\n\n" + text(9863).arg(titleOf(kForwardMsg))))
        << user[0].text.toStdString();
    EXPECT_TRUE(user[0].text.contains(text(9866)));
    EXPECT_EQ(fileDigitsOfPort0(), "111") << "kept";
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(TransferWindow(), nullptr);
    expectSoundFile();
}

TEST_P(EarlyEnd, RefusedUploadsAreNamedWhenTheListEnds)
{
    sim_->script().add(kPlanMsg, Outcome::NotAccepted, LINK_TRIES);
    sim_->script().add(kForwardMsg, Outcome::Retry, LINK_TRIES);
    const auto user = uploadOnly102({dialogs::OK});
    ASSERT_EQ(user.size(), 1u) << "no box of the sender's own";
    EXPECT_EQ(user[0].text, text(9870) + "\n" + text(2310) + " [ 0 : 0 ]\n" + text(9864).arg(2).arg(kUploadTables)
                                + "\n\n" + text(9867) + "\n    " + titleOf(kPlanMsg) + "\n    " + titleOf(kForwardMsg));
    ASSERT_NE(TransferWindow(), nullptr);
    EXPECT_EQ(TransferWindow()->lblLoad->text(), text(9870));
    EXPECT_EQ(uploadTries(kPlanMsg), LINK_TRIES);
    saveScreenshot(TransferWindow(), "frmLoad-refused");
    saveMessageShot(user.back(), "message-upload-refused");
    expectBackOnLine();
}

// A system slower than the pause refuses 724 behind its acknowledgement (it dropped the table):
// the refusal comes while 102's first message awaits its answer. 724 is read back once the list
// is through, goes again, and is counted as sent: the system holds it. The refusal waits for 102 to
// begin: a delay of its own would land in 724's pause on a busy machine.
TEST_P(EarlyEnd, ATableRefusedAfterItsUploadIsReadBackAndCountedByWhatTheSystemHolds)
{
    sim_->setUploadAnswerDelay(30);
    QTimer refuse;
    whenNextTableBegins(refuse, kPlanMsg, [this] {
        sim_->store().database().execute("DELETE * FROM 724");
        GetParam() == LinkUnderTest::Lan ? sim_->sendRefusal(kPlanMsg) : sim_->announceRefusal(kPlanMsg);
    });
    const auto user = uploadOnly102({dialogs::OK, dialogs::OK});
    sim_->setUploadAnswerDelay(0);
    ASSERT_EQ(user.size(), 1u) << "one outcome, one box";
    EXPECT_TRUE(user[0].text.startsWith(text(2260) + "\n")) << user[0].text.toStdString();
    EXPECT_EQ(sim_->storedSizes(kForwardMsg).size(), 1u) << "102 went whole";
    EXPECT_EQ(sim_->storedSizes(kPlanMsg).size(), 2u) << "724 went again";
    expectBackOnLine();
}

// A sheet's save uploaded a table before the run, and the system refuses it late, while the run
// sends 806. The refusal is not the run's: its count and its refused tables stay its own, and its
// box names that table apart.
class EarlierUploadRefused : public EarlyEnd {
protected:
    // The sheet's save of `earlier`, then the run, in which `whileSending806` runs too; the boxes
    // of the run.
    std::vector<dialogs::Prompt> runWithALateRefusalOf(int earlier, std::function<void()> whileSending806 = [] {})
    {
        const int before = sim_->receivedCount(earlier);
        EXPECT_EQ(EncodeMmcTableForUpload(std::int16_t(earlier), KIND_UPLOAD_SHEET), LINK_OK);
        EXPECT_GT(sim_->receivedCount(earlier), before) << "the sheet's save went";
        QTimer refuse;
        whenNextTableBegins(refuse, kPortsMsg, [this, earlier, whileSending806] {
            GetParam() == LinkUnderTest::Lan ? sim_->sendRefusal(earlier) : sim_->announceRefusal(earlier);
            whileSending806();
        });
        return uploadOnly102({dialogs::OK});
    }

    static QString namedApart(int msgId) { return "\n\n" + text(9541) + "\n    " + titleOf(msgId); }
};

// 102 is the run's last table: the run stops before it sends it, at 724 by Cancel pressed while
// 806 goes, or by the system's logout in place of 724's answer (724 then not known). The system
// dropped the sheet's 102.
TEST_P(EarlierUploadRefused, ARunStoppedBeforeTheTableCountsOnlyWhatItSent)
{
    gdbWork->execute("DELETE FROM 102");
    gdbWork->execute("INSERT INTO 102 (port_no, all_digits, forward_type) VALUES (0, '777', 0)");
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "logout");
        if (!cancel)
            sim_->script().add(kPlanMsg, Outcome::ForcedLogout);
        const std::size_t stored = sim_->storedSizes(kForwardMsg).size();
        const auto user = runWithALateRefusalOf(kForwardMsg, [this, cancel] {
            sim_->store().database().execute("DELETE * FROM 102");
            if (cancel)
                click(TransferWindow()->cmdCancel);
        });
        CloseTransferWindow();
        ASSERT_EQ(user.size(), 1u);
        // Cancelled, the session stands: 102 is read back, and the system does not hold what the
        // sheet's save sent. It does not go again from the run's file, which the run stopped
        // before. Logged out, it cannot be read back.
        const QString notHeld = "\n\n" + text(9508) + "\n    " + titleOf(kForwardMsg);
        const QString told = cancel ? uploadStopped(text(9872), kPlanMsg, 2, kUploadTables) + notHeld
                                    : planNotKnown(text(2279)) + namedApart(kForwardMsg);
        EXPECT_EQ(user[0].text.toStdString(), told.toStdString());
        EXPECT_EQ(sim_->storedSizes(kForwardMsg).size(), stored + 1) << "the sheet's save alone";
        if (cancel)
            EXPECT_TRUE(recordsOf(sim_->store().database(), 102).empty()) << "not held: the system lacks the table";
    }
    expectOffLineWithTheFileUntouched();
}

// 708 is not in the run, which completes. It is read back and compared with what the sheet's save
// sent: where the system dropped it, the run's box says it completed and names 708 as not held
// apart, and 708 does not go again from the run's file; where the system holds it, the refusal
// said nothing.
TEST_P(EarlierUploadRefused, ACompletedRunNamesATableItDoesNotHold)
{
    constexpr int kMsg708 = 165;
    gdbWork->execute("INSERT INTO 708 (entry_no, tenant_no, code) VALUES (0, 0, 'Front')");
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "dropped" : "held");
        const std::size_t stored = sim_->storedSizes(kMsg708).size();
        const auto user = runWithALateRefusalOf(kMsg708, [this, dropped] {
            if (dropped)
                sim_->store().database().execute("DELETE * FROM 708");
        });
        CloseTransferWindow();
        ASSERT_EQ(user.size(), 1u);
        const QString notHeld = text(2260) + "\n" + text(2310) + " [ 0 : 0 ]\n\n" + text(9508) + "\n    " + titleOf(kMsg708);
        EXPECT_EQ(user[0].text.toStdString(), (dropped ? notHeld : text(2260) + "\n" + text(2310) + " [ 0 : 0 ]").toStdString());
        EXPECT_EQ(sim_->storedSizes(kMsg708).size(), stored + 1) << "the sheet's save alone";
        EXPECT_EQ(recordsOf(sim_->store().database(), 708).empty(), dropped) << "the system holds what the box says";
    }
    expectBackOnLine();
}

TEST_P(EarlyEnd, RefusedRequestsKeepTheirTablesAndAreNamed)
{
    sim_->script().add(kForwardMsg, Outcome::NotAccepted, LINK_TRIES);
    sim_->script().add(kPlanMsg, Outcome::Retry, LINK_TRIES);
    const auto user = downloadOnly102({dialogs::OK});
    ASSERT_EQ(user.size(), 1u);
    EXPECT_TRUE(user[0].text.startsWith(text(9871) + "\n" + text(2310))) << user[0].text.toStdString();
    EXPECT_TRUE(user[0].text.contains("\n\n" + text(9868) + "\n    " + titleOf(kPlanMsg) + "\n    " + titleOf(kForwardMsg)))
        << user[0].text.toStdString();
    EXPECT_EQ(fileDigitsOfPort0(), "111");
    expectSoundFile();
    expectBackOnLine();
}

// The LAN connection drops as 724's only message arrives; on the serial line the system answers it
// no more. Whether the system took 724 is not known either way: the run's box alone tells it,
// naming 724 as not known, never as sent or not sent. The silent system's session stands: the run
// goes on with the next tables, which it answers.
TEST_P(EarlyEnd, ALostLinkOrNoAnswerNamesWhereTheUploadStopped)
{
    const bool lan = GetParam() == LinkUnderTest::Lan;
    shortTimeOuts();
    sim_->script().add(kPlanMsg, lan ? Outcome::DropMidReply : Outcome::Silence, 0);
    const auto user = uploadOnly102({dialogs::OK});
    if (!lan) {
        ASSERT_EQ(user.size(), 1u) << "told once";
        EXPECT_EQ(user[0].text, text(9870) + "\n" + text(2310) + " [ 0 : 0 ]\n" + text(9864).arg(3).arg(kUploadTables)
                                    + "\n\n" + text(9509) + "\n    " + titleOf(kPlanMsg));
        EXPECT_EQ(gbOnLine, -1);
        EXPECT_EQ(bytesOf(file_), before_) << "an upload only reads the file";
        return;
    }
    ASSERT_EQ(user.size(), 1u) << "told once";
    const QString& told = user[0].text;
    EXPECT_TRUE(told.startsWith(text(9860) + "\n" + text(2227) + "\n" + text(9191) + "\n\n")) << told.toStdString();
    EXPECT_TRUE(told.contains(text(9864).arg(2).arg(kUploadTables))) << told.toStdString();
    EXPECT_TRUE(told.contains(text(9509) + "\n    " + titleOf(kPlanMsg))) << told.toStdString();
    expectOffLineWithTheFileUntouched();
}

TEST_P(EarlyEnd, CancelNamesWhatWentThrough)
{
    QTimer press;
    whenNextTableBegins(press, kCardsMsg, [] { click(TransferWindow()->cmdCancel); });
    const auto user = downloadOnly102({dialogs::OK});
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].text.toStdString(), downloadStopped(text(9872), kAfterPlanMsg, 3, kDownloadPositions).toStdString())
        << "724 was under way when Cancel was pressed: it comes in, the stop is at the next";
    expectBackOnLine();
}

// The system's logout, announced while the program announces its next message, is read.
TEST_P(EarlyEnd, ALogoutAfterAnAnswerIsReadBeforeTheNextMessage)
{
    sim_->script().add(kCardsMsg, Outcome::LogoutAfter);
    const auto user = uploadOnly102({dialogs::OK});
    ASSERT_EQ(user.size(), 1u) << "told once";
    EXPECT_TRUE(user[0].text.startsWith(text(9860) + "\n" + text(2279) + "\n\n")) << user[0].text.toStdString();
    EXPECT_TRUE(noCompletionText(user));
    expectOffLineWithTheFileUntouched();
}

// Another PC's notice in place of every acknowledgement of 724: the notice ends the message's wait
// at once (neither the wait's time-out nor a Cancel is needed), nothing is sent again, and the
// run's box names the cause.
TEST_P(EarlyEnd, ANoticeEndsTheAcknowledgementsWaitAtOnce)
{
    int waitsTimedOut = 0;
    window_->lnkController->tmrMsgWait.setOnTimeout([&waitsTimedOut] {
        ++waitsTimedOut;
        linkimpl::onMessageWaitTimeout();
    });
    const int stepsTimedOut = SerialStepTimeouts();
    sim_->setOtherUser("10.1.2.3");
    sim_->script().add(kPlanMsg, Outcome::OtherUser, 0);
    const auto user = uploadOnly102({dialogs::OK});
    EXPECT_EQ(textsOf(user).join("\n--\n").toStdString(), planNotKnown(otherPc("10.1.2.3")).toStdString());
    EXPECT_EQ(uploadTries(kPlanMsg), 1) << "nothing sent again";
    EXPECT_EQ(waitsTimedOut, 0) << "the LAN wait ended at the notice";
    EXPECT_EQ(SerialStepTimeouts(), stepsTimedOut) << "the serial wait ended at the notice";
    expectOffLineWithTheFileUntouched();
}

// 724 goes in several messages and its answers do not pair (the first acknowledged again in the
// second's wait); the system's logout or another PC's notice comes behind its last acknowledgement,
// or the line is lost in place of its read-back. The run's one box tells the end and stops at 102,
// which never went. Before the read-back could tell what the system holds of 724, it is named as
// not known and not counted as sent; where the read-back ended before the end came (a LAN
// connection reads the reply before the end behind it, as a loaded machine may let it), it is
// counted as sent: the system was asked for 724 and holds the file's 724. On a serial line the
// end is announced right behind the acknowledgement, ahead of the read-back's request, and the
// program reads it first: 724 is not known there whatever the load.
class EndBehindAnUnpairedTable : public EarlyEnd {
protected:
    void SetUp() override
    {
        EarlyEnd::SetUp();
        for (int port = 1; port < 40; ++port)
            executeOn(file_, QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (%1, 15, '%2', '%2')")
                                 .arg(port)
                                 .arg(200 + port));
        before_ = bytesOf(file_);
    }

    int planReads() const
    {
        const auto& received = sim_->received();
        return int(std::count_if(received.begin(), received.end(),
                                 [](const sim::Received& m) { return m.msgId == kPlanMsg && m.kind == KIND_REQUEST; }));
    }

    int planMessages() const
    {
        int messages = 0;
        for (const sim::Received& message : sim_->received())
            messages += message.msgId == kPlanMsg && message.kind >= KIND_UPLOAD_FIRST && message.kind <= KIND_UPLOAD_LAST;
        return messages;
    }

    // The run's boxes, with `ends` from 724's last message on (its answer, the read-back's).
    std::vector<dialogs::Prompt> uploadWith(std::initializer_list<Outcome> ends)
    {
        // A first run counts 724's messages.
        uploadOnly102({dialogs::OK});
        const int messages = planMessages();
        readsBefore_ = planReads();
        EXPECT_GE(messages, 2) << "724 goes in several messages";
        sim_->script().add(kPlanMsg, Outcome::AckAgainAtNext);
        if (messages > 2)
            sim_->script().add(kPlanMsg, Outcome::Accept, messages - 2);
        for (const Outcome end : ends)
            sim_->script().add(kPlanMsg, end);
        forwardStoresBefore_ = sim_->storedSizes(kForwardMsg).size();
        return uploadOnly102({dialogs::OK, dialogs::OK});
    }

    // Tenant by port of a 724.
    static std::map<QString, QString> planOf(db::Database& database)
    {
        std::map<QString, QString> plan;
        for (auto rows = database.openRecordset("SELECT port_no, tenant1_no FROM 724"); !rows->eof(); rows->moveNext())
            plan[rows->field(0).textOr()] = rows->field(1).textOr();
        return plan;
    }

    bool systemHoldsTheFilesPlan()
    {
        return planOf(sim_->store().database()) == planOf(*db::Database::open(file_, true));
    }

    void expectOneBoxOf(const std::vector<dialogs::Prompt>& user, const QString& reason)
    {
        ASSERT_EQ(user.size(), 1u) << "told once";
        expectOffLineWithTheFileUntouched();
        const QString& told = user[0].text;
        if (told == uploadStopped(reason, kForwardMsg, 3, kUploadTables)) {
            EXPECT_EQ(GetParam(), LinkUnderTest::Lan) << "a serial line reads the end ahead of the read-back";
            EXPECT_GT(planReads(), readsBefore_) << "724 told sent: the system was asked for it";
            EXPECT_TRUE(systemHoldsTheFilesPlan()) << "724 told sent: the system holds the file's 724";
        } else {
            EXPECT_TRUE(told.startsWith(text(9860) + "\n" + reason + "\n\n")) << told.toStdString();
            EXPECT_TRUE(told.contains(text(9863).arg(titleOf(kForwardMsg)))) << told.toStdString();
            EXPECT_TRUE(told.contains(text(9864).arg(2).arg(kUploadTables))) << told.toStdString();
            EXPECT_TRUE(told.contains(text(9509) + "\n    " + titleOf(kPlanMsg))) << told.toStdString();
        }
        EXPECT_EQ(sim_->storedSizes(kForwardMsg).size(), forwardStoresBefore_) << "told stopped at 102: 102 never went";
        const std::vector<int> stores = sim_->storedSizes(kPlanMsg);
        for (int size : stores)
            EXPECT_EQ(size, stores.front()) << "every 724 the system stored was whole";
    }

    std::size_t forwardStoresBefore_ = 0;
    int readsBefore_ = 0;
};

TEST_P(EndBehindAnUnpairedTable, TheSystemsLogout)
{
    expectOneBoxOf(uploadWith({Outcome::LogoutAfter}), text(2279));
}

TEST_P(EndBehindAnUnpairedTable, AnotherPcsNotice)
{
    expectOneBoxOf(uploadWith({Outcome::OtherUserBehind}), otherPc());
}

// The connection dropped in place of 724's read-back: 724 is named as not known, and the run stops
// at the next table on the lost link.
TEST_P(EndBehindAnUnpairedTable, TheLineLostInPlaceOfTheReadBack)
{
    if (GetParam() != LinkUnderTest::Lan)
        GTEST_SKIP() << "a LAN connection that drops";
    expectOneBoxOf(uploadWith({Outcome::Accept, Outcome::DropMidReply}), text(2227) + "\n" + text(9191));
}

INSTANTIATE_TEST_SUITE_P(Links, EndBehindAnUnpairedTable, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });
INSTANTIATE_TEST_SUITE_P(Links, EarlyEnd, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });
INSTANTIATE_TEST_SUITE_P(Links, EarlierUploadRefused, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });

// A serial system that answers every message of 724 with another user's notice: the run's
// box alone tells it, naming the other PC, and no box calls it a refusal.
TEST_P(EarlyEnd, NoticeFramesInPlaceOfTheAcknowledgementAreToldOnceAsAnotherUser)
{
    if (GetParam() != LinkUnderTest::Serial)
        GTEST_SKIP() << "the LAN's case is AnotherUserThatStaysEndsTheUploadAtOnce";
    shortTimeOuts();
    sim_->script().add(kPlanMsg, Outcome::OtherUser, 0);
    const auto user = uploadOnly102({dialogs::OK});
    EXPECT_EQ(textsOf(user).join("\n--\n").toStdString(), planNotKnown(otherPc()).toStdString());
    expectOffLineWithTheFileUntouched();
}

// Another PC's notice exists on the LAN only.
class EarlyEndOnTheLan : public EarlyEnd {};

// The notice ends the message's wait: the message goes once and nothing more goes. The system
// stored 724 and acknowledges it right behind the notice: read with the notice, the
// acknowledgement counts 724 as sent; read after it, whether the system holds 724 is not known.
// Never is 724 called not sent.
TEST_P(EarlyEndOnTheLan, AnotherUserBeforeTheAcknowledgementEndsTheWait)
{
    sim_->script().add(kPlanMsg, Outcome::OtherUserThenAck);
    const auto user = uploadOnly102({dialogs::OK});
    const std::string told = textsOf(user).join("\n--\n").toStdString();
    EXPECT_TRUE(told == planNotKnown(otherPc()).toStdString()
                || told == uploadStopped(otherPc(), kForwardMsg, 3, kUploadTables).toStdString())
        << told;
    EXPECT_EQ(uploadTries(kPlanMsg), 1);
    EXPECT_EQ(sim_->received().back().msgId, kPlanMsg) << "nothing more went";
    EXPECT_EQ(sim_->storedUploads(), (std::vector<int>{kPortsMsg, kCardsMsg, kPlanMsg}));
    expectOffLineWithTheFileUntouched();
}

// Another PC holds the system: nothing more goes to it, whether its notice comes once or at every
// answer.
TEST_P(EarlyEndOnTheLan, AnotherUserInPlaceOfAnAcknowledgementEndsTheUploadAtOnce)
{
    shortTimeOuts();
    sim_->script().add(kPlanMsg, Outcome::OtherUser);
    const auto user = uploadOnly102({dialogs::OK});
    EXPECT_EQ(textsOf(user).join("\n--\n").toStdString(), planNotKnown(otherPc()).toStdString());
    EXPECT_EQ(uploadTries(kPlanMsg), 1) << "nothing sent again";
    expectOffLineWithTheFileUntouched();
}

TEST_P(EarlyEndOnTheLan, AnotherUserThatStaysEndsTheUploadAtOnce)
{
    shortTimeOuts();
    sim_->script().add(kPlanMsg, Outcome::OtherUser, 0);
    const auto user = uploadOnly102({dialogs::OK});
    EXPECT_EQ(textsOf(user).join("\n--\n").toStdString(), planNotKnown(otherPc()).toStdString());
    EXPECT_EQ(uploadTries(kPlanMsg), 1) << "nothing sent again";
    expectOffLineWithTheFileUntouched();
}

TEST_P(EarlyEndOnTheLan, AnotherUserEndsTheDownload)
{
    sim_->script().add(kForwardMsg, Outcome::OtherUser);
    const auto user = downloadOnly102({dialogs::OK});
    ASSERT_EQ(user.size(), 1u);
    EXPECT_TRUE(user[0].text.startsWith(text(9861) + "\n" + otherPc() + "\n\n" + text(9863).arg(titleOf(kForwardMsg))));
    saveMessageShot(user[0], "message-download-other-user");
    EXPECT_EQ(gbOnLine, 0);
    expectSoundFile();
}

// The notice comes unasked after the answer to 724: it is not lost to the next request.
TEST_P(EarlyEndOnTheLan, AnotherUsersNoticeBetweenTwoRequestsEndsTheDownload)
{
    sim_->script().add(kPlanMsg, Outcome::OtherUserAfter);
    const auto user = downloadOnly102({dialogs::OK});
    ASSERT_EQ(user.size(), 1u);
    EXPECT_TRUE(user[0].text.startsWith(text(9861) + "\n" + otherPc() + "\n\n")) << user[0].text.toStdString();
    EXPECT_EQ(sim_->receivedCount(kForwardMsg), 0);
    EXPECT_EQ(gbOnLine, 0);
    expectSoundFile();
}

TEST_P(EarlyEndOnTheLan, AnAnswerThatNeverComesNamesWhereTheDownloadStopped)
{
    shortTimeOuts();
    sim_->script().add(kPlanMsg, Outcome::Silence);
    const auto user = downloadOnly102({dialogs::OK});
    EXPECT_EQ(textsOf(user), (QStringList{downloadStopped(text(2309), kPlanMsg, 2, kDownloadPositions)})) << "told once";
    EXPECT_EQ(gbOnLine, 0);
    expectSoundFile();
}

INSTANTIATE_TEST_SUITE_P(Links, EarlyEndOnTheLan, ::testing::Values(LinkUnderTest::Lan),
                         [](const auto&) { return std::string("Lan"); });

// The Close button closes the window; a second run leaves no first window behind.
TEST_P(BulkTransfer, CloseClosesTheWindowAndASecondRunShowsOne)
{
    executeOn(file_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
    const auto visibleWindows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<frmLoad*>(widget) && widget->isVisible();
        return count;
    };
    for (int run = 0; run < 2; ++run) {
        upload([](frmSelectItem& select) { chooseOnly(select, {}); }, {dialogs::OK});
        EXPECT_EQ(visibleWindows(), 1) << run;
    }
    QPointer<frmLoad> load = TransferWindow();
    ASSERT_NE(load, nullptr);
    QTest::keyClick(load, Qt::Key_Escape);
    EXPECT_TRUE(load->isVisible()) << "only its button closes it";
    click(load->cmdCancel);
    EXPECT_FALSE(load && load->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(load.isNull());
    EXPECT_EQ(visibleWindows(), 0);
    expectBackOnLine();
}

// The window's texts fit their controls in every language, the grids of a verified upload too.
TEST_P(BulkTransfer, TheWindowsTextsFitInEveryLanguage)
{
    const std::uint8_t before = gnLanguage;
    gnTransferMode = 2;
    gbVerifyAfterUpload = -1;
    for (std::uint8_t language : {0, 1, 7, 8, 10}) {
        gnLanguage = language;
        frmLoad& load = LoadTransferWindow();
        const auto fits = [](QWidget* widget, const QString& shown, int room) {
            return QFontMetrics(widget->font()).horizontalAdvance(shown) <= room;
        };
        const auto fitsColumn = [&fits](grid::GridView& view, int col, std::initializer_list<int> ids) {
            const int pixels = view.twipsToPixelsX(view.model()->ColWidth(col));
            const int room = grid::CellTextRect(QRect(0, 0, pixels, 1)).width();
            for (int id : ids)
                EXPECT_TRUE(fits(&view, text(id), room)) << text(id).toStdString();
        };
        fitsColumn(*load.grdMMCView, 1, {9569, 9562, 9567, 9568});
        fitsColumn(*load.grdStatusView, 0, {9573});
        fitsColumn(*load.grdStatusView, 1, {273, 9575, 9576, 9577});
        fitsColumn(*load.grdStatusView, 2, {9574, 9553, 9928});
        EXPECT_TRUE(fits(load.lblCount, "255/255", load.lblCount->contentsRect().width())) << int(language);
        for (const QString& status : frmLoad::statusTexts())
            EXPECT_TRUE(fits(load.lblLoad, status, load.lblLoad->contentsRect().width()))
                << int(language) << " " << status.toStdString();
        EXPECT_TRUE(fits(load.Label1, load.Label1->text(), load.Label1->contentsRect().width())) << int(language);
        EXPECT_TRUE(fits(load.cmdCancel, load.cmdCancel->text(), load.cmdCancel->width() - 8)) << int(language);
        EXPECT_GE(load.lblCount->font().pointSizeF(), 6.0);
        if (language == 10) {
            load.lstLoad->addItems({titleOf(kForwardMsg), titleOf(kPlanMsg)});
            load.showPosition(248, 249);
            load.show();
            saveScreenshot(&load, "frmLoad-russian");
        }
        CloseTransferWindow();
    }
    gnTransferMode = 0;
    gbVerifyAfterUpload = 0;
    gnLanguage = before;
}

// Only as the child of the kill test below: a download of every table, whose closing box stays
// up until the child is killed. It tells its folder and file, then waits for a line to start.
class DownloadToKill : public BulkTransfer {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("CORV_DOWNLOAD_TO_KILL"))
            GTEST_SKIP() << "the child of the kill test";
        BulkTransfer::SetUp();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            BulkTransfer::TearDown();
    }

    // Tells its folder and the file, waits for a line, then downloads every table into the file,
    // `where` (dialogs::No: the file of the test, Yes: a new file) answering where the data go.
    void downloadEveryTableUntilKilled(int where, const QString& file)
    {
        std::printf("folder %s\nfile %s\nready\n", qPrintable(pathOf("")), qPrintable(file));
        std::fflush(stdout);
        QFile input;
        ASSERT_TRUE(input.open(stdin, QIODevice::ReadOnly));
        input.readLine();
        dialogs::Script user;
        user.answer(where).file(file).answer(dialogs::OK, [](const dialogs::Prompt&) {
            std::puts("box");
            std::fflush(stdout);
            for (;;)
                ::pause();
        });
        transfer(user, 2, [](frmSelectItem& select) { chooseOnly(select, {}); }, {});
    }
};

TEST_P(DownloadToKill, EveryTable)
{
    downloadEveryTableUntilKilled(dialogs::No, file_);
}

// The same into a new file in a folder of its own.
TEST_P(DownloadToKill, EveryTableIntoANewFile)
{
    ASSERT_TRUE(QDir().mkpath(pathOf("site")));
    downloadEveryTableUntilKilled(dialogs::Yes, pathOf("site/new.dpl"));
}

// Every table of a file, its rows as text in the order they were added, read with SQLite alone.
std::map<QString, QStringList> tablesOf(const QString& path)
{
    std::map<QString, QStringList> tables;
    sqlite3* file = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr);
    const auto rowsOf = [file](const QString& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file, sql.toUtf8().constData(), -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            row(statement);
        sqlite3_finalize(statement);
    };
    QStringList names;
    rowsOf("SELECT name FROM sqlite_master WHERE type = 'table'",
           [&](sqlite3_stmt* s) { names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))); });
    for (const QString& name : names) {
        QStringList& rows = tables[name];
        rowsOf(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name), [&](sqlite3_stmt* s) {
            QStringList fields;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            rows << fields.join(u'|');
        });
    }
    sqlite3_close(file);
    return tables;
}

// What an open in rollback-journal mode leaves: the file alone, in that mode, sound.
void expectWholeAndAlone(const QString& path)
{
    for (const char* beside : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(path + beside)) << beside;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(20).mid(18), QByteArray("\x01\x01", 2)) << "a rollback journal";
    file.close();
    EXPECT_EQ(integrityOf(path), "ok");
}

// This test program run as the child above, over the LAN.
class DownloadChild {
public:
    explicit DownloadChild(const char* run = "EveryTable")
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CORV_DOWNLOAD_TO_KILL", "1");
        // The child runs its one case whichever shard of the cases this run is.
        environment.remove("GTEST_SHARD_INDEX");
        environment.remove("GTEST_TOTAL_SHARDS");
        child_.setProcessEnvironment(environment);
        child_.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=Links/DownloadToKill.%1/Lan").arg(run)});
        folder = valueOf("folder ");
        file = valueOf("file ");
        valueOf("ready");
    }
    ~DownloadChild()
    {
        child_.kill();
        child_.waitForFinished();
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    // Written now: a kill that follows must not find the word still in this side's buffer.
    void go()
    {
        child_.write("go\n");
        child_.waitForBytesWritten();
    }
    void waitForTheClosingBox() { valueOf("box"); }
    void kill()
    {
        ::kill(pid_t(child_.processId()), SIGKILL);
        child_.waitForFinished();
    }

    QString folder;
    QString file;

private:
    // The rest of the child's next line that starts with `start`; lines before it are passed.
    QString valueOf(const char* start)
    {
        for (;;) {
            while (!child_.canReadLine()) {
                if (!child_.waitForReadyRead(60000))
                    throw std::runtime_error(std::string("the child did not say ") + start);
            }
            const QByteArray line = child_.readLine().trimmed();
            if (line.startsWith(start))
                return QString::fromLocal8Bit(line.mid(qstrlen(start)));
        }
    }

    QProcess child_;
};

// A download killed at random moments, and while its closing box is up: at the next open the
// file is in its rollback journal with nothing beside it, sound, and each table holds its rows
// of before the run or all of those the system sent. A copy of the file alone, taken while the
// closing box is up, holds every table the run brought.
TEST(KilledDownload, TheFileIsWholeAndAloneAtTheNextOpenWhereverTheKillCame)
{
    constexpr int kKilledRuns = 20;
    std::map<QString, QStringList> before;
    std::map<QString, QStringList> after;
    qint64 runUs = 0;
    {
        DownloadChild whole;
        before = tablesOf(whole.file);
        QElapsedTimer run;
        run.start();
        whole.go();
        whole.waitForTheClosingBox();
        runUs = run.nsecsElapsed() / 1000;
        const QString copy = whole.folder + "/copy.dpl";
        ASSERT_TRUE(QFile::copy(whole.file, copy));
        expectWholeAndAlone(whole.file);
        after = tablesOf(copy);
        whole.kill();
        db::Database::open(whole.file)->close();
        expectWholeAndAlone(whole.file);
        EXPECT_EQ(tablesOf(whole.file), after);
    }
    ASSERT_NE(before, after);
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moment(0, runUs);
    for (int kill = 0; kill < kKilledRuns; ++kill) {
        DownloadChild child;
        const std::map<QString, QStringList> old = tablesOf(child.file);   // its passcode's salt is its own
        const qint64 us = moment(random);
        SCOPED_TRACE("killed " + std::to_string(us) + " us into the run");
        child.go();
        QThread::usleep(us);
        child.kill();
        db::Database::open(child.file)->close();
        expectWholeAndAlone(child.file);
        const std::map<QString, QStringList> tables = tablesOf(child.file);
        ASSERT_EQ(tables.size(), after.size());
        for (const auto& [name, rows] : tables) {
            const auto kept = old.find(name);
            EXPECT_TRUE((kept != old.end() && rows == kept->second) || rows == after[name])
                << "table " << name.toStdString() << " holds " << rows.size() << " rows of neither";
        }
        if (HasFailure())
            return;
    }
}

// Every table but the identity record, whose passcode's salt is each file's own.
std::map<QString, QStringList> configurationOf(const QString& path)
{
    std::map<QString, QStringList> tables = tablesOf(path);
    tables.erase("file_info");
    return tables;
}

// A download into a new file killed at random moments, from the new file's window to the closing
// box: once the program has started again, the file under its name is absent or holds every table
// the whole run brought, and nothing is left beside it.
TEST(KilledDownloadIntoANewFile, TheFileIsAbsentOrWholeAndAloneWhereverTheKillCame)
{
    constexpr int kKilledRuns = 16;
    std::map<QString, QStringList> whole;
    qint64 runUs = 0;
    {
        DownloadChild run("EveryTableIntoANewFile");
        QElapsedTimer clock;
        clock.start();
        run.go();
        run.waitForTheClosingBox();
        runUs = clock.nsecsElapsed() / 1000;
        ASSERT_TRUE(QFile::exists(run.file)) << "in place as the closing box shows";
        whole = configurationOf(run.file);
        run.kill();
        settings::useFile(run.folder + "/settings.ini");
        RemoveLeftTemporaries();
        expectWholeAndAlone(run.file);
        EXPECT_EQ(QDir(QFileInfo(run.file).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.dpl"});
    }
    ASSERT_FALSE(whole.empty());
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A few past the whole run: killed while the closing box is up.
    std::uniform_int_distribution<qint64> moment(0, runUs + runUs / 6);
    int made = 0;
    for (int kill = 0; kill < kKilledRuns; ++kill) {
        DownloadChild child("EveryTableIntoANewFile");
        const qint64 us = moment(random);
        SCOPED_TRACE("killed " + std::to_string(us) + " us into the run");
        child.go();
        QThread::usleep(us);
        child.kill();
        // The next start of the program: what a run that ended left beside its files goes.
        settings::useFile(child.folder + "/settings.ini");
        RemoveLeftTemporaries();
        const QString folder = QFileInfo(child.file).absolutePath();
        if (QFile::exists(child.file)) {
            ++made;
            db::Database::open(child.file)->close();
            expectWholeAndAlone(child.file);
            EXPECT_TRUE(configurationOf(child.file) == whole) << "a file under its name that is not whole";
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"new.dpl"});
        } else {
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }
        if (HasFailure())
            return;
    }
    std::printf("%d of %d killed runs had put the file in place (a whole run: %lld us)\n", made, kKilledRuns, runUs);
}

// The tree of these definitions has no row for message 18 (MMC 217).
class BulkTransferWithoutTreeRow : public BulkTransfer {
protected:
    void prepareDefinitions() override { definitions()->execute("DELETE * FROM TREE_TEXT WHERE msg_id = 18"); }
};

TEST_P(BulkTransferWithoutTreeRow, AnIdWithoutATreeRowReadsNotSame)
{
    executeOn(file_, "INSERT INTO 217 (port_no, partner) VALUES (0, 1)");
    const auto user = upload([](frmSelectItem& select) { chooseOnly(select, {}, true); }, {dialogs::OK});
    EXPECT_EQ(user.back().text, "Verifying the database was completed.\n( Same : 2, Not Same : 1, No Data : 3 )");
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->grdMMC->TextMatrix(6, 1), "Not Same");
    QFile report(VerifyReportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(report.readAll()).contains("\r\n[Msg ID : 018] Can't find the MMC No.\r\n"));

    dialogs::Script user2;
    user2.answer(dialogs::OK);
    doubleClickRow(*load, 6);
    ASSERT_EQ(user2.prompts().size(), 1u);
    EXPECT_EQ(user2.prompts()[0].text, "[Msg ID : 18] Can't find the MMC No.");
}

INSTANTIATE_TEST_SUITE_P(Links, DownloadToKill, ::testing::Values(LinkUnderTest::Lan),
                         [](const auto&) { return std::string("Lan"); });

INSTANTIATE_TEST_SUITE_P(Links, BulkTransferWithoutTreeRow, ::testing::Values(LinkUnderTest::Lan),
                         [](const auto&) { return std::string("Lan"); });

INSTANTIATE_TEST_SUITE_P(Links, BulkTransfer, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });

} // namespace
