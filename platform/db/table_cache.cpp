#include "table_cache.h"

#include "fields.h"

#include <algorithm>

namespace db {

using fields::quoteIdent;

TableCache::TableCache(Database::Impl& db, TableDef def, const Stamp& now)
    : db_(db), def_(std::move(def)), changes_(db.changesOf(def_.name)), rows_(def_.fields.size()), stamp_(now)
{
    QStringList columns;
    for (const FieldDef& f : def_.fields)
        columns << quoteIdent(f.name);
    const QString list = columns.join(QStringLiteral(", "));
    const QString from = QStringLiteral(" FROM ") + quoteIdent(def_.name);
    rowSql_ = QStringLiteral("SELECT ") + list + from + QStringLiteral(" WHERE rowid = ?1");
    allSql_ = QStringLiteral("SELECT rowid, ") + list + from;
    rowidSql_ = QStringLiteral("SELECT rowid") + from;
}

namespace {

bool isIntegerField(const FieldDef& f)
{
    return f.type == FieldType::Byte || f.type == FieldType::Integer || f.type == FieldType::Long;
}

}  // namespace

bool TableCache::sameShape(const TableDef& other) const
{
    if (other.name != def_.name || other.fields.size() != def_.fields.size())
        return false;
    for (size_t k = 0; k < other.fields.size(); ++k) {
        const FieldDef& a = other.fields[k];
        const FieldDef& b = def_.fields[k];
        if (a.name != b.name || a.type != b.type || a.size != b.size)
            return false;
    }
    return true;
}

void TableCache::sync()
{
    syncTo(db_.stamp(changes_));
}

void TableCache::syncTo(const Stamp& now)
{
    if (now == stamp_)
        return;
    stamp_ = now;
    rows_.clear();   // rows read before may be gone: none may answer a later select
    complete_ = false;
    clearSelections();
    keyIndexes_.clear();
    keyedLookups_.clear();
    loadedSelections_.clear();
}

void TableCache::carryOver(const FileVersion& before, const FileVersion& after)
{
    if (stamp_.file == before)
        stamp_.file = after;
}

void TableCache::clearSelections()
{
    selections_.clear();
    selectionsSize_ = 0;
}

const std::vector<Value>& TableCache::readValues(Statement& s, int firstColumn)
{
    valuesRead_.resize(def_.fields.size());
    for (size_t k = 0; k < def_.fields.size(); ++k)
        valuesRead_[k] = fields::fromStorage(def_.fields[k], s.column(firstColumn + int(k)));
    return valuesRead_;
}

const std::vector<Value>* TableCache::row(std::int64_t rowid)
{
    if (const std::vector<Value>* held = rows_.row(rowid))
        return held;
    return !complete_ && readRow(rowid) ? rows_.row(rowid) : nullptr;
}

bool TableCache::readRow(std::int64_t rowid)
{
    CachedUse q(db_.cached(rowSql_));
    q->bind(1, Value(rowid));
    if (!q->step())
        return false;
    rows_.put(rowid, readValues(q.get(), 0));
    return true;
}

bool TableCache::exists(std::int64_t rowid)
{
    return rows_.contains(rowid) || row(rowid);
}

void TableCache::loadAll()
{
    if (complete_)
        return;
    rows_.clear();
    Statement q = wholeTableStatement(allSql_);
    while (q.step())
        rows_.put(q.columnInt(0), readValues(q, 1));
    afterWholeTableRead();
}

std::vector<std::int64_t> TableCache::select(const QString& where, const QString& orderBy)
{
    // The whole table, in rowid order, is the rows held: no copy of its rowids is kept.
    if (where.isEmpty() && orderBy.isEmpty()) {
        loadAll();
        return rows_.rowids();
    }
    // A lookup per key asks for as many conditions as the table has rows; lookups with ever
    // new conditions must not pile up, so what is kept is bounded (a condition counts as 16).
    constexpr size_t kKeptSize = size_t(1) << 18;
    constexpr size_t kConditionSize = 16;
    // With every row held, the map of the field answers from the first lookup on: a condition
    // never asked before (a sheet's first open) costs no statement. Otherwise a second lookup
    // by the same field builds the map that answers the rest, unless SQLite finds the rows
    // through an index of its own.
    if (const auto equality = orderBy.isEmpty() ? integerEquality(where) : std::nullopt) {
        if (complete_ || (!leadsAnIndex(equality->field) && ++keyedLookups_[equality->field] > 1)) {
            if (auto rowids = rowidsHolding(equality->field, equality->value))
                return *rowids;
        }
    }
    const QString key = where + u'\n' + orderBy;
    const auto found = selections_.find(key);
    if (found != selections_.end())
        return found->second;
    std::vector<std::int64_t> rowids = readSelection(where, orderBy);
    if (selectionsSize_ + kConditionSize + rowids.size() > kKeptSize)
        clearSelections();
    selectionsSize_ += kConditionSize + rowids.size();
    return selections_[key] = rowids;
}

// The rowids of the selection and, in the same statement, their rows: a dynaset walks the
// rows it selected, so they are read now rather than one statement each. With every row of the
// table held already, the rowids alone.
std::vector<std::int64_t> TableCache::readSelection(const QString& where, const QString& orderBy)
{
    const bool rowsHeld = complete_;
    QString sql = rowsHeld ? rowidSql_ : allSql_;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // Rows without an order of their own keep the order they were added in.
    sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QString() : orderBy + QStringLiteral(", "))
           + QStringLiteral("rowid");
    std::vector<std::int64_t> rowids;
    const auto readRows = [&](Statement& q) {
        while (q.step()) {
            const std::int64_t rowid = q.columnInt(0);
            rowids.push_back(rowid);
            if (!rowsHeld)
                rows_.put(rowid, readValues(q, 1));
        }
    };
    if (where.isEmpty()) {
        Statement q = wholeTableStatement(sql);
        readRows(q);
        afterWholeTableRead();
    } else {
        CachedUse q(db_.cached(sql));
        readRows(q.get());
        if (rowsHeld)
            sqlite3_db_release_memory(db_.conn);   // the rows are held: the pages it read are not needed again
    }
    loadedSelections_.insert(where);
    return rowids;
}

