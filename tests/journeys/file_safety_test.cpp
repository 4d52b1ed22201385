// Configuration files the program must not damage or mislead about: a file it cannot write is
// refused with a word instead of failing at the first save, a file that lacks a table names
// that table when a sheet needs it, and a file replaced while it was open is not saved into.

#include "journey.h"

#include "../common/built_files.h"
#include "../common/prompt_matchers.h"
#include "../common/unanswered_pipe.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/frmStart.h"
#include "app/startup.h"
#include "app/text_ids.h"
#include "core/paths.h"
#include "core/wait.h"
#include "sheetdef/save_failure.h"
#include "shellstate/file_stamp.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"
#include "sheetwin/file_read_ahead.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/window_controls.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <string>

namespace {

using ::testing::ElementsAre;

class FileSafetyJourney : public JourneyTest {
protected:
    // File / Open (Ctrl+O) of `path`, the scripted user choosing it.
    void pressOpen(dialogs::Script& user, const QString& path)
    {
        user.file(path);
        window_->activateWindow();
        window_->setFocus();
        press(Qt::Key_O, Qt::ControlModifier);
    }

    // Overwrites a page in the middle of the file with bytes no page holds.
    static void damageMiddlePage(const QString& path)
    {
        constexpr qint64 kPage = 4096;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray noise(kPage, 0);
        for (qint64 i = 0; i < kPage; ++i)
            noise[i] = char(0xA5 ^ i);
        file.seek(file.size() / kPage / 2 * kPage);
        file.write(noise);
    }

    // File / Exit (Ctrl+E) answered Yes, and what the program does once its event loop has
    // ended; a test then starts it again.
    void exitByKeys(dialogs::Script& user)
    {
        user.answer(dialogs::Yes);
        window_->activateWindow();
        window_->setFocus();
        press(Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(ProgramEnded());
        CloseShellDatabases();
        ResetProgramState();
    }

    // File / Close by the mouse.
    void closeFileByMenu()
    {
        chooseFromMenu(0, window_->mnuFile[2]);
    }

    // The passcode window, should it show, cancelled; `asked` (when given) tells whether it did.
    void cancelPasscodeWhenAsked(bool* asked = nullptr)
    {
        whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [asked] {
            if (asked)
                *asked = true;
            click(PasscodeWindow()->cmdCancel, PasscodeWindow()->cmdCancel->rect().center());
        });
    }

    // File / Open of the damaged file at `path`: refused as damaged (the last of the boxes, the
    // `boxes`th) before any passcode is asked, and no file open.
    void expectOpenRefusedAsDamaged(dialogs::Script& user, const QString& path, std::size_t boxes)
    {
        bool passcodeAsked = false;
        cancelPasscodeWhenAsked(&passcodeAsked);
        user.answer(dialogs::OK);
        pressOpen(user, path);
        EXPECT_FALSE(passcodeAsked) << "the damaged file was taken for the one found sound";
        ASSERT_EQ(user.prompts().size(), boxes);
        EXPECT_THAT(user.prompts().back(), IsMessage({.text = text(kTextDamagedFile)}));
        EXPECT_EQ(gdbWork, nullptr);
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

// The file's folder removed and made again with a copy of the file put back: the open handle
// still holds the removed file, so a save would go where no one opens it again. The save is
// refused with that word, and the file opened again takes the same change.
TEST_F(FileSafetyJourney, AFileReplacedWhileOpenIsNotSavedIntoAndSavesOnceOpenedAgain)
{
    start();
    const QString folder = pathOf("DB_USER/site");
    QDir().mkpath(folder);
    fixturePath_ = folder + "/plant.dpl";
    MakeFixtureFile(fixturePath_, "Ab12");
    openByMenu(fixturePath_, "Ab12");
    ASSERT_NE(gdbWork, nullptr);
    frmChild& names = openSheetByKeys(104);
    typeInCell(names, 2, 2, "Desk");

    const QString copy = pathOf("DB_USER/plant copy.dpl");
    ASSERT_TRUE(QFile::copy(fixturePath_, copy));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(copy, fixturePath_));
    const QByteArray before = digestOf(fixturePath_);

    dialogs::Script user;
    user.answer(dialogs::OK);
    user.answer(dialogs::No);
    save();
    EXPECT_EQ(cell(names, 2, 2), "Desk") << "the change stays on the sheet";
    closeSheet(names);
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(kTextSaveFileReplaced)}),
                                            IsMessage({.text = text(kSaveQuestion)})));
    EXPECT_EQ(digestOf(fixturePath_), before);

    closeFileByMenu();
    EXPECT_EQ(gdbWork, nullptr);
    openByMenu(fixturePath_, "Ab12");
    frmChild& again = openSheetByKeys(104);
    typeInCell(again, 2, 2, "Desk");
    save();
    EXPECT_EQ(recordsOfSavedFile("SELECT name FROM 104 WHERE port_no = 1"), std::vector<QStringList>{{"Desk"}});
}

