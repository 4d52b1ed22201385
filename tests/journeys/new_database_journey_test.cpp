// File / New as a technician does it: the new-database window, the passcode typed twice, the
// newest version, and the new file opened again with its passcode.

#include "journey.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/main_modes.h"
#include "dbtools/frmNewPW.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

frmNewPW* activeNewDatabaseWindow()
{
    auto* window = qobject_cast<frmNewPW*>(QApplication::activeModalWidget());
    return window && window->isVisible() && window->isActiveWindow() ? window : nullptr;
}

TEST_F(JourneyTest, FileNewMakesAFileThatOpensWithItsPasscode)
{
    start();
    const QString path = pathOf("DB_USER/site.dpl");
    dialogs::Script user;
    user.file(path).answer(dialogs::Yes);
    whenWindowActive([] { return static_cast<QWidget*>(activeNewDatabaseWindow()); }, [this] {
        frmNewPW* window = activeNewDatabaseWindow();
        type("Qw34");
        press(Qt::Key_Return);
        type("Qw34");
        screenshot(window, "frmNewPW");
        press(Qt::Key_Return);
    });
    window_->activateWindow();
    window_->setFocus();
    press(Qt::Key_N, Qt::ControlModifier);

    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(gdbWork->path(), path);
    EXPECT_EQ(ReadFileIdentity(*gdbWork).Version, 175);
    EXPECT_GT(window_->tvTreeView->topLevelItemCount(), 0);
    screenshot(window_, "new-file-open");
    SetMainMode(3);

    openByMenu(path, "Qw34");
    ASSERT_TRUE(gdbWork) << "the typed passcode opens the file";
    EXPECT_EQ(gdbWork->path(), path);
}

} // namespace
