#include "table_fingerprint.h"

#include "database_impl.h"
#include "statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace db {

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

void mixBytes(std::uint64_t& hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
}

// Spreads a row's hash over all bits, so that a sum of rows keeps apart what their hashes do.
std::uint64_t finalMix(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Each value with its type and length, so that 1, 1.0, '1' and x'31' differ, as do ('ab','c')
// and ('a','bc').
std::uint64_t rowHash(sqlite3_stmt* row)
{
    std::uint64_t hash = kFnvOffset;
    const int columns = sqlite3_column_count(row);
    for (int c = 0; c < columns; ++c) {
        const int type = sqlite3_column_type(row, c);
        mixBytes(hash, &type, sizeof type);
        switch (type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(row, c);
            mixBytes(hash, &v, sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(row, c);
            mixBytes(hash, &v, sizeof v);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, c))
                                                   : sqlite3_column_blob(row, c);
            const int size = sqlite3_column_bytes(row, c);
            mixBytes(hash, &size, sizeof size);
            mixBytes(hash, data, size_t(size));
            break;
        }
        default: break;   // Null: its type alone
        }
    }
    return finalMix(hash);
}

QString quotedName(const QString& table)
{
    QString name = table;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The scopes noting reads, by handle; almost always empty.
std::unordered_map<Database::Impl*, std::vector<TablesRead*>>& ActiveLogs()
{
    static std::unordered_map<Database::Impl*, std::vector<TablesRead*>> logs;
    return logs;
}

// The tables a statement opens, as the engine plans it: the root pages its program opens for
// reading, named through the schema (an index by its table).
QStringList tablesOfStatement(sqlite3* conn, const QString& sql)
{
    QStringList tables;
    try {
        Statement plan(conn, QStringLiteral("EXPLAIN ") + sql);
        std::vector<std::int64_t> roots;
        while (plan.step()) {
            if (plan.columnText(1) == QLatin1String("OpenRead"))
                roots.push_back(plan.columnInt(3));
        }
        Statement names(conn, QStringLiteral("SELECT rootpage, tbl_name FROM sqlite_master"));
        while (names.step()) {
            if (std::find(roots.begin(), roots.end(), names.columnInt(0)) != roots.end())
                tables << names.columnText(1);
        }
    } catch (const Error&) {
        // the recordset reports a statement the engine refuses
    }
    return tables;
}

}  // namespace

TableFingerprint FingerprintOf(Database& db, const QString& table)
{
    Database::Impl& d = *db.impl();
    d.requireOpen();
    TableFingerprint fingerprint;
    sqlite3_stmt* rows = nullptr;
    const QByteArray sql = (QStringLiteral("SELECT * FROM ") + quotedName(table)).toUtf8();
    if (sqlite3_prepare_v2(d.conn, sql.constData(), int(sql.size()), &rows, nullptr) != SQLITE_OK) {
        sqlite3_finalize(rows);
        fingerprint.missing = true;
        return fingerprint;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        ++fingerprint.rows;
        fingerprint.sum += rowHash(rows);
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE)
        throwEngineError(d.conn, rc, table);
    return fingerprint;
}

TablesRead::TablesRead(Database& db)
    : db_(db.impl())
{
    ActiveLogs()[db_].push_back(this);
}

TablesRead::~TablesRead()
{
    auto& logs = ActiveLogs();
    auto& mine = logs[db_];
    mine.erase(std::remove(mine.begin(), mine.end(), this), mine.end());
    if (mine.empty())
        logs.erase(db_);
}

void TablesRead::note(const QString& table)
{
    const QString name = table.toLower();
    if (!name.isEmpty() && !tables_.contains(name))
        tables_ << name;
}

void NoteTablesRead(Database::Impl& db, const sql::SelectQuery& query)
{
    auto& logs = ActiveLogs();
    if (logs.empty())
        return;
    const auto found = logs.find(&db);
    if (found == logs.end())
        return;
    const QStringList tables = query.simple ? QStringList{query.table} : tablesOfStatement(db.conn, query.sqlite);
    for (TablesRead* log : found->second)
        for (const QString& table : tables)
            log->note(table);
}

}  // namespace db
