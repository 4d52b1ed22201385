#pragma once
// What the sheets of MMC 850-899 share on the grid and the tables: hidden rows that keep their
// texts, left-aligned ranges, rows added at the bottom, record counts and the card list.

#include "db/db.h"

#include <QString>

#include <memory>

struct SheetCall;
namespace grid {
class GridModel;
}

// Hides a row (RowHeightMin 0, RowHeight 0); its texts stay, and a save still reads them.
void HideRow(grid::GridModel& grid, int row);
// Shows a row again at the height of a sheet row.
void ShowRow(grid::GridModel& grid, int row);
// Left alignment, vertically centred, of the cells of a range.
void AlignLeft(grid::GridModel& grid, int row1, int col1, int row2, int col2);
// Adds a row at the bottom and returns its index.
int AddRowAtBottom(grid::GridModel& grid);
// The records of a recordset (0 when empty); the first record is current afterwards.
int CountRecords(db::Recordset& records);

// The records of a station sheet that its save replaces: those of the ports the grid lists, and
// those of ports that are no longer a station of the MMC's line types in either tenant. The
// stations the grid does not list (the other tenant's) keep their records.
void ClearStationRecords(const SheetCall& call);

// The cards of the definitions ("SELECT * FROM card_define "), read once per fill.
class CardList {
public:
    CardList();
    // The card's name; text 10000 for Null, 255 or an id the list lacks.
    QString NameOf(const db::Value& id);

private:
    std::unique_ptr<db::Recordset> cards_;
};
