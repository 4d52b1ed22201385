/*
 * Starts with nothing modified, nothing awaiting upload and no edit accepted.
 */
#include "sheetwin/sheetwin_globals.h"

std::int16_t gbSheetModified = 0;
std::int16_t gbSheetUploaded = -1;
std::int16_t gbEditAccepted = 0;
QString gsCellTextBefore;
QString gsChosenValue;
