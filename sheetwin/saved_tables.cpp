/*
 * Condenses the verdicts of a save into one result and carries rows across an undone transaction.
 * RowsOfTablesThatWent must read them before the undo, and WriteRows puts them back afterwards.
 */
#include "sheetwin/saved_tables.h"

#include "transfer/message_map.h"

#include <algorithm>
#include <utility>

namespace {

// Empty for a message without a map, which makes RowsOfTablesThatWent skip it.
QString tableName(std::int16_t msgId)
{
    const std::optional<MessageMap> map = FindMessageMap(msgId);
    return map ? QString::number(map->table) : QString();
}

} // namespace

bool Went(const TableVerdict& table)
{
    return table.verdict == Verdict::Held || table.verdict == Verdict::NotKnown;
}

Reached ReachedOf(const std::vector<TableVerdict>& tables)
{
    // Tested first because an empty list satisfies all_of but not any_of, and would otherwise
    // count as None.
    if (std::ranges::all_of(tables, Went))
        return Reached::All;
    return std::ranges::any_of(tables, Went) ? Reached::Some : Reached::None;
}

bool AllHeld(const std::vector<TableVerdict>& tables)
{
    return std::ranges::all_of(tables, [](const TableVerdict& table) { return table.verdict == Verdict::Held; });
}

std::vector<TableRows> RowsOfTablesThatWent(db::Database& work, const std::vector<TableVerdict>& tables)
{
    std::vector<TableRows> kept;
    for (const TableVerdict& table : tables) {
        const QString name = tableName(table.msgId);
        if (!Went(table) || name.isEmpty())
            continue;
        TableRows rows{name, {}};
        const auto records = work.openRecordset(QStringLiteral("SELECT * FROM ") + name);
        for (; !records->eof(); records->moveNext())
            rows.rows.push_back(records->values());
        // A table without rows is kept too, so that WriteRows empties it again.
        kept.push_back(std::move(rows));
    }
    return kept;
}

void WriteRows(db::Database& work, const std::vector<TableRows>& tables)
{
    for (const TableRows& table : tables) {
        work.execute(QStringLiteral("DELETE * FROM ") + table.table);
        const auto records = work.openRecordset(QStringLiteral("SELECT * FROM ") + table.table);
        for (const std::vector<db::Value>& row : table.rows) {
            records->addNew();
            // Fields are written by position, so a row must have the column order of the table it
            // returns to.
            for (std::size_t field = 0; field < row.size(); ++field)
                records->setField(int(field), row[field]);
            records->update();
        }
    }
}
