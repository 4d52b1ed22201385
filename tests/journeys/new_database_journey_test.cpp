// File / New as a technician does it: the new-database window, the passcode typed twice, the
// newest version, and the new file opened again with its passcode. File / Open with names typed
// into the open dialog: one without its extension, and a new one, which is offered to be made.

#include "journey.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/main_modes.h"
#include "dbtools/frmNewPW.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QTreeWidget>

#include <functional>
#include <initializer_list>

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

// Escape in the new-database window asks as its Cancel does: No keeps the window with what was
// typed, Yes leaves it and no file is made.
TEST_F(JourneyTest, EscapeInTheNewFileWindowAsksAsCancelDoes)
{
    start();
    const QString path = pathOf("DB_USER/site.dpl");
    dialogs::Script user;
    user.file(path).answer(dialogs::No).answer(dialogs::Yes);
    bool keptAfterNo = false;
    whenWindowActive([] { return static_cast<QWidget*>(activeNewDatabaseWindow()); }, [&keptAfterNo] {
        type("Qw34");
        press(Qt::Key_Escape);
        frmNewPW* window = activeNewDatabaseWindow();
        keptAfterNo = window && window->txtPassword->text() == "Qw34";
        press(Qt::Key_Escape);
    });
    window_->activateWindow();
    window_->setFocus();
    press(Qt::Key_N, Qt::ControlModifier);

    EXPECT_TRUE(keptAfterNo) << "No keeps the window";
    ASSERT_EQ(user.prompts().size(), 3u) << "the file dialog, then the question twice";
    for (const std::size_t asked : {1u, 2u}) {
        EXPECT_EQ(user.prompts()[asked].text, text(2200));
        EXPECT_EQ(user.prompts()[asked].title, text(2201));
    }
    EXPECT_EQ(activeNewDatabaseWindow(), nullptr);
    EXPECT_FALSE(gdbWork);
    EXPECT_FALSE(QFileInfo::exists(path));
}

QWidget* activeOpenDialog()
{
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

QWidget* activeMessageBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

class FileOpenJourney : public JourneyTest {
protected:
    // The open dialog and its boxes show, answered with keys.
    const dialogs::ShownWindows shown_;

    // Ctrl+O; in the dialog that opens the name typed into its name box and Return. `then`
    // runs while the dialog's answer is handled (for a window that shows after it).
    void openByTypedName(const QString& name, std::function<void()> then)
    {
        whenWindowActive(activeOpenDialog, [this, name, then] {
            screenshot(activeOpenDialog(), "file_open_dialog");
            type(name);
            then();
            press(Qt::Key_Return);
        });
        window_->activateWindow();
        window_->setFocus();
        press(Qt::Key_O, Qt::ControlModifier);
    }
};

// A name typed without its extension opens the configuration file of that name.
TEST_F(FileOpenJourney, ATypedNameWithoutExtensionOpensTheFile)
{
    start();
    const QString path = pathOf("DB_USER/plant.dpl");
    MakeFixtureFile(path, "Ab12");
    openByTypedName("plant", [this] {
        alsoWhenShown([] { return static_cast<QWidget*>(PasscodeWindow()); }, [] {
            type("Ab12");
            press(Qt::Key_Return);
        });
    });
    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(gdbWork->path(), path);
    EXPECT_GT(window_->tvTreeView->topLevelItemCount(), 0);
}

// A new name typed into File / Open: the program asks whether to create the file; No leaves
// everything as it was.
TEST_F(FileOpenJourney, ATypedNewNameIsOfferedAsANewFile)
{
    start();
    const QString path = pathOf("DB_USER/annex.dpl");
    QString asked;
    openByTypedName("annex", [this, &asked] {
        alsoWhenShown(activeMessageBox, [&asked] {
            asked = qobject_cast<QMessageBox*>(activeMessageBox())->text();
            press(Qt::Key_Escape);   // No
        });
    });
    EXPECT_EQ(asked, text(2130) + "\n" + text(2131));
    EXPECT_FALSE(gdbWork);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The passcode window of File / Open in each language: its title, label and buttons show in
// full.
class PasscodeWindowJourney : public JourneyTest, public ::testing::WithParamInterface<int> {};

TEST_P(PasscodeWindowJourney, ItsTitleAndCaptionsShowInFull)
{
    writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=%1\n").arg(GetParam()));
    start();
    const QString path = pathOf("DB_USER/plant.dpl");
    MakeFixtureFile(path, "Ab12");
    bool shown = false;
    whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [&shown] {
        frmPW& window = *PasscodeWindow();
        shown = true;
        EXPECT_GE(window.width(), dialogs::widthForTitle(window.windowTitle())) << window.windowTitle().toStdString();
        for (QWidget* control : std::initializer_list<QWidget*>{window.lblLabels1, window.cmdOk, window.cmdCancel})
            EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
        screenshot(&window, QStringLiteral("frmPW_language_%1").arg(GetParam()));
        type("Ab12");
        press(Qt::Key_Return);
    });
    dialogs::Script user;
    user.file(path);
    window_->activateWindow();
    window_->setFocus();
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(gdbWork);
}

INSTANTIATE_TEST_SUITE_P(Languages, PasscodeWindowJourney, ::testing::Values(0, 1, 7, 8, 10));

} // namespace
