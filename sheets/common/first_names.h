#pragma once
// The names of a definitions table of ids and names (card_define, device_define): each id's
// first row, whatever its masks, since a sheet names what the stored tables hold.

#include <QString>

#include <map>

namespace db {
class Recordset;
}

// The name a row holds in field 1, as stored.
QString StoredName(const db::Recordset& row);

// `nameOf` reads the name from a row: DeviceName for device_define's name in the language shown.
std::map<long long, QString> FirstNamesById(const QString& definitionTable,
                                            QString (*nameOf)(const db::Recordset&) = StoredName);
