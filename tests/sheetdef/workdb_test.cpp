/*
 * Checks the work database through its life: deciding whether a file belongs to this system,
 * making a new one from a template, and telling whether a file on disk is still sound. The tests
 * steer the code through shared globals: gsDbPath names the file to judge, gbOnLine chooses the
 * connected system's record instead, and gdbWork is the current database, which has to survive a
 * refusal or failure. The soundness tests depend on order: a file is checked and noted, then
 * changed, then asked about again.
 */
#include "sheetdef/workdb.h"

#include "core/paths.h"
#include "core/settings.h"
#include "sheetdef_fixture.h"
#include "shellstate/file_stamp.h"
#include "shellstate/shell_globals.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ThisSystemCheck : public SheetdefTest {
protected:
    // A configuration file whose file_info holds the system id, or no record at all.
    QString fileWithSystemId(const QString& name, const std::optional<db::Value>& systemId)
    {
        const QString path = copyBuiltFile("D100pInit.mdb", name);
        auto file = db::Database::open(path);
        // The template's own records go first, so the file ends with the one given record or none.
        file->execute("DELETE * FROM file_info");
        // An empty optional leaves no record; an optional holding db::Value() adds a record whose
        // id is Null. The two are separate cases below.
        if (systemId)
            addRow(*file, "file_info", {{"db_version", 175}, {"System_id", *systemId}});
        return path;
    }
};

TEST_F(ThisSystemCheck, OffLineFileOfThisSystemIsHandedOver)
{
    const auto previous = gdbWork;
    gsDbPath = fileWithSystemId("mine.dpl", db::Value(39));
    std::shared_ptr<db::Database> opened;
    EXPECT_TRUE(IsDatabaseOfThisSystem(opened));
    ASSERT_TRUE(opened);
    EXPECT_NE(opened, previous);
    EXPECT_TRUE(opened->hasTable("724"));
    EXPECT_EQ(gdbWork, previous) << "the caller decides whether the file becomes current";
}

TEST_F(ThisSystemCheck, OffLineFilesOfOtherSystemsNeverReplaceTheCurrentDatabase)
{
    const auto previous = gdbWork;
    QFile notADatabase(pathOf("notes.dpl"));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("not a database file at all");
    notADatabase.close();

    struct Case {
        const char* what;
        QString path;
    };
    const Case cases[] = {
        {"empty file_info", fileWithSystemId("empty.dpl", std::nullopt)},
        {"system id 255", fileWithSystemId("unknown.dpl", db::Value(255))},
        {"system id 38", fileWithSystemId("other.dpl", db::Value(38))},
        {"system id Null", fileWithSystemId("null.dpl", db::Value())},
        {"missing file", pathOf("missing.dpl")},
        {"not a database", notADatabase.fileName()},
    };
    for (const Case& c : cases) {
        gsDbPath = c.path;
        // Starts non-null, so the check below shows that a refusal clears the caller's handle
        // rather than leaving it untouched.
        std::shared_ptr<db::Database> opened = gdbSheetInfo;
        EXPECT_FALSE(IsDatabaseOfThisSystem(opened)) << c.what;
        EXPECT_FALSE(opened) << c.what;
        EXPECT_EQ(gdbWork, previous) << c.what;
    }
}

TEST_F(ThisSystemCheck, OnLineTheSystemInformationDecides)
{
    // With the flag at -1 the id is taken from table 20000 of gdbWork, not from file_info of a
    // file.
    gbOnLine = -1;
    struct Case {
        std::optional<db::Value> systemId;
        bool ours;
    };
    for (const Case& c : {Case{db::Value(39), true}, Case{db::Value(255), false}, Case{db::Value(38), false},
                          Case{db::Value(), false}, Case{std::nullopt, false}}) {
        gdbWork->execute("DELETE * FROM 20000");
        if (c.systemId)
            addRow(*gdbWork, "20000", {{"system_id", *c.systemId}});
        std::shared_ptr<db::Database> handle;
        EXPECT_EQ(IsDatabaseOfThisSystem(handle), c.ours);
        // On line the handle is gdbWork itself, with no second open; a refusal gives null.
        EXPECT_EQ(handle, c.ours ? gdbWork : nullptr);
    }
}

