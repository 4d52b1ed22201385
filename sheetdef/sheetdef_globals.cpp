/*
 * Defines the shared slot table; its card ids start at 255.
 */
#include "sheetdef/sheetdef_globals.h"

std::array<TSlotInfo, kSlotCount> gaSlots;
