#include "sheetwin/saved_tables.h"

#include "link/link_globals.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "sheetdef/lookups.h"
#include "transfer/message_map.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int16_t kTextTablesHeld = 9517;
constexpr std::int16_t kTextTablesRefused = 9518;
constexpr std::int16_t kTextTablesNotSent = 9519;

bool went(Verdict verdict)
{
    return verdict == Verdict::Held || verdict == Verdict::NotKnown;
}

std::vector<std::int16_t> tablesOf(const std::vector<TableVerdict>& tables, Verdict verdict)
{
    std::vector<std::int16_t> messages;
    for (const TableVerdict& table : tables) {
        if (table.verdict == verdict)
            messages.push_back(table.msgId);
    }
    return messages;
}

QString tableName(std::int16_t msgId)
{
    const std::optional<MessageMap> map = FindMessageMap(msgId);
    return map ? QString::number(map->table) : QString();
}

} // namespace

Verdict VerdictOf(std::uint8_t state)
{
    switch (state) {
    case LINK_OK: return Verdict::Held;
    case LINK_NOT_KNOWN: return Verdict::NotKnown;
    case LINK_NOT_ACCEPTED:
    case LINK_RETRY:
    case LINK_NO_SUCH_MMC:
    case LINK_NOT_HELD: return Verdict::Refused;
    default: return Verdict::NotSent;
    }
}

bool OnlySomeWent(const std::vector<TableVerdict>& tables)
{
    const auto wentOf = [](const TableVerdict& table) { return went(table.verdict); };
    return std::ranges::any_of(tables, wentOf) && !std::ranges::all_of(tables, wentOf);
}

QString TablesText(const std::vector<TableVerdict>& tables)
{
    const std::pair<Verdict, std::int16_t> leads[] = {{Verdict::Held, kTextTablesHeld},
                                                      {Verdict::NotKnown, kTextNotKnownAfterUpload},
                                                      {Verdict::Refused, kTextTablesRefused},
                                                      {Verdict::NotSent, kTextTablesNotSent},
                                                      {Verdict::Lost, kTextTablesLost}};
    QString text;
    for (const auto& [verdict, lead] : leads) {
        const std::vector<std::int16_t> named = tablesOf(tables, verdict);
        if (named.empty())
            continue;
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + LoadTitleString(lead);
        for (const std::int16_t msgId : named)
            text += QStringLiteral("\n    ") + TableTitleOf(msgId);
    }
    return text;
}

std::vector<TableRows> RowsOfTablesThatWent(db::Database& work, const std::vector<TableVerdict>& tables)
{
    std::vector<TableRows> kept;
    for (const TableVerdict& table : tables) {
        const QString name = tableName(table.msgId);
        if (!went(table.verdict) || name.isEmpty())
            continue;
        TableRows rows{name, {}};
        const auto records = work.openRecordset(QStringLiteral("SELECT * FROM ") + name);
        for (; !records->eof(); records->moveNext())
            rows.rows.push_back(records->values());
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
            for (std::size_t field = 0; field < row.size(); ++field)
                records->setField(int(field), row[field]);
            records->update();
        }
    }
}
