// The source check of the conversion window, driven by a click on Source with the file dialog
// and the passcode boxes scripted: which files it refuses and what it takes from the one it
// accepts.

#include "conversion_fixture.h"

#include "../common/obeying_file_modes.h"
#include "../common/prompt_matchers.h"

#include "dbtools/database_conversion.h"
#include "dbtools/frmConvDb.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <random>

#include <sqlite3.h>

#include <sys/stat.h>

namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The card of each slot, by slot number, with 255 for no card. Slot 2 is 255 although the source
// has a card there, because that entry holds the replacement chosen in cboCard, at first "None".
const std::array<std::uint8_t, 10> kFixtureCards = {0, 12, 255, 45, 19, 24, 34, 255, 31, 32};

// Tells the passcode question from other prompts by its kind and its text, 2220.
bool isInput(const dialogs::Prompt& prompt)
{
    return prompt.kind == dialogs::PromptKind::Input && prompt.text == text(2220);
}

int inputsAsked(const dialogs::Script& user)
{
    return int(std::count_if(user.prompts().begin(), user.prompts().end(), isInput));
}

// Follows an accepted source all the way: file dialog, one passcode question, then identity,
// country and cards in the window and the globals.
TEST_F(ConversionTest, TheFixtureSourceIsAcceptedWithWhatItHolds)
{
    EXPECT_EQ(window_->windowTitle(), text(220) + " ( Veltrix100-RKB3/RKB4 \u2192 Corvanta 100 )");
    dialogs::Script user;
    user.input("Ab12");
    chooseSource(user, source_);
    EXPECT_EQ(window_->source().Path, source_);
    EXPECT_EQ(window_->lblSource->text(), source_);
    EXPECT_EQ(window_->lblSource->toolTip(), source_);
    EXPECT_EQ(gnSystemId, 9);
    EXPECT_EQ(gnCountry, 6);
    EXPECT_EQ(window_->source().CountryName, "Italy");
    EXPECT_EQ(window_->source().Passcode, "Ab12") << "the in-use record, not the earlier one";
    EXPECT_EQ(window_->source().SlotCards, kFixtureCards) << "cabinet 1 and slot 11 are ignored";
    EXPECT_EQ(window_->lblCard->text(), "AXIO");
    EXPECT_TRUE(window_->cboCard->isEnabled());
    EXPECT_EQ(window_->cboCard->currentText(), "None");
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_EQ(user.prompts()[0].kind, dialogs::PromptKind::OpenFile);
    EXPECT_EQ(user.prompts()[0].title, text(9163));
    EXPECT_EQ(user.prompts()[0].defaultText, pathOf("DB_USER"));
    EXPECT_EQ(user.prompts()[0].filter, text(2143) + "(*.dpl);;" + text(2141) + "(*.*)");
    EXPECT_TRUE(isInput(user.prompts()[1]));
    EXPECT_TRUE(user.prompts()[1].masked) << "a passcode never shows in clear";
}

// An unreadable file gives an empty array, the same as an empty file, so the log's existence is
// asserted before its bytes are compared.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Another program's commit of the passcode "Wx34", left in the file's log.
void leaveCommitInLog(const QString& path)
{
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
    // SQLite folds the log into the file and deletes it when the last connection closes; this
    // setting stops that, so the commit stays in the "-wal" file alone.
    sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode = WAL; UPDATE file_info SET passcode = 'Wx34' WHERE use",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(writer);
}

// The source is only read: a commit another program left in the source's log is read with it
// (from a copy of both), and the source and its log keep their bytes.
TEST_F(ConversionTest, ACommitLeftInTheSourcesLogIsReadAndTheSourceKeepsItsBytes)
{
    ASSERT_NO_FATAL_FAILURE(leaveCommitInLog(source_));
    const QString log = source_ + "-wal";
    ASSERT_TRUE(QFile::exists(log));
    const QByteArray sourceBefore = bytesOf(source_);
    const QByteArray logBefore = bytesOf(log);

    dialogs::Script user;
    // The file itself still holds "Ab12" and "Wx34" is in the log alone, so this answer is right
    // only if the two are read together.
    user.input("Wx34");
    chooseSource(user, source_);
    EXPECT_EQ(window_->source().Path, source_);
    EXPECT_EQ(window_->source().Passcode, "Wx34");
    EXPECT_EQ(inputsAsked(user), 1);
    EXPECT_EQ(bytesOf(source_), sourceBefore);
    EXPECT_EQ(bytesOf(log), logBefore);
}