void TableCache::loadSelected(const QString& where)
{
    if (!complete_ && !loadedSelections_.count(where))
        readSelection(where, QString());
}

// The engine's pages of a table read whole are not read again while it stays unchanged: the
// engine gives them back, as the layer holds the rows (File / Open's read-ahead reads every table).
void TableCache::afterWholeTableRead()
{
    rows_.shrink();
    complete_ = true;
    sqlite3_db_release_memory(db_.conn);
}

// A table is read whole once while it stays unchanged: its statement is not kept, which File /
// Open's read-ahead of every table would otherwise fill the handle with.
Statement TableCache::wholeTableStatement(const QString& sql) const
{
    db_.requireOpen();
    return Statement(db_.conn, sql);
}

bool TableCache::leadsAnIndex(size_t field) const
{
    const QString& name = def_.fields[field].name;
    for (const IndexDef& index : def_.indexes) {
        if (!index.fields.isEmpty() && index.fields.front().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

QStringView skipSpaces(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

// A field name at the start of the text, bare or in double quotes; the text after it.
std::optional<std::pair<QString, QStringView>> leadingName(QStringView text)
{
    if (text.startsWith(u'"')) {
        QString name;
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i] != u'"') {
                name += text[i];
            } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                name += u'"';
                ++i;
            } else {
                return name.isEmpty() ? std::nullopt : std::optional(std::pair(name, text.mid(i + 1)));
            }
        }
        return std::nullopt;
    }
    const auto startsName = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
    if (text.isEmpty() || !startsName(text[0]))
        return std::nullopt;
    qsizetype end = 1;
    while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == u'_'))
        ++end;
    return std::pair(text.left(end).toString(), text.mid(end));
}

// A whole number of up to 18 digits, optionally negative, and nothing else.
std::optional<std::int64_t> wholeNumber(QStringView text)
{
    const qsizetype digitsFrom = text.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = text.size() - digitsFrom;
    if (digits < 1 || digits > 18)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    return text.toLongLong();
}

}  // namespace

// `"field" = 12` on a Byte, Integer or Long field: the values SQLite finds equal are the
// stored integers, which are what the cached rows hold as integers. Read by hand: a fill asks
// it once for every key it looks up.
std::optional<TableCache::Equality> TableCache::integerEquality(const QString& where) const
{
    const auto name = leadingName(QStringView(where).trimmed());
    if (!name)
        return std::nullopt;
    const QStringView afterName = skipSpaces(name->second);
    if (!afterName.startsWith(u'='))
        return std::nullopt;
    const std::optional<std::int64_t> value = wholeNumber(skipSpaces(afterName.mid(1)));
    if (!value)
        return std::nullopt;
    for (size_t k = 0; k < def_.fields.size(); ++k) {
        if (def_.fields[k].name.compare(name->first, Qt::CaseInsensitive) == 0)
            return isIntegerField(def_.fields[k]) ? std::optional(Equality{k, *value}) : std::nullopt;
    }
    return std::nullopt;
}

