#pragma once
// The clearing saves of the entry tables keep the fields no cell writes (spares that travel in
// the messages): each appended record starts as the record its row was filled from.

#include "sheets/common/storage.h"

#include <QString>

#include <functional>
#include <memory>

// The records a save replaces, read before its delete: by one numeric key field.
class ReplacedRecords {
public:
    // The records of the query (stored in gsSql and opened on gdbWork).
    ReplacedRecords(const QString& query, int keyField);
    // The first record of the key; nullptr when there is none.
    const RecordValues* Of(double key) const;

private:
    std::unique_ptr<RecordFinder> finder_;
};

// Appends a record that starts with the values of `replaced` (nullptr: the column defaults),
// then takes the fields setFields writes. The appender's key fields are written first.
void AppendReplacing(RecordAppender& appender, const RecordValues* replaced,
                     const std::function<void(db::Recordset&)>& setFields);
