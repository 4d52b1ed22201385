// Another program writing a database file: runs each SQL argument on the file with SQLite
// alone and exits, as a second process working on the same configuration commits.
// With --hold it takes the file's write lock, prints "held" and keeps the lock until its
// standard input closes, as another program in the middle of a write.

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace {

bool run(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, error);
    sqlite3_free(error);
    return false;
}

bool holdWriteLock(sqlite3* db)
{
    if (!run(db, "BEGIN IMMEDIATE"))
        return false;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return run(db, "ROLLBACK");
}

} // namespace

int main(int argc, char** argv)
{
    const bool hold = argc == 3 && std::strcmp(argv[1], "--hold") == 0;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <file> <sql>... | %s --hold <file>\n", argv[0], argv[0]);
        return 2;
    }
    const char* file = hold ? argv[2] : argv[1];
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", file, sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 5000);
    bool ok = true;
    if (hold)
        ok = holdWriteLock(db);
    else
        for (int i = 2; ok && i < argc; ++i)
            ok = run(db, argv[i]);
    return sqlite3_close(db) == SQLITE_OK && ok ? 0 : 1;
}
