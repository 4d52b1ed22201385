#include "table_fingerprint.h"

#include "database_impl.h"
#include "statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace db {

namespace {

constexpr std::uint64_t kSeed = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;

// A word at a time: a table of a few thousand rows is hashed as a sheet window opens.
void mixWord(std::uint64_t& hash, std::uint64_t word)
{
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
}

// The last word padded with zeros: the length, mixed before, keeps 'a' and 'a\0' apart.
void mixBytes(std::uint64_t& hash, const unsigned char* bytes, size_t size)
{
    std::uint64_t word = 0;
    for (; size >= sizeof word; bytes += sizeof word, size -= sizeof word) {
        std::memcpy(&word, bytes, sizeof word);
        mixWord(hash, word);
    }
    if (size > 0) {
        word = 0;
        std::memcpy(&word, bytes, size);
        mixWord(hash, word);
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
    std::uint64_t hash = kSeed;
    const int columns = sqlite3_column_count(row);
    for (int c = 0; c < columns; ++c) {
        const int type = sqlite3_column_type(row, c);
        switch (type) {
        case SQLITE_INTEGER:
            mixWord(hash, std::uint64_t(type));
            mixWord(hash, std::uint64_t(sqlite3_column_int64(row, c)));
            break;
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(row, c);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            mixWord(hash, std::uint64_t(type));
            mixWord(hash, bits);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, c))
                                                   : sqlite3_column_blob(row, c);
            const int size = sqlite3_column_bytes(row, c);
            mixWord(hash, std::uint64_t(type) << 32 | std::uint32_t(size));
            mixBytes(hash, static_cast<const unsigned char*>(data), size_t(size));
            break;
        }
        default:   // Null: its type alone
            mixWord(hash, std::uint64_t(type));
            break;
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

int noteTableRead(void* handle, int action, const char* table, const char*, const char*, const char*)
{
    QStringList* tables = static_cast<Database::Impl*>(handle)->tablesPrepared;
    if (tables && action == SQLITE_READ && table)
        tables->append(QString::fromUtf8(table));
    return SQLITE_OK;
}

// The tables a statement reads, as the engine names them while it prepares the statement.
QStringList tablesOfStatement(Database::Impl& d, const QString& sql)
{
    QStringList tables;
    d.tablesPrepared = &tables;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // A statement the engine refuses is the recordset's to report.
    sqlite3_prepare_v2(d.conn, text.constData(), int(text.size()), &statement, nullptr);
    sqlite3_finalize(statement);
    d.tablesPrepared = nullptr;
    return tables;
}

// Every row of the table, through the connection.
TableFingerprint readFingerprint(Database::Impl& d, const QString& table)
{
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

}  // namespace

// The table is read again only when its stamp moved: a write through this handle to it, a
// rollback or a write the layer could not name, or any connection's commit.
TableFingerprint FingerprintOf(Database& db, const QString& table)
{
    Database::Impl& d = *db.impl();
    d.requireOpen();
    const QString key = table.toLower();
    const Stamp before = d.stamp(key);
    if (const auto found = d.fingerprints.find(key); found != d.fingerprints.end() && found->second.first == before)
        return found->second.second;
    const TableFingerprint fingerprint = readFingerprint(d, table);
    if (d.stamp(key) == before)
        d.fingerprints[key] = {before, fingerprint};
    else   // a commit came between: the rows read may be of either
        d.fingerprints.erase(key);
    return fingerprint;
}

void NoteTablesReadAsPrepared(Database::Impl& db)
{
    sqlite3_set_authorizer(db.conn, noteTableRead, &db);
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
    const QStringList tables = query.simple ? QStringList{query.table} : tablesOfStatement(db, query.sqlite);
    for (TablesRead* log : found->second)
        for (const QString& table : tables)
            log->note(table);
}

}  // namespace db