class WorkDatabaseCopy : public SheetdefTest {};

TEST_F(WorkDatabaseCopy, TemplateCopyReplacesALongerFile)
{
    const QString target = pathOf("workdb.mdb");
    QFile longer(target);
    ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
    // At 3,145,745 bytes this is meant to outlast the template: if the copy did not cut the old
    // file short, a tail of x bytes would remain and the comparison below would fail.
    longer.write(QByteArray(3 * 1024 * 1024 + 17, 'x'));
    longer.close();

    ASSERT_EQ(CreateWorkDatabase(target, -1).result, NewFileResult::Made);
    EXPECT_EQ(bytesOf(target), bytesOf(ConfigurationTemplatePath(-1)));
    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(gdbWork->path(), target);
    EXPECT_TRUE(gdbWork->hasTable("file_info"));
}

TEST_F(WorkDatabaseCopy, LatestFlagChoosesTheTemplate)
{
    const QString target = pathOf("new.dpl");
    ASSERT_EQ(CreateWorkDatabase(target, 0).result, NewFileResult::Made);
    EXPECT_EQ(bytesOf(target), bytesOf(ConfigurationTemplatePath(0)));
    // Without this difference the comparison above would pass whichever template had been copied.
    EXPECT_NE(bytesOf(ConfigurationTemplatePath(0)), bytesOf(ConfigurationTemplatePath(-1)));
    EXPECT_TRUE(ConfigurationTemplatePath(-1).endsWith("/DB_100D/D100pInit.mdb"));
    EXPECT_TRUE(ConfigurationTemplatePath(0).endsWith("/DB_100D/D100pInit_org.mdb"));
}

TEST_F(WorkDatabaseCopy, ReplacingTheCurrentFileClosesItsOldHandle)
{
    const QString target = pathOf("workdb.mdb");
    ASSERT_EQ(CreateWorkDatabase(target, -1).result, NewFileResult::Made);
    // This second reference keeps the old object alive after gdbWork moves on, so its closed state
    // can still be asked.
    const auto old = gdbWork;
    old->execute("DELETE * FROM file_info");
    ASSERT_EQ(CreateWorkDatabase(target, -1).result, NewFileResult::Made);
    EXPECT_NE(gdbWork, old);
    EXPECT_FALSE(old->isOpen());
    auto info = gdbWork->openRecordset("SELECT * FROM file_info");
    EXPECT_FALSE(info->eof()) << "the new file is the template again";
}

TEST_F(WorkDatabaseCopy, FailureIsReportedAndKeepsTheCurrentDatabase)
{
    const auto previous = gdbWork;
    EXPECT_NE(CreateWorkDatabase(pathOf("no/such/folder/workdb.mdb"), -1).result, NewFileResult::Made);
    EXPECT_EQ(gdbWork, previous);

    const QString target = pathOf("kept.dpl");
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old contents");
    existing.close();
    setProgramDir(pathOf("empty-program-folder"));   // no templates there
    // The template is what is missing this time, and the existing target must not be cut short
    // before that is found.
    EXPECT_NE(CreateWorkDatabase(target, -1).result, NewFileResult::Made);
    EXPECT_EQ(gdbWork, previous);
    EXPECT_EQ(bytesOf(target), QByteArray("old contents"));
}

// The read of every page before File / Open is left out for a file as the program last found
// or left it sound; a file changed since in any way is read whole again, and refused when a
// page of it is damaged.
class IntactFileCheck : public SheetdefTest {
protected:
    // The override has to call the base itself, or the databases would not be set up. Settings
    // then go to a file in the test's own folder, apart from other tests.
    void SetUp() override
    {
        SheetdefTest::SetUp();
        settings::useFile(pathOf("settings.ini"));
        path = copyBuiltFile("D100pInit.mdb", "plan.dpl");
    }

    static void setModified(const QString& file, const QDateTime& when)
    {
        QFile handle(file);
        // Qt sets a file time only on an open file; ReadWrite also keeps the contents, where
        // WriteOnly would truncate them.
        ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
        ASSERT_TRUE(handle.setFileTime(when, QFileDevice::FileModificationTime));
    }

