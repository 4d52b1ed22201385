// Every writer that replaces a file whole (a file written whole, the work database, File / New,
// the conversion) leaves the new file with the replaced one's mode, owner and group, and nothing
// beside it: no working copy and no journal the earlier file left under the name. A replacement
// that does not come leaves the earlier database whole, though its journal goes.

#include "../app/shell_fixture.h"

#include "dbtools/database_conversion.h"
#include "dbtools/new_database.h"
#include "dbtools/table_conversion.h"
#include "sheetdef/workdb.h"
#include "shellstate/shell_globals.h"
#include "shellstate/whole_file.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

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

bool converted(const QString& path)
{
    gnSystemId = 9;   // the older file's system
    gnCountry = 1;
    gnDbVersion = 100;
    TConversionSource source;
    source.Path = QStringLiteral(CORV_OLD_SYSTEM_FILE);
    source.SlotCards.fill(kNoCard);
    TConversionReport report;
    return ConvertOlderDatabase(path, source, {}, report).result == NewFileResult::Made;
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
        {"work database", [](const QString& path) { return CreateWorkDatabase(path, -1).result == NewFileResult::Made; }},
        {"File / New", madeByFileNew},
        {"conversion", converted},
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

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void execOrFail(sqlite3* conn, const char* sql)
{
    ASSERT_EQ(sqlite3_exec(conn, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(conn);
}

// `path` as a writer killed in the middle of a commit leaves it: part of the new pages already
// in the file and the journal that takes them out again beside it. Gives the committed bytes.
QByteArray leaveAnInterruptedCommit(const QString& path)
{
    const QString writing = path + ".writing";
    sqlite3* conn = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(writing).constData(), &conn), SQLITE_OK);
    execOrFail(conn, "PRAGMA journal_mode = DELETE; CREATE TABLE earlier(v TEXT);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
               "INSERT INTO earlier SELECT printf('%0200d', i) FROM n");
    const QByteArray committed = fileBytes(writing);
    execOrFail(conn, "PRAGMA cache_size = 1; BEGIN; UPDATE earlier SET v = 'half written'");   // spills pages
    EXPECT_TRUE(QFile::copy(writing, path));
    EXPECT_TRUE(QFile::copy(writing + "-journal", path + "-journal"));
    execOrFail(conn, "ROLLBACK");
    sqlite3_close(conn);
    QFile::remove(writing);
    return committed;
}

TEST_F(WholeReplaceTest, AReplacementThatDoesNotComeLeavesTheEarlierDatabaseWhole)
{
    startProgram();
    const QString path = pathOf("DB_USER/replaced.dpl");
    const QByteArray committed = leaveAnInterruptedCommit(path);
    ASSERT_NE(fileBytes(path), committed) << "no page of the commit reached the file";
    const QString notAFile = pathOf("DB_USER/replaced.dpl.new");   // a name the rename cannot put over a file
    ASSERT_TRUE(QDir().mkpath(notAFile));

    EXPECT_NE(PutInPlace(notAFile, path), 0);
    EXPECT_EQ(fileBytes(path), committed);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
}

} // namespace
