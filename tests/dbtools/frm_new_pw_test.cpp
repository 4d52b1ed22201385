// The new-database window driven through its events: the passcode checks, the version
// question, the file it makes, and the failures that leave the database in force alone.

#include "../app/shell_fixture.h"
#include "../common/built_files.h"
#include "../common/prompt_matchers.h"
#include "../crash/failing_disk.h"

#include "app/derEdevud.h"
#include "dbtools/conversion_log.h"
#include "dbtools/frmNewPW.h"
#include "dbtools/frmUpgrade.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using ::testing::_;
using ::testing::ElementsAre;

// Runs `drive` on the modal window of type W once it shows.
template <typename W>
std::unique_ptr<QTimer> whenShown(std::function<void(W&)> drive)
{
    // The menu call that opens a modal window does not return until the window closes, so the test
    // reaches the window from a timer that fires inside the window's own event loop.
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(1);
    QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get(), drive = std::move(drive)] {
        // The cast gives null while a modal window of another type is active, so a poll for
        // frmUpgrade and one for frmNewPW can run side by side, each waiting for its own window.
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopped before the drive runs: the drive can open further modal windows, whose event
        // loops would let the timer tick and start the same drive a second time.
        timer->stop();
        drive(*window);
    });
    poll->start();
    return poll;
}

void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Both passcodes typed, Enter after each: the first moves on, the second is OK.
void enterPasscodes(frmNewPW& window, const QString& passcode, const QString& confirmation)
{
    typeInto(window.txtPassword, passcode);
    QTest::keyClick(window.txtPassword, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), window.txtConfirm);
    QTest::keyClicks(window.txtConfirm, confirmation);
    QTest::keyClick(window.txtConfirm, Qt::Key_Return);
}

// Starts the program for each test and names two databases: path_, the file to be made, and
// previous_, one that openPreviousDatabase puts in force so that expectPreviousDatabaseInForce can
// tell whether a failed or cancelled File / New gave everything back.
class NewDatabaseTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        window_ = &startProgram();
        path_ = pathOf("DB_USER/new.dpl");
    }

    // File / New of `path`, the window driven by `drive`, its questions answered by `user`.
    void fileNew(dialogs::Script& user, std::function<void(frmNewPW&)> drive, const QString& path = {})
    {
        // The callers queue their answers before this name is added, yet the file dialog that
        // takes it comes first, so the expected prompt lists start with a wildcard for it.
        user.file(path.isEmpty() ? path_ : path);
        // The timer has to be a named local: as a temporary it would be destroyed before the click
        // below, and the window would then wait with nothing to drive it.
        const auto poll = whenShown<frmNewPW>(std::move(drive));
        window_->mnuFile_Click(0);
    }

    // The file of another country made earlier and open now, with its values in force.
    void openPreviousDatabase()
    {
        previous_ = pathOf("DB_USER/previous.dpl");
        ASSERT_TRUE(copyWritable(pathOf("DB_100D/D100pInit.mdb"), previous_));
        gdbWork = db::Database::open(previous_);
        gsDbPath = previous_;
        // Country 7 is not the 1 stored beside USA in a new file, so a country that is not given
        // back shows up in expectPreviousDatabaseInForce.
        gnCountry = 7;
        gnDbVersion = 175;
        gnWbsType = 2;
        gbSystemOption25 = -1;
    }

    void expectPreviousDatabaseInForce() const
    {
        ASSERT_TRUE(gdbWork);
        EXPECT_EQ(gdbWork->path(), previous_);
        EXPECT_EQ(gsDbPath, previous_);
        EXPECT_EQ(gnCountry, 7);
        EXPECT_EQ(gnDbVersion, 175);
        EXPECT_EQ(gnWbsType, 2);
        EXPECT_EQ(gbSystemOption25, -1);
    }

    // Gives every record of file_info, not just the first, so that comparing the whole result also
    // proves that the file holds one record. The columns are taken by position: 0 is the version,
    // 2 the country's name.
    std::vector<std::vector<db::Value>> identityRecords(const QString& path) const
    {
        std::vector<std::vector<db::Value>> rows;
        const auto rs = db::Database::open(path)->openRecordset("SELECT * FROM file_info");
        for (; !rs->eof(); rs->moveNext())
            rows.push_back({rs->field(0), rs->field(1), rs->field(2), rs->field(3), rs->field(4), rs->field(5)});
        return rows;
    }

    derEdevud* window_ = nullptr;
    QString path_;
    QString previous_;
};

