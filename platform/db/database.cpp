#include "database_impl.h"
#include "read_transaction.h"

#include "core/regular_file.h"

#include "criteria.h"
#include "fields.h"
#include "open_mark.h"
#include "recordset_impl.h"
#include "schema.h"
#include "sqltranslate.h"
#include "table_cache.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace db {

namespace {

constexpr int kBusyTimeoutMs = 5000;

// Every open handle by file, so that rows removed through one handle leave the dynasets of
// all handles on that file. Handles of one file are used from one thread. The registry is
// never destroyed: handles held by globals close after function-local statics are gone.
class HandleRegistry {
public:
    static HandleRegistry& instance()
    {
        static auto* r = new HandleRegistry;
        return *r;
    }
    void add(Database::Impl* h)
    {
        std::lock_guard lock(mutex_);
        handles_.push_back(h);
    }
    void remove(Database::Impl* h)
    {
        std::lock_guard lock(mutex_);
        handles_.erase(std::remove(handles_.begin(), handles_.end(), h), handles_.end());
    }
    std::vector<Database::Impl*> all()
    {
        std::lock_guard lock(mutex_);
        return handles_;
    }
    std::vector<Database::Impl*> on(const QString& canonicalPath)
    {
        std::lock_guard lock(mutex_);
        std::vector<Database::Impl*> found;
        for (Database::Impl* h : handles_) {
            if (h->canonicalPath == canonicalPath)
                found.push_back(h);
        }
        return found;
    }

private:
    std::mutex mutex_;
    std::vector<Database::Impl*> handles_;
};

// Jet's LIKE for SQL text: like(pattern, value), which SQLite calls for "value LIKE pattern".
void jetLikeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto text = [](sqlite3_value* v) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    try {
        sqlite3_result_int(ctx, criteria::jetLike(text(argv[1]), text(argv[0])) ? 1 : 0);
    } catch (const Error& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// A pipe or a device is no file: the engine's open would wait on it.
void requireFile(const QString& path)
{
    if (!IsRegularFile(path))
        throw Error(kErrFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
}

[[noreturn]] void unrecognisedFormat(const QString& path)
{
    throw Error(kErrUnrecognisedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

// SQLite takes an empty file for a new database; we refuse it. Any other foreign file fails
// when the schema is read. The file is only stat'ed here: opening and closing a descriptor of
// it would drop the POSIX locks that other handles of this process hold on it.
void requireDatabaseFile(const QString& path)
{
    requireFile(path);
    if (QFileInfo(path).size() == 0)
        unrecognisedFormat(path);
}

sqlite3* openConnection(const QString& path, int flags)
{
    sqlite3* conn = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &conn, flags, nullptr);
    if (rc != SQLITE_OK) {
        const Error e = engineError(conn, rc, path);
        sqlite3_close(conn);
        throw e;
    }
    sqlite3_extended_result_codes(conn, 1);
    sqlite3_busy_timeout(conn, kBusyTimeoutMs);
    // Names are written in double quotes: an unknown one must fail, not turn into a string.
    sqlite3_db_config(conn, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(conn, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_create_function(conn, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, jetLikeFunction,
                            nullptr, nullptr);
    return conn;
}

// Runs fn with the busy timeout off: what needs the file alone is tried once, not waited for.
template <typename Fn>
void withoutWaiting(Database::Impl& d, Fn fn)
{
    sqlite3_busy_timeout(d.conn, 0);
    fn();
    sqlite3_busy_timeout(d.conn, kBusyTimeoutMs);
}

bool inWalMode(Database::Impl& d)
{
    Statement mode(d.conn, QStringLiteral("PRAGMA journal_mode"));
    return mode.step() && mode.columnText(0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
}

// A commit stands once it returns, and a save cut off half way is rolled back from the journal
// when the file is next opened. A rollback journal, deleted at commit, leaves nothing beside
// the file between saves, so copying the file alone copies all of it; a WAL file would not.
// EXTRA also syncs the folder after the journal is deleted: only then is the commit itself
// on disk. A file found in WAL mode goes back to a rollback journal, its log put into the file
// first; that needs the file alone, so one that another program holds open in WAL stays so
// (EXTRA then syncs each commit as well) and goes back when next opened alone.
void keepCommitsThroughCrashes(Database::Impl& d, bool readOnly)
{
    if (!inWalMode(d)) {
        d.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    } else if (!readOnly) {
        withoutWaiting(d, [&d] {
            try {
                d.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
            } catch (const Error&) {
            }
        });
    }
    d.exec(QStringLiteral("PRAGMA synchronous = EXTRA"));
}

// A process killed while it wrote the journal, before the journal's first sync, leaves a
// journal SQLite never plays back (the database itself is not yet touched) and never removes.
// Under the write lock no other transaction is under way and a journal that could be played back
// has been, so any journal still there is such a leftover and goes. A journal another program is
// writing is not waited for: it holds the lock, and its journal stays.
void removeLeftJournal(Database::Impl& d)
{
    const QString journal = Database::journalOf(d.canonicalPath);
    if (!QFileInfo(journal).isFile() || inWalMode(d))
        return;
    withoutWaiting(d, [&d, &journal] {
        if (sqlite3_exec(d.conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            QFile::remove(journal);
            sqlite3_exec(d.conn, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    });
}

void endReadTransaction(Database::Impl& d)
{
    d.readTransactionOpen = false;
    d.versionHeld.reset();
    try {
        if (!sqlite3_get_autocommit(d.conn))
            d.exec(QStringLiteral("COMMIT"));
    } catch (const Error&) {
        // Nothing was written in it: ending it cannot lose anything.
    }
}

void closeConnection(Database::Impl& d)
{
    for (Recordset::Impl* r : d.recordsets)
        r->detach();
    d.recordsets.clear();
    d.tableCaches.clear();
    d.statements.clear();
    d.selects.clear();
    d.file = nullptr;
    if (d.conn) {
        HandleRegistry::instance().remove(&d);
        sqlite3_close_v2(d.conn);
        d.conn = nullptr;
        UnmarkOpen(d.canonicalPath);
    }
}

// The rowids a table holds now, as this handle sees them; empty for a table that is gone.
std::unordered_set<std::int64_t> rowidsOf(Database::Impl& d, const QString& table)
{
    std::unordered_set<std::int64_t> ids;
    if (!schema::hasTable(d, table))
        return ids;
    Statement q(d.conn, QStringLiteral("SELECT rowid FROM %1").arg(fields::quoteIdent(table)));
    while (q.step())
        ids.insert(q.columnInt(0));
    return ids;
}

}  // namespace

// ---------------------------------------------------------------- Database::Impl

void Database::Impl::requireOpen() const
{
    if (!conn)
        throw Error(kErrObjectClosed, QStringLiteral("Object invalid or no longer set (database closed)."));
}

// Selections made with ever new conditions must not pile up statements: past a few hundred,
// those not in use are let go.
Statement& Database::Impl::cached(const QString& sql)
{
    constexpr size_t kKeptStatements = 512;
    requireOpen();
    if (statements.size() >= kKeptStatements && !statements.count(sql)) {
        for (auto it = statements.begin(); it != statements.end();)
            it = it->second->busy() ? std::next(it) : statements.erase(it);
    }
    auto& slot = statements[sql];
    if (!slot)
        slot = std::make_unique<Statement>(conn, sql);
    return *slot;
}

namespace {

// Where the trailing whole number of the text begins (no leading zero, up to 9 digits); -1
// when it does not end in one.
qsizetype trailingNumberAt(const QString& text)
{
    qsizetype at = text.size();
    while (at > 0 && text[at - 1] >= u'0' && text[at - 1] <= u'9')
        --at;
    const qsizetype digits = text.size() - at;
    if (digits < 1 || digits > 9 || (digits > 1 && text[at] == u'0'))
        return -1;
    return at;
}

bool endsWithNumber(const QString& text, QStringView number)
{
    return text.endsWith(number) && trailingNumberAt(text) == text.size() - number.size();
}

}  // namespace

// The texts a program opens recordsets with repeat; a lookup per key makes one text per key,
// so a few thousand are kept before starting afresh, and a text that differs from one parsed
// only in its closing number takes that one's parse with the number.
sql::SelectQuery Database::Impl::parsedSelect(const QString& sql)
{
    const auto found = selects.find(sql);
    if (found != selects.end())
        return found->second;
    const qsizetype numberAt = trailingNumberAt(sql);
    const QString stem = numberAt > 0 ? sql.left(numberAt) : QString();
    const QStringView number = numberAt > 0 ? QStringView(sql).mid(numberAt) : QStringView();
    sql::SelectQuery q;
    const auto byKey = numberAt > 0 ? selectsByKey.find(stem) : selectsByKey.end();
    if (byKey != selectsByKey.end()) {
        q = byKey->second;
        q.where += number;
        q.sqlite += number;
    } else {
        q = sql::parseSelect(sql);
        if (numberAt > 0 && q.simple && q.orderBy.isEmpty() && endsWithNumber(q.where, number)
            && endsWithNumber(q.sqlite, number)) {
            sql::SelectQuery keyed = q;
            keyed.where.chop(number.size());
            keyed.sqlite.chop(number.size());
            if (selectsByKey.size() >= kKeptSelects)
                selectsByKey.clear();
            selectsByKey.emplace(stem, keyed);
        }
    }
    if (selects.size() >= kKeptSelects)
        selects.clear();
    selects.emplace(sql, q);
    return q;
}

void Database::Impl::exec(const QString& sql)
{
    Statement(conn, sql).run();
}

// Caches are dropped whenever the schema changed, so a cache always matches its table.
void Database::Impl::dropTableCachesIfSchemaChanged()
{
    std::int64_t version = 0;
    {
        CachedUse q(cached(QStringLiteral("PRAGMA schema_version")));
        q->step();
        version = q->columnInt(0);
    }
    if (version != tableCachesSchemaVersion) {
        tableCaches.clear();
        tableCachesSchemaVersion = version;
    }
}

std::shared_ptr<TableCache> Database::Impl::tableCache(const QString& table)
{
    requireOpen();
    const FileVersion file = fileVersion();
    const Stamp now = stamp(table, file);   // notes writes made behind the layer's back first
    if (schemaCheckedAt != std::make_pair(writes, file)) {
        dropTableCachesIfSchemaChanged();
        schemaCheckedAt = std::make_pair(writes, file);
    }
    const QString key = table.toLower();
    const auto found = tableCaches.find(key);
    if (found != tableCaches.end()) {
        found->second->syncTo(now);
        return found->second;
    }
    auto cache = std::make_shared<TableCache>(*this, schema::readTableDef(*this, table), now);
    tableCaches[key] = cache;
    return cache;
}

void Database::Impl::holdVersion()
{
    {
        CachedUse lock(cached(QStringLiteral("PRAGMA schema_version")));   // a read takes the lock
        lock->step();
    }
    versionHeld = fileVersion();
}

FileVersion Database::Impl::fileVersion()
{
    requireOpen();
    if (versionHeld && !sqlite3_get_autocommit(conn))
        return *versionHeld;
    versionHeld.reset();   // an engine error ended the transaction that held it
    FileVersion v;
    if (const auto bytes = readCommitBytes(file)) {
        v.header = *bytes;
        return v;
    }
    CachedUse q(cached(QStringLiteral("PRAGMA data_version")));
    q->step();
    v.dataVersion = q->columnInt(0);
    return v;
}

std::int64_t Database::Impl::othersCommits()
{
    CachedUse q(cached(QStringLiteral("PRAGMA data_version")));
    q->step();
    return q->columnInt(0);
}

// Rows and fingerprints read at `before` of a table this handle wrote since have stamps whose
// table counters moved: those are read again all the same. The commit stands whatever happens
// here: a version that cannot be read keeps nothing.
bool Database::Impl::carryOverIfAlone(std::int64_t othersBefore, const FileVersion& before)
{
    try {
        // Read before others' commits are counted again: one coming after the count is not in it.
        const FileVersion after = fileVersion();
        if (othersCommits() != othersBefore)
            return false;
        if (after == before)
            return true;
        for (const auto& [name, cache] : tableCaches)
            cache->carryOver(before, after);
        for (auto& [name, kept] : fingerprints) {
            if (kept.first.file == before)
                kept.first.file = after;
        }
        return true;
    } catch (const Error&) {
        return false;
    }
}

Stamp Database::Impl::stamp(const QString& table)
{
    return stamp(table, fileVersion());
}

Stamp Database::Impl::stamp(const std::uint64_t& tableCounter)
{
    const FileVersion file = fileVersion();
    noteUnseenWrites();
    return Stamp{tableCounter, unknownChanges, file};
}

Stamp Database::Impl::stamp(const QString& table, const FileVersion& file)
{
    requireOpen();
    noteUnseenWrites();
    return Stamp{tableChanges[table.toLower()], unknownChanges, file};
}

void Database::Impl::noteUnseenWrites()
{
    if (sqlite3_total_changes(conn) != accountedTotalChanges)   // a write that did not go through noteWrite
        noteWrite(QString());
}

void Database::Impl::noteWrite(const QString& table)
{
    if (table.isEmpty())
        ++unknownChanges;
    else
        ++tableChanges[table.toLower()];
    ++writes;
    accountedTotalChanges = sqlite3_total_changes(conn);
}

void Database::Impl::rowsRemoved(const QString& table, std::optional<std::int64_t> rowid)
{
    std::optional<std::unordered_set<std::int64_t>> alive;
    for (Database::Impl* handle : HandleRegistry::instance().on(canonicalPath)) {
        for (Recordset::Impl* r : handle->recordsets) {
            if (!r->isDynasetOn(table))
                continue;
            if (rowid) {
                r->dropRowid(*rowid);
                continue;
            }
            if (!alive)
                alive = rowidsOf(*this, table);
            r->keepOnly(*alive);
        }
    }
}

void Database::Impl::beforeWrite()
{
    for (Database::Impl* handle : HandleRegistry::instance().on(canonicalPath)) {
        if (handle->readTransactionOpen)
            endReadTransaction(*handle);
    }
}

void Database::Impl::rolledBack(std::uint64_t transaction)
{
    noteWrite(QString());
    tableCaches.clear();   // a schema change may have been undone
    for (Recordset::Impl* r : recordsets)
        r->forgetRowsAddedSince(transaction);
    std::map<QString, std::unordered_set<std::int64_t>> alive;
    for (Database::Impl* handle : HandleRegistry::instance().on(canonicalPath)) {
        for (Recordset::Impl* r : handle->recordsets) {
            if (r->table().isEmpty())
                continue;
            const QString key = r->table().toLower();
            if (!alive.count(key))
                alive[key] = rowidsOf(*this, r->table());
            r->keepOnly(alive[key]);
        }
    }
}

// After a failed write the engine refuses everything but undoing the whole transaction: the
// outer levels then find it gone and their commit fails.
void Database::Impl::undoLevel(std::uint64_t serial, bool outermost)
{
    if (outermost) {
        exec(QStringLiteral("ROLLBACK"));
        return;
    }
    try {
        exec(QStringLiteral("ROLLBACK TO corv_trans_%1").arg(serial));
        exec(QStringLiteral("RELEASE corv_trans_%1").arg(serial));
    } catch (const Error&) {
        exec(QStringLiteral("ROLLBACK"));
    }
}

void Database::Impl::rollbackSavepoint() noexcept
{
    try {
        exec(QStringLiteral("ROLLBACK TO corv_atomic"));
        exec(QStringLiteral("RELEASE corv_atomic"));
    } catch (const Error&) {
        // The engine has already ended the transaction.
    }
    noteWrite(QString());
    tableCaches.clear();
}

// ---------------------------------------------------------------- ReadTransaction

ReadTransaction::ReadTransaction(const std::shared_ptr<Database>& db) : db_(db)
{
    if (!db || !db->isOpen())
        return;
    Database::Impl& d = *db->impl();
    if (d.readTransactionOpen || !d.transactions.empty() || !sqlite3_get_autocommit(d.conn))
        return;
    try {
        d.exec(QStringLiteral("BEGIN"));
        d.readTransactionOpen = true;
        d.holdVersion();
        began_ = true;
    } catch (const Error&) {
        // The file is busy: the reads go on without a transaction of their own.
        d.readTransactionOpen = false;
        if (!sqlite3_get_autocommit(d.conn))
            sqlite3_exec(d.conn, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

ReadTransaction::~ReadTransaction()
{
    const std::shared_ptr<Database> db = db_.lock();
    if (!began_ || !db || !db->isOpen() || !db->impl()->readTransactionOpen)
        return;
    endReadTransaction(*db->impl());
}

void EndReadTransactions()
{
    for (Database::Impl* handle : HandleRegistry::instance().all()) {
        if (handle->conn && handle->readTransactionOpen)
            endReadTransaction(*handle);
    }
}

QStringList FilesInWriteTransaction()
{
    QStringList files;
    for (Database::Impl* handle : HandleRegistry::instance().all()) {
        if (handle->conn && !handle->transactions.empty())
            files << handle->path;
    }
    return files;
}

// ---------------------------------------------------------------- Database

Database::Database() : d_(std::make_unique<Impl>()) {}

Database::~Database()
{
    closeConnection(*d_);
}

std::shared_ptr<Database> Database::open(const QString& path, bool readOnly)
{
    requireDatabaseFile(path);
    std::shared_ptr<Database> db(new Database());
    Impl& d = *db->d_;
    d.conn = openConnection(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    NoteTablesReadAsPrepared(d);
    d.path = path;
    d.canonicalPath = QFileInfo(path).canonicalFilePath();
    HandleRegistry::instance().add(&d);
    MarkOpen(d.canonicalPath);
    try {
        schema::tableNames(d);   // reads the schema: a damaged file fails here
    } catch (const Error&) {
        unrecognisedFormat(path);
    }
    sqlite3_file_control(d.conn, "main", SQLITE_FCNTL_FILE_POINTER, &d.file);
    keepCommitsThroughCrashes(d, readOnly);
    if (!readOnly)
        removeLeftJournal(d);
    // Never mapped: reading a mapped page of a file that another program shrank kills the process.
    d.exec(QStringLiteral("PRAGMA mmap_size = 0"));
    return db;
}

std::shared_ptr<Database> Database::create(const QString& path)
{
    if (QFileInfo::exists(path))
        throw Error(kErrDatabaseExists, QStringLiteral("Database '%1' already exists.").arg(path));
    removeLogsOf(path);
    {
        sqlite3* conn = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // SQLite writes nothing until the first change; a file must exist on disk now.
        const int rc = sqlite3_exec(conn, "PRAGMA user_version = 0; VACUUM", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const Error e = engineError(conn, rc, path);
            sqlite3_close(conn);
            throw e;
        }
        sqlite3_close(conn);
    }
    return open(path);
}

void Database::removeLogsOf(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

void Database::takeInLogsOf(const QString& path)
{
    if (!QFileInfo::exists(journalOf(path)) && !QFileInfo::exists(path + QLatin1String("-wal")))
        return;
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(conn, kBusyTimeoutMs);
        // The first read plays a journal back; the last connection's close checkpoints a log.
        sqlite3_exec(conn, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    sqlite3_close(conn);
}

QString Database::journalOf(const QString& path)
{
    return path + QStringLiteral("-journal");
}

bool Database::takesPath(const QString& path)
{
    const sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString full = (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
    return !files || journalOf(full).toUtf8().size() <= files->mxPathname;
}

void Database::repair(const QString& path)
{
    const auto db = open(path);
    db->d_->beforeWrite();
    try {
        db->d_->exec(QStringLiteral("VACUUM"));
    } catch (const Error&) {
        unrecognisedFormat(path);
    }
}

QString Database::path() const
{
    return d_->path;
}

bool Database::isOpen() const
{
    return d_->conn != nullptr;
}

void Database::close()
{
    closeConnection(*d_);
}

bool Database::isIntact()
{
    d_->requireOpen();
    try {
        Statement check(d_->conn, QStringLiteral("PRAGMA integrity_check(1)"));
        return check.step() && check.columnText(0) == QLatin1String("ok");
    } catch (const Error&) {
        return false;
    }
}

QByteArray Database::changeMark()
{
    d_->requireOpen();
    const FileVersion file = d_->fileVersion();
    d_->noteUnseenWrites();
    QByteArray mark(reinterpret_cast<const char*>(&d_->writes), sizeof d_->writes);
    mark.append(reinterpret_cast<const char*>(file.header.data()), qsizetype(file.header.size()));
    mark.append(reinterpret_cast<const char*>(&file.dataVersion), sizeof file.dataVersion);
    return mark;
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& sql)
{
    d_->requireOpen();
    return std::make_unique<Recordset>(std::make_unique<Recordset::Impl>(shared_from_this(), sql));
}

int Database::execute(const QString& text)
{
    d_->requireOpen();
    const sql::ActionQuery q = sql::parseAction(text);
    if (q.kind != sql::ActionQuery::Select)
        d_->beforeWrite();
    switch (q.kind) {
    case sql::ActionQuery::Select:
        throw Error(kErrCannotExecuteSelect, QStringLiteral("Cannot execute a select query: '%1'.").arg(text));
    case sql::ActionQuery::SelectInto:
        return schema::copyInto(*d_, q);
    case sql::ActionQuery::CreateTable:
        schema::createTable(*d_, q.tableDef);
        return 0;
    case sql::ActionQuery::CreateIndex:
        schema::createIndex(*d_, q.table, q.index);
        return 0;
    case sql::ActionQuery::DropIndex:
        schema::dropIndex(*d_, q.table, q.index.name);
        return 0;
    case sql::ActionQuery::Plain:
        break;
    }
    d_->writeAlone([&] { d_->exec(q.sqlite); });
    const int changed = q.countsRows ? sqlite3_changes(d_->conn) : 0;
    d_->noteWrite(q.table);
    if (q.removesRows && !q.table.isEmpty())
        d_->rowsRemoved(q.table, std::nullopt);
    return changed;
}

void Database::createTable(const TableDef& def)
{
    d_->beforeWrite();
    schema::createTable(*d_, def);
}

TableDef Database::tableDef(const QString& table) const
{
    return schema::readTableDef(*d_, table);
}

QStringList Database::tableNames() const
{
    return schema::tableNames(*d_);
}

bool Database::hasTable(const QString& table) const
{
    return schema::hasTable(*d_, table);
}

void Database::renameTable(const QString& from, const QString& to)
{
    d_->beforeWrite();
    schema::renameTable(*d_, from, to);
}

void Database::setFieldDefault(const QString& table, const QString& field, const Value& value)
{
    d_->beforeWrite();
    schema::setFieldDefault(*d_, table, field, value);
}

// Nested levels are savepoints named after their serial.
void Database::beginTrans()
{
    d_->requireOpen();
    d_->beforeWrite();
    const std::uint64_t serial = ++d_->lastTransaction;
    if (d_->transactions.empty()) {
        const bool readOnly = sqlite3_db_readonly(d_->conn, "main") == 1;
        d_->exec(readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        d_->holdVersion();
    } else
        d_->exec(QStringLiteral("SAVEPOINT corv_trans_%1").arg(serial));
    d_->transactions.push_back(serial);
}

void Database::commitTrans()
{
    d_->requireOpen();
    if (d_->transactions.empty())
        throw Error(kErrNotInTransaction, QStringLiteral("Commit or Rollback without BeginTrans."));
    const std::uint64_t serial = d_->transactions.back();
    if (d_->transactions.size() == 1)
        d_->commitAlone([this] { d_->exec(QStringLiteral("COMMIT")); });
    else
        d_->exec(QStringLiteral("RELEASE corv_trans_%1").arg(serial));
    d_->transactions.pop_back();
    if (d_->transactions.empty())
        d_->versionHeld.reset();
}

// The level ends whatever the engine says: a caller that rolls back is done with it.
void Database::rollback()
{
    d_->requireOpen();
    if (d_->transactions.empty())
        throw Error(kErrNotInTransaction, QStringLiteral("Commit or Rollback without BeginTrans."));
    const std::uint64_t serial = d_->transactions.back();
    const bool outermost = d_->transactions.size() == 1;
    d_->transactions.pop_back();
    if (outermost)
        d_->versionHeld.reset();
    if (!sqlite3_get_autocommit(d_->conn))   // an engine error may have ended it already
        d_->undoLevel(serial, outermost);
    d_->rolledBack(serial);
}

void Database::flush()
{
    d_->requireOpen();
    const int rc = sqlite3_db_cacheflush(d_->conn);
    if (rc != SQLITE_OK)   // the connection keeps no message of its own for this call
        throw Error((rc & 0xff) == SQLITE_FULL ? kErrDiskFull : kErrEngine, QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errstr(rc)), d_->path));
}

}  // namespace db
