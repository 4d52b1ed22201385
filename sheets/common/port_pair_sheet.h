#pragma once
// Port-pair sheets: each data row stands for two ports, column 0 the first, columns 1 and 2 the
// tenant's station numbers of both (the pair rows of FillStationRows). The fill shows the record
// of the first port; the save writes the row into the records of that port p and of p + 1, in
// that order, each by its own update. The trunk sheets of MMC 425, 4251, 426 and 427 have this
// shape; a sheet gives what one record shows and stores.

#include "sheets/common/storage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

struct SheetCall;
namespace grid {
class GridModel;
}

struct PortPairRecord {
    // Writes the data columns of a row from the first port's record (nullptr: none).
    std::function<void(SheetCall& call, int row, const RecordValues* record)> show;
    // Writes the fields of a port's record (being edited or added) from a row.
    std::function<void(SheetCall& call, int row, db::Recordset& record)> store;
    // A second key beside port_no (426: entry_no and the group index); empty name: none.
    QString subKeyName;
    int subKeyField = 0;
    int subKey = 0;
};

// The two ports a data row stands for: the port of column 0 and the next one.
std::array<std::int16_t, 2> PortsOfPairRow(const grid::GridModel& grid, int row);

// Builds the pair rows of the MMC's line types and shows each row's record.
void FillPortPairs(SheetCall& call, const PortPairRecord& sheet);

// Row upsert of both ports of every data row.
void SavePortPairs(SheetCall& call, const PortPairRecord& sheet);
