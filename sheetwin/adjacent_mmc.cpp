/*
 * Finds the sheet's MMC in the menu item list, steps from there in the wanted direction past the
 * entries to be skipped, and opens the entry it lands on. The active sheet gets its save question
 * first, and a refusal there ends the move. The target is handed to OpenMmcSheet through the
 * shared gsSelectedItem, which therefore has to be set before the call.
 */
#include "sheetwin/adjacent_mmc.h"

#include "core/dialogs.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheet_commands.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/shell_globals.h"

namespace {

using namespace sheetwin_text;

bool skipped(const TMenuItem& item)
{
    return gbOnLine != -1 && (item.MmcGroup == 6 || item.MmcGroup == 8);
}

void tellListEnd(std::int16_t mmc, std::int16_t text, std::int16_t title)
{
    dialogs::msgBox(LoadTitleString(kListEndPrefix) + " " + QString::number(mmc) + " " + LoadTitleString(text),
                    dialogs::OKOnly | dialogs::Information, LoadTitleString(title));
}

} // namespace

void GoToAdjacentMmc(std::uint8_t command, std::int16_t mmc)
{
    if (frmChild* active = ActiveSheetWindow()) {
        if (!SaveBeforeLeaving(*active))
            return;
    }
    // The sub-codes of the MMC 709 sheet stand in the list as 709.
    const std::int16_t listed = mmc == 7091 || mmc == 7092 ? std::int16_t(709) : mmc;
    const int count = int(gaMenuItems.size());
    int at = 0;
    while (at < count && gaMenuItems[std::size_t(at)].MmcNo != listed)
        ++at;
    // An MMC that is not in the list has no neighbours, so nothing opens and no message appears.
    if (at == count)
        return;
    const int step = command == kCmdPrevious ? -1 : 1;
    // The step comes before the test, so the search leaves the current entry even when that one is
    // not skipped.
    do
        at += step;
    while (at >= 0 && at < count && skipped(gaMenuItems[std::size_t(at)]));
    if (at < 0) {
        tellListEnd(mmc, kFirstMmc, kFirstMmcTitle);
        return;
    }
    if (at >= count) {
        tellListEnd(mmc, kLastMmc, kLastMmcTitle);
        return;
    }
    gsSelectedItem = QString::number(gaMenuItems[std::size_t(at)].Index);
    OpenMmcSheet();
}