    // Overwrites a page in the middle of the file with bytes no page holds.
    static void damageMiddlePage(const QString& file)
    {
        QByteArray bytes = bytesOf(file);
        constexpr qsizetype kPage = 4096;
        // Whole-number division rounds down to a page start: 40960 bytes are 10 pages, half is 5,
        // so the damage begins at 20480.
        const qsizetype middle = bytes.size() / kPage / 2 * kPage;
        for (qsizetype i = 0; i < kPage; ++i)
            bytes[middle + i] = char(0xA5 ^ i);
        // The same number of bytes is written back from the start, so the file keeps its size and
        // only that page differs.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        out.write(bytes);
    }

    QString path;
};

TEST_F(IntactFileCheck, AFileFoundSoundIsKnownAgainUntilItChanges)
{
    EXPECT_FALSE(IsAsLeftSound(path)) << "never checked";
    ASSERT_TRUE(IsIntactDatabaseFile(path));
    EXPECT_TRUE(IsAsLeftSound(path));

    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"written by another program", [this] { db::Database::open(path)->execute("DELETE * FROM file_info"); }},
        {"time stamp changed", [this] {
             QFile file(path);
             file.open(QIODevice::ReadWrite);
             file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
         }},
        {"a commit's journal beside it", [this] { QFile(path + "-journal").open(QIODevice::WriteOnly); }},
        {"a commit's log beside it", [this] { QFile(path + "-wal").open(QIODevice::WriteOnly); }},
    };
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        ASSERT_TRUE(CheckAndNoteFile(path));
        ASSERT_TRUE(IsAsLeftSound(path));
        apply();
        EXPECT_FALSE(IsAsLeftSound(path));
        // The journal and log files would otherwise still be there for the next round; removing
        // one that does not exist just fails.
        QFile::remove(path + "-journal");
        QFile::remove(path + "-wal");
    }
}

TEST_F(IntactFileCheck, AFileDamagedAfterItWasFoundSoundIsRefused)
{
    ASSERT_TRUE(IsIntactDatabaseFile(path));
    damageMiddlePage(path);
    EXPECT_FALSE(IsIntactDatabaseFile(path));
}

// A file whose bytes are those found sound before (a new time stamp, a copy put back under its
// name) is known sound from their CRC-32, without the engine's read of every page; a file with
// any byte changed is read whole again, and refused when damaged.
TEST_F(IntactFileCheck, AFileWithTheBytesFoundSoundIsKnownByThemWithoutAPageRead)
{
    // Counts calls of the hook, which stand for the engine's full reads; it stays at zero when the
    // bytes are recognised by their CRC-32.
    int pageReads = 0;
    SetFileCheckOpenedHook([&pageReads](const QString&) { ++pageReads; });
    // Takes the hook off again even when an ASSERT returns early. The hook refers to pageReads,
    // and removed, declared later, is destroyed before it.
    struct HookRemoved {
        ~HookRemoved() { SetFileCheckOpenedHook({}); }
    } removed;
    ASSERT_TRUE(IsIntactDatabaseFile(path));
    ASSERT_EQ(pageReads, 1);
    const QByteArray soundBytes = bytesOf(path);

    // Each change on top of the one before.
    const struct {
        const char* change;
        std::function<void()> apply;
        int pageReads;
        bool sound;
    } changes[] = {
        {"a new time stamp", [this] { setModified(path, QDateTime::currentDateTime().addSecs(60)); }, 0, true},
        {"a copy put back under its name", [&] {
             const QString copy = pathOf("copy.dpl");
             QFile file(copy);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(soundBytes);
             file.close();
             // POSIX rename replaces the file already at that name, so path now leads to a
             // different file with the same bytes.
             ASSERT_TRUE(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0);
         }, 0, true},
        {"the same bytes with a commit's journal beside them",
         [this] { QFile(path + "-journal").open(QIODevice::WriteOnly); }, 1, true},
        {"written by another program", [this] { db::Database::open(path)->execute("DELETE * FROM file_info"); }, 1,
         true},
        {"a damaged page", [this] { damageMiddlePage(path); }, 1, false},
    };
    for (const auto& [change, apply, reads, sound] : changes) {
        SCOPED_TRACE(change);
        pageReads = 0;
        apply();
        // The change has to be noticed first; otherwise the quick answer, not the CRC-32, might
        // explain a count of zero.
        ASSERT_FALSE(IsAsLeftSound(path));
        EXPECT_EQ(IsIntactDatabaseFile(path), sound);
        EXPECT_EQ(pageReads, reads);
        EXPECT_EQ(IsAsLeftSound(path), sound);
    }
}

