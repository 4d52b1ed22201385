/*
 * Runs SQL text on one SQLite connection: the constructor prepares it, values are bound, step()
 * moves to a row, and the column readers take that row's values until the next step or reset. A
 * statement run again goes through reset() first, which also drops its values. Failures in
 * preparing, binding and stepping pass through engineError, which picks a database error number
 * and keeps SQLite's own message as the text.
 */
#include "statement.h"

namespace db {

namespace {

int errorNumberFor(int rc, const QString& message)
{
    // The low byte is the primary code and the higher bits tell its kind: SQLITE_CONSTRAINT_UNIQUE
    // is 2067, and 2067 & 0xff gives 19, SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return kErrDuplicateKey;
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            return kErrNullNotAllowed;
        return kErrEngine;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return kErrUnrecognisedFormat;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kErrLocked;
    case SQLITE_READONLY:
        return kErrReadOnly;
    case SQLITE_FULL:
        return kErrDiskFull;
    case SQLITE_CANTOPEN:
        return kErrFileNotFound;
    case SQLITE_ERROR:
        // SQLITE_ERROR covers many causes, so only the message's wording tells them apart.
        if (message.startsWith("no such table"))
            return kErrCannotOpenTable;
        // Jet takes a name it doesn't know for a parameter without a value.
        if (message.startsWith("no such column"))
            return kErrTooFewParameters;
        if (message.contains("already exists"))
            return kErrTableExists;
        if (message.contains("syntax error") || message.startsWith("unrecognized token")
            || message.startsWith("incomplete input"))
            return kErrSyntax;
        return kErrEngine;
    default:
        return kErrEngine;
    }
}

}  // namespace

Error engineError(sqlite3* conn, int rc, const QString& context)
{
    const QString message = conn ? QString::fromUtf8(sqlite3_errmsg(conn))
                                 : QString::fromUtf8(sqlite3_errstr(rc));
    const int extended = conn ? sqlite3_extended_errcode(conn) : rc;
    // The connection's extended code is used only when it belongs to the same primary code as rc;
    // otherwise it describes another call.
    const int code = (extended & 0xff) == (rc & 0xff) ? extended : rc;
    QString text = message;
    if (!context.isEmpty())
        text += QStringLiteral(" (%1)").arg(context);
    return Error(errorNumberFor(code, message), text);
}

void throwEngineError(sqlite3* conn, int rc, const QString& context)
{
    throw engineError(conn, rc, context);
}

Statement::Statement(sqlite3* conn, const QString& sql) : conn_(conn)
{
    if (!conn_)
        throw Error(kErrObjectClosed, QStringLiteral("Object invalid or no longer set."));
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(conn_, text.constData(), int(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        throwEngineError(conn_, rc, sql);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, const Value& v)
{
    int rc;
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (v.isInteger()) {
        rc = sqlite3_bind_int64(stmt_, index, v.toLong());
    } else if (v.isDouble()) {
        rc = sqlite3_bind_double(stmt_, index, v.toDouble());
    } else {
        const QByteArray utf8 = v.toText().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before the statement is
        // stepped.
        rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throwEngineError(conn_, rc, QString());
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Built before the reset, while the connection still holds this step's message and code.
    const Error error = engineError(conn_, rc, QString::fromUtf8(sqlite3_sql(stmt_)));
    sqlite3_reset(stmt_);
    throw error;
}

bool Statement::busy() const
{
    return sqlite3_stmt_busy(stmt_) != 0;
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the bound values; cleared, a parameter not bound again reads as
    // Null.
    sqlite3_clear_bindings(stmt_);
}

void Statement::run()
{
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

Value Statement::column(int index) const
{
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER:
        return Value(std::int64_t(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt_, index));
    default:
        return Value(columnText(index));
    }
}

std::int64_t Statement::columnInt(int index) const
{
    return sqlite3_column_int64(stmt_, index);
}

QString Statement::columnText(int index) const
{
    // The text is fetched before its length: fetching may convert the value to UTF-8, which
    // changes the byte count. Null gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, index));
}

QString Statement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, index));
}

// Empty for an expression, which has no declared type.
QString Statement::columnDeclType(int index) const
{
    return QString::fromUtf8(sqlite3_column_decltype(stmt_, index));
}

}  // namespace db
