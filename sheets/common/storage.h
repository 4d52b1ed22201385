#pragma once
// Finding the records of a sheet, and the storage styles of the saves: row upsert by key, and
// clear the keys the sheet shows then append. A save never deletes a record its sheet does not
// show. The saves run inside SaveSheet's transaction, so a failure half-way through (after a
// delete, between two rows) leaves the tables as they were.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// Key fields of a record: (position, value).
using RecordKey = std::vector<std::pair<int, db::Value>>;

// The criteria that find a station's record: "port_no = 12".
QString PortCriteria(std::int16_t port);
// The criteria that find a tenant's record: "tenant_no = 1".
QString TenantCriteria(std::int16_t tenant);

// Finds the first record matching the criteria; true when there is one (it is then current).
bool FindRecord(db::Recordset& table, const QString& criteria);

// A record's values by field position, as read at one moment.
using RecordValues = std::vector<db::Value>;

// The current record's values.
RecordValues ValuesOf(const db::Recordset& record);
// The value at a position; a position the record does not have raises, as reading the field
// of a recordset does.
const db::Value& FieldOf(const RecordValues& record, int position);

// The first record of every key of a recordset, read in one pass, so that a fill looks each
// grid row's record up without searching the table again. A key is the values of the key
// fields; a record with a Null key field is never found, as no criteria matches Null.
class RecordFinder {
public:
    RecordFinder(db::Recordset& records, const std::vector<int>& keyFields);
    // The values of the key's first record; nullptr when there is none.
    const RecordValues* Find(const std::vector<double>& key) const;

private:
    std::map<std::vector<double>, RecordValues> records_;
};

// Row upsert: edits the record matching the criteria, or adds one holding the key; then
// setFields writes the fields and the record is updated.
void UpsertRecord(db::Recordset& table, const QString& criteria, const RecordKey& key,
                  const std::function<void(db::Recordset&)>& setFields);

// Adds a record: the fields are written by setFields, then it is updated.
void AppendRecord(db::Recordset& table, const std::function<void(db::Recordset&)>& setFields);

// As AppendRecord, but the record starts with the values of the one it replaces (nullptr:
// none), so that the fields setFields leaves alone keep what they held.
void AppendRecordFrom(db::Recordset& table, const RecordValues* replaced,
                      const std::function<void(db::Recordset&)>& setFields);

// Clear one key: runs the delete when the key's recordset holds any record. The delete names
// only records that the sheet shows.
void ClearKey(const db::Recordset& keyRecords, const QString& deleteSql);
