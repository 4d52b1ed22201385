/*
 * Implements a DAO-style recordset over SQLite. A simple select opens a dynaset: rows_ holds
 * rowids, and values come from the table cache when asked for. Any other select opens a read-only
 * snapshot, its values copied at opening. Moves and finds first sync with the cache and drop rows
 * found gone, with removeRow keeping cur_, at_ and fetched_ in step. Changes go from addNew or
 * edit through setField into buffer_ and reach the table in update. The Recordset methods at the
 * end pass their calls on to Impl.
 */
#include "recordset_impl.h"

#include "criteria.h"
#include "fields.h"
#include "table_cache.h"
#include "table_fingerprint.h"

#include <algorithm>

namespace db {

using fields::quoteIdent;

namespace {

[[noreturn]] void noCurrentRecord()
{
    throw Error(kErrNoCurrentRecord, QStringLiteral("No current record."));
}

[[noreturn]] void recordDeleted()
{
    throw Error(kErrRecordDeleted, QStringLiteral("Record is deleted."));
}

[[noreturn]] void notEditing()
{
    throw Error(kErrUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
}

// A snapshot column without a declared type (an aggregate, an expression) takes the type
// of what it holds.
FieldType typeOfValues(const std::vector<std::vector<Value>>& rows, size_t column)
{
    bool anyText = false, anyDouble = false;
    for (const auto& row : rows) {
        anyText = anyText || row[column].isText();
        anyDouble = anyDouble || row[column].isDouble();
    }
    // Text wins over double and double over integer, so a column holding 1, 2.5 and "x" becomes
    // Memo. With no rows or only Nulls the answer is Long.
    return anyText ? FieldType::Memo : anyDouble ? FieldType::Double : FieldType::Long;
}

}  // namespace

// ---------------------------------------------------------------- opening

Recordset::Impl::Impl(std::shared_ptr<Database> owner, const QString& sql)
    : owner_(std::move(owner)), db_(owner_->impl())
{
    const sql::SelectQuery q = db_->parsedSelect(sql);
    NoteTablesRead(*db_, q);
    if (q.simple)
        openDynaset(q);
    else
        openSnapshot(q);
    // Registered only once opening has succeeded: a constructor that throws runs no destructor,
    // and the raw pointer would stay in the list.
    db_->recordsets.push_back(this);
    at_ = rows_.empty() ? At::Eof : At::Row;
    fetched_ = rows_.empty() ? 0 : 1;
}

Recordset::Impl::~Impl()
{
    close();
}

// columns_ maps each recordset position to a table position, and fields_ runs parallel to it:
// selecting B and A from a table of A, B, C gives columns_ 1, 0. Only rowids are stored here, so
// later changes to the values show through the cache.
void Recordset::Impl::openDynaset(const sql::SelectQuery& q)
{
    cache_ = db_->tableCache(q.table);
    const std::vector<FieldDef>& all = cache_->def().fields;
    const auto columnNamed = [&](const QString& name) {
        for (size_t c = 0; c < all.size(); ++c) {
            if (all[c].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(c);
        }
        throw Error(kErrTooFewParameters, QStringLiteral("Too few parameters. Expected 1 ('%1').").arg(name));
    };
    if (q.columns.isEmpty()) {
        for (size_t c = 0; c < all.size(); ++c)
            columns_.push_back(int(c));
    }
    for (const QString& name : q.columns)
        columns_.push_back(columnNamed(name));
    for (int c : columns_)
        fields_.push_back(all[size_t(c)]);
    for (std::int64_t rowid : cache_->select(q.where, q.orderBy))
        rows_.push_back(Row{rowid, false, 0});
    // Without ORDER BY the rows ascend by rowid, which the binary searches in firstPositionOf
    // depend on.
    rowidOrder_ = q.orderBy.isEmpty();
    where_ = q.where;
}

// In a snapshot a row's key is its index in snapshot_, not a rowid, and columns_ maps each
// position to itself, so field and values read both kinds of recordset alike.
void Recordset::Impl::openSnapshot(const sql::SelectQuery& q)
{
    Statement s(db_->conn, q.sqlite);
    std::vector<bool> declared;
    for (int c = 0; c < s.columnCount(); ++c) {
        FieldDef f;
        f.name = s.columnName(c);
        declared.push_back(fields::readDeclaredType(s.columnDeclType(c), f));
        fields_.push_back(f);
        columns_.push_back(c);
    }
    while (s.step()) {
        std::vector<Value>& row = snapshot_.emplace_back();
        for (int c = 0; c < s.columnCount(); ++c)
            row.push_back(declared[c] ? fields::fromStorage(fields_[c], s.column(c)) : s.column(c));
        rows_.push_back(Row{std::int64_t(rows_.size()), false, 0});
    }
    // Must follow the loop over the rows, since an undeclared column gets its type from all its
    // values.
    for (size_t c = 0; c < fields_.size(); ++c) {
        if (!declared[c])
            fields_[c].type = typeOfValues(snapshot_, c);
    }
}

// ---------------------------------------------------------------- notifications from handles

bool Recordset::Impl::isDynasetOn(const QString& table) const
{
    return cache_ && db_ && cache_->def().name.compare(table, Qt::CaseInsensitive) == 0;
}

QString Recordset::Impl::table() const
{
    return cache_ ? cache_->def().name : QString();
}

void Recordset::Impl::dropRowid(std::int64_t rowid)
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].key == rowid) {
            removeRow(i);
            return;
        }
    }
}

