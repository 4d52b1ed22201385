// The passcode window: the file's salted passcode, the three tries, what a file brings with
// it when it becomes current, the upgrade offer, Cancel, and the checks of a bulk transfer.

#include "tree_fixture.h"

#include "../common/built_files.h"

#include "app/derEdevud.h"
#include "app/frmCompare.h"
#include "app/frmPW.h"
#include "app/frmSelectItem.h"
#include "app/main_modes.h"
#include "app/startup.h"
#include "dbtools/frmUpgrade.h"
#include "db/db.h"
#include "sheetdef/workdb.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Builds the expected text of a box with several lines: lines({2399, 2400}) is text 2399, a line
// break and text 2400.
QString lines(std::initializer_list<int> ids)
{
    QStringList texts;
    for (int id : ids)
        texts << text(id);
    return texts.join('\n');
}

// Starts the program without a file and gives the tests one check for whether a file has become
// current. Most tests then queue the dialog answers in a script, open a file, and act on the
// passcode window from a callback that runs while that window is showing.
class PasscodeWindowTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        window_ = &startProgram();
    }

    // Three things have to agree: the open database, the remembered path and the File menu item
    // that needs an open file. gdbWork is tested first because it is null while no file is open.
    bool fileIsCurrent(const QString& path) const
    {
        return gdbWork && gdbWork->path() == path && gsDbPath == path && window_->mnuFile[2]->isEnabled();
    }

    derEdevud* window_ = nullptr;
};

TEST(FilePasscode, IsKeptAsASaltedHashAndComparedExactly)
{
    QTemporaryDir dir;
    // Both files are copies of one template and get the same passcode, so a difference between
    // their stored hashes can come only from the salt.
    const QString paths[] = {dir.filePath("a.dpl"), dir.filePath("b.dpl")};
    for (const QString& path : paths) {
        ASSERT_TRUE(copyWritable(builtDbFile("D100pInit.mdb"), path));
        auto file = db::Database::open(path);
        StoreFilePasscode(*file, "Zq9x");
    }
    auto a = db::Database::open(paths[0]);
    auto b = db::Database::open(paths[1]);
    const TFileIdentity first = ReadFileIdentity(*a), second = ReadFileIdentity(*b);
    EXPECT_EQ(first.Passcode.Hash.size(), 64);
    EXPECT_NE(first.Passcode.Salt, second.Passcode.Salt) << "every file gets a salt of its own";
    EXPECT_NE(first.Passcode.Hash, second.Passcode.Hash);
    EXPECT_TRUE(a->openRecordset("SELECT * FROM file_info")->field("passcode").isNull());
    // The wrong entries are near misses: another case, one character short, a trailing space, and
    // nothing. The check must neither fold case nor trim.
    for (const auto& [typed, matches] : {std::pair{"Zq9x", true}, {"zq9x", false}, {"Zq9", false},
                                         {"Zq9x ", false}, {"", false}})
        EXPECT_EQ(CheckFilePasscode(*a, typed), matches) << typed;
    // Closed before its raw bytes are read, so that the search covers what the database left on
    // disk. The second file stays open for the checks at the end.
    a->close();
    QFile raw(paths[0]);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("Zq9x")) << "never in clear in the file";

    // An empty passcode does not mean free access: after it is stored, neither the old passcode
    // nor an empty entry is accepted.
    StoreFilePasscode(*b, "");
    EXPECT_FALSE(CheckFilePasscode(*b, "Zq9x"));
    EXPECT_FALSE(CheckFilePasscode(*b, ""));
}

TEST_F(PasscodeWindowTest, EmptyEntriesAreRefusedWithoutCountingATry)
{
    const QString path = configurationFile("site.dpl");
    dialogs::Script user;
    user.answer(dialogs::OK).answer(dialogs::OK).answer(dialogs::OK);
    openFile(*window_, user, path, [](frmPW& pw) {
        for (int i = 0; i < 3; ++i)
            enter(pw, "");
        EXPECT_TRUE(pw.isVisible());
        // Three counted tries would have ended the program, so a count of 0 and the visible window
        // show that empty entries cost nothing.
        EXPECT_EQ(pw.Tries(), 0);
        enter(pw, "Ab12");
    });
    // Prompt 0 is the file dialog, so the three refusals are prompts 1 to 3. The other tests in
    // this file index the prompts in the same way.
    ASSERT_EQ(user.prompts().size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(user.prompts()[i].text, text(2220));
        EXPECT_EQ(user.prompts()[i].title, text(2024));
        EXPECT_EQ(user.prompts()[i].style, dialogs::OKOnly | dialogs::Information);
    }
    EXPECT_TRUE(fileIsCurrent(path));
}

