#pragma once
// Two codes packed in one byte field: the low nibble in one column, the high nibble in
// another. Each column shows the code-list text of its nibble plus the column's offset; on
// saving, the words of the table stand for their nibble in either column whatever the code
// list says (they are compared before it, as the cells show them), and an empty cell is
// nibble 0. The trunk port options (MMC 425) pack a number type and a numbering plan so:
//     const NibblePair kNumberTypes = {.field = 22, .lowColumn = 24, .highColumn = 25,
//                                      .lowOffset = 40, .highOffset = 50,
//                                      .words = {{"UNKNOWN", 0}, {"EXTEN", 6}}};

#include "db/db.h"
#include "sheets/common/storage.h"

#include <QString>

#include <utility>
#include <vector>

struct SheetCall;

struct NibblePair {
    int field = 0;
    int lowColumn = 0;
    int highColumn = 0;
    int lowOffset = 0;
    int highOffset = 0;
    std::vector<std::pair<QString, int>> words;
};

// Null or 255 shows the default text of each column's number.
void ShowNibblePair(SheetCall& call, int row, const RecordValues& record, const NibblePair& pair);

// Stores high x 16 + low; a code beyond a nibble fails on storing into the byte field.
void StoreNibblePair(SheetCall& call, int row, db::Recordset& record, const NibblePair& pair);
