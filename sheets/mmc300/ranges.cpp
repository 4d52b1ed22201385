// The fill and save procedures of MMC 300-499 (FillDataOfMmc_300 and SaveDataOfMmc_300 for
// 300-309 and 408, then _310, _400, _410, _420 with 4251, _430): the common frame around the
// cases that the sheet families of this folder register, one file per family.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range300(SheetRange::Mmc300, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range310(SheetRange::Mmc310, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range400(SheetRange::Mmc400, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range410(SheetRange::Mmc410, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range420(SheetRange::Mmc420, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range430(SheetRange::Mmc430, FillDataOfRange, SaveDataOfRange);

}  // namespace
