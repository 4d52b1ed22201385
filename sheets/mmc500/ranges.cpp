// The fill and save procedures of MMC 500-599 (FillDataOfMmc_500 and SaveDataOfMmc_500 for
// 500-509, then _510): the common frame around the cases that the sheet families of this
// folder register, one file per family.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range500(SheetRange::Mmc500, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range510(SheetRange::Mmc510, FillDataOfRange, SaveDataOfRange);

}  // namespace
