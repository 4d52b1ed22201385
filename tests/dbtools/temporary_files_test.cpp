// The working copies of File / New and the conversion: made with the user's file mode mask,
// remembered while they exist, and removed at the next start when a killed run left them.

#include "../app/shell_fixture.h"

#include "core/settings.h"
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

TEST_F(TemporaryFilesTest, ACopyIsMadeBesideTheTargetWithTheUsersMask)
{
    for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {002, 0664}}) {
        const mode_t before = ::umask(mask);
        const QString copy = CreateTemporaryBeside(pathOf("DB_USER/site.dpl"), "conversion");
        ::umask(before);
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(pathOf("DB_USER/site.dpl")).absolutePath());
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("conversion-"));
        EXPECT_EQ(modeOf(copy), mode);
        DiscardTemporary(copy);
        EXPECT_FALSE(QFile::exists(copy));
    }
}

TEST_F(TemporaryFilesTest, CopiesLeftByAKilledRunGoAtTheNextStartAndOnlyThey)
{
    const QString left = CreateTemporaryBeside(pathOf("DB_USER/site.dpl"), "new");
    const QString renamed = CreateTemporaryBeside(pathOf("DB_USER/other.dpl"), "conversion");
    ASSERT_TRUE(QFile::rename(renamed, pathOf("DB_USER/other.dpl")));
    QFile foreign(pathOf("DB_USER/new-abcdef.tmp"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    settings::useFile(settingsPath());   // the next start reads the settings afresh
    RemoveLeftTemporaries();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(pathOf("DB_USER/other.dpl"))) << "the file a copy became stays";
    EXPECT_TRUE(QFile::exists(pathOf("DB_USER/new-abcdef.tmp"))) << "a file the program did not make stays";
    const QString later = CreateTemporaryBeside(pathOf("DB_USER/site.dpl"), "new");
    RemoveLeftTemporaries();
    EXPECT_FALSE(QFile::exists(later));
}

} // namespace
