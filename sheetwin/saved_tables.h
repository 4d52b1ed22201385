#pragma once
// The tables an on-line save of a sheet sends, each with its own verdict (link/request_end.h):
// held by the system, not known, refused, or never sent. The table is the unit of the save: a
// table that went (held, or not known with its typed rows kept) stays in the file, one refused or
// not sent goes back to the rows it had, and one box names them.

#include "db/db.h"
#include "link/request_end.h"

#include <QString>

#include <vector>

// Held, or not known with its typed rows kept: the table stays in the file. Refused or never
// sent: it goes back to its rows.
bool Went(const TableVerdict& table);
// How far a save reached: none of the tables it sent went (nothing of it stands), some did (only
// their rows may stand), or all did (also where it sent none).
enum class Reached { None, Some, All };
Reached ReachedOf(const std::vector<TableVerdict>& tables);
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
