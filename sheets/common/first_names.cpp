/*
 * Reads a definitions table in one pass into a map from id to name, the name taken through the
 * caller's reader.
 */
#include "sheets/common/first_names.h"

#include "db/db.h"
#include "shellstate/shell_globals.h"

QString StoredName(const db::Recordset& row)
{
    return row.field(1).textOr();
}

std::map<long long, QString> FirstNamesById(const QString& definitionTable, QString (*nameOf)(const db::Recordset&))
{
    gsSql = QStringLiteral("SELECT * FROM ") + definitionTable;
    const auto rows = gdbSheetInfo->openRecordset(gsSql);
    std::map<long long, QString> names;
    for (; !rows->eof(); rows->moveNext()) {
        const db::Value id = rows->field(0);
        // try_emplace leaves an id already present unchanged; a Null id gets no entry.
        if (!id.isNull())
            names.try_emplace(id.toLong(), nameOf(*rows));
    }
    return names;
}
