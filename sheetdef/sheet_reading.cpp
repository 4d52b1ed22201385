/*
 * Fingerprints tables and compares three such readings to detect a conflicting save; one map keyed
 * by host address keeps each host's reading between calls.
 */
#include "sheetdef/sheet_reading.h"

#include "sheetdef/sheet_host.h"

#include <unordered_map>

namespace {

std::unordered_map<const SheetHost*, SheetReading>& Readings()
{
    static std::unordered_map<const SheetHost*, SheetReading> readings;
    return readings;
}

}  // namespace

SheetReading ReadingNow(db::Database& db, const QStringList& tables)
{
    SheetReading now;
    for (const QString& table : tables)
        now[table.toLower()] = db::FingerprintOf(db, table);
    return now;
}

SheetReading ReadingNow(db::Database& db, const SheetReading& tables)
{
    SheetReading now;
    for (const auto& [table, read] : tables)
        now[table] = db::FingerprintOf(db, table);
    return now;
}

bool WritesOverOthers(const SheetReading& read, const SheetReading& before, const SheetReading& after)
{
    for (const auto& [table, then] : read) {
        const auto found = before.find(table);
        const auto written = after.find(table);
        // A table missing from either later reading cannot be compared, so it counts as no
        // conflict.
        if (found == before.end() || written == after.end())
            continue;
        // Both steps must differ: read A, before B, after C conflicts; A, B, B does not.
        if (found->second != then && written->second != found->second)
            return true;
    }
    return false;
}

SheetReading& ReadingOf(const SheetHost& host)
{
    // A host not yet known gets an empty reading inserted here.
    return Readings()[&host];
}

void ForgetReadingOf(const SheetHost& host)
{
    // Otherwise a later host at the same address would inherit this reading.
    Readings().erase(&host);
}
