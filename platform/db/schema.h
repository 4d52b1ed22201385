#pragma once
// Table definitions: typed CREATE TABLE, indexes, COUNTER fields, reading them back,
// renaming, default changes and the copy of a table into another file.

#include "database_impl.h"
#include "sqltranslate.h"

namespace db::schema {

TableDef readTableDef(Database::Impl& db, const QString& table);   // kErrCannotOpenTable
bool hasTable(Database::Impl& db, const QString& table);
QStringList tableNames(Database::Impl& db);

void createTable(Database::Impl& db, const TableDef& def);
void createIndex(Database::Impl& db, const QString& table, const IndexDef& index);
void dropIndex(Database::Impl& db, const QString& table, const QString& index);
void renameTable(Database::Impl& db, const QString& from, const QString& to);
void setFieldDefault(Database::Impl& db, const QString& table, const QString& field, const Value& v);

// SELECT ... INTO target [IN 'file'] FROM source [IN 'file'] ...: creates the target with the
// source's field types and defaults and copies the rows; returns their number. A source in
// another file is read through a read-only handle of its own; the target is written through
// this handle, inside its open transaction.
int copyInto(Database::Impl& db, const sql::ActionQuery& q);

}  // namespace db::schema
