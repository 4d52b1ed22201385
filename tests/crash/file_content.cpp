/*
 * Reads a database file through SQLite's C interface and turns it into texts a test can compare.
 * Both public functions open their own connection, run one statement through rowsOf and close the
 * connection on return. Failures come back as an "error: " text among the rows, not as an
 * exception.
 */
#include "file_content.h"

#include <sqlite3.h>

#include <memory>

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Read-write, so that a journal left by a crash is rolled back as the program's own open would.
Connection openFile(const QString& path)
{
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database; the
    // failure surfaces when rowsOf prepares its statement.
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    return Connection(raw, &sqlite3_close);
}

QStringList rowsOf(sqlite3* conn, const QString& sql)
{
    QStringList rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(conn, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(conn))};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList fields;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            fields << (text ? QString::fromUtf8(text) : QStringLiteral("~"));
        }
        rows << fields.join(u'|');
    }
    // Rows read before the failure stay in front of the error text.
    if (rc != SQLITE_DONE)
        rows << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(conn));
    sqlite3_finalize(stmt);
    return rows;
}

} // namespace

QString integrityOf(const QString& path)
{
    const Connection conn = openFile(path);
    return rowsOf(conn.get(), QStringLiteral("PRAGMA integrity_check")).join(u'\n');
}

QStringList recordsOf(const QString& path, const QString& table)
{
    const Connection conn = openFile(path);
    return rowsOf(conn.get(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table));
}
