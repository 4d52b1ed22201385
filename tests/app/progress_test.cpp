// The progress window: the main window is disabled while it shows; Cancel counts once.

#include "shell_fixture.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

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
    EXPECT_FALSE(window.FrameEnabled());

    progress->prgLoad->setValue(40);
    HideProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(window.FrameEnabled());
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

} // namespace
