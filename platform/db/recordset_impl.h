#pragma once
// The dynaset behind Recordset: a list of rowids fixed at open over the table's shared
// cache, or the rows of a read-only snapshot.

#include "criteria.h"
#include "database_impl.h"
#include "sqltranslate.h"

#include <unordered_map>
#include <unordered_set>

namespace db {

class TableCache;

class Recordset::Impl {
public:
    Impl(std::shared_ptr<Database> owner, const QString& sql);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Called by the database handles.
    bool isDynasetOn(const QString& table) const;
    QString table() const;
    void dropRowid(std::int64_t rowid);
    void keepOnly(const std::unordered_set<std::int64_t>& alive);
    void forgetRowsAddedSince(std::uint64_t transaction);
    void detach();   // the handle was closed

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount();
    int absolutePosition() const;
    void setAbsolutePosition(int pos);

    enum class Direction { Forward, Backward };
    void find(const QString& criteria, bool fromEnd, Direction dir);
    bool noMatch() const { return noMatch_; }

    int fieldCount() const { return int(fields_.size()); }
    const FieldDef& fieldDef(int pos) const;
    int fieldIndex(const QString& name) const;
    bool isReadOnly() const { return !cache_; }

    Value field(int pos);

    std::vector<Value> values();
    void setField(int pos, const Value& v);
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRecord();
    bool editPending() const { return editing_ != Editing::None; }
    void close();

private:
    struct Row {
        std::int64_t key = 0;                   // the rowid; a snapshot: the index of its values
        bool addedHere = false;
        std::uint64_t addedInTransaction = 0;   // the serial of the BeginTrans level, 0: none
    };
    enum class At { Bof, Row, Eof, Deleted };   // Deleted: cur_ is the row that followed it
    enum class Editing { None, Edit, AddNew };

    void openDynaset(const sql::SelectQuery& q);
    void openSnapshot(const sql::SelectQuery& q);
    Database::Impl& db() const;
    void requireUsable() const;
    void requireWritable() const;
    void sync();
    const std::vector<Value>* valuesOf(size_t i);
    bool refreshRow(size_t i);
    void refreshAll();
    void removeRow(size_t i);
    bool settleForward(size_t from);
    bool settleBackward(std::int64_t from);
    void markFetched(size_t i);
    size_t requireCurrent();
    criteria::Criteria compiled(const QString& text);
    std::int64_t firstMatch(const criteria::Criteria& c, std::int64_t from, Direction dir);
    std::int64_t firstPositionOf(const std::vector<std::int64_t>& rowids, std::int64_t from, Direction dir) const;
    void insertBuffer(const std::vector<int>& written, const std::vector<Value>& values);
    void updateBuffer(const std::vector<int>& written, const std::vector<Value>& values);

    std::shared_ptr<Database> owner_;
    Database::Impl* db_ = nullptr;
    std::shared_ptr<TableCache> cache_;          // null for a snapshot
    std::vector<std::vector<Value>> snapshot_;   // a snapshot's rows
    std::vector<FieldDef> fields_;
    std::vector<int> columns_;                   // field k is column columns_[k] of the row values
    std::vector<Row> rows_;
    bool rowidOrder_ = false;                    // rows_ ascending by rowid: a dynaset without ORDER BY
    QString where_;                              // a dynaset's condition, as SQLite reads it
    std::unordered_map<QString, criteria::Criteria> criteria_;   // find texts, compiled once
    At at_ = At::Bof;
    size_t cur_ = 0;
    size_t fetched_ = 0;                         // rows reached so far from the start (DAO's RecordCount)
    Editing editing_ = Editing::None;
    std::vector<Value> buffer_;
    std::vector<bool> touched_;
    bool noMatch_ = false;
};

}  // namespace db