TEST_F(NewDatabaseTest, PasscodesThatAreNotFourCharactersOrDifferAreRefused)
{
    struct PasscodeCase {
        const char* passcode;
        const char* confirmation;
        int text;
        // What the first box still holds after the refusal: a wrong length empties both boxes, a
        // difference between two passcodes of four characters empties the confirmation alone.
        const char* keptPasscode;
    };
    // The pair "1234" and "1235" passes the length check and fails the comparison, hence 2204; "
    // 1234" gets the same 2202 as "123" although four characters follow its blank.
    const PasscodeCase cases[] = {
        {"123", "123", 2202, ""}, {"", "", 2202, ""}, {" 1234", " 1234", 2202, ""}, {"1234", "1235", 2204, "1234"}};
    for (const PasscodeCase& c : cases) {
        SCOPED_TRACE(c.passcode);
        dialogs::Script user;
        user.answer(dialogs::OK).answer(dialogs::Yes);
        fileNew(user, [&](frmNewPW& window) {
            enterPasscodes(window, c.passcode, c.confirmation);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(window.txtPassword->text(), c.keptPasscode);
            EXPECT_TRUE(window.txtConfirm->text().isEmpty());
            // The refusal leaves the window open for another try, so the drive has to cancel it,
            // or the menu call would not return.
            window.cmdCancel->click();
        });
        EXPECT_THAT(user.prompts(),
                    ElementsAre(testing::_, IsMessage({.text = text(c.text), .title = text(2024)}),
                                IsMessage({.text = text(2200), .title = text(2201)})));
        EXPECT_FALSE(QFile::exists(path_));
    }
}

TEST_F(NewDatabaseTest, TheNewestVersionCopiesTheNewestTemplateWithoutAnUpgrade)
{
    dialogs::Script user;
    // Yes to question 2396 takes the newest version at once; No, as in the next test, leads to
    // frmUpgrade for a choice.
    user.answer(dialogs::Yes);
    fileNew(user, [](frmNewPW& window) {
        EXPECT_FALSE(window.cboSystem->isEnabled());
        EXPECT_EQ(window.cboSystem->currentText(), "Corvanta 100");
        EXPECT_EQ(window.cboCountry->currentText(), "USA");
        EXPECT_EQ(window.cboCountry->count(), 14) << "every country of codes 0-46 that has a name";
        EXPECT_EQ(window.cboCountry->itemText(0), "Australia") << "sorted";
        enterPasscodes(window, "Zq9x", "Zq9x");
    });
    EXPECT_THAT(user.prompts(), ElementsAre(testing::_, IsMessage({.text = text(2396)})));
    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(gdbWork->path(), path_);
    EXPECT_FALSE(QFile::exists(ConversionLogPath()));
    EXPECT_EQ(identityRecords(path_),
              (std::vector<std::vector<db::Value>>{{175, 1, "USA", 39, "Corvanta 100", db::Value()}}));
    EXPECT_TRUE(CheckFilePasscode(*gdbWork, "Zq9x"));
    EXPECT_FALSE(CheckFilePasscode(*gdbWork, "Zq9y"));
    EXPECT_EQ(gdbWork->openRecordset("SELECT * FROM 724 WHERE port_no = 143")->field(1), db::Value(34));
    EXPECT_FALSE(window_->tvTreeView->topLevelItemCount() == 0) << "the tree is built";
    EXPECT_TRUE(window_->mnuFile[2]->isEnabled()) << "the main window is in its off-line mode";
    EXPECT_EQ(QDir(pathOf("DB_USER")).entryList(QDir::Files), QStringList({"new.dpl"})) << "no temporary file";
}

