// Every writer that replaces a file whole (a file written whole, the work database, File / New)
// leaves the new file with the replaced one's mode, owner and group, and nothing beside it: no
// working copy and no journal the earlier file left under the name.

#include "../app/shell_fixture.h"

#include "dbtools/new_database.h"
#include "sheetdef/workdb.h"
#include "shellstate/shell_globals.h"
#include "shellstate/whole_file.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using WholeReplaceTest = ShellTest;

struct Replacer {
    const char* name;
    std::function<bool(const QString&)> replace;
};

bool writtenWhole(const QString& path)
{
    std::optional<std::int16_t> refusal;
    return WriteWholeFile(path, "a new text\r\n", refusal);
}

bool madeByFileNew(const QString& path)
{
    gnDbVersion = 175;
    gsDbPath = path;
    return CreateNewDatabaseFile({"KOREA", "SITE", "1234"}).result == NewFileResult::Made;
}

struct stat statusOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

TEST_F(WholeReplaceTest, TheNewFileKeepsTheReplacedOnesModeAndOwnerAndTakesNoJournal)
{
    startProgram();
    const Replacer replacers[] = {
        {"written whole", writtenWhole},
        {"work database", [](const QString& path) { return CreateWorkDatabase(path, -1); }},
        {"File / New", madeByFileNew},
    };
    // Another owner and group only root may give; another user keeps its own.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 4321 : ::getuid();
    const gid_t group = root ? 4322 : ::getgid();
    const QString path = pathOf("DB_USER/replaced.dpl");
    for (const Replacer& replacer : replacers) {
        SCOPED_TRACE(replacer.name);
        {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier file");
        }
        QFile journal(path + "-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write("a journal the earlier file left");
        journal.close();
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);

        ASSERT_TRUE(replacer.replace(path));
        gdbWork.reset();
        const struct stat placed = statusOf(path);
        EXPECT_EQ(placed.st_mode & 07777, 0604u);
        EXPECT_EQ(placed.st_uid, owner);
        EXPECT_EQ(placed.st_gid, group);
        EXPECT_EQ(QDir(pathOf("DB_USER")).entryList({"replaced*"}, QDir::Files | QDir::Hidden),
                  QStringList{"replaced.dpl"});
        ASSERT_TRUE(QFile::remove(path));
    }
}

} // namespace
