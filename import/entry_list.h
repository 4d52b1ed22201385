#pragma once
// The numbered lists of 707, 708, 714 and 728: one entry per key text, a question whether to
// clear the list first, and the entries numbered afresh in the order of their keys. A list
// never grows past its numbered size; a row that would add to a full list is left out and
// counted for the completion message.

#include "import/import_run.h"

#include <functional>

struct EntryList {
    QString table;
    QString keyField;     // searched and ordered by
    bool perTenant;       // the list of the chosen tenant (tenant_no, field 1) or the whole table
    int size;             // numbered entries
    // The row's key: the search text, or nothing to skip the row (counted by its reason).
    std::function<std::optional<QString>(ImportRun& run, int row)> key;
    // Writes the fields of the row into the new or found entry (before its update).
    std::function<void(ImportRun& run, int row, const QString& key, db::Recordset& entry)> write;
};

void WriteEntryList(ImportRun& run, const EntryList& list);
