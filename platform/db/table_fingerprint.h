#pragma once
// What a table holds, read by SQL from the file itself (never from a handle's row caches), and
// which tables a handle's reads open: for a caller that must tell whether a table changed
// since it read it, whoever changed it.

#include "db/db.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace db {

// Equal for the same rows in any order (a table written again with the same records has not
// changed); different once a row is added or removed or a value changes. A missing table has
// a value of its own.
struct TableFingerprint {
    std::uint64_t rows = 0;
    std::uint64_t sum = 0;
    bool missing = false;
    bool operator==(const TableFingerprint&) const = default;
};

// Reads every row of the table through the handle, its own uncommitted writes included; read
// again only once the table may have changed (a write of this handle to it, a rollback, a
// commit of any connection, in this process or another).
TableFingerprint FingerprintOf(Database& db, const QString& table);

// Notes the tables that recordsets opened on the handle read while it lives. Scopes nest.
class TablesRead {
public:
    explicit TablesRead(Database& db);
    ~TablesRead();
    TablesRead(const TablesRead&) = delete;
    TablesRead& operator=(const TablesRead&) = delete;

    // In lower case, each once, in the order first read.
    const QStringList& tables() const { return tables_; }
    void note(const QString& table);

private:
    Database::Impl* db_;
    QStringList tables_;
};

namespace sql {
struct SelectQuery;
}
// Called by a recordset as it opens on the handle.
void NoteTablesRead(Database::Impl& db, const sql::SelectQuery& query);
// Called as the handle's connection opens: the engine names each table a statement reads as it
// prepares the statement.
void NoteTablesReadAsPrepared(Database::Impl& db);

}  // namespace db
