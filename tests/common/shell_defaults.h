#pragma once
// The shell's globals as the program starts: no database open, English, country 1, system 39,
// configuration version 175, off-line. Fixtures put them back before and after each test.

#include "shellstate/shell_globals.h"

inline void resetShellDefaults()
{
    gdbWork.reset();
    gdbSheetInfo.reset();
    gnLanguage = 0;
    gnCountry = 1;
    gnSystemId = 39;
    gnDbVersion = 175;
    gbOnLine = 0;
    gbResetRequired = 0;
    gnTransferMode = 0;
    gsDbPath.clear();
    gsOsLanguage.clear();
}
