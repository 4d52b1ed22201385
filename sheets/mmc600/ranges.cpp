// The fill and save procedures of MMC 600-699 (FillDataOfMmc_600 and SaveDataOfMmc_600 for
// 600-609, FillDataOfMmc_610 and SaveDataOfMmc_610 for 610-699): the common frame around the
// cases that the sheet families of this folder register, one file per family.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range600(SheetRange::Mmc600, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range610(SheetRange::Mmc610, FillDataOfRange, SaveDataOfRange);

}  // namespace
