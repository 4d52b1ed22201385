#pragma once
// A Jet/DAO-like database layer over SQLite.
//
// The configuration and definitions code was designed against DAO dynasets:
// criteria texts, fields by position, Null, AddNew/Edit/Update. This layer
// keeps those semantics so that code can be written step by step against them.
// File content is SQLite; file names (*.mdb, *.dpl) are kept.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace db {

// The one error type. Numbers follow the Jet/VB run-time numbers where callers test them.
enum ErrorNumber : int {
    kErrOverflow = 6,             // value out of a numeric field's range
    kErrTypeMismatch = 13,        // non-numeric text into a number field
    kErrInvalidUseOfNull = 94,    // Null where a value is needed (Value::toText on Null ...)
    kErrInvalidArgument = 3001,   // AbsolutePosition out of range, a malformed TableDef
    kErrTableExists = 3010,       // CREATE/INTO onto an existing table
    kErrUpdateWithoutEdit = 3020, // Update, CancelUpdate or a field assignment without AddNew/Edit
    kErrNoCurrentRecord = 3021,   // read/edit with EOF or BOF
    kErrDuplicateKey = 3022,      // unique index violated
    kErrFileNotFound = 3024,      // database file missing
    kErrDiskFull = 3026,          // no space left on the disk
    kErrReadOnly = 3027,          // writing through a snapshot or a read-only handle
    kErrNotInTransaction = 3034,  // Commit/Rollback without BeginTrans
    kErrTooFewParameters = 3061,  // a query names a column the table does not have
    kErrCannotExecuteSelect = 3065, // execute() of a plain SELECT
    kErrUnknownName = 3070,       // criteria names a field the recordset does not have
    kErrSyntax = 3075,            // malformed criteria or SQL expression
    kErrCannotOpenTable = 3078,   // table or query not found
    kErrSqlSyntax = 3131,         // malformed FROM/statement
    kErrEngine = 3146,            // any other engine failure
    kErrFieldTooSmall = 3163,     // text longer than the field's size
    kErrRecordDeleted = 3167,     // reading or editing the record just deleted
    kErrDatabaseExists = 3204,    // create() onto an existing file
    kErrLocked = 3218,            // the file stayed locked by another handle
    kErrItemNotFound = 3265,      // field name or position not in the collection
    kErrNullNotAllowed = 3314,    // Null into a required field
    kErrUnrecognisedFormat = 3343,// not a database file
    kErrObjectClosed = 3420,      // using a closed database or recordset
    kErrCriteriaTypeMismatch = 3464, // a text that is no number compared with a number field
};

class Error : public std::runtime_error {
public:
    Error(int number, const QString& message);
    int number() const { return number_; }
private:
    int number_;
};

enum class FieldType { Boolean, Byte, Integer, Long, Single, Double, Text, Memo };