TEST_F(NewDatabaseTest, AnOlderVersionIsUpgradedFromTheOldestTemplate)
{
    dialogs::Script user;
    user.answer(dialogs::No);
    // This poll is set up before File / New, because frmUpgrade opens inside that call, once the
    // version question is answered with No.
    const auto target = whenShown<frmUpgrade>([](frmUpgrade& window) {
        // findText looks for the exact text by default, so the three blanks and the closing mark
        // count; a miss would give index -1 and clear the choice.
        window.cboVersion->setCurrentIndex(window.cboVersion->findText("V1.50   Maintenance ~"));
        window.cmdButtons[0]->click();
    });
    fileNew(user, [](frmNewPW& window) { enterPasscodes(window, "Zq9x", "Zq9x"); });
    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(identityRecords(path_)[0][0], db::Value(150));
    EXPECT_EQ(gnDbVersion, 150);
    QFile log(ConversionLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith("[ Conversion to V1.50 ]\r\n"));
    EXPECT_TRUE(gdbWork->hasTable("8411"));
    EXPECT_EQ(gdbWork->openRecordset("SELECT * FROM 724 WHERE port_no = 232")->field(1), db::Value(79));
}

TEST_F(NewDatabaseTest, CancellingTheTargetWindowMakesNothingAndRestoresTheValues)
{
    openPreviousDatabase();
    dialogs::Script user;
    user.answer(dialogs::No);
    const auto target = whenShown<frmUpgrade>([](frmUpgrade& window) { window.cmdButtons[1]->click(); });
    fileNew(user, [](frmNewPW& window) { enterPasscodes(window, "Zq9x", "Zq9x"); });
    EXPECT_FALSE(QFile::exists(path_));
    // gnDbVersion is the variable through which frmUpgrade takes and returns a version, so the 175
    // of the previous database has to be in it again after the cancel.
    expectPreviousDatabaseInForce();
}

TEST_F(NewDatabaseTest, TheCountryDecidesTheWbsType)
{
    for (const auto& [country, wbs] : {std::pair{"Korea", 1}, std::pair{"Italy", 0}}) {
        SCOPED_TRACE(country);
        // The file made before is closed, as File / Close does, and replaced.
        if (gdbWork) {
            gdbWork->close();
            gdbWork.reset();
        }
        dialogs::Script user;
        // On the second country the file of the pass before is at the path, so the question about
        // replacing it comes ahead of the version question and takes a Yes of its own.
        if (QFile::exists(path_))
            user.answer(dialogs::Yes);
        user.answer(dialogs::Yes);
        fileNew(user, [name = country](frmNewPW& window) {
            // The country is set before the passcodes are typed, since the last Enter of
            // enterPasscodes is already OK.
            window.cboCountry->setCurrentText(name);
            enterPasscodes(window, "Zq9x", "Zq9x");
        });
        EXPECT_EQ(gnWbsType, wbs);
        EXPECT_EQ(identityRecords(path_)[0][2], db::Value(country));
    }
}

