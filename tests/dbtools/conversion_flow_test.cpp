// Start of the conversion window: the target name, the version choice, the target's identity
// record, and the failures that leave no target and an existing one as it was.

#include "conversion_fixture.h"

#include "../common/built_files.h"
#include "../common/engine_long_paths.h"
#include "../common/outside_program.h"
#include "../common/prompt_matchers.h"
#include "../crash/failing_disk.h"

#include "dbtools/conversion_log.h"
#include "dbtools/frmConvDb.h"
#include "sheetdef/lookups.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;

// Gives the first six columns of each identity record in the order of the table. The tests compare
// the whole result, so a second record or a missing one fails them just as a wrong value does. In
// the expected rows an empty db::Value stands for a Null field.
std::vector<std::vector<db::Value>> identityRecords(const QString& path)
{
    std::vector<std::vector<db::Value>> rows;
    const auto rs = db::Database::open(path)->openRecordset("SELECT * FROM file_info");
    for (; !rs->eof(); rs->moveNext())
        rows.push_back({rs->field(0), rs->field(1), rs->field(2), rs->field(3), rs->field(4), rs->field(5)});
    return rows;
}

// A file that is missing or cannot be opened gives an empty array, the same as a file of no bytes.
// The tests therefore take the bytes of a file that exists first and compare against those.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder in which nobody, root included, makes a file while this lives; not made where the
// file system or the user cannot set the flag.
class ImmutableFolder {
public:
    // The descriptor stays open as long as the object, because the flag is set and later cleared
    // through it. O_DIRECTORY makes the open fail for a path that is not a folder.
    explicit ImmutableFolder(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY))
    {
        // The order of the two conditions keeps the ioctl from running on a descriptor of -1.
        made_ = fd_ >= 0 && setFlag(true);
    }
    ~ImmutableFolder()
    {
        // The flag is cleared only if this object set it, and before the descriptor it needs is
        // closed. Left on, it would keep the test's folder from being emptied and deleted.
        if (made_)
            setFlag(false);
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would clear the flag early and close the same descriptor twice.
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool made() const { return made_; }

private:
    // Reads the flags and writes them back with one bit changed, so the folder's other attributes
    // survive. Returns false when the file system has no such flags or the user lacks the
    // privilege to change this one.
    bool setFlag(bool on)
    {
        int flags = 0;
        if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        // With flags 0x80000 and an immutable bit of 0x10, switching on gives 0x80010 and
        // switching off gives 0x80000 again.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int fd_ = -1;
    bool made_ = false;
};

class ConversionStartTest : public ConversionTest {
protected:
    // Sorted by name, so the expected lists have to be alphabetical: site.dpl before veltrix.dpl.
    // Comparing the full list also catches a working file left beside the target.
    QStringList userFiles() const { return QDir(pathOf("DB_USER")).entryList(QDir::Files, QDir::Name); }
};

// The two refusals come in the order of the calls: first a name without a source, then a source
// with a name of nothing but spaces. One OK is scripted for each, and the window has to be usable
// again afterwards.
TEST_F(ConversionStartTest, StartWithoutSourceOrNameSaysWhatIsMissing)
{
    dialogs::Script user;
    user.answer(dialogs::OK).answer(dialogs::OK);
    startWithName("site");
    acceptFixtureSource();
    startWithName("   ");
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9152), .style = dialogs::Information}),
                                            IsMessage({.text = text(9154), .style = dialogs::Information})));
    EXPECT_EQ(userFiles(), QStringList({"veltrix.dpl"}));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_F(ConversionStartTest, NamesThatReachOutOfTheFolderOrNameTheSourceAreRefused)
{
    acceptFixtureSource();
    const QByteArray sourceBytes = bytesOf(source_);
    // The first four names hold a separator or climb out of the folder; the backslash counts too,
    // although Linux allows it in a file name. The last three all mean the source: a name without
    // extension gets .dpl, and spaces around a name are cut off.
    for (const char* name : {"../x", "a/b", "a\\b", "..", "veltrix", "veltrix.dpl", " veltrix.dpl "}) {
        SCOPED_TRACE(name);
        dialogs::Script user;
        user.answer(dialogs::OK);
        startWithName(name);
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9650)})));
        EXPECT_EQ(userFiles(), QStringList({"veltrix.dpl"}));
        // This is where "../x" would land, one level above DB_USER and so outside the list checked
        // before.
        EXPECT_FALSE(QFile::exists(pathOf("x.dpl")));
        EXPECT_EQ(bytesOf(source_), sourceBytes);
    }
    // A refused name must not become the current database either.
    EXPECT_TRUE(gsDbPath.isEmpty());
}

