/*
 * Finds, edits, adds and deletes records for the sheets. Fills read a recordset once into a
 * RecordFinder and look rows up there; saves either upsert by criteria or delete a set of records
 * and append new ones through a RecordAppender. Callers supply callbacks that write the fields,
 * while the functions here put the edit or addNew before them and the update after them. The key
 * fields are written before the callback runs, so a callback that sets the same field wins.
 */
#include "sheets/common/storage.h"

#include "shellstate/shell_globals.h"

QString PortCriteria(std::int16_t port)
{
    return "port_no = " + QString::number(port);
}

QString TenantCriteria(std::int16_t tenant)
{
    return "tenant_no = " + QString::number(tenant);
}

bool FindRecord(db::Recordset& table, const QString& criteria)
{
    table.findFirst(criteria);
    return !table.noMatch();
}

RecordValues ValuesOf(const db::Recordset& record)
{
    return record.values();
}

const db::Value& FieldOf(const RecordValues& record, int position)
{
    // The vector's own indexing does not check its range, so positions below 0 or from size
    // upwards are turned into a database error here.
    if (position < 0 || position >= int(record.size()))
        throw db::Error(db::kErrItemNotFound, QStringLiteral("Item not found in this collection (field %1).").arg(position));
    return record[std::size_t(position)];
}

namespace {

// Whether the current record's first key fields hold `leading`, read before its other values.
bool StartsWith(const db::Recordset& record, const std::vector<int>& keyFields, const std::vector<double>& leading)
{
    // Only as many key fields as `leading` has values are compared, so an empty `leading` accepts
    // every record. It must not be longer than keyFields, or at() throws.
    for (std::size_t i = 0; i < leading.size(); ++i) {
        const db::Value value = record.field(keyFields.at(i));
        if (value.isNull() || value.toDouble() != leading[i])
            return false;
    }
    return true;
}

}  // namespace

RecordFinder::RecordFinder(db::Recordset& records, const std::vector<int>& keyFields)
    : RecordFinder(records, keyFields, {})
{
}

RecordFinder::RecordFinder(db::Recordset& records, const std::vector<int>& keyFields, const std::vector<double>& leading)
{
    // An eof on entry is taken to mean that there are no records, so the recordset must not come
    // in already walked to its end. The loop below leaves it at its end.
    if (records.eof())
        return;
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        if (!StartsWith(records, keyFields, leading))
            continue;
        RecordValues values = ValuesOf(records);
        std::vector<double> key;
        for (const int field : keyFields) {
            const db::Value& value = FieldOf(values, field);
            // Stopping here leaves the key shorter than keyFields, and the size test below then
            // drops the record.
            if (value.isNull())
                break;
            key.push_back(value.toDouble());
        }
        // The first record of a key wins: if two records hold port 12, the later one is skipped,
        // which matches what findFirst would return.
        if (key.size() == keyFields.size() && !records_.count(key))
            records_.emplace(std::move(key), std::move(values));
    }
}

const RecordValues* RecordFinder::Find(const std::vector<double>& key) const
{
    // The key needs one value per key field, in the order of keyFields; a shorter or longer one
    // finds nothing.
    const auto found = records_.find(key);
    return found == records_.end() ? nullptr : &found->second;
}

void UpsertRecord(db::Recordset& table, const QString& criteria, const RecordKey& key,
                  const std::function<void(db::Recordset&)>& setFields)
{
    // FindRecord leaves the match as the current record, which is the one edit() opens. The key is
    // written only into a new record, since a match already holds it.
    if (FindRecord(table, criteria)) {
        table.edit();
    } else {
        table.addNew();
        for (const auto& [position, value] : key)
            table.setField(position, value);
    }
    setFields(table);
    table.update();
}

void AppendRecord(db::Recordset& table, const std::function<void(db::Recordset&)>& setFields)
{
    table.addNew();
    setFields(table);
    table.update();
}

void AppendRecordFrom(db::Recordset& table, const RecordValues* replaced,
                      const std::function<void(db::Recordset&)>& setFields)
{
    AppendRecord(table, [&](db::Recordset& record) {
        // The old values go in first so that setFields can overwrite them. They include the old
        // key fields, so setFields must write the key if it changes. Being a copy, the values stay
        // usable after the old record is deleted.
        if (replaced) {
            for (int position = 0; position < int(replaced->size()); ++position)
                record.setField(position, (*replaced)[std::size_t(position)]);
        }
        setFields(record);
    });
}

void ClearKey(const db::Recordset& keyRecords, const QString& deleteSql)
{
    if (!keyRecords.eof())
        gdbWork->execute(deleteSql);
}

RecordAppender::RecordAppender(db::Recordset& table, RecordKey key) : table_(table), key_(std::move(key)) {}

void RecordAppender::Append(const std::function<void(db::Recordset&)>& setFields)
{
    AppendRecord(table_, [&](db::Recordset& record) {
        for (const auto& [position, value] : key_)
            record.setField(position, value);
        setFields(record);
    });
    // Counted only after the update, so an append that throws is not counted.
    ++appended_;
}

namespace {

// Whether the table holds a record, wherever a walk left its current position.
bool HoldsARecord(const db::Recordset& table)
{
    // After a walk past the last record eof is true although records exist. Testing eof alone
    // would then skip the delete and leave the old records beside the new ones.
    return !(table.bof() && table.eof());
}

void AppendWithPlaceholder(RecordAppender& appender, const AppendRecords& appendRecords, const SetFields& placeholder)
{
    appendRecords(appender);
    // Tests what this save added, not what the table holds: records outside the delete's condition
    // do not stop the placeholder.
    if (appender.Appended() == 0 && placeholder)
        appender.Append(placeholder);
}

}  // namespace

void ClearAndAppend(db::Recordset& table, std::int16_t mmc, const AppendRecords& appendRecords,
                    const SetFields& placeholder, const QString& onlyWhere)
{
    const QString condition = onlyWhere.isEmpty() ? QString() : " WHERE " + onlyWhere;
    if (HoldsARecord(table))
        gdbWork->execute("DELETE * FROM " + QString::number(mmc) + condition);
    // This appender has no key, so appendRecords and the placeholder must write every key field
    // themselves.
    RecordAppender appender(table);
    AppendWithPlaceholder(appender, appendRecords, placeholder);
}

void DeleteByKeyAndAppend(db::Recordset& table, std::int16_t mmc, const KeyOfRecords& key,
                          const AppendRecords& appendRecords, const SetFields& placeholder,
                          const QString& alsoWhere)
{
    // With tenant_no, value 1 and "entry_no < 50" this gives " WHERE tenant_no =1 and (entry_no <
    // 50)". The brackets keep an "or" inside alsoWhere from reaching records of other keys.
    QString condition = " WHERE " + key.name + " =" + QString::number(key.value);
    if (!alsoWhere.isEmpty())
        condition += " and (" + alsoWhere + ")";
    // The query and the delete share one condition, so the delete runs exactly when there are
    // records for it to remove.
    gsSql = "SELECT * FROM " + QString::number(mmc) + condition;
    const auto keyRecords = gdbWork->openRecordset(gsSql);
    ClearKey(*keyRecords, "DELETE * FROM " + QString::number(mmc) + condition);
    RecordAppender appender(table, {{key.field, key.value}});
    AppendWithPlaceholder(appender, appendRecords, placeholder);
}