// Gives the permission bits alone, or 0 if the file cannot be examined, which then fails the
// comparisons with 0600.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// The copy holds the passcode's hash of the source: readable by its owner alone from the
// moment it exists, whatever the source's mode and the user's mask; the copy of a commit's log
// left beside the source too, and the copy the window compacted and read.
TEST_F(ConversionTest, TheSourcesCopyInTheTemporaryFolderIsItsOwnersAlone)
{
    ASSERT_NO_FATAL_FAILURE(leaveCommitInLog(source_));
    ASSERT_TRUE(QFile::setPermissions(source_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                   | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // With the mask at 0 and the source at 0666, nothing but the program's own choice can narrow a
    // copy to 0600. The old mask is back before the modes are checked, so a failing check cannot
    // leave it changed.
    const mode_t mask = ::umask(0);
    const QString copy = CopyIntoTemporaryFolder(source_);
    dialogs::Script user;
    user.input("Wx34");
    chooseSource(user, source_);
    ::umask(mask);
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir::tempPath());
    EXPECT_EQ(modeOf(copy), 0600u);
    EXPECT_EQ(modeOf(copy + "-wal"), 0600u);
    DiscardTemporary(copy);
    EXPECT_FALSE(QFile::exists(copy));

    // The window keeps the copy it read while the source is chosen, so its mode can be checked
    // after the fact.
    const QString read = window_->source().Copy;
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(window_->source().Passcode, "Wx34");
    EXPECT_EQ(QFileInfo(read).absolutePath(), QDir::tempPath());
    EXPECT_EQ(modeOf(read), 0600u);
    // SQLite keeps companions such as the log beside a database, under its name with a suffix;
    // whichever of them are there must be as closed as the copy.
    for (const QFileInfo& beside : QDir::temp().entryInfoList({QFileInfo(read).fileName() + "-*"}, QDir::Files))
        EXPECT_EQ(modeOf(beside.filePath()), 0600u) << beside.fileName().toStdString();
}

// A temporary folder that cannot take the copy is told as such, with its name, and not as a
// source that cannot be read; nothing lands in the current folder instead.
TEST_F(ConversionTest, ATemporaryFolderThatCannotTakeTheCopyIsToldAsSuch)
{
    const QString readOnly = pathOf("read-only");
    QDir().mkpath(readOnly);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const QString current = pathOf("current");
    QDir().mkpath(current);
    const QString before = QDir::currentPath();
    const QByteArray temporary = qgetenv("TMPDIR");
    struct Case {
        const char* name;
        QString folder;
        int text;
    };
    const Case cases[] = {{"missing", pathOf("missing"), 9565}, {"read-only", readOnly, 9564}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QDir::tempPath reads TMPDIR at each call, so the change takes effect without a restart
        // of the program.
        qputenv("TMPDIR", QFile::encodeName(c.folder));
        // Makes an empty folder the current one, so that a copy landing there by mistake would be
        // seen in its listing.
        QDir::setCurrent(current);
        dialogs::Script user;
        user.answer(dialogs::OK);
        {
            // The object lives for the click alone; the setup and the checks run without it.
            const ObeyingFileModes asAnyUser;
            chooseSource(user, source_);
        }
        QDir::setCurrent(before);
        // The first prompt is the file dialog; with that left out, the message about the folder
        // must be the one prompt remaining, so no passcode was asked for.
        EXPECT_THAT(std::vector(user.prompts().begin() + 1, user.prompts().end()),
                    ElementsAre(IsMessage({.text = text(c.text) + "\n" + c.folder, .style = dialogs::Critical})));
        EXPECT_TRUE(window_->source().Path.isEmpty());
        EXPECT_THAT(QDir(current).entryList(QDir::Files | QDir::Hidden), IsEmpty());
        EXPECT_THAT(QDir(readOnly).entryList(QDir::Files | QDir::Hidden), IsEmpty());
    }
    qputenv("TMPDIR", temporary);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ConversionTest, ANameWithoutADotGetsTheExtensionBeforeTheExistenceTest)
{
    dialogs::Script user;
    user.input("Ab12");
    // "veltrix" becomes "veltrix.dpl" before the window looks for the file; looked up as typed, it
    // would be told as missing.
    chooseSource(user, pathOf("DB_USER/veltrix"));
    EXPECT_EQ(window_->source().Path, source_);
}

// A source name that is a link leading to no file is told as such, with its name; a name
// where nothing stands does not exist.
TEST_F(ConversionTest, ALinkLeadingNowhereIsToldAsSuchNotAsMissing)
{
    // A link to itself never resolves, and the other one names an absent target. QFile::exists is
    // false for both, as for a missing file, so the window needs a test for links to tell them
    // apart.
    const QString loop = pathOf("DB_USER/loop.dpl");
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString dangling = pathOf("DB_USER/moved.dpl");
    ASSERT_TRUE(QFile::link(pathOf("DB_USER/gone.dpl"), dangling));
    for (const QString& path : {loop, dangling}) {
        dialogs::Script user;
        user.answer(dialogs::OK);
        chooseSource(user, path);
        EXPECT_THAT(user.prompts(), ElementsAre(_, IsMessage({.text = text(9966) + "\n" + path,
                                                              .style = dialogs::OKOnly | dialogs::Exclamation})));
        EXPECT_TRUE(window_->source().Path.isEmpty());
    }
    dialogs::Script user;
    user.answer(dialogs::OK);
    chooseSource(user, pathOf("DB_USER/none.dpl"));
    EXPECT_THAT(user.prompts(), ElementsAre(_, IsMessage({.text = text(9151), .style = dialogs::OKOnly | dialogs::Information})));
}

TEST_F(ConversionTest, AFileInUseByNoRecordIsRefusedSilently)
{
    // With no record in use there is no passcode to compare, so the refusal comes before the
    // question and no input is scripted.
    change(source_, "UPDATE file_info SET use = False");
    dialogs::Script user;
    chooseSource(user, source_);
    EXPECT_EQ(user.prompts().size(), 1u) << "the file dialog only";
    EXPECT_TRUE(window_->source().Path.isEmpty());
    EXPECT_TRUE(window_->lblSource->text().isEmpty());
}

TEST_F(ConversionTest, OnlySystemIdsNineToSixteenAreAcceptedAndOnlyAfterThePasscode)
{
    // Both edges from each side: 8 and 17 fall just outside, 9 and 16 just inside.
    for (const auto& [systemId, accepted] : std::vector<std::pair<int, bool>>{{8, false}, {9, true}, {16, true}, {17, false}}) {
        SCOPED_TRACE(systemId);
        // 39 is a value that none of the cases uses, so a refused source that still set the global
        // would show.
        gnSystemId = 39;
        change(source_, QString("UPDATE file_info SET System_id = %1 WHERE use = True").arg(systemId));
        dialogs::Script user;
        user.input("Ab12");
        if (!accepted)
            user.answer(dialogs::OK);
        chooseSource(user, source_);
        EXPECT_EQ(window_->source().Path.isEmpty(), !accepted);
        EXPECT_EQ(gnSystemId, accepted ? systemId : 39);
        if (!accepted) {
            ASSERT_EQ(user.prompts().size(), 3u);
            EXPECT_TRUE(isInput(user.prompts()[1]));
            EXPECT_THAT(user.prompts()[2], IsMessage({.text = text(9149), .style = dialogs::Critical}));
        }
    }
}

TEST_F(ConversionTest, AWrongPasscodeIsAskedAgainUntilItIsRightOrEmpty)
{
    dialogs::Script user;
    // Inputs and answers alternate in the run: the two wrong inputs each bring message 2226 and
    // its OK, and the third matches "Ab12" once its blanks are trimmed.
    user.input("ab12").input("Zz99").input(" Ab12 ").answer(dialogs::OK).answer(dialogs::OK);
    chooseSource(user, source_);
    EXPECT_EQ(window_->source().Path, source_) << "letter case counts, blanks around do not";
    EXPECT_EQ(inputsAsked(user), 3);
    EXPECT_THAT(std::vector(user.prompts().begin() + 1, user.prompts().end()),
                ElementsAre(testing::Truly(isInput), IsMessage({.text = text(2226), .style = dialogs::Critical}),
                            testing::Truly(isInput), IsMessage({.text = text(2226)}), testing::Truly(isInput)));

    // A cancelled box counts as an empty answer and gives up: file dialog, wrong input, message
    // and cancelled input make the four prompts.
    dialogs::Script giveUp;
    giveUp.input("1234").answer(dialogs::OK).cancelInput();
    chooseSource(giveUp, source_);
    EXPECT_TRUE(window_->source().Path.isEmpty());
    EXPECT_EQ(giveUp.prompts().size(), 4u) << "no message after the empty answer";
}

TEST_F(ConversionTest, ABlankStoredPasscodeTakesAnAnswerOfBlanksButNotAnEmptyOne)
{
    change(source_, "UPDATE file_info SET passcode = '  ' WHERE use = True");
    dialogs::Script user;
    // The answer is tested for being empty before its blanks are trimmed: three blanks pass that
    // test and then equal the two stored blanks, both trimmed to nothing, while "" gives up.
    user.input("   ");
    chooseSource(user, source_);
    EXPECT_EQ(window_->source().Path, source_);
    EXPECT_TRUE(window_->source().Passcode.isEmpty());

    dialogs::Script empty;
    empty.input("");
    chooseSource(empty, source_);
    EXPECT_TRUE(window_->source().Path.isEmpty());
}

TEST_F(ConversionTest, NoCardInSlotTwoLeavesTheChoiceOff)
{
    // A card of 255 and a Null both mean that slot 2 is empty, so there is nothing to replace and
    // the box is off.
    for (const char* card : {"255", "Null"}) {
        SCOPED_TRACE(card);
        change(source_, QString("UPDATE 999 SET card_id = %1 WHERE cabinet_no = 0 AND slot_no = 2").arg(card));
        dialogs::Script user;
        user.input("Ab12");
        chooseSource(user, source_);
        EXPECT_EQ(window_->lblCard->text(), "None");
        EXPECT_FALSE(window_->cboCard->isEnabled());
        EXPECT_EQ(window_->source().SlotCards[2], 255);
    }
}

// The card captions and the passcode question are the shown language's, not English words
// written into the window.
TEST_F(ConversionTest, CardCaptionsAndThePasscodeQuestionAreInTheLanguageShown)
{
    struct Shown {
        std::uint8_t language;
        const char* noCard;
        const char* changeTo;
        const char* question;
    };
    const Shown cases[] = {
        {7, "Nessuna", "Cambia in", "Inserire il codice di accesso."},
        {10, "Нет", "Заменить на", "Введите пароль."},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(int(c.language));
        // Set before the window is built, since the captions are expected in the new language as
        // soon as the constructor is done.
        gnLanguage = c.language;
        window_ = std::make_unique<frmConvDb>();
        EXPECT_EQ(window_->lblCard->text(), QString::fromUtf8(c.noCard));
        EXPECT_EQ(window_->cboCard->itemText(0), QString::fromUtf8(c.noCard));
        EXPECT_EQ(window_->Label2->text(), QString::fromUtf8(c.changeTo));
        dialogs::Script user;
        user.input("Ab12");
        chooseSource(user, source_);
        ASSERT_EQ(user.prompts().size(), 2u);
        EXPECT_EQ(user.prompts()[1].text, QString::fromUtf8(c.question));
    }
    // The language is a global, so it goes back to 0 for the tests that follow.
    gnLanguage = 0;
}

TEST_F(ConversionTest, TheCardChoiceStoresItsCodeAndANewSourceSetsItBackToNone)
{
    acceptFixtureSource();
    window_->cboCard->setFocus();
    // The list runs from "None" as 255 over 45 to 254, so Down, Down, Up and Home step through 45,
    // 254, 45 and back to 255.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Down, 45}, {Qt::Key_Down, 254}, {Qt::Key_Up, 45}, {Qt::Key_Home, 255}};
    for (const auto& [key, code] : steps) {
        QTest::keyClick(window_->cboCard, key);
        EXPECT_EQ(window_->source().SlotCards[2], code) << window_->cboCard->currentText().toStdString();
    }
    // Leaves a choice other than "None" behind, so that accepting a source again has something to
    // reset.
    QTest::keyClick(window_->cboCard, Qt::Key_End);
    ASSERT_EQ(window_->source().SlotCards[2], 254);
    acceptFixtureSource();
    EXPECT_EQ(window_->cboCard->currentText(), "None");
    EXPECT_EQ(window_->source().SlotCards[2], 255);
}

TEST_F(ConversionTest, CountryTwoHundredFiftyFiveKeepsTheCountryInForce)
{
    // 255 stands for no country of the file's own: the global keeps its 4, while the system id is
    // still taken over.
    change(source_, "UPDATE file_info SET country_id = 255 WHERE use = True");
    gnCountry = 4;
    acceptFixtureSource();
    EXPECT_EQ(gnCountry, 4);
    EXPECT_EQ(gnSystemId, 9);
}

TEST_F(ConversionTest, ASecondSourceReplacesEveryValueOfTheFirst)
{
    acceptFixtureSource();
    const QString second = copySource("second.dpl");
    // The Null name has to empty CountryName instead of leaving the "Italy" of the first source;
    // slot 4 likewise goes from 19 to 255, and slot 1 keeps 12 because the second file holds it
    // too.
    change(second, "UPDATE file_info SET country_id = 3, country_name = Null, System_id = 12, passcode = 'Qq77' "
                   "WHERE use = True");
    change(second, "UPDATE 999 SET card_id = 255 WHERE slot_no = 2 OR slot_no = 4");
    dialogs::Script user;
    user.input("Qq77");
    chooseSource(user, second);
    EXPECT_EQ(window_->source().Path, second);
    EXPECT_EQ(gnCountry, 3);
    EXPECT_EQ(gnSystemId, 12);
    EXPECT_TRUE(window_->source().CountryName.isEmpty());
    EXPECT_EQ(window_->source().Passcode, "Qq77");
    EXPECT_EQ(window_->source().SlotCards[4], 255);
    EXPECT_EQ(window_->source().SlotCards[1], 12);
    EXPECT_EQ(window_->lblCard->text(), "None");
    EXPECT_FALSE(window_->cboCard->isEnabled());
}

TEST_F(ConversionTest, AFileThatIsNoDatabaseIsRefusedWithAMessageAfterTheRetry)
{
    const QString noise = pathOf("DB_USER/noise.dpl");
    QFile file(noise);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The fixed seed gives the same bytes in each run, so the file is noise but the test is
    // repeatable.
    std::mt19937 random(60);
    QByteArray bytes(8192, '\0');
    for (char& byte : bytes)
        byte = char(random());
    file.write(bytes);
    file.close();
    // Accepted first, so that the refusal below has a source to clear.
    acceptFixtureSource();

    dialogs::Script user;
    user.answer(dialogs::OK);
    chooseSource(user, noise);
    EXPECT_TRUE(window_->source().Path.isEmpty());
    EXPECT_THAT(std::vector(user.prompts().begin() + 1, user.prompts().end()),
                ElementsAre(IsMessage({.text = text(9652) + "\n" + noise, .style = dialogs::Critical})));
}

TEST_F(ConversionTest, AChosenFileThatDoesNotExistLeavesNoSource)
{
    acceptFixtureSource();
    dialogs::Script user;
    user.answer(dialogs::OK);
    chooseSource(user, pathOf("DB_USER/missing.dpl"));
    EXPECT_THAT(std::vector(user.prompts().begin() + 1, user.prompts().end()),
                ElementsAre(IsMessage({.text = text(9151), .style = dialogs::Information})));
    EXPECT_TRUE(window_->source().Path.isEmpty());
    EXPECT_TRUE(window_->lblSource->text().isEmpty());
}

TEST_F(ConversionTest, CancellingTheFileDialogChangesNothing)
{
    acceptFixtureSource();
    dialogs::Script user;
    // An empty name is a cancelled file dialog. Unlike a refused or missing file, which clears the
    // source, it leaves the accepted one in place.
    chooseSource(user, QString());
    EXPECT_EQ(window_->source().Path, source_);
    EXPECT_THAT(user.prompts(), testing::SizeIs(1));
}

} // namespace
