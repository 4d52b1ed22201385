// File Upload from the Option menu, as a technician uses it off-line over the LAN: the
// passcode page, the list of the system's files, the choice of a program file with its
// name rules, the restart option from the file's pop-up menu, and the upload.

#include "journey.h"

#include "../common/prompt_matchers.h"
#include "../common/simulated_system.h"
#include "../common/unanswered_pipe.h"
#include "../common/waits_beyond_load.h"

#include "app/derEdevud.h"
#include "core/settings.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "maintenance/frmProgram.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <memory>

namespace {

using ::testing::ElementsAre;

class ProgramFileJourney : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        timing::setScale(0.1);
        sim_ = MakeSimulator(pathOf("simulator.db"));
        sim_->programFiles().dataPath = pathOf("uploaded.bin");
        sim_->programFiles().totalSize = 8 * 1024 * 1024;
        sim_->programFiles().usedSize = 2 * 1024 * 1024 + 512;
        sim_->programFiles().files = {{"CV100V27.PGM", 2 * 1024 * 1024, "V2.70 2026.03.01"},
                                      {"PRI0040.PGM", 512, "PRI card"}};
        ASSERT_TRUE(sim_->start());
        window_ = &start();
        PointLinkAt(*sim_, *window_, kLinkLan);
        WaitsBeyondAnyLoad(*window_->lnkController);
    }

    // No case here ends by a time-out: the window's exchange waits beyond any load too.
    static frmProgram* openedProgramWindow()
    {
        frmProgram* window = ProgramWindow();
        if (window) {
            WaitBeyondAnyLoad(window->exchange.tmrConnect);
            WaitBeyondAnyLoad(window->exchange.tmrWait);
        }
        return window;
    }

    void TearDown() override
    {
        delete ProgramWindow();
        CloseLink();
        JourneyTest::TearDown();
        sim_.reset();
    }

    // Option / File Upload by the mouse.
    void chooseFileUpload()
    {
        chooseFromMenu(2, window_->mnuOption[1]);
    }

    QString programFile(const QString& name, const QByteArray& head, qint64 size)
    {
        QDir(programDir()).mkpath("Program");
        const QString path = programDir() + "/Program/" + name;
        QByteArray bytes = head.left(size);
        bytes.append(QByteArray(size - bytes.size(), char(0x55)));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

    // A header: the name in bytes 0-13, the version in 16-25, the date in 32-41.
    static QByteArray header(const QByteArray& name, const QByteArray& version, const QByteArray& date)
    {
        QByteArray head(64, '\0');
        head.replace(0, name.size(), name);
        head.replace(16, version.size(), version);
        head.replace(32, date.size(), date);
        return head;
    }

    void openFile(frmProgram& window, const QString& path)
    {
        user_.file(path);
        click(window.cmdOpen, window.cmdOpen->rect().center());
    }

    // Option / File Upload and the passcode the simulated system accepts: the list page.
    frmProgram* logIn()
    {
        chooseFileUpload();
        frmProgram* window = openedProgramWindow();
        if (!window || !QTest::qWaitFor([window] { return QApplication::focusWidget() == window->txtPWD; }, 60000))
            return nullptr;
        type("4321");
        press(Qt::Key_Return);
        return window->sstProgram->currentIndex() == 0 ? window : nullptr;
    }

    // The row of the system's list that names `file`, right-clicked; its pop-up menu opened.
    void openFileMenu(frmProgram& window, const QString& file)
    {
        const QList<QTreeWidgetItem*> rows = window.lstList->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << file.toStdString();
        rightClick(window.lstList->viewport(), window.lstList->visualItemRect(rows.front()).center());
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.mnuOption->isVisible(); }, 60000));
    }

    void chooseDelete(frmProgram& window)
    {
        click(window.mnuOption, window.mnuOption->actionGeometry(window.mnuDelete).center());
    }

    std::vector<QByteArray> deleteMessages() const
    {
        std::vector<QByteArray> deletes;
        for (const QByteArray& message : sim_->programFiles().received) {
            if (message.startsWith(QByteArray::fromHex("fa15")))
                deletes.push_back(message);
        }
        return deletes;
    }

    static QStringList rowOf(const QTreeWidget& list, int index)
    {
        const QTreeWidgetItem* row = list.topLevelItem(index);
        return row ? QStringList{row->text(0), row->text(1), row->text(2).trimmed()} : QStringList{};
    }

    dialogs::Script user_;
    std::unique_ptr<sim::Simulator> sim_;
};