void Recordset::Impl::keepOnly(const std::unordered_set<std::int64_t>& alive)
{
    // Backwards, so that a removal shifts only rows already looked at.
    for (size_t i = rows_.size(); i-- > 0;) {
        if (!alive.count(rows_[i].key))
            removeRow(i);
    }
}

// Rows present at opening carry 0, and rows added here carry the transaction number current at the
// time. With rows marked 0, 4 and 7, an argument of 5 removes just the last.
void Recordset::Impl::forgetRowsAddedSince(std::uint64_t transaction)
{
    for (size_t i = rows_.size(); i-- > 0;) {
        if (rows_[i].addedInTransaction >= transaction)
            removeRow(i);
    }
}

void Recordset::Impl::detach()
{
    db_ = nullptr;
    editing_ = Editing::None;
}

// ---------------------------------------------------------------- rows

Database::Impl& Recordset::Impl::db() const
{
    requireUsable();
    return *db_;
}

void Recordset::Impl::requireUsable() const
{
    if (!db_)
        throw Error(kErrObjectClosed, QStringLiteral("Object invalid or no longer set (recordset closed)."));
}

void Recordset::Impl::requireWritable() const
{
    requireUsable();
    if (!cache_)
        throw Error(kErrReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
}

void Recordset::Impl::sync()
{
    requireUsable();
    if (cache_)
        cache_->sync();
}

// The values of row i as they are now; nullptr when the row is gone.
const std::vector<Value>* Recordset::Impl::valuesOf(size_t i)
{
    return cache_ ? cache_->row(rows_[i].key) : &snapshot_[size_t(rows_[i].key)];
}

// False means that row i has been erased and the rows after it have moved down by one, which the
// loops that call this count on. Snapshot rows are never found gone.
bool Recordset::Impl::refreshRow(size_t i)
{
    if (cache_ ? cache_->exists(rows_[i].key) : true)
        return true;
    removeRow(i);
    return false;
}

void Recordset::Impl::refreshAll()
{
    sync();
    if (!cache_)
        return;
    cache_->loadSelected(where_);
    for (size_t i = rows_.size(); i-- > 0;)
        refreshRow(i);
}

// Keeps the position on the same record when rows leave. With rows A, B, C, D and C current (cur_
// 2), removing A makes cur_ 1, still C; removing C then leaves cur_ 1 on D with at_ Deleted. In
// that state cur_ names the row after the gap, where moveNext goes on. At Bof and Eof cur_ has no
// meaning and is left alone.
void Recordset::Impl::removeRow(size_t i)
{
    rows_.erase(rows_.begin() + std::ptrdiff_t(i));
    if (i < fetched_)
        --fetched_;
    if (at_ != At::Row && at_ != At::Deleted)
        return;
    if (i < cur_)
        --cur_;
    else if (i == cur_ && at_ == At::Row)
        at_ = At::Deleted;
}

// ---------------------------------------------------------------- position

void Recordset::Impl::markFetched(size_t i)
{
    fetched_ = std::max(fetched_, i + 1);
}

// The first row from `from` on that still exists becomes current; rows found gone leave.
bool Recordset::Impl::settleForward(size_t from)
{
    // No increment: when refreshRow returns false, the next row has slid into position i.
    for (size_t i = from; i < rows_.size();) {
        if (refreshRow(i)) {
            at_ = At::Row;
            cur_ = i;
            markFetched(i);
            return true;
        }
    }
    at_ = At::Eof;
    // Running off the end means that all rows have been reached, so recordCount then counts them
    // all.
    fetched_ = rows_.size();
    return false;
}

bool Recordset::Impl::settleBackward(std::int64_t from)
{
    for (std::int64_t i = from; i >= 0; --i) {
        if (refreshRow(size_t(i))) {
            at_ = At::Row;
            cur_ = size_t(i);
            markFetched(cur_);
            return true;
        }
    }
    at_ = At::Bof;
    return false;
}

bool Recordset::Impl::eof() const
{
    // An emptied recordset is at both ends at once, even when at_ still says Deleted.
    return at_ == At::Eof || rows_.empty();
}

bool Recordset::Impl::bof() const
{
    return at_ == At::Bof || rows_.empty();
}

// A move abandons a pending AddNew or Edit, as DAO does.
void Recordset::Impl::moveFirst()
{
    sync();
    editing_ = Editing::None;
    if (!settleForward(0))
        noCurrentRecord();
}

void Recordset::Impl::moveLast()
{
    refreshAll();
    editing_ = Editing::None;
    if (rows_.empty())
        noCurrentRecord();
    settleBackward(std::int64_t(rows_.size()) - 1);
    fetched_ = rows_.size();
}

// Stepping off the last row is no error and leaves at_ at Eof; a further moveNext throws. From
// Deleted the next record is already at cur_, so the search starts there and not at cur_ + 1.
void Recordset::Impl::moveNext()
{
    sync();
    editing_ = Editing::None;
    switch (at_) {
    case At::Eof: noCurrentRecord();
    case At::Bof: settleForward(0); break;
    case At::Row: settleForward(cur_ + 1); break;
    case At::Deleted: settleForward(cur_); break;
    }
}

void Recordset::Impl::movePrevious()
{
    sync();
    editing_ = Editing::None;
    switch (at_) {
    case At::Bof: noCurrentRecord();
    case At::Eof: settleBackward(std::int64_t(rows_.size()) - 1); break;
    case At::Row:
    case At::Deleted: settleBackward(std::int64_t(cur_) - 1); break;
    }
}

// As DAO: the rows reached so far, all of them once MoveLast has been used, plus the rows
// this recordset added.
int Recordset::Impl::recordCount()
{
    refreshAll();
    // With ten rows opened, three reached and two added at the end, this gives 3 + 2 = 5. Added
    // rows below fetched_ are already in the first number.
    size_t addedBeyond = 0;
    for (size_t i = fetched_; i < rows_.size(); ++i)
        addedBeyond += rows_[i].addedHere ? 1 : 0;
    return int(fetched_ + addedBeyond);
}

int Recordset::Impl::absolutePosition() const
{
    requireUsable();
    return at_ == At::Row ? int(cur_) : -1;
}

void Recordset::Impl::setAbsolutePosition(int pos)
{
    refreshAll();
    editing_ = Editing::None;
    if (pos < 0 || size_t(pos) >= rows_.size())
        throw Error(kErrInvalidArgument, QStringLiteral("Invalid argument: position %1.").arg(pos));
    at_ = At::Row;
    cur_ = size_t(pos);
    markFetched(cur_);
}

// Searches from one end or from beside the current record. at_ is read after refreshAll, because
// that may have turned Row into Deleted. A start of -1 or size lies outside the rows and finds
// nothing. If compiling the text throws, the position is unchanged but the pending edit is already
// gone.
void Recordset::Impl::find(const QString& text, bool fromEnd, Direction dir)
{
    requireUsable();
    editing_ = Editing::None;
    const criteria::Criteria c = compiled(text);
    refreshAll();
    const std::int64_t size = std::int64_t(rows_.size());
    const std::int64_t step = dir == Direction::Forward ? 1 : -1;
    std::int64_t i = 0;
    if (fromEnd) {
        i = dir == Direction::Forward ? 0 : size - 1;
    } else {
        switch (at_) {
        case At::Row: i = std::int64_t(cur_) + step; break;
        case At::Deleted: i = dir == Direction::Forward ? std::int64_t(cur_) : std::int64_t(cur_) - 1; break;
        case At::Bof: i = dir == Direction::Forward ? 0 : -1; break;
        case At::Eof: i = dir == Direction::Forward ? size : size - 1; break;
        }
    }
    const std::int64_t found = firstMatch(c, i, dir);
    if (found >= 0) {
        at_ = At::Row;
        cur_ = size_t(found);
        markFetched(cur_);
        noMatch_ = false;
        return;
    }
    noMatch_ = true;   // the current record stays where it was
    if (dir == Direction::Forward)
        fetched_ = rows_.size();
}

// A loop that finds by each key of another table repeats a few texts or makes one per key.
criteria::Criteria Recordset::Impl::compiled(const QString& text)
{
    constexpr size_t kKeptTexts = 64;
    const auto found = criteria_.find(text);
    if (found != criteria_.end())
        return found->second;
    criteria::Criteria c = criteria::Criteria::compile(text, fields_, columns_);
    // At the 65th different text the whole map is dropped, which bounds it without tracking use.
    // Results go out by value, so a caller's copy survives that. Kept ones stay usable because
    // fields_ and columns_ do not change after opening.
    if (criteria_.size() >= kKeptTexts)
        criteria_.clear();
    criteria_.emplace(text, c);
    return c;
}

// The position of the first row from `from` on, in the direction, that the criteria match;
// -1 when none does. Over a whole table `field = number` is looked up in the table's map
// instead of testing every row, so a find per key stays linear in the rows.
std::int64_t Recordset::Impl::firstMatch(const criteria::Criteria& c, std::int64_t from, Direction dir)
{
    constexpr size_t kScannedRows = 32;
    // The lookup needs rows in rowid order and a cache that reports itself complete; for 32 rows
    // or fewer the plain scan is used. If the cache offers no rowids for the column, the scan
    // below takes over.
    const bool mapped = rowidOrder_ && cache_->complete() && rows_.size() > kScannedRows;
    if (const auto key = mapped ? c.keyEquality() : std::nullopt) {
        if (const auto rowids = cache_->rowidsHolding(key->column, key->value))
            return firstPositionOf(*rowids, from, dir);
    }
    const std::int64_t step = dir == Direction::Forward ? 1 : -1;
    for (std::int64_t i = from; i >= 0 && i < std::int64_t(rows_.size()); i += step) {
        if (c.matches(*valuesOf(size_t(i))))
            return i;
    }
    return -1;
}

// rows_ and rowids both ascend by rowid: the nearest position from `from` on whose row is
// one of the rowids.
std::int64_t Recordset::Impl::firstPositionOf(const std::vector<std::int64_t>& rowids, std::int64_t from,
                                              Direction dir) const
{
    // Checked before the key at from is read; find passes -1 or the row count when it starts
    // beyond an end.
    if (from < 0 || from >= std::int64_t(rows_.size()))
        return -1;
    const auto byKey = [](const Row& r, std::int64_t rowid) { return r.key < rowid; };
    const std::int64_t fromKey = rows_[size_t(from)].key;
    // Take row keys 2, 5, 9, 12, rowids 5, 7, 12 and from 2 (key 9). Forward starts at rowid 12
    // and returns position 3. Backward steps to 7, which is not among the rows and is skipped,
    // then to 5, and returns position 1. A rowid can be missing from the rows when the WHERE left
    // it out.
    if (dir == Direction::Forward) {
        for (auto id = std::lower_bound(rowids.begin(), rowids.end(), fromKey); id != rowids.end(); ++id) {
            const auto at = std::lower_bound(rows_.begin() + from, rows_.end(), *id, byKey);
            if (at != rows_.end() && at->key == *id)
                return at - rows_.begin();
        }
        return -1;
    }
    for (auto id = std::upper_bound(rowids.begin(), rowids.end(), fromKey); id != rowids.begin();) {
        --id;
        const auto end = rows_.begin() + from + 1;
        const auto at = std::lower_bound(rows_.begin(), end, *id, byKey);
        if (at != end && at->key == *id)
            return at - rows_.begin();
    }
    return -1;
}

// ---------------------------------------------------------------- fields

const FieldDef& Recordset::Impl::fieldDef(int pos) const
{
    requireUsable();
    if (pos < 0 || size_t(pos) >= fields_.size())
        throw Error(kErrItemNotFound, QStringLiteral("Item not found in this collection (field %1).").arg(pos));
    return fields_[size_t(pos)];
}

int Recordset::Impl::fieldIndex(const QString& name) const
{
    requireUsable();
    // Names of another length never match: the definition tables have hundreds of fields.
    for (size_t k = 0; k < fields_.size(); ++k) {
        if (fields_[k].name.size() == name.size() && fields_[k].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(k);
    }
    throw Error(kErrItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
}

// Returns an index that holds until the next removal. When the row turns out to be gone,
// refreshRow has already set at_ to Deleted, so later calls fail at the first test and moveNext
// still finds its way.
size_t Recordset::Impl::requireCurrent()
{
    sync();
    if (at_ == At::Deleted)
        recordDeleted();
    if (at_ != At::Row)
        noCurrentRecord();
    if (!refreshRow(cur_))
        recordDeleted();
    return cur_;
}

// A pending AddNew or Edit answers from buffer_, so the caller sees its own unsaved values and
// needs no current record. The bare fieldDef call is there for its checks: it throws for a closed
// recordset or a position out of range.
Value Recordset::Impl::field(int pos)
{
    fieldDef(pos);
    if (editing_ != Editing::None)
        return buffer_[size_t(pos)];
    return (*valuesOf(requireCurrent()))[size_t(columns_[size_t(pos)])];
}

std::vector<Value> Recordset::Impl::values()
{
    requireUsable();
    if (editing_ != Editing::None)
        return buffer_;
    const std::vector<Value>& row = *valuesOf(requireCurrent());
    std::vector<Value> values;
    values.reserve(columns_.size());
    for (const int column : columns_)
        values.push_back(row[size_t(column)]);
    return values;
}

void Recordset::Impl::setField(int pos, const Value& v)
{
    const FieldDef& f = fieldDef(pos);
    if (editing_ == Editing::None)
        notEditing();
    // assign may throw; the buffer and touched_ are then unchanged and the edit goes on.
    buffer_[size_t(pos)] = fields::assign(f, v);
    touched_[size_t(pos)] = true;
}

// ---------------------------------------------------------------- editing

void Recordset::Impl::addNew()
{
    requireWritable();
    buffer_.clear();
    // These defaults are for reading back. touched_ stays false for them, so update does not pass
    // them to the INSERT, and the row is reloaded afterwards with what was stored.
    for (const FieldDef& f : fields_)
        buffer_.push_back(f.autoIncrement ? Value() : f.defaultValue);
    touched_.assign(fields_.size(), false);
    editing_ = Editing::AddNew;
}

void Recordset::Impl::edit()
{
    requireWritable();
    // Reset first: if there is no current record, the throw leaves no older edit pending.
    editing_ = Editing::None;
    const std::vector<Value>& values = *valuesOf(requireCurrent());
    buffer_.clear();
    for (int c : columns_)
        buffer_.push_back(values[size_t(c)]);
    touched_.assign(fields_.size(), false);
    editing_ = Editing::Edit;
}

void Recordset::Impl::cancelUpdate()
{
    requireUsable();
    if (editing_ == Editing::None)
        notEditing();
    editing_ = Editing::None;
}

// Writes just the fields set since addNew or edit; an edit that set none runs no SQL. editing_ is
// cleared last, so when the SQL throws the buffer is still there for another update or a
// cancelUpdate.
void Recordset::Impl::update()
{
    requireWritable();
    if (editing_ == Editing::None)
        notEditing();
    std::vector<int> written;   // table positions of the fields set
    std::vector<Value> values;
    written.reserve(fields_.size());
    values.reserve(fields_.size());
    for (size_t k = 0; k < fields_.size(); ++k) {
        if (touched_[k]) {
            written.push_back(columns_[k]);
            values.push_back(buffer_[k]);
        }
    }
    if (editing_ == Editing::AddNew)
        insertBuffer(written, values);
    else if (!written.empty())
        updateBuffer(written, values);
    editing_ = Editing::None;
}

void Recordset::Impl::insertBuffer(const std::vector<int>& written, const std::vector<Value>& values)
{
    const QString& sql = cache_->insertSql(written);
    std::int64_t rowid = 0;
    cache_->write([&](Database::Impl& d) {
        CachedUse s(d.cached(sql));
        for (size_t k = 0; k < values.size(); ++k)
            s->bind(int(k) + 1, values[k]);
        s->run();
        // Read inside the write, right after the INSERT, before another insert on the connection
        // can change it.
        rowid = sqlite3_last_insert_rowid(d.conn);
    });
    cache_->reload(rowid);   // defaults and COUNTER values as stored
    // The new row goes to the end. With a last key of 12, rowid 13 keeps the ascending order;
    // rowid 7 breaks it, and finds then scan instead of using the binary search.
    rowidOrder_ = rowidOrder_ && (rows_.empty() || rows_.back().key < rowid);
    // The current record does not move to the new row. The transaction number lets
    // forgetRowsAddedSince take the row out again.
    rows_.push_back(Row{rowid, true, db().currentTransaction()});
}

void Recordset::Impl::updateBuffer(const std::vector<int>& written, const std::vector<Value>& values)
{
    if (at_ != At::Row)
        recordDeleted();
    const std::int64_t rowid = rows_[cur_].key;
    const QString& sql = cache_->updateSql(written);
    int changed = 0;
    cache_->write([&](Database::Impl& d) {
        CachedUse s(d.cached(sql));
        for (size_t k = 0; k < values.size(); ++k)
            s->bind(int(k) + 1, values[k]);
        s->bind(int(values.size()) + 1, Value(rowid));
        s->run();
        changed = sqlite3_changes(d.conn);
    });
    cache_->reload(rowid);
    if (changed == 0) {   // deleted by someone else since Edit
        // Cleared here because recordDeleted throws past the reset at the end of update.
        editing_ = Editing::None;
        removeRow(cur_);
        recordDeleted();
    }
}

// Leaves at_ at Deleted, so reading a field raises kErrRecordDeleted until a move. The cache and
// this recordset drop the row before the handle is told of the removal.
void Recordset::Impl::deleteRecord()
{
    requireWritable();
    editing_ = Editing::None;
    const size_t i = requireCurrent();
    const std::int64_t rowid = rows_[i].key;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdent(cache_->def().name));
    cache_->write([&](Database::Impl& d) {
        CachedUse s(d.cached(sql));
        s->bind(1, Value(rowid));
        s->run();
    });
    cache_->forget(rowid);
    removeRow(i);
    db().rowsRemoved(cache_->def().name, rowid);
}

// May be called again: with db_ null the list is skipped. The raw pointer must leave the handle's
// list while db_ is still set, and owner_, which db_ was taken from, is released after that. With
// rows_ empty, eof and bof are both true afterwards.
void Recordset::Impl::close()
{
    if (db_) {
        auto& list = db_->recordsets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    db_ = nullptr;
    cache_.reset();
    owner_.reset();
    editing_ = Editing::None;
    rows_.clear();
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
// Defaulted here, where Impl is a complete type, as unique_ptr needs in order to delete it.
Recordset::~Recordset() = default;

bool Recordset::eof() const { return d_->eof(); }
bool Recordset::bof() const { return d_->bof(); }
void Recordset::moveFirst() { d_->moveFirst(); }
void Recordset::moveLast() { d_->moveLast(); }
void Recordset::moveNext() { d_->moveNext(); }
void Recordset::movePrevious() { d_->movePrevious(); }
// Const here, yet the call can drop rows: d_ does not pass its constness on to Impl.
int Recordset::recordCount() const { return d_->recordCount(); }
int Recordset::absolutePosition() const { return d_->absolutePosition(); }
void Recordset::setAbsolutePosition(int pos) { d_->setAbsolutePosition(pos); }

void Recordset::findFirst(const QString& criteria) { d_->find(criteria, true, Impl::Direction::Forward); }
void Recordset::findNext(const QString& criteria) { d_->find(criteria, false, Impl::Direction::Forward); }
void Recordset::findPrevious(const QString& criteria) { d_->find(criteria, false, Impl::Direction::Backward); }
void Recordset::findLast(const QString& criteria) { d_->find(criteria, true, Impl::Direction::Backward); }
bool Recordset::noMatch() const { return d_->noMatch(); }

int Recordset::fieldCount() const { return d_->fieldCount(); }
QString Recordset::fieldName(int pos) const { return d_->fieldDef(pos).name; }
FieldType Recordset::fieldType(int pos) const { return d_->fieldDef(pos).type; }
int Recordset::fieldIndex(const QString& name) const { return d_->fieldIndex(name); }
FieldDef Recordset::fieldDef(int pos) const { return d_->fieldDef(pos); }
bool Recordset::isReadOnly() const { return d_->isReadOnly(); }

Value Recordset::field(int pos) const { return d_->field(pos); }
Value Recordset::field(const QString& name) const { return d_->field(d_->fieldIndex(name)); }
std::vector<Value> Recordset::values() const { return d_->values(); }
void Recordset::setField(int pos, const Value& v) { d_->setField(pos, v); }
void Recordset::setField(const QString& name, const Value& v) { d_->setField(d_->fieldIndex(name), v); }

void Recordset::addNew() { d_->addNew(); }
void Recordset::edit() { d_->edit(); }
void Recordset::update() { d_->update(); }
void Recordset::cancelUpdate() { d_->cancelUpdate(); }
void Recordset::deleteRecord() { d_->deleteRecord(); }
bool Recordset::editPending() const { return d_->editPending(); }
void Recordset::close() { d_->close(); }

}  // namespace db
