/*
 * Merges the rows of an import into a numbered list table, with the differences between lists
 * supplied by an EntryList. WriteEntryList offers to clear the list, counts what is left, then
 * finds or adds an entry per row through the list's key and write functions. Entry numbers are
 * given only at the end, by renumber, so they follow the key order and not the row order.
 */
#include "import/entry_list.h"

#include "core/vb.h"
#include "shellstate/shell_globals.h"

#include <algorithm>

namespace {

constexpr int kEntryNoField = 0;
constexpr int kTenantField = 1;

QString selectionOf(const ImportRun& run, const EntryList& list)
{
    return list.perTenant ? QStringLiteral(" WHERE tenant_no =%1").arg(run.rows.tenantIndex()) : QString();
}

// One question for the whole list, only when it has entries: Yes clears it.
void askToClear(ImportRun& run, const EntryList& list, db::Recordset& entries)
{
    if (entries.eof())
        return;
    const std::uint8_t answer = run.rows.askOverwrite(QString(), false);
    // Any other answer keeps the entries, and the rows are then merged into them by key.
    if (answer == kAnswerYes || answer == kAnswerYesToAll)
        gdbWork->execute(QStringLiteral("DELETE * FROM ") + list.table + selectionOf(run, list));
}

int countOf(const ImportRun& run, const EntryList& list)
{
    const auto entries = OpenImportQuery(*gdbWork, QStringLiteral("SELECT * FROM ") + list.table + selectionOf(run, list));
    if (entries->eof())
        return 0;
    // A DAO dynaset counts only the records reached so far, so the cursor goes to the end before
    // the count is read.
    entries->moveLast();
    return entries->recordCount();
}

void renumber(const ImportRun& run, const EntryList& list)
{
    const auto entries = OpenImportQuery(*gdbWork, QStringLiteral("SELECT * FROM ") + list.table + selectionOf(run, list) +
                                                       QStringLiteral(" ORDER BY ") + list.keyField);
    if (entries->eof())
        return;
    entries->moveLast();
    // Numbers run from 0: three entries get 0, 1 and 2, and none goes above size - 1. The keys
    // sort as text, so "10" comes before "9".
    const int last = std::min(entries->recordCount() - 1, list.size - 1);
    entries->moveFirst();
    for (int i = 0; i <= last; ++i) {
        entries->edit();
        entries->setField(kEntryNoField, i);
        entries->update();
        entries->moveNext();
    }
}

} // namespace

void WriteEntryList(ImportRun& run, const EntryList& list)
{
    const auto entries = OpenImportQuery(*gdbWork, QStringLiteral("SELECT * FROM ") + list.table + selectionOf(run, list));
    askToClear(run, list, *entries);
    int count = countOf(run, list);
    const int rowCount = run.rows.importedRowCount();
    for (int row = 1; row < rowCount; ++row) {
        const std::optional<QString> key = list.key(run, row);
        if (!key)
            continue;
        entries->findFirst(list.keyField + QStringLiteral(" = ") + db::quote(*key));
        if (entries->noMatch()) {
            // Only a new key is turned away by a full list; rows whose key is already there still
            // update their entry.
            if (count >= list.size) {
                SkipRow(run, SkipReason::FullList);
                continue;
            }
            entries->addNew();
            // Puts the new entry into the tenant's selection, without which renumber would not
            // reach it.
            if (list.perTenant)
                entries->setField(kTenantField, run.rows.tenantIndex());
            ++count;
        } else {
            entries->edit();
        }
        list.write(run, row, *key, *entries);
        entries->update();
        ++run.tally.written;
    }
    renumber(run, list);
}
