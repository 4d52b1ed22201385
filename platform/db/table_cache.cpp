#include "table_cache.h"

#include "fields.h"

namespace db {

using fields::quoteIdent;

TableCache::TableCache(Database::Impl& db, TableDef def, const Stamp& now)
    : db_(db), def_(std::move(def)), stamp_(now)
{
    QStringList columns;
    for (const FieldDef& f : def_.fields)
        columns << quoteIdent(f.name);
    const QString list = columns.join(QStringLiteral(", "));
    const QString from = QStringLiteral(" FROM ") + quoteIdent(def_.name);
    rowSql_ = QStringLiteral("SELECT ") + list + from + QStringLiteral(" WHERE rowid = ?1");
    allSql_ = QStringLiteral("SELECT rowid, ") + list + from;
}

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
    syncTo(db_.stamp(def_.name));
}

void TableCache::syncTo(const Stamp& now)
{
    if (now == stamp_)
        return;
    stamp_ = now;
    ++epoch_;
    complete_ = false;
    clearSelections();
}

void TableCache::clearSelections()
{
    selections_.clear();
    selectionsSize_ = 0;
}

std::vector<Value> TableCache::readValues(Statement& s, int firstColumn) const
{
    std::vector<Value> values;
    values.reserve(def_.fields.size());
    for (size_t k = 0; k < def_.fields.size(); ++k)
        values.push_back(fields::fromStorage(def_.fields[k], s.column(firstColumn + int(k))));
    return values;
}

const std::vector<Value>* TableCache::row(std::int64_t rowid)
{
    const auto found = rows_.find(rowid);
    if (found != rows_.end() && found->second.epoch == epoch_)
        return &found->second.values;
    if (complete_)
        return nullptr;
    CachedUse q(db_.cached(rowSql_));
    q->bind(1, Value(rowid));
    if (!q->step()) {
        rows_.erase(rowid);
        return nullptr;
    }
    Entry& e = rows_[rowid];
    e.values = readValues(q.get(), 0);
    e.epoch = epoch_;
    return &e.values;
}

void TableCache::loadAll()
{
    if (complete_)
        return;
    std::unordered_map<std::int64_t, Entry> fresh;
    fresh.reserve(rows_.size());
    {
        CachedUse q(db_.cached(allSql_));
        while (q->step())
            fresh.emplace(q->columnInt(0), Entry{readValues(q.get(), 1), epoch_});
    }
    rows_ = std::move(fresh);
    complete_ = true;
}

std::vector<std::int64_t> TableCache::select(const QString& where, const QString& orderBy)
{
    // A lookup per key asks for as many conditions as the table has rows; lookups with ever
    // new conditions must not pile up, so what is kept is bounded (a condition counts as 16).
    constexpr size_t kKeptSize = size_t(1) << 18;
    constexpr size_t kConditionSize = 16;
    const QString key = where + u'\n' + orderBy;
    const auto found = selections_.find(key);
    if (found != selections_.end())
        return found->second;
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoteIdent(def_.name);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // Rows without an order of their own keep the order they were added in.
    sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QString() : orderBy + QStringLiteral(", "))
           + QStringLiteral("rowid");
    std::vector<std::int64_t> rowids;
    Statement s(db_.conn, sql);
    while (s.step())
        rowids.push_back(s.columnInt(0));
    if (selectionsSize_ + kConditionSize + rowids.size() > kKeptSize)
        clearSelections();
    selectionsSize_ += kConditionSize + rowids.size();
    return selections_[key] = rowids;
}

void TableCache::reload(std::int64_t rowid)
{
    const bool wasComplete = complete_;
    complete_ = false;
    rows_.erase(rowid);
    row(rowid);
    complete_ = wasComplete;
}

void TableCache::forget(std::int64_t rowid)
{
    rows_.erase(rowid);
}

}  // namespace db
