#pragma once
// The system's configuration tables as the simulator keeps them, and their wire form. The
// message map of the definitions database names the table of each message and the wire
// width of each field; a field's own type says whether a width of 1 or 2 is a number or
// characters. Written from the wire rules alone, not from the program's transfer code, so a
// fault on one side shows up against the other.

#include "db/db.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace sim {

// Who the simulated system is, for the masks of the message map.
struct MapIdentity {
    int country = 1;
    int systemNumber = 39;
    int version = 175;
};

struct TableMap {
    int table = 0;
    int fieldCount = 0;
    int recordSize = 0;
    std::vector<int> widths;   // a missing or Null width counts as 1
};

// The first row of the message that applies to the identity.
std::optional<TableMap> findTableMap(db::Database& definitions, int msgId, const MapIdentity& identity);

// The records of the table, each in recordSize bytes.
QByteArray encodeTable(db::Database& store, const TableMap& map);
// Replaces the records of the table by the whole records in `data`; the fault and restart log
// (997) replaces only the entries the data carries, by their group and number.
void decodeTable(db::Database& store, const TableMap& map, const QByteArray& data);

} // namespace sim
