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
    // Holds only the records whose first key fields hold `leading` (a sheet showing one tenant's
    // group of a table of every tenant and group); keys that start otherwise are not found.
    RecordFinder(db::Recordset& records, const std::vector<int>& keyFields, const std::vector<double>& leading);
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

// Adds the records of a clear-and-append save, the key fields written into each, and counts
// them.
class RecordAppender {
public:
    explicit RecordAppender(db::Recordset& table, RecordKey key = {});
    void Append(const std::function<void(db::Recordset&)>& setFields);
    int Appended() const { return appended_; }

private:
    db::Recordset& table_;
    RecordKey key_;
    int appended_ = 0;
};

using AppendRecords = std::function<void(RecordAppender&)>;
using SetFields = std::function<void(db::Recordset&)>;

// The key of a delete-by-key save: the field's name and position, and the value.
struct KeyOfRecords {
    QString name;
    int field = 0;
    std::int16_t value = 0;
};

// Clear and append: the records of the MMC's table are deleted (when it has any), then
// appendRecords adds the records of the rows the sheet stores; when it added none, the
// placeholder (when given) is appended, so the table is never left empty. The delete takes
// every record, or those of `onlyWhere` ("port_no >= 0 and port_no <= 99"): a save deletes
// only what its sheet shows (or puts the rest back itself).
void ClearAndAppend(db::Recordset& table, std::int16_t mmc, const AppendRecords& appendRecords,
                    const SetFields& placeholder = {}, const QString& onlyWhere = {});

// Clear key and append, also called delete by key and append: the records of one key
// ("DELETE * FROM 707 WHERE tenant_no =0", run only when the key has records) give way to what
// appendRecords adds, the key written into each; when it added none, the placeholder (when
// given) is appended with the key. Records of other keys stay. `alsoWhere` ("entry_no < 50")
// narrows the delete to the records of the key that the sheet shows.
void DeleteByKeyAndAppend(db::Recordset& table, std::int16_t mmc, const KeyOfRecords& key,
                          const AppendRecords& appendRecords, const SetFields& placeholder = {},
                          const QString& alsoWhere = {});
