// The progress window: the main window takes no input while it shows and is not painted again
// for it; Cancel counts once; it is built once. The transfer window paints at most every tenth
// of a second.

#include "shell_fixture.h"
#include "../common/outside_wait.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "app/frmLoad.h"
#include "core/wait.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QPushButton>

#include <functional>

namespace {

using ProgressTest = ShellTest;

TEST_F(ProgressTest, ShowAndHide)
{
    derEdevud& window = startProgram();
    ShowProgress("Reading", "Wait a minute ...");
    frmDispMsg* progress = ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->isEnabled());
    EXPECT_EQ(progress->lblDispMsg[0]->text(), "  Reading");
    EXPECT_EQ(progress->lblDispMsg[1]->text(), "  Wait a minute ...");
    EXPECT_EQ(progress->prgLoad->value(), 0);
    EXPECT_TRUE(progress->aniMessage->playing());
    EXPECT_FALSE(progress->cmdCancel->isVisible());
    EXPECT_EQ(progress->cmdCancel->text(), text(144));
    EXPECT_EQ(QApplication::activeModalWidget(), progress) << "the main window takes no input meanwhile";

    progress->prgLoad->setValue(40);
    HideProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window.FrameEnabled());
}

// Counts the paint events of the widgets watched.
class Paints : public QObject {
public:
    explicit Paints(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A sheet open on-line shows and hides the progress window: the main window around it stays as it
// was drawn, where greying all of it and painting it again cost more than the open itself (the
// tree alone shows the change of activation).
TEST_F(ProgressTest, ShowingAndHidingLeaveTheMainWindowAsDrawn)
{
    derEdevud& window = startProgram();
    Paints mainWindow{window.menuBar(), window.tbrMmc, window.statusBar()};
    QElapsedTimer waited;
    waited.start();
    while (mainWindow.count == 0 && waited.elapsed() < 60000)
        QApplication::processEvents();
    ASSERT_GT(mainWindow.count, 0) << "the main window never drew";
    pause(0);
    mainWindow.count = 0;
    ShowProgress("Opening", "Reading");
    HideProgress();
    pause(0);
    EXPECT_EQ(mainWindow.count, 0);
}

// Processes events until a wait longer than the one of slow work has passed: timers fire in
// the order they are due.
void letTheWaitForSlowWorkPass()
{
    bool passed = false;
    QTimer::singleShot(timing::scaled(2000), qApp, [&] { passed = true; });
    ASSERT_TRUE(waitUntilOutside([&] { return passed; }));
}

// Work that ends sooner than a moment (a sheet read from the file) shows no progress window;
// work that goes on shows it once the moment has passed, with its lines and over the main
// window; a window up already takes new lines at once; a box up when the moment passes keeps
// the window away.
TEST_F(ProgressTest, OnlySlowWorkShowsTheWindow)
{
    derEdevud& window = startProgram();
    ShowProgressIfSlow("Opening", "Reading");
    EXPECT_EQ(ProgressWindow(), nullptr);
    HideProgress();
    letTheWaitForSlowWorkPass();
    EXPECT_EQ(ProgressWindow(), nullptr) << "work that ended sooner showed the window";

    ShowProgressIfSlow("Opening", "Reading");
    ASSERT_TRUE(waitUntilOutside([] { return ProgressWindow() != nullptr; })) << "slow work showed no window";
    EXPECT_EQ(ProgressWindow()->lblDispMsg[0]->text(), "  Opening");
    EXPECT_EQ(ProgressWindow()->lblDispMsg[1]->text(), "  Reading");
    EXPECT_EQ(QApplication::activeModalWidget(), ProgressWindow()) << "the main window takes input meanwhile";
    ShowProgressIfSlow("Opening", "Drawing");
    EXPECT_EQ(ProgressWindow()->lblDispMsg[1]->text(), "  Drawing");
    HideProgress();

    QDialog box(&window);
    box.setModal(true);
    box.show();
    ShowProgressIfSlow("Opening", "Reading");
    letTheWaitForSlowWorkPass();
    EXPECT_EQ(ProgressWindow(), nullptr) << "the window came over a box";
    box.hide();
    HideProgress();
}

TEST_F(ProgressTest, CancelWorksOnce)
{
    startProgram();
    ShowProgress("a", "b");
    frmDispMsg* progress = ProgressWindow();
    progress->cmdCancel->setVisible(true);
    gbCancelRequested = 0;
    progress->cmdCancel->click();
    EXPECT_EQ(gbCancelRequested, -1);
    EXPECT_FALSE(progress->cmdCancel->isEnabled());
    gbCancelRequested = 0;
    progress->cmdCancel->click();
    EXPECT_EQ(gbCancelRequested, 0);
    HideProgress();
}

// Each on-line sheet open shows the progress window: the one window is reused, looking as new.
TEST_F(ProgressTest, ShownAgainItIsTheSameWindowAsNew)
{
    startProgram();
    ShowProgress("a", "b");
    frmDispMsg* first = ProgressWindow();
    first->cmdCancel->setVisible(true);
    first->cmdCancel->click();
    first->prgLoad->setMaximum(7);
    first->prgLoad->setValue(5);
    HideProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
    ShowProgress("c", "d");
    frmDispMsg* again = ProgressWindow();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->lblDispMsg[0]->text(), "  c");
    EXPECT_FALSE(again->cmdCancel->isVisible());
    EXPECT_TRUE(again->cmdCancel->isEnabled());
    EXPECT_EQ(again->prgLoad->maximum(), 100);
    EXPECT_EQ(again->prgLoad->value(), 0);
    HideProgress();
    gbCancelRequested = 0;
}

// Escape or the close button while the work goes on: the window stays and keeps the main
// window from input; where the work has a Cancel they ask the work to stop.
TEST_F(ProgressTest, EscapeAndCloseLeaveTheWindowUpAndPressCancelWhereThereIsOne)
{
    startProgram();
    const struct {
        const char* what;
        bool withCancel;
        std::function<void(frmDispMsg&)> act;
    } cases[] = {
        {"Escape", false, [](frmDispMsg& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Escape", true, [](frmDispMsg& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close", false, [](frmDispMsg& w) { w.close(); }},
        {"close", true, [](frmDispMsg& w) { w.close(); }},
    };
    for (const auto& c : cases) {
        gbCancelRequested = 0;
        ShowProgress("a", "b");
        frmDispMsg* progress = ProgressWindow();
        progress->cmdCancel->setVisible(c.withCancel);
        c.act(*progress);
        QApplication::processEvents();
        EXPECT_EQ(ProgressWindow(), progress) << c.what << (c.withCancel ? " with Cancel" : "");
        EXPECT_EQ(QApplication::activeModalWidget(), progress) << c.what;
        EXPECT_EQ(gbCancelRequested, c.withCancel ? -1 : 0) << c.what;
        HideProgress();
    }
    gbCancelRequested = 0;
}

// Hidden to be reused, the window must hand the activation back as a closed one did: the keys
// go to the main window again, every time.
TEST_F(ProgressTest, HiddenItGivesTheKeysBackToTheMainWindow)
{
    derEdevud& window = startProgram();
    window.activateWindow();
    ASSERT_TRUE(waitUntilOutside([&] { return window.isActiveWindow(); }));
    for (int use = 0; use < 2; ++use) {
        ShowProgress("a", "b");
        ASSERT_TRUE(waitUntilOutside([] { return ProgressWindow()->isActiveWindow(); })) << use;
        HideProgress();
        EXPECT_TRUE(waitUntilOutside([&] { return QApplication::activeWindow() == &window; })) << use;
    }
}

TEST_F(ProgressTest, TheLinkReachesTheProgressWindowThroughItsHooks)
{
    derEdevud& window = startProgram();
    LinkShell& shell = window.lnkController->shell;
    shell.showProgress("Connecting", "Wait");
    ASSERT_NE(ProgressWindow(), nullptr);
    shell.showProgressCancel();
    EXPECT_FALSE(ProgressWindow()->cmdCancel->isHidden());
    shell.loadBar.setValue(30);
    EXPECT_EQ(ProgressWindow()->prgLoad->value(), 30);
    EXPECT_EQ(shell.loadBar.value(), 30.0);
    shell.hideProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(window.FrameEnabled());
}

// Counts the paints of a progress bar and keeps the value it last painted.
class BarPaints : public QObject {
public:
    explicit BarPaints(QProgressBar* bar) : bar_(bar) { bar->installEventFilter(this); }
    int paints = 0;
    int lastPainted = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastPainted = bar_->value();
        }
        return false;
    }

private:
    QProgressBar* bar_;
};

// A transfer moves the bars with every message: a burst of new values is painted once or
// twice, not once each, and the last value is painted in the end.
TEST_F(ProgressTest, TheTransferWindowHoldsBackItsPaints)
{
    timing::setScale(1.0);   // the paints are held for real time
    startProgram();
    frmLoad& window = LoadTransferWindow();
    window.show();
    BarPaints bar(window.prgAll);
    ASSERT_TRUE(waitUntil([&] { return bar.paints > 0; }, 5000));
    bar.paints = 0;
    for (int value = 1; value <= 50; ++value) {
        window.prgAll->setValue(value);
        window.lblCount->setText(QString::number(value));
    }
    EXPECT_LE(bar.paints, 2);
    EXPECT_TRUE(waitUntil([&] { return bar.lastPainted == 50; }, 5000));
    CloseTransferWindow();
}

} // namespace