// File / Open reads the file on the engine's handle that checked it, instead of opening it again:
// only a sound file still at its name hands it on.
TEST_F(IntactFileCheck, TheCheckingHandleIsHandedOnOnlyForASoundFileStillAtItsName)
{
    const QString damagedCopy = pathOf("damaged.dpl");
    ASSERT_TRUE(QFile::copy(path, damagedCopy));
    damageMiddlePage(damagedCopy);
    struct HookRemoved {
        ~HookRemoved() { SetFileCheckOpenedHook({}); }
    } removed;

    const struct {
        const char* what;
        // Runs before the check; the next one is installed as the hook and runs during it. Empty
        // means nothing is done.
        std::function<void(const QString&)> before;
        std::function<void(const QString&)> whileChecked;
        bool sound;
        // Differs from sound in the last case: the bytes read were good, but the name now leads to
        // the damaged copy, so no handle may be passed on.
        bool handedOn;
    } cases[] = {
        {"never checked", {}, {}, true, true},
        {"known by its CRC", [](const QString& file) {
             ASSERT_TRUE(IsIntactDatabaseFile(file));
             setModified(file, QDateTime::currentDateTime().addSecs(60));
         }, {}, true, true},
        {"a damaged page", [](const QString& file) { damageMiddlePage(file); }, {}, false, false},
        {"a damaged file renamed over it while checked", {}, [&](const QString& file) {
             ::rename(QFile::encodeName(damagedCopy).constData(), QFile::encodeName(file).constData());
         }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index in the array names the file, 0.dpl to 3.dpl, so no case meets a file
        // another one has noted or damaged.
        const QString file = copyBuiltFile("D100pInit.mdb", QStringLiteral("%1.dpl").arg(&c - cases));
        if (c.before)
            c.before(file);
        SetFileCheckOpenedHook(c.whileChecked);
        ASSERT_FALSE(IsAsLeftSound(file));
        std::shared_ptr<db::Database> checked;
        EXPECT_EQ(IsIntactDatabaseFile(file, &checked), c.sound);
        ASSERT_EQ(checked != nullptr, c.handedOn);
        if (checked) {
            EXPECT_EQ(checked->path(), file);
            EXPECT_TRUE(checked->hasTable("file_info"));
        }
    }
}

TEST_F(IntactFileCheck, TheFileTheProgramClosesIsKnownSoundOnlyWhenItIs)
{
    gdbWork = db::Database::open(path);
    gdbWork->execute("DELETE * FROM file_info");
    // Closing notes the file as it stands after the program's own changes; this test made no check
    // on it before.
    CloseShellDatabases();
    EXPECT_TRUE(IsAsLeftSound(path)) << "changed by the program alone";

    // Noted with a time stamp an hour back: the write below changes it on any file system.
    setModified(path, QDateTime::currentDateTime().addSecs(-3600));
    ASSERT_TRUE(CheckAndNoteFile(path));
    gdbWork = db::Database::open(path);
    // Goes to the file directly, behind the open handle, so closing must not note the result as
    // the program's own.
    damageMiddlePage(path);
    CloseShellDatabases();
    EXPECT_FALSE(IsAsLeftSound(path)) << "written into while open";

    const QString other = copyBuiltFile("D100pInit.mdb", "other.dpl");
    ASSERT_TRUE(CheckAndNoteFile(other));
    gdbWork = db::Database::open(other);
    ASSERT_TRUE(QFile::remove(other));
    // The file at path still holds the damaged page from the step above, and its copy now stands
    // under the name gdbWork was opened on.
    ASSERT_TRUE(QFile::copy(path, other));
    CloseShellDatabases();
    EXPECT_FALSE(IsAsLeftSound(other)) << "replaced while open";
}

}  // namespace
