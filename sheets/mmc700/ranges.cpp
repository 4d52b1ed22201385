// The fill and save procedures of MMC 700-739 (FillDataOfMmc_700 and SaveDataOfMmc_700 for
// 700-709, 7091 and 7092, then _710, _720, _730): the common frame around the cases that the
// sheet families of this folder register, one file per family.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range700(SheetRange::Mmc700, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range710(SheetRange::Mmc710, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range720(SheetRange::Mmc720, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range730(SheetRange::Mmc730, FillDataOfRange, SaveDataOfRange);

}  // namespace
