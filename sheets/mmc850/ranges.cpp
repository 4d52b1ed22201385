// The fill and save procedures of MMC 850-899, 8511 and 8601 (FillDataOfMmc_850 and
// SaveDataOfMmc_850): the common frame around the cases that the sheet families of this folder
// register, one file per family. A number without a case opens and closes its table and
// changes nothing.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range850(SheetRange::Mmc850, FillDataOfRange, SaveDataOfRange);

}  // namespace