// Cancel in the version window does not stop the run: the target stays at version 100 and gets no
// upgrade. The country fields and the passcode come from the source, and the passcode is found
// again only through CheckFilePasscode.
TEST_F(ConversionStartTest, ACancelledVersionChoiceConvertsToVersionOneWithTheSourcesIdentity)
{
    acceptFixtureSource();
    dialogs::Script user;
    user.answer(dialogs::OK);
    startWithName("site");
    const QString target = pathOf("DB_USER/site.dpl");
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9157), .style = dialogs::Information})));
    EXPECT_EQ(userFiles(), QStringList({"site.dpl", "veltrix.dpl"})) << "no temporary file is left";
    EXPECT_EQ(identityRecords(target),
              (std::vector<std::vector<db::Value>>{{100, 6, "Italy", 39, "Corvanta 100", db::Value()}}))
        << "the passcode is never kept in clear";
    EXPECT_TRUE(CheckFilePasscode(*db::Database::open(target), "Ab12"));
    // The same letters in lower case must fail, so the check has to keep upper and lower case
    // apart.
    EXPECT_FALSE(CheckFilePasscode(*db::Database::open(target), "ab12"));
    EXPECT_EQ(gsDbPath, target);
    EXPECT_EQ(gnDbVersion, 100);
    EXPECT_EQ(gnCountry, 6);
    // The record in the file says 39, yet the shell's own value is still 9 after the run. The two
    // are separate, and the opening of the converted file is what brings them together.
    EXPECT_EQ(gnSystemId, 9);
    EXPECT_EQ(window_->result(), QDialog::Accepted);
    // The log belongs to the upgrade, so a run that stays at version 100 makes none.
    EXPECT_FALSE(QFile::exists(ConversionLogPath()));
}

// The older system numbers its countries as the country list of MMC 812 does, so the code is
// kept as it is: the status bar of the converted file names the country its record names.
TEST_F(ConversionStartTest, TheConvertedFilesCountryCodeNamesTheCountryOfItsRecord)
{
    acceptFixtureSource();
    dialogs::Script user;
    user.answer(dialogs::OK);
    startWithName("site");
    const auto info = db::Database::open(pathOf("DB_USER/site.dpl"))->openRecordset("SELECT * FROM file_info");
    const auto countries = gdbSheetInfo->openRecordset("SELECT * FROM item_select WHERE mmc_no = 812");
    gnLanguage = 0;
    gnSystemId = std::uint8_t(info->field(3).toLong());   // as when the converted file is opened
    // Code and name come from the same record and have to agree through the list. For the fixture
    // source that means code 6 has to select the row that reads "Italy".
    EXPECT_EQ(GetItemText(*countries, std::int16_t(info->field(1).toLong())), info->field(2).toText());
}

// Converts twice to the same name. The first run, with the version window cancelled, leaves a
// target at 100; the second replaces it and goes on to 150, so the record shows that the upgrade
// ran and not just the conversion.
TEST_F(ConversionStartTest, AChosenVersionUpgradesTheTargetWithItsLog)
{
    acceptFixtureSource();
    dialogs::Script user;
    user.answer(dialogs::OK);
    startWithName("site.v1");
    const QString target = pathOf("DB_USER/site.v1");
    ASSERT_TRUE(QFile::exists(target)) << "a name with a dot keeps it";
    EXPECT_EQ(identityRecords(target)[0][0], db::Value(100));

    // The first window was closed by its successful run, so the second run needs a new one and has
    // to choose the source again.
    window_ = std::make_unique<frmConvDb>();
    window_->show();
    acceptFixtureSource();
    dialogs::Script again;
    // Yes answers the question whether to replace the existing target, OK the closing message.
    again.answer(dialogs::Yes).answer(dialogs::OK);
    startWithName("site.v1", "V1.50");
    EXPECT_THAT(again.prompts(), ElementsAre(IsMessage({.text = text(9155) + "\n" + text(9156)}),
                                             IsMessage({.text = text(9157)})));
    EXPECT_EQ(identityRecords(target)[0][0], db::Value(150));
    EXPECT_EQ(gnDbVersion, 150);
    EXPECT_TRUE(db::Database::open(target)->hasTable("8411"));
    // The heading of the chosen version has to be the last line of the log, with its CR and LF;
    // anything written after it fails the test.
    EXPECT_TRUE(bytesOf(ConversionLogPath()).endsWith("[ Conversion to V1.50 ]\r\n"));
    // The bar has to end exactly at its maximum, so the number of steps announced and the number
    // made must match.
    EXPECT_EQ(window_->prgConv->value(), window_->prgConv->maximum());
    EXPECT_GT(window_->prgConv->maximum(), 100) << "one step per MMC of the older system";
}