// A pipe chosen where a configuration file is expected is refused at once, named and told as no
// ordinary file; nothing waits on it for a writer.
TEST_F(FileSafetyJourney, APipeChosenInFileOpenIsRefusedAtOnce)
{
    start();
    UnansweredPipe pipe(pathOf("DB_USER/plant.dpl"));
    ASSERT_TRUE(pipe.made());
    dialogs::Script user;
    user.answer(dialogs::OK);
    pressOpen(user, pathOf("DB_USER/plant.dpl"));
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_THAT(user.prompts()[1], IsMessage({.text = text(kTextNotOrdinaryFile) + "\n" + pathOf("DB_USER/plant.dpl"),
                                             .style = dialogs::OKOnly | dialogs::Exclamation}));
    EXPECT_FALSE(pipe.released()) << "the pipe was opened with a wait";
    EXPECT_EQ(gdbWork, nullptr);
}

// File / Open of the file that is open, run as the benchmarks run the File menu's command (the
// menu itself offers Open only while no file is open): the modified sheet's save question, then
// the file opened afresh with its passcode; no box besides, its tree and the saved row there.
TEST_F(FileSafetyJourney, FileOpenOfTheOpenFileOpensItAfresh)
{
    startOnFixture();
    frmChild& names = openSheetByKeys(104);
    typeInCell(names, 2, 2, "Desk");

    dialogs::Script user;
    user.answer(dialogs::Yes).file(fixturePath_);
    bool passcodeAsked = false;
    whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [&passcodeAsked] {
        passcodeAsked = true;
        type("Ab12");
        press(Qt::Key_Return);
    });
    window_->mnuFile_Click(1);
    QApplication::processEvents();

    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(kSaveQuestion)}),
                                            ::testing::Field(&dialogs::Prompt::kind, dialogs::PromptKind::OpenFile)));
    EXPECT_TRUE(passcodeAsked);
    ASSERT_NE(gdbWork, nullptr);
    EXPECT_EQ(gdbWork->path(), fixturePath_);
    ASSERT_NE(treeNodeOf(*window_, 104), nullptr);
    frmChild& again = openSheetByKeys(104);
    EXPECT_EQ(cell(again, 2, 2), "Desk");
    EXPECT_EQ(cell(again, 1, 2), "Lobby");
}