// Each way the file cannot be made: the user is told, nothing is left at the path (a file
// that was there survives) and the database in force stays.
TEST_F(NewDatabaseTest, AFileThatCannotBeMadeLeavesEverythingAsItWas)
{
    const QString newest = pathOf("DB_100D/D100pInit.mdb");
    struct FailureCase {
        const char* what;
        std::function<void()> arrange;
        QString path;
        int text;                // 9558 goes on with what the system said
        const char* systemSaid;  // a part of it
    };
    const FailureCase cases[] = {
        {"template missing", [&] { QFile::remove(newest); }, {}, 9558, "D100pInit.mdb"},
        {"a failing plan write", [&] { db::Database::open(newest)->execute("DROP TABLE 724"); }, {}, 9558, "724"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages the template, so each starts from a fresh program. The calls name
        // ShellTest and bypass this class's SetUp, which is why window_ is set again; the last
        // SetUp is paired with the TearDown that the test framework calls.
        ShellTest::TearDown();
        ShellTest::SetUp();
        window_ = &startProgram();
        openPreviousDatabase();
        ASSERT_TRUE(copyWritable(previous_, path_));
        const QByteArray before = [&] {
            QFile existing(path_);
            return existing.open(QIODevice::ReadOnly) ? existing.readAll() : QByteArray();
        }();
        // Comes after openPreviousDatabase, which itself copies the template that a case removes
        // or changes.
        c.arrange();
        const QString target = c.path.isEmpty() ? path_ : c.path;
        dialogs::Script user;
        if (QFile::exists(target))
            user.answer(dialogs::Yes);   // replace the file there
        user.answer(dialogs::Yes).answer(dialogs::OK);
        fileNew(user, [](frmNewPW& window) { enterPasscodes(window, "Zq9x", "Zq9x"); }, target);
        ASSERT_FALSE(user.prompts().empty());
        const QString shown = user.prompts().back().text;
        // The message has four parts in a fixed order: the text, what the system said, the target,
        // and 9997, which is there when a database is in force.
        EXPECT_TRUE(shown.startsWith(text(c.text) + "\n") && shown.endsWith("\n" + target + "\n" + text(9997)))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.systemSaid)) << shown.toStdString();
        QFile existing(path_);
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), before);
        EXPECT_FALSE(QFile::exists(pathOf("DB_USER/gone/new.dpl")));
        EXPECT_EQ(QDir(pathOf("DB_USER")).entryList(QDir::Files), QStringList({"new.dpl", "previous.dpl"}));
        expectPreviousDatabaseInForce();
    }
}

// With no database in use the box says nothing of one.
TEST_F(NewDatabaseTest, AFileThatCannotBeMadeWithNoDatabaseOpenSaysNothingOfOne)
{
    ASSERT_FALSE(gdbWork);
    QFile::remove(pathOf("DB_100D/D100pInit.mdb"));
    dialogs::Script user;
    user.answer(dialogs::Yes).answer(dialogs::OK);
    fileNew(user, [](frmNewPW& window) { enterPasscodes(window, "Zq9x", "Zq9x"); });
    ASSERT_FALSE(user.prompts().empty());
    const QString shown = user.prompts().back().text;
    // Without an open database the message ends with the path; the closing 9997 of the cases above
    // is left out.
    EXPECT_TRUE(shown.startsWith(text(9558) + "\n") && shown.endsWith("\n" + path_)) << shown.toStdString();
}

