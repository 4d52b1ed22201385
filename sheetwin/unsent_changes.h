#pragma once
// What of the open sheets' changes has not reached the system (off-line: the file), as the end of
// a session names it: a sheet whose changes wait for saving, or, where its last save sent only
// some of its tables and the sheet still shows what that save was sent from, those tables alone.

#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/saved_tables.h"
#include "shellstate/shell_globals.h"

#include <QStringList>

#include <array>
#include <vector>

class frmChild;
enum class SaveOutcome;

// What the technician typed into a sheet, taken before its save: its cells, and what the sheet
// keeps beside its grids (the card sheet's slot table, its cards and their ports' devices; the
// WBS type and the reset request that a save of 845 or 830 sets). The one snapshot settles the
// sheet after its save and tells whether the sheet still shows what a save was sent from.
class SheetTyping {
public:
    explicit SheetTyping(frmChild& sheet);
    // What the sheet keeps beside its grids follows what it shows after the save: what the save
    // left where the save stood; where the sheet keeps its changes, what was typed, so that the
    // next save sends exactly that; where it shows the file again, the slot table that loaded.
    void settleAfter(SaveOutcome outcome) const;
    // Its cells, cards and devices are what the sheet shows now.
    bool shownBy(frmChild& sheet) const;

private:
    QStringList cells_;
    std::array<TSlotInfo, kSlotCount> slots_ = gaSlots;
    std::uint8_t wbsType_ = gnWbsType;
    std::int16_t resetRequired_ = gbResetRequired;
};

// Whether the sheet's changes wait for saving: modified, or on-line saved without being uploaded.
bool SheetWaitsForSaving(const frmChild& sheet);

// What the sheet's save of `typed` sent, each table with its verdict: where only some tables went,
// those that did not (refused or never sent) are what its changes still hold, until the sheet shows
// other typing. A save that sent nothing changed nothing: what an earlier save left stays.
void KeepTablesLeft(frmChild& sheet, const SheetTyping& typed, const std::vector<TableVerdict>& tables);

// The sheet windows whose changes wait for saving, as "MMC 102 : title" lines, in the order
// they were opened; a sheet whose tables are named by TablesLostWithSheets is not.
QStringList UnsavedSheets();

// The tables of open sheets that a save left (their message ids).
std::vector<std::int16_t> TablesLostWithSheets();