TEST_F(PasscodeWindowTest, WrongWrongRightOpensTheFileAndItsTree)
{
    // The values are version, country, system id and passcode; the first three come back below in
    // gnDbVersion, gnCountry and gnSystemId.
    const QString path = configurationFile("site.dpl", {175, 5, 39, "Ab12"});
    dialogs::Script user;
    user.answer(dialogs::OK).answer(dialogs::OK);
    openFile(*window_, user, path, [](frmPW& pw) {
        EXPECT_EQ(pw.windowTitle(), text(381));
        EXPECT_EQ(pw.cmdOk->text(), text(383));
        EXPECT_EQ(pw.txtPassword->maxLength(), 4);
        enter(pw, "1111");
        EXPECT_TRUE(pw.txtPassword->text().isEmpty());
        enter(pw, "2222");
        // Two wrong entries are still allowed; the next one would be the last, so it has to be the
        // right one.
        EXPECT_EQ(pw.Tries(), 2);
        pw.txtPassword->setText("Ab12");
        // The event can live on the stack because sendEvent delivers it before returning, which
        // postEvent would not do.
        QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(pw.txtPassword, &enterKey);   // Enter in the box is OK
    });
    ASSERT_EQ(user.prompts().size(), 3u);
    EXPECT_EQ(user.prompts()[1].text, text(2226));
    EXPECT_EQ(user.prompts()[1].style, dialogs::OKOnly | dialogs::Critical);
    EXPECT_EQ(user.prompts()[2].text, text(2226));
    EXPECT_TRUE(fileIsCurrent(path));
    EXPECT_EQ(gnCountry, 5);
    EXPECT_EQ(gnSystemId, 39);
    EXPECT_EQ(gnDbVersion, 175);
    // No system is connected, so the system version follows the version of the file.
    EXPECT_EQ(gnSystemVersion, 175);
    EXPECT_GT(gaMenuItems.size(), 100u);
    EXPECT_GT(window_->tvTreeView->topLevelItemCount(), 0);
    EXPECT_FALSE(PasscodeWindow());
}

TEST_F(PasscodeWindowTest, TheThirdWrongPasscodeEndsTheProgram)
{
    const QString path = configurationFile("site.dpl");
    const QString ending = text(2203), title = text(2201);   // the definitions close with the program
    dialogs::Script user;
    user.answer(dialogs::OK).answer(dialogs::OK).answer(dialogs::OK);
    openFile(*window_, user, path, [](frmPW& pw) {
        for (const char* guess : {"0000", "1111", "2222"})
            enter(pw, guess);
    });
    // One file dialog and three boxes: the third wrong passcode brings the closing message in
    // place of another refusal.
    ASSERT_EQ(user.prompts().size(), 4u);
    EXPECT_EQ(user.prompts()[3].text, ending);
    EXPECT_EQ(user.prompts()[3].title, title);
    EXPECT_EQ(user.prompts()[3].style, dialogs::OKOnly | dialogs::Critical);
    EXPECT_TRUE(ProgramEnded());
    // Both the file and the sheet definitions must be released when the program ends this way.
    EXPECT_FALSE(gdbWork);
    EXPECT_FALSE(gdbSheetInfo);
}

TEST_F(PasscodeWindowTest, LetterCaseCounts)
{
    const QString path = configurationFile("site.dpl", {175, 1, 39, "AbCd"});
    dialogs::Script user;
    user.answer(dialogs::OK);
    openFile(*window_, user, path, [](frmPW& pw) {
        enter(pw, "abcd");
        enter(pw, "AbCd");
    });
    // If case were ignored, "abcd" would open the file at once and the last prompt would be the
    // file dialog, not this refusal.
    EXPECT_EQ(user.prompts().back().text, text(2226));
    EXPECT_TRUE(fileIsCurrent(path));
}