// Link / Download from System into an existing file, the open one chosen in File / Open's dialog:
// a download writes into the file it opens, and the file that is open is never written so. It is
// refused with that reason; the file keeps its bytes and stays open with its tree.
TEST_F(FileSafetyJourney, ADownloadIntoTheOpenFileIsRefused)
{
    startOnFixture();
    const QByteArray before = digestOf(fixturePath_);
    dialogs::Script user;
    user.answer(dialogs::No).file(fixturePath_).answer(dialogs::OK);
    chooseFromMenu(1, window_->mnuLink[2]);
    QApplication::processEvents();

    ASSERT_EQ(user.prompts().size(), 3u);
    EXPECT_EQ(user.prompts()[1].kind, dialogs::PromptKind::OpenFile);
    EXPECT_THAT(user.prompts()[2], IsMessage({.text = text(9961) + "\n" + QDir::toNativeSeparators(fixturePath_),
                                             .style = dialogs::OKOnly | dialogs::Exclamation}));
    EXPECT_EQ(gnTransferMode, 0);
    ASSERT_NE(gdbWork, nullptr);
    EXPECT_EQ(gdbWork->path(), fixturePath_);
    EXPECT_NE(treeNodeOf(*window_, 104), nullptr);
    EXPECT_EQ(digestOf(fixturePath_), before);
}

// A name that is a link leading to no file (links in a loop, or a target gone) is no file that
// does not exist: File / Open and File / New say what it is, offer no new file and leave the
// link as it was.
TEST_F(FileSafetyJourney, ALinkLeadingToNoFileIsToldAndLeftAtOpenAndNew)
{
    start();
    const QString loop = pathOf("DB_USER/loop.dpl");
    const QString dangling = pathOf("DB_USER/gone.dpl");
    ASSERT_TRUE(QFile::link(pathOf("DB_USER/loop-back.dpl"), loop));
    ASSERT_TRUE(QFile::link(loop, pathOf("DB_USER/loop-back.dpl")));
    ASSERT_TRUE(QFile::link(pathOf("DB_USER/removed.dpl"), dangling));
    for (const QString& path : {loop, dangling}) {
        for (const int key : {Qt::Key_O, Qt::Key_N}) {
            SCOPED_TRACE((path + (key == Qt::Key_O ? " at Open" : " at New")).toStdString());
            dialogs::Script user;
            user.file(path).answer(dialogs::OK);
            window_->activateWindow();
            window_->setFocus();
            press(key, Qt::ControlModifier);
            ASSERT_EQ(user.prompts().size(), 2u) << "no question whether to make a new file";
            EXPECT_THAT(user.prompts()[1], IsMessage({.text = text(9966) + "\n" + QDir::toNativeSeparators(path),
                                                     .style = dialogs::OKOnly | dialogs::Exclamation}));
            EXPECT_EQ(gdbWork, nullptr);
        }
    }
    EXPECT_EQ(QFileInfo(loop).symLinkTarget(), pathOf("DB_USER/loop-back.dpl"));
    EXPECT_EQ(QFileInfo(dangling).symLinkTarget(), pathOf("DB_USER/removed.dpl"));
    EXPECT_FALSE(QFile::exists(pathOf("DB_USER/removed.dpl")));
    QStringList names = QDir(pathOf("DB_USER")).entryList(QDir::Files | QDir::System);
    names.sort();
    EXPECT_EQ(names, QStringList({"gone.dpl", "loop-back.dpl", "loop.dpl"})) << "nothing made beside the links";
}

// A sound file in a folder so deep that the database engine cannot take its path: File / Open
// and File / New there say that the path is too long and name it, in one box each, and the
// file keeps its bytes.
TEST_F(FileSafetyJourney, APathTooLongForTheDatabaseIsToldByNameAtOpenAndNew)
{
    start();
    QString folder = pathOf("DB_USER");
    while (folder.size() < 900)
        folder += "/" + QString(60, u'd');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sound = folder + "/site.dpl";
    ASSERT_TRUE(QFile::copy(programDir() + "/DB_100D/D100pInit.mdb", sound));
    const QByteArray before = [&] {
        QFile file(sound);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const struct {
        int key;
        QString path;
    } commands[] = {{Qt::Key_O, sound}, {Qt::Key_N, folder + "/new.dpl"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.key == Qt::Key_O ? "at Open" : "at New");
        dialogs::Script user;
        user.file(command.path).answer(dialogs::OK);
        window_->activateWindow();
        window_->setFocus();
        press(command.key, Qt::ControlModifier);
        ASSERT_EQ(user.prompts().size(), 2u) << "one box after the file dialog";
        EXPECT_THAT(user.prompts()[1], IsMessage({.text = text(9996) + "\n" + QDir::toNativeSeparators(command.path),
                                                 .style = dialogs::OKOnly | dialogs::Exclamation}));
        EXPECT_EQ(gdbWork, nullptr);
    }
    QFile file(sound);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"site.dpl"});
}

