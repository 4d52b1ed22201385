/*
 * Picks a sheet window's toolbar state, hint line and tenant selector from fixed tables keyed by
 * MMC number. The two Apply functions write the results into the window; the others only look
 * values up and can be called without one. No state is kept here, so the set-up can be applied
 * again when a slice is redrawn. Buttons in the table are only switched off, never back on, while
 * Find, the hint and the selector are normally set either way.
 */
#include "sheetwin/sheet_setup.h"

#include "sheetwin/frmChild.h"
#include "sheetwin/mmc_lists.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/text_lookup.h"

namespace {

// An initializer_list doesn't own its elements. They live as long as the table here because the
// rules are brace-initialized in place at namespace scope.
struct DisabledButtons {
    std::initializer_list<int> mmcs;
    std::initializer_list<int> buttons;
};

const DisabledButtons kDisabledButtons[] = {
    {{108, 409, 432, 727, 754, 755, 850, 851, 856, 859, 990, 997},
     {kCmdSave, kCmdCut, kCmdCopy, kCmdPaste}},
    {{101, 201, 407, 424, 731, 740, 746, 801, 811, 847, 849, 8511}, {kCmdPrint}},
    {{606, 608, 609, 611, 612, 725, 806, 833}, {kCmdCut, kCmdCopy, kCmdPaste}},
    {{724}, {kCmdCopy, kCmdPaste}},
};

// Whether the MMC's tenant selector is enabled.
bool tenantSelectable(int mmc)
{
    return InMmcList(mmc, {431, 701, 803});
}

} // namespace

bool OffersFind(int mmc)
{
    // The spans hold three-digit numbers, so longer sub-codes are listed one by one. MMC 709 falls
    // between 705-708 and 710, which leaves Find off.
    return InMmcSpans(mmc, {{100, 104}, {108, 115}, {119, 125}, {207, 210}, {217, 217}, {221, 223},
                         {225, 225}, {300, 419}, {421, 430}, {501, 503}, {601, 604}, {606, 614},
                         {616, 616}, {701, 703}, {705, 708}, {710, 710}, {713, 714}, {718, 718},
                         {722, 724}, {728, 728}, {730, 730}, {732, 732}, {734, 734}, {741, 741},
                         {743, 743}, {748, 749}, {760, 760}, {802, 802}, {822, 824}, {840, 840},
                         {846, 846}, {851, 853}})
        || InMmcList(mmc, {1021, 1081, 3041, 3141, 4251, 4331});
}

std::optional<QString> HintLineOf(int mmc)
{
    using namespace sheetwin_text;
    // The leading space also keeps a hint from ever being empty, so the label stays visible.
    const auto hint = [](std::int16_t textId) { return QLatin1Char(' ') + LoadTitleString(textId); };
    switch (mmc) {
    case 100: return hint(kDndHint);
    case 102: return hint(kForwardHint);
    case 115: return hint(kProgrammedMessageHint);
    case 601: return hint(kGroupRingBackHint);
    case 722:
    case 723: return hint(kKeyFeatureListHint);
    case 820: return hint(kSignalGatewayDigitsHint);
    case 117:
    case 118: return std::nullopt;
    default: break;
    }
    if (InMmcSpans(mmc, {{829, 831}, {836, 838}, {840, 842}}) || InMmcList(mmc, {845, 848, 8411}))
        return hint(kIpAddressDigitsHint);
    return QString();
}

void ApplyToolbarRules(frmChild& window, int mmc)
{
    // There is no stop at the first match, so an MMC entered in several rules would lose the
    // buttons of each.
    for (const DisabledButtons& rule : kDisabledButtons) {
        if (!InMmcList(mmc, rule.mmcs))
            continue;
        for (int button : rule.buttons)
            window.tbrChild().setButtonEnabled(button, false);
    }
    window.tbrChild().setButtonEnabled(kCmdFind, OffersFind(mmc));
}

void ApplyHintAndTenant(frmChild& window, int mmc)
{
    // Without a value, as for MMC 117, both the caption and the visibility stay untouched; an
    // empty string hides the label.
    if (const std::optional<QString> hint = HintLineOf(mmc)) {
        window.lblInfo().setCaption(*hint);
        window.lblInfo().setVisible(!hint->isEmpty());
    }
    window.cboTenant().setEnabled(tenantSelectable(mmc));
}