TEST_F(PasscodeWindowTest, CancelLeavesThePreviousDatabaseCurrent)
{
    const QString first = configurationFile("first.dpl");
    // Country 7 differs from the first file's 1, so gnCountry shows below whether anything of the
    // cancelled file was taken over.
    const QString second = configurationFile("second.dpl", {175, 7, 39, "Xy34"});
    openFile(*window_, first);
    ASSERT_TRUE(fileIsCurrent(first));
    // Holding the pointer keeps the database object alive, so the later comparison proves that the
    // same object is still current, not one reopened from the same path.
    const auto current = gdbWork;
    const QStringList tree = treeLines(*window_->tvTreeView);

    dialogs::Script user;
    // No and Yes answer the question that the two Cancel clicks below bring up: the first keeps
    // the window, the second leaves it.
    user.file(second).answer(dialogs::No).answer(dialogs::Yes);
    whenPasscodeWindowShows([](frmPW& pw) {
        pw.cmdCancel_Click();
        EXPECT_TRUE(pw.isVisible()) << "No keeps the window";
        pw.cmdCancel_Click();
    });
    ShowFileDialog(1);
    EXPECT_EQ(user.prompts()[1].text, text(2200));
    EXPECT_EQ(user.prompts()[1].title, text(2201));
    EXPECT_EQ(user.prompts()[1].style, dialogs::YesNo | dialogs::Question);
    EXPECT_EQ(gdbWork, current);
    EXPECT_EQ(gsDbPath, first);
    EXPECT_EQ(gnCountry, 1);
    EXPECT_EQ(treeLines(*window_->tvTreeView), tree);
}

// Clicks a button of the upgrade target window once it shows (it shows modally).
std::unique_ptr<QTimer> answerUpgradeWindow(int button)
{
    // The caller has to keep the returned timer for as long as the window may appear, since
    // destroying it ends the polling.
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(1);
    // The lambda takes the plain pointer because ownership moves to the caller on return; the
    // timer object itself stays where it is, so the pointer remains valid.
    QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get(), button] {
        auto* window = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopped before the click, so that no further tick can click again while the click is
        // being handled.
        timer->stop();
        window->cmdButtons[button]->click();
    });
    poll->start();
    return poll;
}

TEST_F(PasscodeWindowTest, AnOlderFileIsOfferedTheUpgrade)
{
    constexpr int kOk = 0, kCancel = 1, kNotShown = -1;
    struct UpgradeCase {
        int version;
        std::vector<int> answers;        // to the upgrade question
        std::vector<QString> prompts;    // after the file dialog
        int targetButton;                // clicked in the upgrade target window
        int opensAt;
    };
    // A file at 175 brings no question. A file at 170 does, and reaches 175 only if the question
    // is answered with Yes and the target window with OK; No or Cancel opens it at 170.
    const UpgradeCase cases[] = {
        {175, {}, {}, kNotShown, 175},
        {170, {dialogs::No}, {lines({2399, 2400})}, kNotShown, 170},
        {170, {dialogs::Yes}, {lines({2399, 2400})}, kCancel, 170},
        {170, {dialogs::Yes}, {lines({2399, 2400})}, kOk, 175},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.opensAt);
        const QString path = configurationFile("site.dpl", {c.version, 1, 39, "Ab12"});
        dialogs::Script user;
        for (int answer : c.answers)
            user.answer(answer);
        // Without an expected upgrade window no timer is made. The pointer must outlive openFile,
        // during which the window shows.
        const auto target = c.targetButton == kNotShown ? nullptr : answerUpgradeWindow(c.targetButton);
        openFile(*window_, user, path, [](frmPW& pw) { enter(pw, "Ab12"); });
        std::vector<QString> shown;
        // Starts at 1 to leave out the file dialog, which precedes the boxes being compared.
        for (std::size_t i = 1; i < user.prompts().size(); ++i)
            shown.push_back(user.prompts()[i].text);
        EXPECT_EQ(shown, c.prompts);
        EXPECT_TRUE(fileIsCurrent(path));
        EXPECT_EQ(gnDbVersion, c.opensAt);
        // Read from the file as well as from the global, because an upgrade has to change the file
        // and a declined one must not.
        EXPECT_EQ(ReadFileIdentity(*gdbWork).Version, c.opensAt);
        SetMainMode(3);
    }
}

