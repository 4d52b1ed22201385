// The working copies of File / New, the conversion and a print: made with the user's file mode
// mask (or for the owner alone), listed by the run that holds them, and removed at a later
// start only when the run that listed them no longer runs.

#include "../app/shell_fixture.h"

#include "shellstate/temporary_files.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

using TemporaryFilesTest = ShellTest;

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

} // namespace
