#pragma once
// The rows of one table as a handle last read them, shared by every dynaset on that table
// through the handle. Values are read again only when the table may have changed (Stamp),
// so opening a dynaset and finding in it costs no engine round trip per row, and opening
// one with a condition asked for before costs none at all.

#include "database_impl.h"

#include <unordered_map>

namespace db {

class TableCache {
public:
    TableCache(Database::Impl& db, TableDef def, const Stamp& now);

    const TableDef& def() const { return def_; }
    bool sameShape(const TableDef& other) const;   // the same fields, names and types

    // Notes changes made since the last call; rows are then read again when asked for.
    void sync();
    void syncTo(const Stamp& now);   // the same with the table's stamp already taken
    // All fields of a row, in table order; nullptr when the row no longer exists.
    const std::vector<Value>* row(std::int64_t rowid);
    // Reads every row in one query when any may have changed.
    void loadAll();
    // The rowids SQLite selects with the condition (SQLite text) in the order (empty: the
    // order rows were added in), kept until the table changes.
    std::vector<std::int64_t> select(const QString& where, const QString& orderBy);

    // A write through this handle: the cache stays valid when nothing else had changed.
    template <typename Write>
    void write(Write w);
    void reload(std::int64_t rowid);   // after an insert or update of that row
    void forget(std::int64_t rowid);   // after its delete

private:
    struct Entry {
        std::vector<Value> values;
        std::uint64_t epoch = 0;
    };

    std::vector<Value> readValues(Statement& s, int firstColumn) const;
    void clearSelections();

    Database::Impl& db_;
    TableDef def_;
    QString rowSql_;
    QString allSql_;
    std::unordered_map<std::int64_t, Entry> rows_;
    std::unordered_map<QString, std::vector<std::int64_t>> selections_;
    size_t selectionsSize_ = 0;   // what selections_ holds, in rowids
    Stamp stamp_;
    std::uint64_t epoch_ = 1;
    bool complete_ = false;   // rows_ holds every row of the table as of epoch_
};

template <typename Write>
void TableCache::write(Write w)
{
    const Stamp before = db_.stamp(def_.name);
    w(db_);
    db_.noteWrite(def_.name);
    clearSelections();
    if (before == stamp_)
        stamp_ = db_.stamp(def_.name);
}

}  // namespace db