// A field value: Null, a number (integer or floating) or a text.
class Value {
public:
    Value() = default;                 // Null
    Value(int v) : v_(std::int64_t(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(std::int64_t(v ? -1 : 0)) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}

    static Value null() { return Value(); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isNumber() const { return isInteger() || isDouble(); }

    // Conversions as VB does them. Null raises kErrInvalidUseOfNull; a text that is not
    // numeric raises kErrTypeMismatch for the numeric conversions. toLong rounds half to even.
    std::int64_t toLong() const;
    double toDouble() const;
    QString toText() const;                 // numbers in their shortest decimal form
    bool toBool() const;                    // non-zero is True

    // Null-tolerant readers for code that treats Null as a default.
    QString textOr(const QString& ifNull = QString()) const { return isNull() ? ifNull : toText(); }
    std::int64_t longOr(std::int64_t ifNull) const { return isNull() ? ifNull : toLong(); }

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, std::int64_t, double, QString> v_;
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // Text: maximum characters (1..255, 0: 255); otherwise unused
    Value defaultValue;           // Null: no default
    bool required = false;        // NOT NULL
    bool autoIncrement = false;   // COUNTER: a Long that numbers new records itself
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

// Quotes a literal for criteria and SQL text: 'O''Brien'. Every literal that comes from
// outside text (cells, workbooks, settings, files) goes through this helper.
QString quote(const QString& text);

class Recordset;

class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens an existing file; kErrFileNotFound when missing, kErrUnrecognisedFormat when
    // the file is not a database. Several handles on one file are allowed.
    static std::shared_ptr<Database> open(const QString& path, bool readOnly = false);
    // Creates a new empty database file; kErrDatabaseExists when the file is there.
    static std::shared_ptr<Database> create(const QString& path);
    // Removes a journal or write-ahead log (and its index) left under the file's name. The
    // engine takes in whatever it finds beside a name, so a file made anew under a name, by
    // create() or by a rename onto it, must find none of an earlier file's.
    static void removeLogsOf(const QString& path);
    // The journal or write-ahead log left under the file's name played back into the file by
    // the engine, so that the file is whole without it (a file that is no database is left as
    // it is). For a file about to be replaced: until the rename it must stay whole alone.
    static void takeInLogsOf(const QString& path);
    // The journal the engine keeps beside the file at `path` during a commit.
    static QString journalOf(const QString& path);
    // Whether the engine can open a file under `path`: the full name of its journal fits the
    // engine's longest path.
    static bool takesPath(const QString& path);
    // The engine's repair of a file in place (rebuilds it). kErrFileNotFound,
    // kErrUnrecognisedFormat as for open().
    static void repair(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const;
    bool isOpen() const;
    void close();
    // The engine's whole check of the file: false when a page is damaged or missing (a file cut
    // short) or an index does not hold what its table does (a lookup through it would miss rows).
    bool isIntact();

    // Differs from every earlier mark once anything in the file changed, through this handle
    // or another one: for callers that keep what they worked out from the file.
    QByteArray changeMark();

    // A dynaset over a single-table SELECT text written as Jet wrote it (column list, WHERE,
    // ORDER BY). Other SELECTs (joins, GROUP BY, DISTINCT, TOP) give a read-only snapshot.
    std::unique_ptr<Recordset> openRecordset(const QString& sql);

    // Jet action queries: INSERT, UPDATE, DELETE [*] FROM, SELECT ... INTO t [IN 'file'] FROM s
    // [IN 'file'] (a table copy into or out of another file), DROP TABLE, CREATE TABLE,
    // CREATE [UNIQUE] INDEX, DROP INDEX i ON t. Returns the number of records affected.
    // Values in SQL text get SQLite's conversions, not setField's checks.
    int execute(const QString& sql);

    void createTable(const TableDef& def);
    TableDef tableDef(const QString& table) const;  // kErrCannotOpenTable when missing
    QStringList tableNames() const;                  // user tables, in creation order
    bool hasTable(const QString& table) const;
    void renameTable(const QString& from, const QString& to);
    // Changes one field's default value (Null: none); rows already stored keep their values.
    void setFieldDefault(const QString& table, const QString& field, const Value& value);

    void beginTrans();
    void commitTrans();
    void rollback();
    // Writes the changes of the open transaction into the file now (its journal first), so
    // that a full or failing disk shows before the caller acts on them; the commit still
    // decides whether they stand.
    void flush();

    struct Impl;
    Impl* impl() const { return d_.get(); }

private:
    Database();
    std::unique_ptr<Impl> d_;
};

// A DAO dynaset. The row set is fixed when opened (insertion order unless the query orders
// it); values are read live; rows added through AddNew join the set; rows deleted by anyone
// drop out. After AddNew + Update the current record is the one that was current before.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // As DAO: the records reached so far (1 after opening a non-empty set), all of them
    // after MoveLast, plus those added through this recordset.
    int recordCount() const;
    int absolutePosition() const;     // 0-based; -1 with no current record
    void setAbsolutePosition(int pos);

    void findFirst(const QString& criteria);
    void findNext(const QString& criteria);
    void findPrevious(const QString& criteria);
    void findLast(const QString& criteria);
    bool noMatch() const;

    int fieldCount() const;
    QString fieldName(int pos) const;
    FieldType fieldType(int pos) const;
    int fieldIndex(const QString& name) const;   // case-insensitive; kErrItemNotFound
    FieldDef fieldDef(int pos) const;             // type, size, default of the field
    bool isReadOnly() const;                      // a snapshot (joins, aggregates, DISTINCT)

    Value field(int pos) const;
    Value field(const QString& name) const;
    // Every field of the current record (or of the pending edit), in field order: one check
    // of the record for them all.
    std::vector<Value> values() const;
    // Assignment enforces the field's type (see FieldType); only between AddNew/Edit and Update.
    void setField(int pos, const Value& v);
    void setField(const QString& name, const Value& v);

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRecord();                 // DAO Delete: the current record; no move
    bool editPending() const;
    void close();                        // abandons a pending edit

    class Impl;
    explicit Recordset(std::unique_ptr<Impl> d);

private:
    std::unique_ptr<Impl> d_;
};

}  // namespace db
