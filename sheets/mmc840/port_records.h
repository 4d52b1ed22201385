#pragma once
// The station sheets of this folder look each grid row's record up by its port. The positions
// are read in one pass, so that a fill of many stations does not search the table once a row.

#include "db/db.h"

#include <cstdint>
#include <map>

class PortRecords {
public:
    explicit PortRecords(db::Recordset& table);
    // Makes the port's first record current; false when the port has none.
    bool MoveTo(std::int16_t port);

private:
    db::Recordset& table_;
    std::map<std::int16_t, int> positions_;
};
