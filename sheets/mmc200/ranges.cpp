// The fill and save procedures of MMC 200-209 (FillDataOfMmc_200, SaveDataOfMmc_200) and
// 210-299 (FillDataOfMmc_210, SaveDataOfMmc_210): the common frame around the cases that the
// sheet families of this folder register.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range200(SheetRange::Mmc200, FillDataOfRange, SaveDataOfRange);
const SheetRangeRegistration range210(SheetRange::Mmc210, FillDataOfRange, SaveDataOfRange);

}  // namespace
