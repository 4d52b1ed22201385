#pragma once
// Jet SQL as the program writes it, turned into SQLite statements or into the parts the
// database layer carries out itself (dynasets, table copies, table definitions).

#include "db/db.h"
#include "lexer.h"

namespace db::sql {

// Tokens [begin, end) rewritten for SQLite: names quoted (numeric table names, columns
// that are SQLite keywords), Jet strings as SQLite strings, True/False as -1/0, & as ||.
QString translate(const std::vector<lex::Token>& tokens, size_t begin, size_t end);

// A SELECT for openRecordset.
struct SelectQuery {
    bool simple = false;    // one table with plain columns: a dynaset; otherwise a snapshot
    QString table;          // simple: the table's name
    QStringList columns;    // simple: the columns listed, empty for *
    QString where;          // simple: the condition for SQLite, empty when none
    QString orderBy;        // simple: the order for SQLite, empty when none
    QString sqlite;         // the whole statement for SQLite
};
SelectQuery parseSelect(const QString& jet);

// A statement for execute().
struct ActionQuery {
    enum Kind { Plain, Select, SelectInto, CreateTable, CreateIndex, DropIndex };
    Kind kind = Plain;
    QString table;          // the table written (Plain, DropIndex, CreateIndex), when known
    bool removesRows = false;  // DELETE or DROP TABLE
    bool countsRows = false;   // INSERT, UPDATE, DELETE: execute() returns the rows changed
    QString sqlite;         // Plain: the statement for SQLite
    // SelectInto: SELECT <columns> INTO target [IN 'file'] FROM source [IN 'file'] <rest>
    QString target;
    QString file;
    QString sourceTable;    // the table after FROM
    QString sourceFile;     // the file that holds the source table; empty: this one
    QString sourceSelect;   // the SELECT part for SQLite
    TableDef tableDef;      // CreateTable
    IndexDef index;         // CreateIndex, DropIndex
};
ActionQuery parseAction(const QString& jet);

}  // namespace db::sql
