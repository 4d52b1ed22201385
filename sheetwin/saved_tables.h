#pragma once
// The tables an on-line save of a sheet sends, each with its own verdict: held by the system,
// not known, refused, or never sent. The table is the unit of the save: a table that went (held,
// or not known with its typed rows kept) stays in the file, one refused or not sent goes back to
// the rows it had, and one box names them.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <vector>

// Lost: refused or never sent, and the sheet closed with the session, the changes with it.
enum class Verdict { Held, NotKnown, Refused, NotSent, Lost };

struct TableVerdict {
    std::int16_t msgId;
    Verdict verdict;
};

// The verdict of a table whose upload ended in `state` (a link state).
Verdict VerdictOf(std::uint8_t state);

// Some tables went and some did not: only their tables' rows may stand.
bool OnlySomeWent(const std::vector<TableVerdict>& tables);

// The tables of the save named under their leads (held, not known, refused, not sent), as the
// save's box or the end of the session tells them.
QString TablesText(const std::vector<TableVerdict>& tables);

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
