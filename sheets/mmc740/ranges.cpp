// The fill and save procedures of MMC 740-829 (FillDataOfMmc_740 and SaveDataOfMmc_740 for
// 740-749, _750 for 750-799 with 7511 and 7531, _800 for 800-809, _810 for 810-829): the
// common frame around the cases that the sheet families of this folder register, one file per
// family. A number without a case opens and closes its table and changes nothing.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range740(SheetRange::Mmc740, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range750(SheetRange::Mmc750, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range800(SheetRange::Mmc800, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range810(SheetRange::Mmc810, FillDataOfRange, SaveDataOfRange);

}  // namespace
