// The shell's windows as the rooms below the shell reach them: nothing before the shell
// installs them, the main window's own parts once it has.

#include "shell_fixture.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "shellstate/shell_windows.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

using ShellWindowsTest = ShellTest;

TEST_F(ShellWindowsTest, BeforeTheShellInstallsThemNothingShows)
{
    // An earlier test in the same process may have left its windows installed. Windows() must
    // still return an object to call, one that answers null.
    SetShellWindows(nullptr);
    ShellWindows& windows = Windows();
    EXPECT_EQ(windows.mainWindow(), nullptr);
    EXPECT_EQ(windows.sheetArea(), nullptr);
    EXPECT_EQ(windows.activeForm(), nullptr);
    EXPECT_EQ(windows.treePanel(), nullptr);
    // On the stack, so nothing may take it over: a parent would delete it as its child. It must
    // come back without one.
    QWidget sheet;
    EXPECT_EQ(windows.addChildWindow(&sheet, {}), nullptr);
    EXPECT_EQ(sheet.parentWidget(), nullptr);
    windows.showProgress("Reading", "Wait");
    EXPECT_EQ(ProgressWindow(), nullptr);
    windows.hideProgress();
}

TEST_F(ShellWindowsTest, TheMainWindowInstallsItsOwn)
{
    // Cleared first, so that whatever answers below was installed by startProgram.
    SetShellWindows(nullptr);
    derEdevud& window = startProgram();
    ShellWindows& windows = Windows();
    EXPECT_EQ(windows.mainWindow(), &window);
    EXPECT_EQ(windows.sheetArea(), window.mdiArea);
    EXPECT_EQ(windows.treePanel(), window.picForm);

    // On the heap, because the frame takes the sheet as its widget and deletes it with itself.
    auto* sheet = new QWidget;
    QMdiSubWindow* frame = windows.addChildWindow(sheet, {});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->widget(), sheet);
    EXPECT_EQ(windows.activeForm(), sheet);
    frame->close();
}

// A child window shown in its shape: each shape shows, is active, holds the sheet's least size
// and carries the sheet's title, which the frame takes only once it stands.
TEST_F(ShellWindowsTest, AChildWindowShowsInItsShapeWithTheSheetsTitle)
{
    derEdevud& window = startProgram();
    const QString mainTitle = window.windowTitle();
    const QSize least(500, 300);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        auto* sheet = new QWidget;
        sheet->setWindowTitle(QStringLiteral("Station -> 100 : Station Type"));
        QMdiSubWindow* frame = Windows().addChildWindow(sheet, {least, maximised});
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->isMaximized(), maximised);
        EXPECT_EQ(window.mdiArea->activeSubWindow(), frame);
        EXPECT_EQ(frame->windowTitle(), sheet->windowTitle());
        // Qt adds a maximised child's title to the main window's own, so the sheet's title is
        // expected there when maximised and must be absent in the normal shape.
        EXPECT_EQ(window.windowTitle().contains(sheet->windowTitle()), maximised);
        // A maximised sheet is stretched to the area, which says nothing of its least size, so it
        // is measured in the normal shape.
        frame->showNormal();
        EXPECT_GE(sheet->width(), least.width());
        EXPECT_GE(sheet->height(), least.height());
        frame->close();
        // A deletion put off by close() waits for an event loop that does not run here. Delivering
        // it now removes the frame before the title is compared and the next shape opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.windowTitle(), mainTitle);
    }
}

TEST_F(ShellWindowsTest, ProgressGoesToTheProgressWindow)
{
    derEdevud& window = startProgram();
    Windows().showProgress("Reading", "Wait a minute ...");
    frmDispMsg* progress = ProgressWindow();
    ASSERT_NE(progress, nullptr);
    // The window puts two spaces before each line, so "Reading" is read back with them.
    EXPECT_EQ(progress->lblDispMsg[0]->text(), "  Reading");
    EXPECT_EQ(progress->lblDispMsg[1]->text(), "  Wait a minute ...");
    EXPECT_EQ(QApplication::activeModalWidget(), progress);
    Windows().hideProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(window.FrameEnabled());
}

} // namespace
