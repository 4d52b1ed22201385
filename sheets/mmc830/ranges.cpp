// The fill and save procedures of MMC 830-839 and 8391 (FillDataOfMmc_830 and
// SaveDataOfMmc_830): the common frame around the cases that the sheet families of this folder
// register, one file per family. A sheet of one item per row states its rows with the field
// kinds of item_rows.h. 839 has no case: its table is opened and closed, nothing changes.

#include "sheetdef/fill_dispatch.h"
#include "sheets/common/sheet_frame.h"

namespace {

const SheetRangeRegistration range830(SheetRange::Mmc830, FillDataOfRange, SaveDataOfRange);

}  // namespace