TEST_F(ProgramFileJourney, PasscodeListChoiceAndUpload)
{
    chooseFileUpload();
    frmProgram* window = openedProgramWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->sstProgram->currentIndex(), 1);
    // On a real display the window becomes active a few events later.
    EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::focusWidget() == window->txtPWD; }, 60000));
    type("12");
    screenshot(window, "frmProgram-passcode");

    user_.answer(dialogs::OK);
    type("34");
    press(Qt::Key_Return);
    EXPECT_EQ(user_.prompts().back().text, text(2226));
    EXPECT_EQ(window->sstProgram->currentIndex(), 1);
    type("4321");
    press(Qt::Key_Return);
    ASSERT_EQ(window->sstProgram->currentIndex(), 0);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->lblTotal->text(), "8388608");
    EXPECT_EQ(window->lblUsed->text(), "2097664");
    EXPECT_EQ(rowOf(*window->lstList, 0), (QStringList{"CV100V27.PGM", "2097152", "V2.70 2026.03.01"}));
    EXPECT_EQ(rowOf(*window->lstList, 1), (QStringList{"PRI0040.PGM", "512", "PRI card"}));

    // The name rules: the prefix is looked at before the length.
    const QString format = "\nFile name format : CV100xxx.PGM, DO100xxx.PGM, PRIxxxxx.PGM, BTCV100.PGM, STARTUP.100, STARTUP.INI";
    user_.answer(dialogs::OK).answer(dialogs::OK);
    openFile(*window, programFile("ABCDEFGHIJKLMNOP.PGM", {}, 10));
    openFile(*window, programFile("PRIMARYCARDX.PGM", {}, 10));
    QStringList messages;
    for (const dialogs::Prompt& prompt : user_.prompts()) {
        if (prompt.kind == dialogs::PromptKind::Message)
            messages << prompt.text;
    }
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages[messages.size() - 2],
              "The name of the file have to start with CV100, DO100, PRI, BTCV100 or STARTUP." + format);
    EXPECT_EQ(messages.back(),
              "The length of the file name have to be shorter than 13 characters. (Max 12 Characters)" + format);
    EXPECT_EQ(window->lstFile->topLevelItemCount(), 0);

    // A 40-byte file: what lies beyond its end reads as zeros, the date's last two characters too.
    openFile(*window, programFile("CV100S.PGM", header("cv100s", "V1.00", "2026.01.01"), 40));
    EXPECT_EQ(rowOf(*window->lstFile, 0), (QStringList{"CV100S", "V1.00", "2026.01."}));

    const QString chosen = programFile("pri0042.pgm", header("pri0042", "V2.71", "2026.04.02"), 2500);
    openFile(*window, chosen);
    EXPECT_EQ(window->lblPath->text(), chosen);
    EXPECT_EQ(rowOf(*window->lstFile, 0), (QStringList{"PRI0042", "V2.71", "2026.04.02"}));
    screenshot(window, "frmProgram-list");

    // Only Restart, from the chosen file's pop-up menu.
    rightClick(window->lstFile->viewport(), QPoint(20, 10));
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->mnuRestart->isVisible(); }, 60000));
    EXPECT_TRUE(window->mnuSelect[2]->isChecked());
    click(window->mnuRestart, window->mnuRestart->actionGeometry(window->mnuSelect[3]).center());
    EXPECT_EQ(window->restartOption(), 3);

    user_.answer(dialogs::OK);
    click(window->cmdUpload, window->cmdUpload->rect().center());
    EXPECT_EQ(user_.prompts().back().text, text(2159));
    EXPECT_TRUE(user_.finished());
    const QByteArray start = sim_->programFiles().startMessage;
    ASSERT_EQ(start.size(), 48);
    EXPECT_EQ(std::uint8_t(start[3]), 3);
    EXPECT_EQ(start.mid(10, 14), "pri0042.pgm   ");
    EXPECT_EQ(sim_->programFiles().dataReceived, 2500);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ProgramWindow(), nullptr) << "the window closes after the upload";
}