// The template lacks a table that a step re-creates: the file opens at its own version.
TEST_F(PasscodeWindowTest, AFailedUpgradeIsReportedAndTheFileOpensAtItsOwnVersion)
{
    db::Database::open(pathOf("DB_100D/D100pInit.mdb"))->execute("DROP TABLE 607");
    const QString path = pathOf("DB_USER/old.dpl");
    ASSERT_TRUE(copyWritable(pathOf("DB_100D/D100pInit_org.mdb"), path));
    // The temporary database object is gone at the end of this statement, before the program opens
    // the same file.
    StoreFilePasscode(*db::Database::open(path), "Ab12");
    dialogs::Script user;
    user.answer(dialogs::Yes).answer(dialogs::OK);
    // Button 0 is OK, so the upgrade really starts and has to fail on the way, at the step that
    // misses table 607.
    const auto target = answerUpgradeWindow(0);
    openFile(*window_, user, path, [](frmPW& pw) { enter(pw, "Ab12"); });
    ASSERT_EQ(user.prompts().size(), 3u);
    EXPECT_EQ(user.prompts()[2].text, text(9530));
    EXPECT_TRUE(fileIsCurrent(path));
    EXPECT_EQ(gnDbVersion, 100);
    // The version in the file still matches the one the program uses, so a failed upgrade does not
    // leave a file marked newer than its tables.
    EXPECT_EQ(ReadFileIdentity(*gdbWork).Version, 100);
    EXPECT_FALSE(gdbWork->hasTable("890")) << "nothing of the steps before the failing one stays";
}

TEST_F(PasscodeWindowTest, TheFileBringsItsWbsTypeAndOptionFlags)
{
    struct FileCase {
        int country;
        const char* wbs;        // field 56 of the 845 record 0/0; nullptr: no such record
        const char* options;    // fields 5, 25, 34, 39 of 860; nullptr: no record
        int wbsType;
        std::array<int, 4> flags;
    };
    // Options 5, 25 and 34 count as set at 1, option 39 at 2: in the third row "2, 0, 1, 1" gives
    // 0, 0, -1, 0. A Null or a missing record gives 0. Without an 845 record the type is 1 for
    // country 0 and 0 for country 1; a stored 1 or 2 is taken as it is, while 7 and Null give 0.
    // The first row sets all the flags, so the second can show that they are reset.
    const FileCase cases[] = {
        {0, nullptr, "1, 1, 1, 2", 1, {-1, -1, -1, -1}},
        {0, "Null", nullptr, 0, {0, 0, 0, 0}},   // nothing left of the file before
        {1, nullptr, "2, 0, 1, 1", 0, {0, 0, -1, 0}},
        {1, "2", "Null, 1, Null, 2", 2, {0, -1, 0, -1}},
        {3, "1", nullptr, 1, {0, 0, 0, 0}},
        {3, "7", nullptr, 0, {0, 0, 0, 0}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.country);
        const QString path = configurationFile("site.dpl", {175, c.country, 39, "Ab12"});
        // nullptr and the text "Null" are different cases: the first adds no record, the second
        // adds one whose field is Null.
        if (c.wbs)
            executeOn(path, QString("INSERT INTO 845 (item_no, wbs_no, value56) VALUES (0, 0, %1)").arg(c.wbs));
        if (c.options)
            executeOn(path, QString("INSERT INTO 860 (option5, option25, option34, option39) VALUES (%1)")
                                .arg(c.options));
        openFile(*window_, path);
        ASSERT_TRUE(fileIsCurrent(path));
        EXPECT_EQ(gnWbsType, c.wbsType);
        // Compared as one array, so a failure shows the four flags together.
        EXPECT_EQ((std::array<int, 4>{gbSystemOption5, gbSystemOption25, gbSystemOption34, gbSystemOption39}),
                  c.flags);
        // This is the item that fileIsCurrent expects to be enabled while a file is open. It is
        // used before the next round makes site.dpl again under the same path.
        window_->mnuFile_Click(2);
    }
}

TEST_F(PasscodeWindowTest, AdminWithoutPermittedMmcsIsTurnedAway)
{
    gnUserMode = 1;
    const QString path = configurationFile("site.dpl");
    dialogs::Script user;
    user.answer(dialogs::OK);
    openFile(*window_, user, path, [](frmPW& pw) { enter(pw, "Ab12"); });
    // The passcode was right, so this refusal comes from the MMC permissions: a user mode of 1
    // needs at least one permitted MMC to go on.
    EXPECT_EQ(user.prompts().back().text, lines({9331, 9332}));
    EXPECT_FALSE(gdbWork) << "the file is closed again";
    EXPECT_EQ(window_->tvTreeView->topLevelItemCount(), 0);
}

