// Configuration files the program must not damage or mislead about: a file it cannot write is
// refused with a word instead of failing at the first save, and a file that lacks a table
// names that table when a sheet needs it.

#include "journey.h"

#include "../common/prompt_matchers.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "shellstate/shell_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/window_controls.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTreeWidget>

namespace {

class FileSafetyJourney : public JourneyTest {
protected:
    static QByteArray digestOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // File / Open (Ctrl+O) of `path`, the scripted user choosing it.
    void pressOpen(dialogs::Script& user, const QString& path)
    {
        user.file(path);
        window_->activateWindow();
        window_->setFocus();
        press(Qt::Key_O, Qt::ControlModifier);
    }
};

// The tests run as root, whom the system lets write any file: the permission bits decide.
TEST_F(FileSafetyJourney, AReadOnlyFileIsRefusedAndKeepsItsBytes)
{
    start();
    const QString path = pathOf("DB_USER/archive.dpl");
    MakeFixtureFile(path, "Ab12");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = digestOf(path);

    bool passcodeAsked = false;
    whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [&passcodeAsked] {
        passcodeAsked = true;
        type("Ab12");
        press(Qt::Key_Return);
    });
    dialogs::Script user;
    user.answer(dialogs::OK);
    pressOpen(user, path);
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_EQ(user.prompts()[0].kind, dialogs::PromptKind::OpenFile);
    EXPECT_THAT(user.prompts()[1], IsMessage({.text = text(9851)}));
    EXPECT_FALSE(passcodeAsked);
    EXPECT_EQ(gdbWork, nullptr);
    EXPECT_FALSE(window_->mnuFile[2]->isEnabled()) << "no file to close";
    EXPECT_EQ(window_->tvTreeView->topLevelItemCount(), 0) << "no sheet to open";

    // Asked again, the answer stays the same.
    user.answer(dialogs::OK);
    pressOpen(user, path);
    EXPECT_EQ(user.prompts().size(), 4u);
    EXPECT_EQ(user.prompts().back().text, text(9851));
    EXPECT_EQ(digestOf(path), before);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A writable file in a folder that cannot be written: the message names the folder.
TEST_F(FileSafetyJourney, AFileInAReadOnlyFolderIsRefusedNamingTheFolder)
{
    start();
    const QString folder = pathOf("DB_USER/archive");
    QDir().mkpath(folder);
    const QString path = folder + "/plant.dpl";
    MakeFixtureFile(path, "Ab12");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    const QByteArray before = digestOf(path);

    dialogs::Script user;
    user.answer(dialogs::OK);
    pressOpen(user, path);
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_THAT(user.prompts()[1], IsMessage({.text = text(9801) + "\n" + QDir::toNativeSeparators(folder)}));
    EXPECT_EQ(gdbWork, nullptr);
    EXPECT_EQ(digestOf(path), before);
    QFile::setPermissions(folder, readOnly | QFile::WriteOwner);
}

TEST_F(FileSafetyJourney, ASheetWhoseTableIsMissingNamesIt)
{
    start();
    fixturePath_ = pathOf("DB_USER/fixture.dpl");
    MakeFixtureFile(fixturePath_, "Ab12");
    executeOn(fixturePath_, "DROP TABLE 104");
    openByMenu(fixturePath_, "Ab12");
    ASSERT_NE(gdbWork, nullptr);

    dialogs::Script user;
    user.answer(dialogs::OK);
    frmChild& sheet = openSheetByMouse(104);
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text, text(9852) + " 104");
    EXPECT_FALSE(sheet.tbrChild().ButtonEnabled(kCmdSave));
}

} // namespace
