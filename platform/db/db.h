#pragma once
// A Jet/DAO-like database layer over SQLite.
//
// The configuration and definitions code was designed against DAO dynasets:
// criteria texts, fields by position, Null, AddNew/Edit/Update. This layer
// keeps those semantics so that code can be written step by step against them.
// File content is SQLite; file names (*.mdb, *.dpl) are kept.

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
    kErrFieldTooSmall = 3163,     // text longer than the field's size
    kErrNoCurrentRecord = 3021,   // read/edit with EOF or BOF
    kErrUpdateWithoutEdit = 3020, // Update without AddNew/Edit
    kErrDuplicateKey = 3022,      // unique index violated
    kErrFileNotFound = 3024,      // database file missing
    kErrCannotOpenTable = 3078,   // table or query not found
    kErrItemNotFound = 3265,      // field name or position not in the collection
    kErrSyntax = 3075,            // malformed criteria or SQL expression
    kErrSqlSyntax = 3131,         // malformed FROM/statement
    kErrUnrecognisedFormat = 3343,// not a database file
    kErrTableExists = 3010,       // CREATE/INTO onto an existing table
    kErrNotInTransaction = 3034,  // Commit/Rollback without BeginTrans
    kErrEngine = 3146,            // any other engine failure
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
    int size = 0;                 // Text: maximum characters (1..255); otherwise unused
    Value defaultValue;           // Null: no default
    bool required = false;        // NOT NULL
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
    // Creates a new empty database file (replacing nothing: kErrTableExists-like error when present).
    static std::shared_ptr<Database> create(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const;
    bool isOpen() const;
    void close();

    // A dynaset over a SELECT text written as Jet wrote it.
    std::unique_ptr<Recordset> openRecordset(const QString& sql);

    // Jet action queries: INSERT, UPDATE, DELETE [*] FROM, SELECT * INTO t IN 'file' FROM t,
    // DROP TABLE, CREATE TABLE. Returns the number of records affected.
    int execute(const QString& sql);

    void createTable(const TableDef& def);
    TableDef tableDef(const QString& table) const;  // kErrCannotOpenTable when missing
    QStringList tableNames() const;                  // user tables, in creation order
    bool hasTable(const QString& table) const;
    void renameTable(const QString& from, const QString& to);

    void beginTrans();
    void commitTrans();
    void rollback();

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
    int recordCount() const;          // records in the set (DAO after MoveLast)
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

    Value field(int pos) const;
    Value field(const QString& name) const;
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

    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> d);

private:
    std::unique_ptr<Impl> d_;
};

}  // namespace db
