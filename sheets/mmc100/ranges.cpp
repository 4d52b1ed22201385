// The fill and save procedures of MMC 100-109 (FillDataOfMmc_100, SaveDataOfMmc_100) and
// 110-199 (FillDataOfMmc_110, SaveDataOfMmc_110): the common frame around the cases that the
// sheet families of this folder register.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range100(SheetRange::Mmc100, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range110(SheetRange::Mmc110, FillDataOfRange, SaveDataOfRange);

}  // namespace