// A folder that does not exist or takes no file is told at once, naming it and why, before any
// question (the passcodes, the version, whether to replace a file or to make a missing one):
// the window does not show, nothing is made and the database in force stays.
TEST_F(NewDatabaseTest, AFolderThatCannotTakeTheFileIsToldBeforeAnyQuestion)
{
    constexpr int kRefused = 9506, kMissing = 9507, kTakesNoFile = 9557;
    const QString locked = pathOf("DB_USER/locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(copyWritable(pathOf("DB_100D/D100pInit.mdb"), locked + "/site.dpl"));
    // Write permission goes only after site.dpl is in place. The execute bit stays, so names in
    // the folder can still be looked up and site.dpl is found.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther));
    struct FolderCase {
        const char* what;
        int command;   // 0 File / New, 1 File / Open
        QString folder;
        QString name;
        int why;
    };
    const FolderCase cases[] = {
        {"File / New into a folder that does not exist", 0, pathOf("DB_USER/gone"), "new.dpl", kMissing},
        {"File / New two folders deep into none", 0, pathOf("DB_USER/gone/deeper"), "new.dpl", kMissing},
        {"File / Open of a missing file in a missing folder", 1, pathOf("DB_USER/gone"), "new.dpl", kMissing},
        {"File / New into a read-only folder", 0, locked, "new.dpl", kTakesNoFile},
        {"File / New over a file of a read-only folder", 0, locked, "site.dpl", kTakesNoFile},
        {"File / Open of a missing file in a read-only folder", 1, locked, "new.dpl", kTakesNoFile},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        openPreviousDatabase();
        const QStringList before = QDir(locked).entryList(QDir::Files);
        bool windowShown = false;
        // This poll is a guard: the window should not show, but if it does, that is noted and the
        // window closed, so the test fails instead of hanging.
        const auto poll = whenShown<frmNewPW>([&windowShown](frmNewPW& window) {
            windowShown = true;
            window.done(QDialog::Rejected);
        });
        dialogs::Script user;
        user.file(c.folder + "/" + c.name).answer(dialogs::OK);
        window_->mnuFile_Click(c.command);
        EXPECT_THAT(user.prompts(), ElementsAre(_, IsMessage({.text = text(kRefused) + "\n" + text(c.why) + "\n" + c.folder,
                                                              .style = dialogs::OKOnly | dialogs::Exclamation})));
        EXPECT_FALSE(windowShown) << "the new-database window came before the folder was told";
        EXPECT_FALSE(QDir(pathOf("DB_USER/gone")).exists());
        EXPECT_EQ(QDir(locked).entryList(QDir::Files), before);
        expectPreviousDatabaseInForce();
    }
}

// A full disk is named as a sheet's save names it; whatever write it stops, nothing is left
// at the path and the database in force stays.
TEST_F(NewDatabaseTest, AFullDiskIsNamedAndLeavesEverythingAsItWas)
{
    failing_disk::install();
    const auto makeNewest = [this](dialogs::Script& user, const QString& path) {
        user.answer(dialogs::Yes).answer(dialogs::OK);
        fileNew(user, [](frmNewPW& window) { enterPasscodes(window, "Zq9x", "Zq9x"); }, path);
    };
    openPreviousDatabase();
    {
        dialogs::Script user;
        // A run set to fail at write 1 << 30, over a billion, does not get that far, so it
        // succeeds and merely counts its writes.
        failing_disk::arm({failing_disk::Operation::Write, 1 << 30, SQLITE_FULL});
        makeNewest(user, pathOf("DB_USER/counted.dpl"));
        ASSERT_TRUE(QFile::exists(pathOf("DB_USER/counted.dpl")));
    }
    const int writes = failing_disk::writes();
    failing_disk::disarm();
    ASSERT_GT(writes, 2);
    // The counting run put its own file in force; the previous database is opened again before
    // that file is deleted, so that the folder lists previous.dpl alone in the checks below.
    openPreviousDatabase();
    ASSERT_TRUE(QFile::remove(pathOf("DB_USER/counted.dpl")));
    // Fails once at the first write and once halfway: with 40 writes counted, at the 1st and the
    // 20th.
    for (const int nth : {1, writes / 2}) {
        SCOPED_TRACE(nth);
        dialogs::Script user;
        failing_disk::arm({failing_disk::Operation::Write, nth, SQLITE_FULL});
        makeNewest(user, path_);
        // Shows that the armed fault was reached and that the message below answers it.
        EXPECT_TRUE(failing_disk::fired());
        failing_disk::disarm();
        ASSERT_FALSE(user.prompts().empty());
        EXPECT_THAT(user.prompts().back(), IsMessage({.text = text(9965) + "\n" + path_ + "\n" + text(9997),
                                                      .style = dialogs::OKOnly | dialogs::Critical}));
        EXPECT_FALSE(QFile::exists(path_));
        EXPECT_EQ(QDir(pathOf("DB_USER")).entryList(QDir::Files), QStringList({"previous.dpl"}));
        expectPreviousDatabaseInForce();
    }
}

} // namespace