// Link / Mode On-Line makes the work database anew in DB_100D before it connects. When that
// cannot be (here the template it is made from is missing), one box says why, the program stays
// off-line and nothing half-made is left there.
TEST_F(FileSafetyJourney, AWorkDatabaseThatCannotBeMadeIsToldAndTheProgramStaysOffLine)
{
    const QString program = pathOf("program");
    const QString databases = program + "/DB_100D";
    ASSERT_TRUE(QDir().mkpath(databases));
    for (const QString name : {"SheetInfo.mdb", "D100pInit_org.mdb"})
        ASSERT_TRUE(copyWritable(builtDbFile(name), databases + "/" + name));
    CreateLinkDatabase(databases + "/LinkInfo.mdb");
    setProgramDir(program);
    start();
    const QDir folder(databases);
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);

    dialogs::Script user;
    user.answer(dialogs::OK);
    chooseFromMenu(1, window_->mnuLink[0]);

    ASSERT_EQ(user.prompts().size(), 1u);
    const QString box = text(kTextWorkDatabaseNotMadeBecause) + "\nNo such file or directory: " + databases
                        + "/D100pInit.mdb\n" + folder.filePath("workdb.mdb");
    EXPECT_THAT(user.prompts()[0], IsMessage({.text = box, .style = dialogs::OKOnly | dialogs::Critical}));
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_TRUE(window_->mnuLink[0]->isVisible()) << "Mode On-Line still offered";
    EXPECT_EQ(gdbWork, nullptr);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before) << "nothing made in DB_100D";
}

// The command line's /off opens the File / Open window at start-up: the pipe chosen there is
// refused the same way.
TEST_F(FileSafetyJourney, APipeChosenAfterTheCommandLinesOffIsRefusedAtOnce)
{
    UnansweredPipe pipe(pathOf("DB_USER/plant.dpl"));
    ASSERT_TRUE(pipe.made());
    dialogs::Script user;
    user.file(pathOf("DB_USER/plant.dpl")).answer(dialogs::OK);
    start("/off");
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_EQ(user.prompts()[0].kind, dialogs::PromptKind::OpenFile);
    EXPECT_THAT(user.prompts()[1], IsMessage({.text = text(kTextNotOrdinaryFile) + "\n" + pathOf("DB_USER/plant.dpl"),
                                             .style = dialogs::OKOnly | dialogs::Exclamation}));
    EXPECT_FALSE(pipe.released()) << "the pipe was opened with a wait";
    EXPECT_EQ(gdbWork, nullptr);
}

