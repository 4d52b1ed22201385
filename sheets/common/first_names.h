#pragma once
// The names of a definitions table of ids and names (card_define, device_define): each id's
// first row, whatever its masks, since a sheet names what the stored tables hold.

#include <QString>

#include <map>

std::map<long long, QString> FirstNamesById(const QString& definitionTable);
