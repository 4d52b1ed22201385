/*
 * Saves the shared values of the active sheet into a per-window copy and writes such a copy back.
 * makeShared overwrites all six globals, so the outgoing sheet must be captured with ofActiveSheet
 * first.
 */
#include "sheetwin/kept_sheet_state.h"

#include "sheetdef/fill_dispatch.h"
#include "sheetwin/sheetwin_globals.h"

KeptSheetState::KeptSheetState()
    : sortColumn(kNoSortColumn)
{
}

KeptSheetState KeptSheetState::ofActiveSheet()
{
    KeptSheetState state;
    state.modified = gbSheetModified;
    state.uploaded = gbSheetUploaded;
    state.slotTable = gaSlots;
    state.keyStations = gaKeyStations;
    state.keysets = gaKeysets;
    state.sortColumn = gnSortColumn;
    return state;
}

void KeptSheetState::makeShared() const
{
    gbSheetModified = modified;
    gbSheetUploaded = uploaded;
    gaSlots = slotTable;
    gaKeyStations = keyStations;
    gaKeysets = keysets;
    gnSortColumn = sortColumn;
}