TEST_F(ConversionStartTest, ASourceWithoutPasscodeAndCountryNameLeavesThoseOfTheNewRecord)
{
    // Null and a text of three spaces are two different ways of having no value, and the
    // conversion has to treat both as nothing to carry over.
    change(source_, "UPDATE file_info SET passcode = Null, country_name = '   ' WHERE use = True");
    dialogs::Script user;
    // A single space is typed as the passcode, which the source check has to take for a file whose
    // passcode is Null.
    user.input(" ").answer(dialogs::OK);
    chooseSource(user, source_);
    startWithName("site");
    const QString target = pathOf("DB_USER/site.dpl");
    // The country code 6 is still carried over; only the name stays Null, and the three spaces
    // must not reach the target.
    EXPECT_EQ(identityRecords(target),
              (std::vector<std::vector<db::Value>>{{100, 6, db::Value(), 39, "Corvanta 100", db::Value()}}));
    // Read by name because identityRecords stops after six columns. An empty passcode must leave
    // no hash at all, or the converted file would ask for one.
    const auto hash = db::Database::open(target)->openRecordset("SELECT * FROM file_info")->field("passcode_hash");
    EXPECT_TRUE(hash.isNull());
}

TEST_F(ConversionStartTest, NoAnswerToTheOverwriteQuestionWritesNothing)
{
    acceptFixtureSource();
    const QString target = pathOf("DB_USER/site.dpl");
    // The existing target is a real database with content, so that any write to it shows in its
    // bytes.
    ASSERT_TRUE(QFile::copy(pathOf("DB_100D/D100pInit.mdb"), target));
    const QByteArray before = bytesOf(target);
    dialogs::Script user;
    user.answer(dialogs::No);
    startWithName("site");
    EXPECT_EQ(bytesOf(target), before);
    EXPECT_EQ(userFiles(), QStringList({"site.dpl", "veltrix.dpl"}));
    // No leads back to the window with the source still chosen, and not to the end of the
    // dialogue.
    EXPECT_TRUE(window_->isVisible());
}

// The target beside a source among the program's databases is refused before the question
// whether to replace it: the definitions keep their bytes.
TEST_F(ConversionStartTest, ATargetAmongTheProgramsDatabasesIsRefusedBeforeAnyQuestion)
{
    // The target is made in the source's folder. With the source in DB_100D, typing SheetInfo.mdb
    // therefore names the definitions that the program itself has open.
    source_ = pathOf("DB_100D/veltrix.dpl");
    ASSERT_TRUE(copyWritable(QStringLiteral(CORV_OLD_SYSTEM_FILE), source_));
    acceptFixtureSource();
    const QString definitions = pathOf("DB_100D/SheetInfo.mdb");
    const QByteArray before = bytesOf(definitions);
    dialogs::Script user;
    user.answer(dialogs::OK);
    startWithName("SheetInfo.mdb");
    // The list holds exactly one prompt, which shows that the question whether to replace the file
    // was not asked first.
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9962) + "\n" + definitions,
                                                       .style = dialogs::OKOnly | dialogs::Exclamation})));
    EXPECT_EQ(bytesOf(definitions), before);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(gsDbPath.isEmpty());
}

// A source on a medium that takes no new file (here a folder made immutable, which even root
// cannot write) is told as such before anything is written.
TEST_F(ConversionStartTest, ASourceFolderThatTakesNoNewFileIsToldBeforeTheRun)
{
    // The source is accepted while the folder can still be written; only Start meets the locked
    // folder.
    acceptFixtureSource();
    const QString folder = pathOf("DB_USER");
    // Destroyed at the end of the test body and so before TearDown, which needs the folder
    // unlocked again.
    ImmutableFolder locked(folder);
    if (!locked.made())
        GTEST_SKIP() << "this file system or user cannot make a folder immutable";
    dialogs::Script user;
    user.answer(dialogs::OK);
    startWithName("site");
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9651) + "\n" + text(9557) + "\n" + folder,
                                                       .style = dialogs::OKOnly | dialogs::Critical})));
    EXPECT_EQ(userFiles(), QStringList({"veltrix.dpl"}));
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(ConversionStartTest, AnMmcThatFailsKeepsTheTemplatesTableAndIsNamedInTheClosingMessage)
{
    // The second gateway record's time is more than a 16-bit field holds once times ten.
    change(source_, "INSERT INTO 835 (grp, kind, time14) VALUES (1, 1, 7000)");
    acceptFixtureSource();
    dialogs::Script user;
    user.answer(dialogs::OK);
    startWithName("site");
    // 7000 times ten is 70000, and 16 bits end at 65535. Only the number of the failed MMC follows
    // the text, and the run still ends with an information box.
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9653) + "\n835", .style = dialogs::Information})));
    const auto file = db::Database::open(pathOf("DB_USER/site.dpl"));
    const auto gateways = file->openRecordset("SELECT * FROM 835");
    // The records of 835 are taken together or not at all: those that would convert on their own
    // are dropped with the one that fails.
    EXPECT_TRUE(gateways->eof()) << "no half-converted gateway records";
    gateways->close();
    const auto plan = file->openRecordset("SELECT * FROM 724");
    plan->moveLast();
    // The new number plan runs from port 0 to port 644, which makes 645 records.
    EXPECT_EQ(plan->recordCount(), 645) << "the other MMCs are converted";
}

