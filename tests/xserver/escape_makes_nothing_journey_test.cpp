// Typed through the X server: Escape, or the close box, on a window that makes or sends
// something is its Cancel and makes nothing. File / New's version window makes no file and opens
// none; the delay asked before an off-line program-file upload sends nothing, and the upload
// window stays with its file.

#include "x_journey.h"

#include "../common/simulated_system.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "dbtools/frmNewPW.h"
#include "dbtools/frmUpgrade.h"
#include "maintenance/frmFileUploadOffline.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "simulator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFileMenu = 0;
constexpr int kFileNew = 0;
constexpr int kOptionMenu = 2;
constexpr int kUploadOffLine = 2;
constexpr int kNewestVersionQuestion = 2396;
const QString kProgramFile = QStringLiteral("cv100a.pgm");

// How the window is left: Escape, or its close box (Alt+F4: the close box's request).
enum class Leaving { Escape, CloseBox };

class EscapeMakesNothingJourney : public XJourneyTest, public ::testing::WithParamInterface<Leaving> {
protected:
    void TearDown() override
    {
        delete FileUploadOfflineWindow();
        CloseLink();
        XJourneyTest::TearDown();
        sim_.reset();
    }

    void leave()
    {
        if (GetParam() == Leaving::Escape)
            key(xkey::kEscape);
        else
            key(xkey::kF4, {xkey::kAlt});
    }

    template <typename Window>
    static QWidget* modal()
    {
        return qobject_cast<Window*>(QApplication::activeModalWidget());
    }

    std::unique_ptr<sim::Simulator> sim_;
};

class VersionWindowJourney : public EscapeMakesNothingJourney {};

// File / New, the passcode typed twice, No to the newest version: the version window shows.
TEST_P(VersionWindowJourney, LeftByItsKeyMakesNoFile)
{
    derEdevud& main = start();
    ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(main); })) << whereTheKeysGo();
    const QString path = pathOf("DB_USER/site.dpl");
    dialogs::Script user;
    user.file(path).answer(dialogs::No);
    bool versionWindowShown = false;
    alsoWhenShown(modal<frmNewPW>, [this] {
        typeText(QStringLiteral("qw34"));
        key(xkey::kReturn);
        typeText(QStringLiteral("qw34"));
        key(xkey::kReturn);
    });
    alsoWhenShown(modal<frmUpgrade>, [this, &versionWindowShown] {
        versionWindowShown = true;
        screenshotOfScreen(QStringLiteral("version_window_of_file_new"));
        leave();
    });
    chooseByMnemonics(kFileMenu, main.mnuFile[kFileNew]);
    ASSERT_TRUE(waitUntil([&] { return versionWindowShown && !QApplication::activeModalWidget(); }))
        << (versionWindowShown ? "the version window stayed: " : "no version window came: ") << whereTheKeysGo() << "; "
        << modalState();
    ASSERT_GE(user.prompts().size(), 2u);
    EXPECT_EQ(user.prompts()[1].text, LoadTitleString(kNewestVersionQuestion));
    EXPECT_FALSE(QFileInfo::exists(path)) << "a file was made";
    EXPECT_FALSE(gdbWork) << "a file was opened";
    EXPECT_EQ(main.tvTreeView->topLevelItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, VersionWindowJourney, ::testing::Values(Leaving::Escape, Leaving::CloseBox),
                         [](const auto& info) { return std::string(info.param == Leaving::Escape ? "Escape" : "CloseBox"); });

class UploadDelayJourney : public EscapeMakesNothingJourney {};

// Option / File Upload [Off-Line], a program file chosen in its Open dialog, Upload: the delay
// between the pieces is asked.
TEST_P(UploadDelayJourney, LeftByItsKeySendsNothing)
{
    sim_ = MakeSimulator(pathOf("simulator.db"));
    ASSERT_TRUE(sim_->start());
    derEdevud& main = start();
    PointLinkAt(*sim_, main, kLinkLan);
    ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(main); })) << whereTheKeysGo();
    QDir(programDir()).mkpath(QStringLiteral("Program"));
    const QString path = programDir() + QStringLiteral("/Program/") + kProgramFile;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
    }
    bool delayAsked = false;
    bool windowKept = false;
    std::vector<std::string> boxesShown;
    QString pathKept;
    const auto uploadWindow = [] {
        QWidget* window = FileUploadOfflineWindow();
        return window && QApplication::activeModalWidget() == window ? window : nullptr;
    };
    bool uploadWindowShown = false;
    alsoWhenShown(uploadWindow, [&] {
        uploadWindowShown = true;
        frmFileUploadOffline& window = *FileUploadOfflineWindow();
        alsoWhenShown(modal<QFileDialog>, [this] {
            typeIntoFileDialog(*static_cast<QFileDialog*>(QApplication::activeModalWidget()), kProgramFile);
        });
        clickAt(window.cmdOpen, window.cmdOpen->rect().center());
        ASSERT_TRUE(waitUntil([&] { return window.cmdUpload->isEnabled() && isActiveOnScreen(window); }))
            << "the file was not taken: " << whereTheKeysGo();
        alsoWhenShown(modal<QInputDialog>, [&] {
            delayAsked = true;
            screenshotOfScreen(QStringLiteral("upload_delay_box"));
            leave();
        });
        // A box the upload ends with (where the file went after all) is answered, and named.
        const std::unique_ptr<QTimer> boxes = answerBoxesAsTheyCome([](QMessageBox&) { return false; }, boxesShown);
        clickAt(window.cmdUpload, window.cmdUpload->rect().center());
        windowKept = waitUntil([&] { return delayAsked && !ProgressWindow() && isActiveOnScreen(window); });
        boxes->stop();
        if (!windowKept)
            return;   // the window went with the upload
        pathKept = window.lblPath->text();
        clickAt(window.cmdClose, window.cmdClose->rect().center());
    });
    chooseByMnemonics(kOptionMenu, main.mnuOption[kUploadOffLine]);
    // A loaded machine may open the window well after the key: no modal window before it proves nothing.
    ASSERT_TRUE(waitUntil([&] { return uploadWindowShown && !QApplication::activeModalWidget(); }))
        << (uploadWindowShown ? "the upload window stayed: " : "no upload window came: ") << modalState();
    EXPECT_TRUE(delayAsked) << "no delay was asked";
    EXPECT_TRUE(windowKept) << "the upload window did not stay in front: " << whereTheKeysGo();
    EXPECT_TRUE(boxesShown.empty()) << "the upload told: " << boxesShown.front();
    EXPECT_EQ(pathKept, path);
    EXPECT_TRUE(sim_->programFiles().startMessage.isEmpty()) << "the start message went";
    EXPECT_EQ(sim_->programFiles().dataReceived, 0) << "file data went";
}

INSTANTIATE_TEST_SUITE_P(Keys, UploadDelayJourney, ::testing::Values(Leaving::Escape, Leaving::CloseBox),
                         [](const auto& info) { return std::string(info.param == Leaving::Escape ? "Escape" : "CloseBox"); });

} // namespace