// A damaged copy put in place of the open file, by a rename over it or written into it, is not
// taken for the file the program left sound when it ends: the next start's File / Open reads it
// whole and refuses it.
TEST_F(FileSafetyJourney, AFileDamagedWhileOpenIsRefusedAtTheNextOpen)
{
    const struct {
        const char* how;
        bool renamedOver;
    } ways[] = {{"renamed over the open file", true}, {"written into the open file", false}};
    for (const auto& [how, renamedOver] : ways) {
        SCOPED_TRACE(how);
        start();
        const QString path = pathOf("DB_USER/plant.dpl");
        QFile::remove(path);
        MakeFixtureFile(path, "Ab12");
        {
            // An hour old when it is checked: a write into it changes its time stamp on any file system.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        }
        openByMenu(path, "Ab12");
        ASSERT_NE(gdbWork, nullptr);

        const QString copy = pathOf("DB_USER/damaged.dpl");
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        damageMiddlePage(copy);
        if (renamedOver) {
            ASSERT_TRUE(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0);
        } else {
            QFile from(copy);
            QFile into(path);
            ASSERT_TRUE(from.open(QIODevice::ReadOnly) && into.open(QIODevice::ReadWrite));
            into.write(from.readAll());
        }

        dialogs::Script user;
        exitByKeys(user);

        start();
        expectOpenRefusedAsDamaged(user, path, 3);
        exitByKeys(user);
    }
}

// A file File / Open read whole (never checked, or written into by another program) is noted
// sound once its tree has drawn: a File / Open of it later in the session reads no page.
TEST_F(FileSafetyJourney, AFileReadWholeAtFileOpenIsKnownSoundOnceItsTreeHasDrawn)
{
    start();
    const QString path = pathOf("DB_USER/plant.dpl");
    const QString other = pathOf("DB_USER/other.dpl");
    MakeFixtureFile(path, "Ab12");
    MakeFixtureFile(other, "Ab12");
    int pageReads = 0;
    SetFileCheckOpenedHook([&](const QString& checked) { pageReads += checked == path; });
    struct HookRemoved {
        ~HookRemoved() { SetFileCheckOpenedHook({}); }
    } removed;

    openByMenu(path, "Ab12");
    ASSERT_EQ(pageReads, 1);
    EXPECT_TRUE(waitUntil([&] { return IsAsLeftSound(path); }, 5000)) << "its note never landed";
    openByMenu(other, "Ab12");
    openByMenu(path, "Ab12");
    EXPECT_EQ(pageReads, 1) << "read whole again";
    EXPECT_EQ(gdbWork->path(), path);
}

// A damaged copy renamed over the file while File / Open's check reads it: what is noted is the
// file the check read, so the next File / Open reads the damaged file whole and refuses it.
TEST_F(FileSafetyJourney, AFileRenamedOverWhileItIsCheckedIsCheckedAtTheNextOpen)
{
    start();
    const QString path = pathOf("DB_USER/plant.dpl");
    MakeFixtureFile(path, "Ab12");
    const QString copy = pathOf("DB_USER/damaged.dpl");
    ASSERT_TRUE(QFile::copy(path, copy));
    damageMiddlePage(copy);
    bool renamed = false;
    SetFileCheckOpenedHook([&](const QString& checked) {
        if (checked == path && !renamed)
            renamed = ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0;
    });
    struct HookRemoved {
        ~HookRemoved() { SetFileCheckOpenedHook({}); }
    } removed;

    // The check passes on the file it opened; the damaged file the name now holds is not taken.
    cancelPasscodeWhenAsked();
    {
        dialogs::Script user;
        user.answer(dialogs::Yes);   // to stop entering the passcode
        pressOpen(user, path);
        EXPECT_TRUE(user.finished());
    }
    ASSERT_TRUE(renamed) << "the check never opened the file";
    EXPECT_EQ(gdbWork, nullptr);

    dialogs::Script user;
    expectOpenRefusedAsDamaged(user, path, 2);
}

} // namespace

// The read-ahead after File / Open only reads: the file keeps its bytes, however far it gets,
// and a sheet it prepared opens and closes with nothing to save.
TEST_F(FileSafetyJourney, TheReadAheadLeavesTheFileAsItWas)
{
    start();
    fixturePath_ = pathOf("DB_USER/fixture.dpl");
    MakeFixtureFile(fixturePath_, "Ab12");
    const QByteArray before = digestOf(fixturePath_);
    openByMenu(fixturePath_, "Ab12");
    ASSERT_NE(gdbWork, nullptr);
    while (ReadingAhead())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(digestOf(fixturePath_), before);

    dialogs::Script user;
    for (const int mmc : {705, 713, 404}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        closeSheet(openSheetByKeys(mmc));
    }
    EXPECT_TRUE(user.prompts().empty()) << "no question to save";
    EXPECT_EQ(digestOf(fixturePath_), before);
}
