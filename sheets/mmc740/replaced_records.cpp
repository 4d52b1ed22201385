/*
 * Carries stored fields across a delete-and-append save: old records are indexed by key, then
 * copied whole into each new record before the row's own values.
 */
#include "sheets/mmc740/replaced_records.h"

#include "shellstate/shell_globals.h"

ReplacedRecords::ReplacedRecords(const QString& query, int keyField)
{
    gsSql = query;
    const auto records = gdbWork->openRecordset(gsSql);
    finder_ = std::make_unique<RecordFinder>(*records, std::vector<int>{keyField});
}

const RecordValues* ReplacedRecords::Of(double key) const
{
    return finder_->Find({key});
}

void AppendReplacing(RecordAppender& appender, const RecordValues* replaced,
                     const std::function<void(db::Recordset&)>& setFields)
{
    appender.Append([&](db::Recordset& record) {
        if (replaced) {
            // The key fields the appender wrote hold the same values in the replaced record.
            for (int position = 0; position < int(replaced->size()); ++position)
                record.setField(position, (*replaced)[std::size_t(position)]);
        }
        // Runs after the copy, which also brings back the old entry number: a route filled from
        // entry 5 and closed up to 3 gets 5, then 3.
        setFields(record);
    });
}
