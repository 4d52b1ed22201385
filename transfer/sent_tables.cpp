#include "transfer/sent_tables.h"

#include "link/session_events.h"

#include <map>
#include <utility>

namespace {

// What each table's last upload sent, of the session that stood when it went.
struct KeptTables {
    int session = 0;
    std::map<std::int16_t, SentTable> tables;
};

// The tables kept in the session that stands; those of an ended one are let go.
std::map<std::int16_t, SentTable>& keptTables()
{
    static KeptTables kept;
    if (kept.session != SessionNumber())
        kept = {SessionNumber(), {}};
    return kept.tables;
}

} // namespace

void KeepSentTable(std::int16_t msgId, SentTable sent)
{
    keptTables()[msgId] = std::move(sent);
}

void ForgetSentTable(std::int16_t msgId)
{
    keptTables().erase(msgId);
}

std::optional<SentTable> TakeSentTable(std::int16_t msgId)
{
    auto& tables = keptTables();
    const auto found = tables.find(msgId);
    if (found == tables.end())
        return std::nullopt;
    SentTable sent = std::move(found->second);
    tables.erase(found);
    return sent;
}