TEST_F(ProgramFileJourney, APipeChosenAsTheFileIsRefusedWithoutWaitingOnIt)
{
    frmProgram* window = logIn();
    ASSERT_NE(window, nullptr) << "the list page did not open";
    QDir(programDir()).mkpath("Program");
    UnansweredPipe pipe(programDir() + "/Program/CV100V28.PGM");
    ASSERT_TRUE(pipe.made());
    user_.answer(dialogs::OK);
    openFile(*window, programDir() + "/Program/CV100V28.PGM");
    EXPECT_FALSE(pipe.released()) << "the window waited on the pipe";
    EXPECT_EQ(user_.prompts().back().text, text(2153));
    EXPECT_EQ(window->lblPath->text(), "");
    EXPECT_EQ(window->lstFile->topLevelItemCount(), 0);
}

TEST_F(ProgramFileJourney, DeletingAFileFromItsPopUpMenu)
{
    frmProgram* window = logIn();
    ASSERT_NE(window, nullptr) << "the list page did not open";

    // The question answered No: nothing goes to the system.
    openFileMenu(*window, "PRI0040.PGM");
    screenshot(window->mnuOption, "frmProgram-file-menu");
    user_.answer(dialogs::No);
    chooseDelete(*window);
    EXPECT_EQ(user_.prompts().back().text, text(2162) + ": PRI0040.PGM\nDo you want to delete the file ?");
    EXPECT_TRUE(deleteMessages().empty());
    EXPECT_EQ(window->lstList->topLevelItemCount(), 2);

    openFileMenu(*window, "PRI0040.PGM");
    user_.answer(dialogs::Yes).answer(dialogs::OK);
    chooseDelete(*window);
    EXPECT_TRUE(user_.finished());
    EXPECT_EQ(user_.prompts().back().text, "Succeed file is [PRI0040.PGM] deleted.");
    ASSERT_EQ(deleteMessages().size(), 1u);
    EXPECT_EQ(deleteMessages().front(), QByteArray::fromHex("fa1500ff0001ffef") + "PRI0040.PGM ");
    ASSERT_EQ(sim_->programFiles().files.size(), 1u);
    EXPECT_EQ(sim_->programFiles().files.front().name, "CV100V27.PGM");
    EXPECT_EQ(window->lstList->topLevelItemCount(), 1);
    EXPECT_EQ(rowOf(*window->lstList, 0), (QStringList{"CV100V27.PGM", "2097152", "V2.70 2026.03.01"}));
    EXPECT_EQ(window->lblUsed->text(), "2097152");
    screenshot(window, "frmProgram-after-delete");
}

// The system refuses the start message or the file, on the LAN off-line or on a serial line
// on-line: the refusal ends the wait when it comes and is told as one ("The system did not
// accept the data"), never taken for silence ("did not answer in time").
struct RefusalCase {
    bool lan;
    bool startRefused;
};

class ProgramFileRefusalJourney : public ProgramFileJourney, public ::testing::WithParamInterface<RefusalCase> {
protected:
    void TearDown() override
    {
        if (gbOnLine == -1)
            EndSession(SessionEnd::ModeOffLine);
        ProgramFileJourney::TearDown();
    }

    // Link / Mode On-Line over the serial line, then Option / File Upload: the list page.
    frmProgram* listOnLineOverSerial()
    {
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        settings::set("COMMSETUP", "COMPORT1_DEVICE", sim_->serialDevice());
        window_->lnkController->takeoverPort = sim_->takeoverPort();
        gtComm.LinkKind = kLinkSerial;
        goOnLineByMenu("4321");
        if (gbOnLine != -1)
            return nullptr;
        chooseFileUpload();
        frmProgram* window = openedProgramWindow();
        return window && window->isVisible() && window->sstProgram->currentIndex() == 0 ? window : nullptr;
    }
};

