// The fill and save procedures of MMC 840-844, 846-849 and 8411 (FillDataOfMmc_840 and
// SaveDataOfMmc_840): the common frame around the cases that the sheet families of this folder
// register, one file per family. The sheets show their items with the field kinds of
// sheets/mmc830/item_rows.h. 843 has no case: its table is opened and closed, nothing changes.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range840(SheetRange::Mmc840, FillDataOfRange, SaveDataOfRange);

}  // namespace