// Built from the whole table in one statement, then kept in step with this handle's writes.
const TableCache::KeyIndex& TableCache::keyIndex(size_t field)
{
    const auto found = keyIndexes_.find(field);
    if (found != keyIndexes_.end())
        return found->second;
    loadAll();
    KeyIndex& index = keyIndexes_[field];
    index.entries.reserve(rows_.size());
    rows_.forEachRowid([&](std::int64_t rowid) {
        const Value v = rows_.value(rowid, field);
        const std::optional<KeyIndex::Entry> entry = entryOf(v, rowid);
        if (entry)
            index.entries.push_back(*entry);
        else if (!v.isNull())
            index.usable = false;
    });
    if (index.usable) {
        std::sort(index.entries.begin(), index.entries.end());
        index.entries.shrink_to_fit();
    } else {
        std::vector<KeyIndex::Entry>().swap(index.entries);
    }
    return index;
}

std::optional<TableCache::KeyIndex::Entry> TableCache::entryOf(const Value& v, std::int64_t rowid)
{
    const auto fits = [](std::int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; };
    if (!v.isInteger() || !fits(v.toLong()) || !fits(rowid))
        return std::nullopt;
    return KeyIndex::Entry(std::int32_t(v.toLong()), std::int32_t(rowid));
}

void TableCache::addToIndex(KeyIndex& index, const Value& v, std::int64_t rowid)
{
    if (v.isNull() || !index.usable)
        return;
    const std::optional<KeyIndex::Entry> entry = entryOf(v, rowid);
    if (!entry) {
        index.usable = false;
        std::vector<KeyIndex::Entry>().swap(index.entries);
        return;
    }
    index.entries.insert(std::lower_bound(index.entries.begin(), index.entries.end(), *entry), *entry);
}

void TableCache::removeFromIndex(KeyIndex& index, const Value& v, std::int64_t rowid)
{
    const std::optional<KeyIndex::Entry> entry = entryOf(v, rowid);
    if (!entry || !index.usable)
        return;
    const auto at = std::lower_bound(index.entries.begin(), index.entries.end(), *entry);
    if (at != index.entries.end() && *at == *entry)
        index.entries.erase(at);
}

std::optional<std::vector<std::int64_t>> TableCache::rowidsHolding(size_t field, std::int64_t value)
{
    const KeyIndex& index = keyIndex(field);
    if (!index.usable)
        return std::nullopt;
    std::vector<std::int64_t> rowids;
    if (value < INT32_MIN || value > INT32_MAX)
        return rowids;   // no row holds it
    const auto byValue = [](const KeyIndex::Entry& a, const KeyIndex::Entry& b) { return a.first < b.first; };
    const auto [from, to] = std::equal_range(index.entries.begin(), index.entries.end(),
                                             KeyIndex::Entry(std::int32_t(value), 0), byValue);
    rowids.reserve(size_t(to - from));
    for (auto at = from; at != to; ++at)
        rowids.push_back(at->second);
    return rowids;
}

void TableCache::indexRow(std::int64_t rowid)
{
    for (auto& [field, index] : keyIndexes_)
        addToIndex(index, rows_.value(rowid, field), rowid);
}

void TableCache::unindexRow(std::int64_t rowid)
{
    if (!rows_.contains(rowid))
        return;
    for (auto& [field, index] : keyIndexes_)
        removeFromIndex(index, rows_.value(rowid, field), rowid);
}

// A dynaset adding record after record reads each back as stored, without decoding it.
void TableCache::reload(std::int64_t rowid)
{
    unindexRow(rowid);
    rows_.erase(rowid);
    if (readRow(rowid))
        indexRow(rowid);
}

void TableCache::forget(std::int64_t rowid)
{
    unindexRow(rowid);
    rows_.erase(rowid);
}

// Only the fields set are written: SQLite gives the others their defaults.
const QString& TableCache::insertSql(const std::vector<int>& fields)
{
    QString& sql = insertSqls_[fields];
    if (!sql.isEmpty())
        return sql;
    if (fields.empty())
        return sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(def_.name));
    QStringList columns;
    QStringList marks;
    for (const int f : fields) {
        columns << quoteIdent(def_.fields[size_t(f)].name);
        marks << QStringLiteral("?%1").arg(columns.size());
    }
    return sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(quoteIdent(def_.name), columns.join(u','), marks.join(u','));
}

// The rowid is bound after the fields' values.
const QString& TableCache::updateSql(const std::vector<int>& fields)
{
    QString& sql = updateSqls_[fields];
    if (!sql.isEmpty())
        return sql;
    QStringList assignments;
    for (const int f : fields)
        assignments << QStringLiteral("%1 = ?%2").arg(quoteIdent(def_.fields[size_t(f)].name)).arg(assignments.size() + 1);
    return sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                     .arg(quoteIdent(def_.name), assignments.join(QStringLiteral(", ")))
                     .arg(fields.size() + 1);
}

}  // namespace db
