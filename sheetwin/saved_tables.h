#pragma once
// The tables an on-line save of a sheet sends, each with its own verdict (link/request_end.h):
// held by the system, not known, refused, or never sent. The table is the unit of the save: a
// table that went (held, or not known with its typed rows kept) stays in the file, one refused or
// not sent goes back to the rows it had, and one box names them.

#include "db/db.h"
#include "link/request_end.h"

#include <QString>

#include <vector>

// Refused or never sent: the table goes back to its rows.
bool DidNotGo(const TableVerdict& table);
// Some tables went and some did not: only their tables' rows may stand.
bool OnlySomeWent(const std::vector<TableVerdict>& tables);
// The save sent tables and none of them went: nothing of it stands.
bool NoneWent(const std::vector<TableVerdict>& tables);
// Every table the save sent is held (also when it sent none).
bool AllHeld(const std::vector<TableVerdict>& tables);

// A table's rows in their order, every field: to write again what a save wrote once a level of
// the transaction that held it has been undone.
struct TableRows {
    QString table;
    std::vector<std::vector<db::Value>> rows;
};

// The rows the file holds now of the tables that went (held or not known).
std::vector<TableRows> RowsOfTablesThatWent(db::Database& work, const std::vector<TableVerdict>& tables);
// Puts each table's rows in place of what it holds.
void WriteRows(db::Database& work, const std::vector<TableRows>& tables);
