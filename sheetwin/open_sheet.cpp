#include "sheetwin/open_sheet.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "db/read_transaction.h"
#include "link/link_globals.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheet_commands.h"
#include "sheetwin/sheet_link.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <optional>

namespace {

using namespace sheetwin_text;

constexpr std::int16_t kMsgAskedValue = 237;

QString T(std::int16_t id)
{
    return LoadTitleString(id);
}

void tell(const QString& text, const QString& title = {})
{
    dialogs::msgBox(text, dialogs::OKOnly | dialogs::Information, title);
}

frmChild* windowOfMmc(std::int16_t mmc)
{
    for (frmChild* sheet : OpenSheetWindows()) {
        if (sheet->MmcNumber() == mmc)
            return sheet;
    }
    return nullptr;
}

void closeWindowOfMmc(std::int16_t mmc)
{
    if (frmChild* sheet = windowOfMmc(mmc)) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(sheet->parentWidget()))
            Windows().sheetArea()->setActiveSubWindow(frame);
        sheet->Unload();
    }
}

// The text of a refusal for an item the system or database lacks, or nothing.
std::optional<QString> refusalOf(const TMenuItem& item)
{
    if (item.MmcGroup == 7 && gbSystemOption5 == 0)
        return T(kNoOption5) + "\r\n" + T(kNoOption5More);
    if (item.MsgId == 157 && gnWbsType == 2)
        return T(kNotWithWbs2);
    if ((item.MsgId == 213 || item.MsgId == 189) && gbSystemOption39 == -1)
        return T(kNotWithOption39);
    return std::nullopt;
}

// Downloads the item's messages; false when no window may open.
bool download(const TMenuItem& item)
{
    QString text;
    if (item.MsgId == kMsgAskedValue) {
        const QString value = dialogs::inputBox(T(kAskValue237), T(kAskValue237Title));
        if (value.isEmpty()) {
            tell(T(kValueMissing) + T(kValueMissingMore), T(kInputTitle));
            return false;
        }
        text = RequestTextOf237(value);
    }
    SheetLink& link = CurrentSheetLink();
    link.EnableIdleTimers(false);
    Windows().showProgress(item.Text, T(kProgressReceiving));
    for (std::int16_t msgId : DownloadRequestsOf(item.MsgId)) {
        const std::uint8_t outcome = link.RequestMessage(msgId, kNoSubIndex, text);
        // The sheet shows only rows the system sent in this open.
        if (!SheetRequestWentThrough(outcome, QStringLiteral("No corresponding MMC....")))
            return false;
    }
    return true;
}

void openWindow()
{
    QWidget* mainWindow = Windows().mainWindow();
    if (!mainWindow)
        return;
    // Made inside the main window, hidden until its frame takes it: its controls find their
    // screen through the main window instead of searching the screens for a window of their own.
    auto* sheet = new frmChild(mainWindow);
    Windows().addChildWindow(sheet, {sheet->ArrangedMinimum(), true});
    ++gnOpenSheets;
}

} // namespace

std::vector<std::int16_t> DownloadRequestsOf(std::int16_t msgId)
{
    switch (msgId) {
    case 6:
    case 173: return {111, msgId};
    case 12: return {181, 12};
    case 41:
    case 117: return {206, msgId};
    case 46: return {228, 46};
    case 47: return {229, 47};
    case 62: return {57, 62};
    case 82: return {241, 82};
    case 89: return {88, 89};
    case 95: return {23, 95};
    case 144: return {145, 144};
    case 163: return {163, 15};
    default: return {msgId};
    }
}

QString RequestTextOf237(const QString& value)
{
    return value.size() >= 6 ? value.left(6) : value.rightJustified(6, u'0');
}

namespace {

// The entry of gaMenuItems that gsSelectedItem names; none when it names none.
std::optional<TMenuItem> selectedMenuEntry()
{
    if (gsSelectedItem.isEmpty())
        return std::nullopt;
    const double index = vb::Val(gsSelectedItem);
    if (index < 0 || index >= double(gaMenuItems.size()))
        return std::nullopt;
    return gaMenuItems[std::size_t(index)];
}

// Whether the session the open began in has ended, or its end awaits the running routine.
bool sessionEndedSince(bool wasOnLine)
{
    return wasOnLine && (gbOnLine != -1 || EndAwaitingRoutine() != LINK_OK);
}

// The sheets the open leaves are saved if the user wants: the active one, and a sheet of the
// item's MMC behind it (the Window menu brings a sheet to the front without asking), which
// closes for the new one. False when the user cancelled or a save failed.
bool settleSheetsLeft(const TMenuItem& item, bool wasOnLine)
{
    frmChild* active = gnOpenSheets > 0 ? ActiveSheetWindow() : nullptr;
    const bool activeCloses = active && active->MmcNumber() == item.MmcNo;
    if (active && !SaveBeforeLeaving(*active, !activeCloses))
        return false;
    frmChild* behind = activeCloses || sessionEndedSince(wasOnLine) ? nullptr : windowOfMmc(item.MmcNo);
    return !behind || SaveBeforeLeaving(*behind, false);
}

} // namespace

void OpenMmcSheet()
{
    const std::optional<TMenuItem> item = selectedMenuEntry();
    const bool wasOnLine = gbOnLine == -1;
    if (!item) {
        gsSelectedItem.clear();
        return;
    }
    // The sheet shown stays (Cancel on a save question, or a save that failed): the tree marks
    // it again, not the node that did not open.
    if (!settleSheetsLeft(*item, wasOnLine)) {
        if (frmChild* shown = ActiveSheetWindow())
            Windows().markSheetInTree(shown->MmcNumber());
        gsSelectedItem.clear();
        return;
    }
    // A save question is a wait, and its save may end the session (another
    // PC's notice behind it): nothing opens on a session that ended meanwhile.
    if (gsSelectedItem.isEmpty() || sessionEndedSince(wasOnLine)) {
        gsSelectedItem.clear();
        return;
    }
    closeWindowOfMmc(item->MmcNo);
    if (gnOpenSheets >= kMaxSheetWindows) {
        tell(T(kTooManyWindows), T(kTooManyWindowsTitle));
        gsSelectedItem.clear();
        return;
    }
    if (const std::optional<QString> refusal = refusalOf(*item)) {
        tell(*refusal);
        gsSelectedItem.clear();
        return;
    }
    const bool onLine = gbOnLine == -1;
    if (!onLine || download(*item)) {
        // The window's texts, rules and rows read in one snapshot of each file.
        const DefinitionsSnapshot definitions;
        const db::ReadTransaction configurationReads(gdbWork);
        openWindow();
    }
    gsSelectedItem.clear();
    Windows().hideProgress();
    if (gbOnLine == -1)
        CurrentSheetLink().EnableIdleTimers(true);
}
