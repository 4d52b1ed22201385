#pragma once
// The rows of one table as a handle last read them, shared by every dynaset on that table
// through the handle. Values are read again only when the table may have changed (Stamp),
// so opening a dynaset and finding in it costs no engine round trip per row, and opening
// one with a condition asked for before costs none at all. A dynaset's rows are read with
// its selection, in one statement; a condition `integer field = number` is answered from a
// map of the whole table built once, so a lookup per key costs no statement either.

#include "database_impl.h"
#include "row_store.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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
    bool exists(std::int64_t rowid);   // the same without decoding a row held
    // Reads every row in one query when any may have changed.
    void loadAll();
    // Reads the rows the condition selects in one query, unless they were read since the
    // table last changed.
    void loadSelected(const QString& where);
    bool complete() const { return complete_; }   // every row read since the table last changed
    // The rowids SQLite selects with the condition (SQLite text) in the order (empty: the
    // order rows were added in), kept until the table changes.
    std::vector<std::int64_t> select(const QString& where, const QString& orderBy);
    // The rowids, ascending, of the rows whose field (table position) holds the number;
    // nullopt when some row holds a text or a fraction there, which a criteria may still
    // find equal, or a number or rowid beyond 32 bits.
    std::optional<std::vector<std::int64_t>> rowidsHolding(size_t field, std::int64_t value);

    // A write through this handle: the cache stays valid when nothing else had changed.
    template <typename Write>
    void write(Write w);
    void reload(std::int64_t rowid);   // after an insert or update of that row
    // The handle's own commit moved the file from `before` to `after` with nobody else's between.
    void carryOver(const FileVersion& before, const FileVersion& after);
    void forget(std::int64_t rowid);   // after its delete

    // The INSERT and UPDATE ... WHERE rowid texts writing these fields (table positions, in
    // the order their values are bound), built once per set: a dynaset adding record after
    // record binds its values into the same prepared statement.
    const QString& insertSql(const std::vector<int>& fields);
    const QString& updateSql(const std::vector<int>& fields);

private:
    struct Equality {
        size_t field;
        std::int64_t value;
    };
    // A field's whole-number values and the rows holding each: (value, rowid) pairs in
    // ascending order, so the rows of a value are one run in ascending rowid order. Eight
    // bytes a row: File / Open's read-ahead makes the map of every port table.
    struct KeyIndex {
        using Entry = std::pair<std::int32_t, std::int32_t>;
        std::vector<Entry> entries;
        // Every row holds Null or a 32-bit whole number there, under a 32-bit rowid: no text
        // or fraction a criteria may still find equal, nothing the entries cannot hold.
        bool usable = true;
    };

    // The fields of the statement's row from its column firstColumn on, into valuesRead_.
    const std::vector<Value>& readValues(Statement& s, int firstColumn);
    bool readRow(std::int64_t rowid);   // from the file into rows_; false when it is not there
    void clearSelections();
    Statement wholeTableStatement(const QString& sql) const;
    void afterWholeTableRead();
    std::vector<std::int64_t> readSelection(const QString& where, const QString& orderBy);
    std::optional<Equality> integerEquality(const QString& where) const;
    bool leadsAnIndex(size_t field) const;
    const KeyIndex& keyIndex(size_t field);
    static std::optional<KeyIndex::Entry> entryOf(const Value& v, std::int64_t rowid);
    static void addToIndex(KeyIndex& index, const Value& v, std::int64_t rowid);
    static void removeFromIndex(KeyIndex& index, const Value& v, std::int64_t rowid);
    void indexRow(std::int64_t rowid);
    void unindexRow(std::int64_t rowid);

    Database::Impl& db_;
    TableDef def_;
    const std::uint64_t& changes_;   // the handle's count of changes to the table
    QString rowSql_;
    QString allSql_;
    QString rowidSql_;
    std::map<std::vector<int>, QString> insertSqls_;
    std::map<std::vector<int>, QString> updateSqls_;
    RowStore rows_;                    // as of stamp_
    std::vector<Value> valuesRead_;   // one row as a statement gave it
    std::unordered_map<QString, std::vector<std::int64_t>> selections_;
    size_t selectionsSize_ = 0;   // what selections_ holds, in rowids
    std::unordered_map<size_t, KeyIndex> keyIndexes_;   // by field, as of stamp_
    std::unordered_map<size_t, int> keyedLookups_;      // by field, since stamp_
    std::unordered_set<QString> loadedSelections_;      // conditions whose rows were read since stamp_
    Stamp stamp_;
    bool complete_ = false;   // rows_ holds every row of the table as of stamp_
};

// Outside a transaction the write may wait for another program's lock and go in after its
// commit: the cache then stays valid only when no other connection committed meanwhile.
template <typename Write>
void TableCache::write(Write w)
{
    db_.beforeWrite();
    bool inStep = false;
    const bool alone = db_.writeAlone([&] {
        inStep = db_.stamp(changes_) == stamp_;   // after others' commits were counted
        w(db_);
    });
    db_.noteWrite(def_.name);
    clearSelections();
    if (inStep && alone)
        stamp_ = db_.stamp(changes_);
}

}  // namespace db