TEST_F(ConversionStartTest, RecordsWithoutAPortNumberAreLeftOutAndNamedInTheClosingMessage)
{
    // 724 stands here twice so that its count becomes 2. Table 9991 serves MMC 8061, so its record
    // has to appear in the message under 8061, and the message goes by MMC number, not by the
    // order of these inserts.
    for (const char* table : {"724", "724", "102", "606", "9991"})
        change(source_, QStringLiteral("INSERT INTO %1 (port_no) VALUES (NULL)").arg(table));
    acceptFixtureSource();
    dialogs::Script user;
    user.answer(dialogs::OK);
    startWithName("site");
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9157) + "\n\n" + text(9925)
                                                                   + "\nMMC 102: 1, MMC 606: 1, MMC 724: 2, MMC 8061: 1",
                                                       .style = dialogs::Information})));
    const auto file = db::Database::open(pathOf("DB_USER/site.dpl"));
    for (const char* table : {"724", "102", "606", "8061"}) {
        SCOPED_TRACE(table);
        const auto rows = file->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE port_no IS NULL").arg(table));
        EXPECT_TRUE(rows->eof());
    }
    const auto plan = file->openRecordset("SELECT * FROM 724");
    plan->moveLast();
    // The two records without a port are left out without taking a numbered one with them, so the
    // count is still 645.
    EXPECT_EQ(plan->recordCount(), 645) << "the other records are converted";
}

TEST_F(ConversionStartTest, TheConvertedFileTakesTheUsersFileModeMask)
{
    // The mask belongs to the whole process, so it is put back before the first ASSERT can leave
    // the test.
    const mode_t before = ::umask(027);
    acceptFixtureSource();
    dialogs::Script user;
    user.answer(dialogs::OK);
    startWithName("site");
    ::umask(before);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(pathOf("DB_USER/site.dpl")).constData(), &info), 0);
    // The usual 0666 for a new file less the mask 027 gives 0640. A file still at the 0600 of a
    // private temporary file would fail.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Another copy of the program opens the file and keeps it open until this goes.
class OtherCopy {
public:
    // Returns only after the other program has reported that the file is open, so the caller can
    // rely on the conflict from the next statement on.
    explicit OtherCopy(const QString& path)
    {
        if (!startOutsideProgram(process_, QStringLiteral(CORV_OPEN_COPY), {path}))
            return;
        // Waits for a whole line, since output may arrive in pieces. It also ends when 30 seconds
        // pass without output or the program stops; the check below then fails and shows the
        // program's error output.
        while (!process_.canReadLine() && process_.waitForReadyRead(30000)) {
        }
        EXPECT_EQ(process_.readLine().trimmed(), "open") << process_.readAllStandardError().toStdString();
    }
    ~OtherCopy()
    {
        // The end of its input tells the other program to finish. Waiting for it afterwards makes
        // sure that its hold on the file is gone.
        process_.closeWriteChannel();
        process_.waitForFinished(30000);
    }

private:
    QProcess process_;
};

// The step that fails, made to fail before Start or while the version is chosen, and the text
// the box begins with: a reason the system gave stands between it and the target.
struct FailureCase {
    const char* name;
    std::function<void()> arrange;
    int textId;
    // Needed only where the failure has to begin after Start; a case that leaves it empty fails
    // through what arrange did.
    std::function<void()> atVersionWindow = {};
};

