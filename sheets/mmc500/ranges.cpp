// The fill and save procedures of MMC 500-699 (FillDataOfMmc_500 and SaveDataOfMmc_500 for
// 500-509, then _510, _600, _610): the common frame around the cases that the sheet families
// of this folder register, one file per family.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range500(SheetRange::Mmc500, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range510(SheetRange::Mmc510, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range600(SheetRange::Mmc600, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range610(SheetRange::Mmc610, FillDataOfRange, SaveDataOfRange);

}  // namespace
