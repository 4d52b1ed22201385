#pragma once
// A list of member stations down one grid column, stored in a block of port fields of the
// column's record. The fill shows each field in its own row, a gap as an empty cell; the save
// closes the gaps up and fills the rest of the block with the empty port.

#include "sheets/common/storage.h"

class PortStations;
struct SheetCall;

struct MemberBlock {
    int firstRow = 0;     // the first member row of the grid
    int firstField = 0;   // the field of that row's member
    int lastField = 0;    // the block's last field: lastField - firstField + 1 places
};

// Shows the members of a record (nullptr: none) in column col, from the block's first row to
// the grid's last. A row past the block's last field stays empty.
void ShowMembers(SheetCall& call, const PortStations& stations, const MemberBlock& block,
                 const RecordValues* record, int col);

// Stores the filled member cells of column col, closed up, then the empty port up to the
// block's last field. More filled cells than places fail the save, so nothing is written past
// the block.
void StoreMembers(SheetCall& call, const MemberBlock& block, db::Recordset& record, int col);