TEST_F(ConversionStartTest, AFailedConversionSaysWhyAndLeavesNoTargetAndTheOverwrittenFileAsItWas)
{
    const QString target = pathOf("DB_USER/site.dpl");
    // Declared outside the loop because the last case fills it from inside the version window, and
    // it must outlive that call.
    std::unique_ptr<OtherCopy> otherCopy;
    const FailureCase cases[] = {
        {"template missing", [this] { QFile::remove(pathOf("DB_100D/D100pInit_org.mdb")); }, 9655},
        // Start reads the copy the check made (a source removed after its check still converts).
        {"source's copy gone", [this] { QFile::remove(window_->source().Copy); }, 9655},
        {"disk fails", [] {
             failing_disk::install();
             failing_disk::arm({failing_disk::Operation::Write, 1, SQLITE_IOERR_WRITE});
         }, 9655},
        {"disk full", [] {
             failing_disk::install();
             failing_disk::arm({failing_disk::Operation::Write, 1, SQLITE_FULL});
         }, 9654},
        {"another copy opens the target meanwhile", [] {}, 9995,
         [&] { otherCopy = std::make_unique<OtherCopy>(target); }},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        // The first case deletes this template, so each round puts it back, with a new source copy
        // and a new window, and no case inherits the damage of the one before.
        ASSERT_TRUE(copyWritable(builtDbFile("D100pInit_org.mdb"), pathOf("DB_100D/D100pInit_org.mdb")));
        source_ = copySource();
        window_ = std::make_unique<frmConvDb>();
        window_->show();
        acceptFixtureSource();
        ASSERT_TRUE(copyWritable(pathOf("DB_100D/D100pInit.mdb"), target));
        const QByteArray before = bytesOf(target);
        // Values that a conversion would change: a run to V1.50 would set a path and the version
        // 150. If the empty path and 175 are found afterwards, they were restored.
        gsDbPath.clear();
        gnDbVersion = 175;
        // Comes after the source was accepted and the target laid down, so the failure meets Start
        // and not the preparation. The case that deletes the source's copy also needs an accepted
        // source to know its path.
        failure.arrange();
        dialogs::Script user;
        user.answer(dialogs::Yes).answer(dialogs::OK);
        startWithName("site", "V1.50", failure.atVersionWindow);
        // Disarmed before anything is checked, and the other copy is closed too, so that neither
        // disturbs the checks or the next case.
        failing_disk::disarm();
        otherCopy.reset();
        // An ASSERT, since the lines below index both prompts.
        ASSERT_EQ(user.prompts().size(), 2u);
        EXPECT_THAT(user.prompts()[0], IsMessage({.text = text(9155) + "\n" + text(9156)}));
        const QString box = user.prompts()[1].text;
        EXPECT_TRUE(box.startsWith(text(failure.textId) + "\n")) << box.toStdString();
        EXPECT_TRUE(box.endsWith("\n" + target)) << box.toStdString();
        const bool withReason = failure.textId == 9655;
        // A text of 20 characters and a path of 30 make at most 52 with the two line breaks;
        // anything longer holds a reason. Only 9655 carries one, because the texts for a full disk
        // and for a file in use already say why.
        EXPECT_EQ(box.size() > text(failure.textId).size() + target.size() + 2, withReason) << box.toStdString();
        EXPECT_EQ(user.prompts()[1].style, dialogs::OKOnly | dialogs::Critical);
        EXPECT_EQ(bytesOf(target), before);
        // The run works on a temporary file beside the target, and a failure must remove it as
        // well.
        const QStringList left = QDir(pathOf("DB_USER")).entryList({"*.tmp"}, QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
        EXPECT_TRUE(gsDbPath.isEmpty()) << "the values before Start are back";
        EXPECT_EQ(gnDbVersion, 175);
        EXPECT_EQ(gnSystemId, 9);
        EXPECT_TRUE(window_->isVisible());
        EXPECT_TRUE(window_->isEnabled());
    }
}

// A target the engine could take, but not the working copy the run makes beside it: refused as
// too long a path before any question.
TEST_F(ConversionStartTest, ATargetWhoseWorkingCopyTheEngineCannotTakeIsRefusedBeforeAnyQuestion)
{
    acceptFixtureSource();
    const QString target = engine_long_paths::fileNameAtTheLimit(pathOf("DB_USER"));
    dialogs::Script user;
    user.answer(dialogs::OK);
    // Only the file name is typed, as the window itself adds the folder of the source.
    startWithName(QFileInfo(target).fileName());
    // The box names the target the user asked for and not the longer path of the working copy.
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9996) + "\n" + target,
                                                       .style = dialogs::OKOnly | dialogs::Exclamation})));
    EXPECT_EQ(userFiles(), QStringList({"veltrix.dpl"}));
    EXPECT_TRUE(window_->isVisible());
}

} // namespace