// A bulk transfer while on-line: the file must suit the connected system.
class BulkTransferTest : public PasscodeWindowTest {
protected:
    // Puts the program into the on-line state by hand, without a link: a work database for system
    // 39 in country 1, and the globals to match at version 170. The transfer checks compare a
    // chosen file with these values.
    void SetUp() override
    {
        PasscodeWindowTest::SetUp();
        // Asserted because the next line already writes through gdbWork, which has to be the new
        // work database by then.
        ASSERT_EQ(CreateWorkDatabase(pathOf("DB_100D/workdb.mdb"), -1).result, NewFileResult::Made);
        gdbWork->execute("INSERT INTO 20000 (system_id, country_id) VALUES (39, 1)");
        // Kept so that a test can tell by pointer whether the work database was left in place.
        work_ = gdbWork;
        gbOnLine = -1;
        gnCountry = 1;
        gnSystemId = 39;
        gnDbVersion = 170;
    }

    // Upload of the file through the Link menu's file dialog; the passcode is right.
    dialogs::Script& transfer(dialogs::Script& user, const QString& path)
    {
        // Set before the dialog opens, since it makes the chosen file a transfer and not a file to
        // work on. The passcode is still asked for, under the same window title as when a file is
        // opened.
        gnTransferMode = 1;
        whenPasscodeWindowShows([](frmPW& pw) {
            EXPECT_EQ(pw.windowTitle(), text(381));
            enter(pw, "Ab12");
        });
        user.file(path).answer(dialogs::OK);
        ShowFileDialog(1);
        return user;
    }

    std::shared_ptr<db::Database> work_;
};

TEST_F(BulkTransferTest, AFileTheSystemCannotTakeIsRefused)
{
    struct Refusal {
        FileSpec file;
        QString prompt;
        int title;
    };
    // Against the connected system (version 170, country 1, id 39) the files differ in one value
    // at a time: country 2, id 38, and version 175, which is newer than the system. Each message
    // can therefore be traced to its own check.
    const Refusal cases[] = {
        {{170, 2, 39, "Ab12"}, text(2221), 2222},
        {{170, 1, 38, "Ab12"}, text(2397), 2398},
        {{175, 1, 39, "Ab12"}, lines({2403, 2404}), 2405},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        dialogs::Script user;
        transfer(user, configurationFile("transfer.dpl", c.file));
        EXPECT_EQ(user.prompts().back().text, c.prompt);
        EXPECT_EQ(user.prompts().back().title, text(c.title));
        EXPECT_EQ(gdbWork, work_) << "the work database stays current";
        // A refusal must end the transfer but not the on-line mode, so the next round can start
        // another one from the same state.
        EXPECT_EQ(gnTransferMode, 0);
        EXPECT_EQ(gbOnLine, -1);
    }
}

// The file goes on to the comparison window; its Close brings the work database back.
TEST_F(BulkTransferTest, AnAcceptedFileGoesToTheTransferAndTheWorkDatabaseComesBack)
{
    const QString path = configurationFile("transfer.dpl", {170, 1, 39, "Ab12"});
    // Sets option 5 in the file alone, so the flag checked below can only have come from reading
    // the file's options.
    executeOn(path, "INSERT INTO 860 (option5) VALUES (1)");
    dialogs::Script user;
    transfer(user, path);
    frmCompare* compare = CompareWindow();
    ASSERT_NE(compare, nullptr) << "the cards and ports are compared before the upload";
    EXPECT_EQ(gbSystemOption5, -1) << "the file's options hold during the transfer";
    ASSERT_TRUE(gdbWork);
    // During the transfer gdbWork is the chosen file, so code that expects the work database there
    // must wait until the comparison window has been closed.
    EXPECT_EQ(gdbWork->path(), path);
    compare->cmdButton[1]->click();
    ASSERT_TRUE(gdbWork);
    // Checked by path, so it holds whether the work database was kept open or opened again.
    EXPECT_EQ(gdbWork->path(), pathOf("DB_100D/workdb.mdb"));
    EXPECT_EQ(gnTransferMode, 0);
}

} // namespace
