// The shell's windows as the rooms below the shell reach them: nothing before the shell
// installs them, the main window's own parts once it has.

#include "shell_fixture.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "shellstate/shell_windows.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>

namespace {

using ShellWindowsTest = ShellTest;

TEST_F(ShellWindowsTest, BeforeTheShellInstallsThemNothingShows)
{
    SetShellWindows(nullptr);
    ShellWindows& windows = Windows();
    EXPECT_EQ(windows.mainWindow(), nullptr);
    EXPECT_EQ(windows.sheetArea(), nullptr);
    EXPECT_EQ(windows.activeForm(), nullptr);
    EXPECT_EQ(windows.treePanel(), nullptr);
    QWidget sheet;
    EXPECT_EQ(windows.addChildWindow(&sheet), nullptr);
    EXPECT_EQ(sheet.parentWidget(), nullptr);
    windows.showProgress("Reading", "Wait");
    EXPECT_EQ(ProgressWindow(), nullptr);
    windows.hideProgress();
}

TEST_F(ShellWindowsTest, TheMainWindowInstallsItsOwn)
{
    SetShellWindows(nullptr);
    derEdevud& window = startProgram();
    ShellWindows& windows = Windows();
    EXPECT_EQ(windows.mainWindow(), &window);
    EXPECT_EQ(windows.sheetArea(), window.mdiArea);
    EXPECT_EQ(windows.treePanel(), window.picForm);

    auto* sheet = new QWidget;
    QMdiSubWindow* frame = windows.addChildWindow(sheet);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->widget(), sheet);
    EXPECT_EQ(windows.activeForm(), sheet);
    frame->close();
}

TEST_F(ShellWindowsTest, ProgressGoesToTheProgressWindow)
{
    derEdevud& window = startProgram();
    Windows().showProgress("Reading", "Wait a minute ...");
    frmDispMsg* progress = ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->lblDispMsg[0]->text(), "  Reading");
    EXPECT_EQ(progress->lblDispMsg[1]->text(), "  Wait a minute ...");
    EXPECT_EQ(QApplication::activeModalWidget(), progress);
    Windows().hideProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(window.FrameEnabled());
}

} // namespace