TEST_P(ProgramFileRefusalJourney, ARefusalIsToldAtOnceAsARefusal)
{
    const RefusalCase c = GetParam();
    sim::ProgramFiles& files = sim_->programFiles();
    (c.startRefused ? files.startAnswer : files.fileAnswer) = sim::ProgramAnswer::Refuse;
    frmProgram* window = c.lan ? logIn() : listOnLineOverSerial();
    ASSERT_NE(window, nullptr) << "the list page did not open";
    openFile(*window, programFile("pri0042.pgm", header("pri0042", "V2.71", "2026.04.02"), 2500));
    const std::size_t before = user_.prompts().size();
    user_.answer(dialogs::OK);
    click(window->cmdUpload, window->cmdUpload->rect().center());
    ASSERT_EQ(user_.prompts().size(), before + 1);
    EXPECT_EQ(user_.prompts().back().text, text(2300));
    EXPECT_EQ(files.dataReceived, c.startRefused ? 0 : 2500);
    if (!c.lan)
        EXPECT_EQ(gbOnLine, c.startRefused ? -1 : 0) << "on-line until the configuration link was logged out";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ProgramWindow(), nullptr) << "the window closes after the upload";
}

INSTANTIATE_TEST_SUITE_P(Links, ProgramFileRefusalJourney,
                         ::testing::Values(RefusalCase{true, true}, RefusalCase{true, false}, RefusalCase{false, true},
                                           RefusalCase{false, false}),
                         [](const auto& info) {
                             return std::string(info.param.lan ? "Lan" : "Serial")
                                    + (info.param.startRefused ? "StartRefused" : "FileRefused");
                         });

// Option / File Upload off-line after another PC held the system: its notice ended the on-line
// session, or came as Mode On-Line connected and the technician did not take the system over.
// The hold ended with that session (or that login): the window logs in on its own and reaches
// its list page.
enum class HeldBy { NoticeEndedTheSession, OtherPcAtModeOnLine };

class ProgramFileAfterAnotherPc : public ProgramFileJourney, public ::testing::WithParamInterface<HeldBy> {
protected:
    // Link / Mode On-Line over the LAN, and another PC's notice that ends the session: its box.
    void sessionEndedByANotice()
    {
        goOnLineByMenu("4321");
        ASSERT_EQ(gbOnLine, -1);
        user_.answer(dialogs::OK);
        sim_->sendOtherUserNotice();
        ASSERT_TRUE(QTest::qWaitFor([this] { return gbOnLine == 0 && !user_.prompts().empty(); }, 20000));
        EXPECT_EQ(user_.prompts().back().text, text(9873) + " (192.168.0.15)");
        EXPECT_EQ(user_.prompts().back().title, text(2024));
    }

    // Link / Mode On-Line to a system another PC holds, its question answered No; then that PC
    // leaves the system.
    void otherPcLeftAfterModeOnLine()
    {
        sim_->setOtherUser("10.1.2.3");
        user_.answer(dialogs::No);
        goOnLineByMenu("4321");
        ASSERT_TRUE(QTest::qWaitFor([this] { return !user_.prompts().empty(); }, 20000));
        EXPECT_TRUE(user_.prompts().back().text.contains("(10.1.2.3)")) << user_.prompts().back().text.toStdString();
        EXPECT_EQ(gbOnLine, 0);
        sim_->setOtherUser(QString());
    }
};

TEST_P(ProgramFileAfterAnotherPc, FileUploadReachesItsListPage)
{
    LoadProgramTemplate(*sim_);
    if (GetParam() == HeldBy::NoticeEndedTheSession)
        sessionEndedByANotice();
    else
        otherPcLeftAfterModeOnLine();
    const std::size_t told = user_.prompts().size();
    frmProgram* window = logIn();
    ASSERT_NE(window, nullptr) << "the list page did not open";
    EXPECT_EQ(user_.prompts().size(), told) << user_.prompts().back().text.toStdString();
    EXPECT_EQ(rowOf(*window->lstList, 0), (QStringList{"CV100V27.PGM", "2097152", "V2.70 2026.03.01"}));
    EXPECT_EQ(rowOf(*window->lstList, 1), (QStringList{"PRI0040.PGM", "512", "PRI card"}));
}

INSTANTIATE_TEST_SUITE_P(Holds, ProgramFileAfterAnotherPc,
                         ::testing::Values(HeldBy::NoticeEndedTheSession, HeldBy::OtherPcAtModeOnLine),
                         [](const auto& info) {
                             return info.param == HeldBy::NoticeEndedTheSession ? "NoticeEndedTheSession"
                                                                                : "OtherPcAtModeOnLine";
                         });

} // namespace
