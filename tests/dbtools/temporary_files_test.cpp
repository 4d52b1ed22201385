// The working copies of File / New, the conversion and a print: made with the user's file mode
// mask (or for the owner alone), listed by the run that holds them, and removed at a later
// start only when the run that listed them no longer runs.

#include "../app/shell_fixture.h"

#include "../common/obeying_file_modes.h"
#include "../common/prompt_matchers.h"

#include "core/settings.h"
#include "shellstate/temporary_files.h"
#include "shellstate/whole_file.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

using TemporaryFilesTest = ShellTest;
using ::testing::ElementsAre;

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

void makeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(TemporaryFilesTest, ACopyIsMadeWithTheUsersMaskOrForTheOwnerAlone)
{
    struct Case {
        TemporaryAccess access;
        mode_t mask;
        mode_t mode;
    };
    const Case cases[] = {{TemporaryAccess::UserMask, 022, 0644}, {TemporaryAccess::UserMask, 077, 0600},
                          {TemporaryAccess::UserMask, 002, 0664}, {TemporaryAccess::OwnerOnly, 0, 0600},
                          {TemporaryAccess::OwnerOnly, 022, 0600}};
    const QString folder = pathOf("DB_USER");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const mode_t before = ::umask(c.mask);
        const QString copy = CreateTemporaryIn(folder, "conversion", c.access);
        ::umask(before);
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(QFileInfo(copy).absolutePath(), folder);
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("conversion-"));
        EXPECT_EQ(modeOf(copy), c.mode);
        DiscardTemporary(copy);
        EXPECT_FALSE(QFile::exists(copy));
    }
}

TEST_F(TemporaryFilesTest, AFolderThatTakesNoFileGivesTheReason)
{
    int error = 0;
    EXPECT_TRUE(CreateTemporaryIn(pathOf("missing"), "conversion", TemporaryAccess::OwnerOnly, &error).isEmpty());
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(QDir(pathOf("missing")).exists());
}

// A list a run left when it ended: what it made and had not yet removed goes at the next
// start, with a journal beside it; a name it removed (or renamed) stays, and so does a line
// a kill cut short.
TEST_F(TemporaryFilesTest, TheCopiesOfARunThatEndedGoAndOnlyThey)
{
    const QString left = pathOf("DB_USER/new-aaaaaa.tmp");
    const QString renamed = pathOf("DB_USER/conversion-bbbbbb.tmp");
    const QString cut = pathOf("DB_USER/new-cccccc.tmp");
    const QString foreign = pathOf("DB_USER/new-dddddd.tmp");
    for (const QString& file : {left, left + "-journal", renamed, cut, foreign})
        makeFile(file);
    QDir().mkpath(pathOf("working-files"));
    QFile list(pathOf("working-files/copy-Ended1.list"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(("+" + left + "\n+" + renamed + "\n-" + renamed + "\n+" + cut).toUtf8());
    list.close();

    const QString mine = CreateTemporaryBeside(pathOf("DB_USER/site.dpl"), "new");
    RemoveLeftTemporaries();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(left + "-journal"));
    EXPECT_TRUE(QFile::exists(renamed)) << "a copy the run removed or renamed: the name is another's now";
    EXPECT_TRUE(QFile::exists(cut)) << "a line cut short names no copy";
    EXPECT_TRUE(QFile::exists(foreign)) << "a file the program did not list stays";
    EXPECT_TRUE(QFile::exists(mine)) << "this run's own copy";
    EXPECT_FALSE(list.exists());
    DiscardTemporary(mine);
}

// A copy that its run's list cannot name (the settings folder is read-only) is not made: a
// kill would leave it where no later start looks. The folder is told, and the writer that
// asked for the copy fails with nothing made.
TEST_F(TemporaryFilesTest, ACopyThatCannotBeListedIsNotMadeAndTheFolderIsTold)
{
    ASSERT_TRUE(QDir().mkpath(pathOf("working-files")));
    ASSERT_TRUE(QFile::setPermissions(pathOf("working-files"), QFile::ReadOwner | QFile::ExeOwner));
    const QString target = pathOf("DB_USER/report.txt");
    struct Case {
        const char* maker;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a working copy",
         [this] {
             int error = 0;
             const bool made = !CreateTemporaryBeside(pathOf("DB_USER/site.dpl"), "new", &error).isEmpty();
             EXPECT_EQ(error, kTemporaryNotListed);
             return made;
         }},
        {"a file written whole",
         [&target] {
             std::optional<std::int16_t> refusal;
             return WriteWholeFile(target, "report", refusal);
         }},
    };
    ObeyingFileModes asAnyUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker);
        dialogs::Script user;
        user.answer(dialogs::OK);
        EXPECT_FALSE(c.make());
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9557) + "\n" + pathOf("working-files")})));
        EXPECT_EQ(QDir(pathOf("DB_USER")).entryList(QDir::Files), QStringList{});
    }
    QFile::setPermissions(pathOf("working-files"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The copies an earlier version listed in one setting go at the next start, with their
// journals; a path it names that is not plainly such a copy (another name, a link, a folder, a
// path through "..") stays. The setting is read once: it is gone after.
TEST_F(TemporaryFilesTest, CopiesListedByAnEarlierVersionGoAndNothingElse)
{
    QDir().mkpath(pathOf("elsewhere"));
    QFile::link(pathOf("DB_USER/site.dpl"), pathOf("DB_USER/new-LLLLLL.tmp"));
    struct Case {
        const char* listed;   // under the folder of the test
        const char* file;     // what is there
        bool removed;
    };
    const Case cases[] = {
        {"DB_USER/new-aB3dE9.tmp", "DB_USER/new-aB3dE9.tmp", true},
        {"DB_USER/new-aB3dE9.tmp-journal", "DB_USER/new-aB3dE9.tmp-journal", true},
        {"elsewhere/conversion-source-Zz0011.tmp", "elsewhere/conversion-source-Zz0011.tmp", true},
        {"DB_USER/Database_100D.txt-q1w2e3.tmp", "DB_USER/Database_100D.txt-q1w2e3.tmp", true},
        {"DB_USER/site.dpl", "DB_USER/site.dpl", false},
        {"DB_USER/new-abc.tmp", "DB_USER/new-abc.tmp", false},
        {"DB_USER/new-aB3dE9.tmp.keep", "DB_USER/new-aB3dE9.tmp.keep", false},
        {"elsewhere/../DB_USER/new-qqqqqq.tmp", "DB_USER/new-qqqqqq.tmp", false},
        {"DB_USER/new-LLLLLL.tmp", "DB_USER/site.dpl", false},   // a link: neither it nor its file
        {"DB_USER/new-ssssss.tmp", "DB_USER/new-ssssss.tmp/kept", false},   // a folder
    };
    QStringList listed{"new-tttttt.tmp"};   // not a full path
    for (const Case& c : cases) {
        QDir().mkpath(QFileInfo(pathOf(c.file)).path());
        makeFile(pathOf(c.file));
        if (QString(c.listed) != "DB_USER/new-aB3dE9.tmp-journal")
            listed << pathOf(c.listed);
    }
    settings::set("FORMDEF", "TEMPORARY_FILES", listed.join('\n'));

    RemoveLeftTemporaries();
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(pathOf(c.file)), !c.removed) << c.listed;
    EXPECT_TRUE(QFileInfo(pathOf("DB_USER/new-LLLLLL.tmp")).isSymLink());
    EXPECT_EQ(stored("FORMDEF", "TEMPORARY_FILES"), "<none>");
}

} // namespace
