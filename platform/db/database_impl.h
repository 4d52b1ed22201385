#pragma once
// The parts of Database that the layer's files share.

#include "db/db.h"
#include "file_version.h"
#include "sqltranslate.h"
#include "statement.h"
#include "table_fingerprint.h"

#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace db {

class TableCache;

// What a cached dynaset last saw of its table: a change through this handle to the table,
// a change through this handle whose table is unknown (rollback, raw SQL) and a commit by
// any connection, in this process or another (FileVersion), each move it on. A commit of
// this handle with no other between moves on what was read as well (commitAlone).
struct Stamp {
    std::uint64_t table = 0;
    std::uint64_t unknown = 0;
    FileVersion file;
    bool operator==(const Stamp&) const = default;
};

struct Database::Impl {
    // Parsed texts kept before starting afresh; their tables are made that large at once, so
    // that a sheet's open does not pay for rehashing the thousands the read-ahead parsed.
    static constexpr std::size_t kKeptSelects = 4096;

    Impl()
    {
        selects.reserve(kKeptSelects);
        selectsByKey.reserve(kKeptSelects);
    }

    sqlite3* conn = nullptr;
    sqlite3_file* file = nullptr;              // the connection's own file, to read the header
    QString path;
    QString canonicalPath;
    std::vector<std::uint64_t> transactions;   // serials of the open BeginTrans levels
    std::uint64_t lastTransaction = 0;
    std::uint64_t unknownChanges = 0;
    std::uint64_t writes = 0;                  // every change noted through this handle
    int accountedTotalChanges = 0;
    std::unordered_map<QString, std::uint64_t> tableChanges;   // by lower-case name
    std::vector<Recordset::Impl*> recordsets;                  // open on this handle
    std::map<QString, std::unique_ptr<Statement>> statements;  // prepared once, reused
    std::unordered_map<QString, sql::SelectQuery> selects;      // openRecordset texts, parsed once
    // Texts ending in a whole number that the parse carries to the end of the condition, by the
    // text before the number: the parse of `... port_no = 12` is that of `... port_no = 7`.
    std::unordered_map<QString, sql::SelectQuery> selectsByKey;
    std::map<QString, std::shared_ptr<TableCache>> tableCaches; // by lower-case name
    std::int64_t tableCachesSchemaVersion = -1;
    // Each table's fingerprint as last read, by lower-case name, with the stamp it was read at.
    std::unordered_map<QString, std::pair<Stamp, TableFingerprint>> fingerprints;
    // While set, each table a statement prepared on the connection reads is added to it.
    QStringList* tablesPrepared = nullptr;
    // The schema is asked for again only after a change through this handle or a commit.
    std::optional<std::pair<std::uint64_t, FileVersion>> schemaCheckedAt;

    void requireOpen() const;
    Statement& cached(const QString& sql);
    sql::SelectQuery parsedSelect(const QString& sql);
    void exec(const QString& sql);

    // The shared row cache of a table, in step with the file (kErrCannotOpenTable when the
    // table is missing).
    std::shared_ptr<TableCache> tableCache(const QString& table);

    FileVersion fileVersion();
    // A number that moves with every commit of another connection (PRAGMA data_version).
    std::int64_t othersCommits();
    // Runs a commit through this handle: a write outside a transaction or the end of one. When
    // no other connection committed meanwhile, the file holds what it held before and this
    // handle's writes, which the stamps count: what was kept of it stays valid (true).
    template <typename Fn>
    bool commitAlone(Fn commit);
    // A write through this handle, inside a transaction or committing on its own; true when no
    // other connection's commit came between.
    template <typename Fn>
    bool writeAlone(Fn write);
    Stamp stamp(const QString& table);
    Stamp stamp(const QString& table, const FileVersion& file);
    // The same through the counter of changesOf(table), without looking the table up.
    Stamp stamp(const std::uint64_t& tableCounter);
    // The counter of changes through this handle to the table; it stays where it is.
    const std::uint64_t& changesOf(const QString& table) { return tableChanges[table.toLower()]; }
    void noteWrite(const QString& table);   // an empty name: the table is not known
    void noteUnseenWrites();                // writes SQLite counted that did not go through noteWrite
    // Rows of the table left the file through this handle (one rowid, or any of them):
    // dynasets of every handle on the file drop them now, before SQLite can reuse a rowid.
    void rowsRemoved(const QString& table, std::optional<std::int64_t> rowid);
    // After a rollback to the level with that serial: rows added since leave the dynasets of
    // this handle, rows of the file that are gone leave those of every handle.
    void rolledBack(std::uint64_t transaction);
    // Undoes one BeginTrans level in the engine (the whole transaction when it is the last).
    void undoLevel(std::uint64_t serial, bool outermost);
    std::uint64_t currentTransaction() const { return transactions.empty() ? 0 : transactions.back(); }
    bool readTransactionOpen = false;   // a ReadTransaction began one that is still open
    // While a read transaction, or a transaction of this handle, holds its lock no other commit
    // can change what it reads: the file's version as then (this handle's own writes are counted).
    std::optional<FileVersion> versionHeld;
    // In a transaction just begun: takes its lock with a read, then holds the version.
    void holdVersion();
    // Ends the read transactions of every handle on the file, before a write through this one.
    void beforeWrite();

    // Runs fn inside a transaction of its own (a savepoint when one is open).
    template <typename Fn>
    auto atomically(Fn fn);

private:
    // After a commit of this handle: when others' commits are still counted at othersBefore,
    // what was kept of the file as it stood before is kept of the file as the commit left it.
    bool carryOverIfAlone(std::int64_t othersBefore, const FileVersion& before);
    void dropTableCachesIfSchemaChanged();
    void rollbackSavepoint() noexcept;
};

template <typename Fn>
bool Database::Impl::commitAlone(Fn commit)
{
    const std::int64_t othersBefore = othersCommits();
    const FileVersion before = fileVersion();
    commit();
    return carryOverIfAlone(othersBefore, before);
}

template <typename Fn>
bool Database::Impl::writeAlone(Fn write)
{
    if (sqlite3_get_autocommit(conn))
        return commitAlone(write);
    write();
    return true;
}

template <typename Fn>
auto Database::Impl::atomically(Fn fn)
{
    exec(QStringLiteral("SAVEPOINT corv_atomic"));
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            exec(QStringLiteral("RELEASE corv_atomic"));
        } else {
            auto result = fn();
            exec(QStringLiteral("RELEASE corv_atomic"));
            return result;
        }
    } catch (...) {
        rollbackSavepoint();
        throw;
    }
}

}  // namespace db
