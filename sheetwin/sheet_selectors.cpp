// The tenant and group selectors of the sheet window: choosing another slice saves the one on
// screen if the user wants and fills the grid again; a few sheets use the group selector as a
// value of the sheet, and the MMC 709 sheet switches between its three sub-codes with it.

#include "sheetwin/frmChild.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "link/session_events.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_reading.h"
#include "sheetwin/sheet_commands.h"
#include "sheetwin/sheet_link.h"
#include "sheetwin/sheet_setup.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <QComboBox>

#include <algorithm>
#include <array>

namespace {

using namespace sheetwin_text;

constexpr int kMaxEntries606 = 250;

QString T(std::int16_t id)
{
    return LoadTitleString(id);
}

// The list position of a selector's entry, 0 when its text is empty or nothing is selected.
int positionOf(const HostCombo& selector)
{
    if (vb::Trim(selector.Text()).isEmpty() || selector.ListIndex() < 0)
        return 0;
    return selector.ListIndex();
}

std::int16_t codeOfGroup853(const HostCombo& selector)
{
    if (vb::Trim(selector.Text()).isEmpty() || selector.ListIndex() < 0)
        return 0;
    auto items = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM item_select WHERE mmc_no = 853"));
    const std::int16_t code = GetItemIdByText(*items, vb::Trim(selector.Text()), 1);
    items->close();
    return code;
}

struct SubCode709 {
    const char* mmc;
    std::int16_t msgId;
};
constexpr std::array<SubCode709, 3> kSubCodes709 = {{{"709", 112}, {"7091", 113}, {"7092", 114}}};

} // namespace

void frmChild::rememberShownSlice()
{
    shownTenant_ = cboTenant_->Text();
    shownGroup_ = cboGroup_->Text();
}

void frmChild::restoreShownSlice()
{
    cboTenant_->setText(shownTenant_);
    cboGroup_->setText(shownGroup_);
}

void frmChild::fillChosenSlice()
{
    MakeEditStateCurrent();   // the fill sorts by this sheet's column
    FillSheet(MmcNumber(), Index1(), Index2());
    rememberShownSlice();
    ShowCurrentCell();
    MakeEditStateCurrent();
}

void frmChild::ShowStoredSlice()
{
    MakeEditStateCurrent();   // the drawing loads this sheet's slot table and key pages
    const std::int16_t mmc = MmcNumber();
    DrawSheet(mmc, Index1(), Index2());
    restoreShownSlice();
    ApplyToolbarRules(*this, mmc);
    ApplyHintAndTenant(*this, mmc);
    ShowCurrentCell();
    MakeEditStateCurrent();
}

bool frmChild::leaveShownSlice(const std::function<bool()>& save)
{
    if (gbSheetModified == -1) {
        const int answer = AskSaveQuestion();
        if (answer == dialogs::Cancel || (answer == dialogs::Yes && !save())) {
            restoreShownSlice();
            return false;
        }
    }
    gbSheetModified = 0;
    return true;
}

// Saves the slice on screen without uploading it, when the user wants; false when the user
// cancelled or the save failed.
bool frmChild::saveShownSlice()
{
    return leaveShownSlice([this] {
        // On-line the slice waits for its upload in the work database, which only a session
        // that still reaches the system may take; the end of the session names the sheet.
        if ((gbOnLine == -1 && EndAwaitingRoutine() != LINK_OK) || SaveSheetOfWindow(*this) != SaveOutcome::Saved)
            return false;
        gbSheetUploaded = 0;
        return true;
    });
}

void frmChild::chooseValue606()
{
    gbEditAccepted = -1;
    grid::GridModel& grid = *grdForm_;
    std::int16_t sum = 0;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString text = vb::Trim(grid.TextMatrix(row, 2));
        if (!text.isEmpty())
            sum = vb::CInt(sum + vb::Val(text));
    }
    const double value = vb::Val(cboGroup_->Text());
    const int highest = kMaxEntries606 - sum;
    if (value < 0 || value > highest) {
        dialogs::msgBox(T(kRangeFrom) + " 0 " + T(kRangeTo) + " " + QString::number(highest) + T(kRangeEnd),
                        dialogs::OKOnly | dialogs::Critical, T(kRangeTitle));
        cboGroup_->setListIndex(int(vb::Val(lblIndex2_->Caption())));
        return;
    }
    lblIndex2_->setCaption(QString::number(value));
    gbSheetModified = -1;
}

std::int16_t frmChild::pageOfSubCode(int mmc)
{
    const auto page = std::find_if(kSubCodes709.begin(), kSubCodes709.end(),
                                   [mmc](const SubCode709& subCode) { return QString::number(mmc) == QLatin1String(subCode.mmc); });
    return page == kSubCodes709.end() ? 0 : std::int16_t(page - kSubCodes709.begin());
}

void frmChild::chooseSubCode709()
{
    if (!leaveShownSlice([this] {
            ExcutetbrChildFunction(kCmdSave);
            return !LastSaveFailed();
        }))
        return;
    // The session ended behind the save (another PC's notice): the window closed with it.
    if (IsUnloading())
        return;
    const int position = cboGroup_->ListIndex();
    if (position < 0 || position >= int(kSubCodes709.size()))
        return;
    const QString previousMmc = txtMmc_->Text();
    const QString previousIndex2 = lblIndex2_->Caption();
    lblIndex2_->setCaption(QString::number(position));
    txtMmc_->setText(QLatin1String(kSubCodes709[position].mmc));
    if (gbOnLine == -1) {
        const std::uint8_t outcome = CurrentSheetLink().RequestMessage(kSubCodes709[position].msgId, kNoSubIndex, QString());
        if (!SheetRequestWentThrough(outcome, T(kNoData))) {
            gsSelectedItem.clear();
            txtMmc_->setText(previousMmc);
            lblIndex2_->setCaption(previousIndex2);
            restoreShownSlice();
            return;
        }
    }
    fillChosenSlice();
}

void frmChild::cboGroup_Click()
{
    const std::int16_t mmc = MmcNumber();
    switch (mmc) {
    case 606:
        chooseValue606();
        return;
    case 512:
    case 889:
        lblIndex2_->setCaption(QString::number(vb::Val(cboGroup_->Text())));
        gbSheetModified = -1;
        return;
    case 709:
    case 7091:
    case 7092:
        chooseSubCode709();
        return;
    case 816:
    case 847:
    case 849:
        gbSheetModified = -1;
        return;
    default:
        break;
    }
    if (!saveShownSlice())
        return;
    lblIndex1_->setCaption(QString::number(positionOf(*cboTenant_)));
    lblIndex2_->setCaption(QString::number(mmc == 853 ? codeOfGroup853(*cboGroup_) : positionOf(*cboGroup_)));
    fillChosenSlice();
}

void frmChild::cboTenant_Click()
{
    if (!saveShownSlice())
        return;
    lblIndex1_->setCaption(QString::number(positionOf(*cboTenant_)));
    lblIndex2_->setCaption(QString::number(positionOf(*cboGroup_)));
    fillChosenSlice();
}

void frmChild::cboGroup_KeyDown(int keyCode, int)
{
    static constexpr std::array<int, 5> kTypedSelection = {105, 304, 314, 433, 722};
    if (keyCode != 13 || std::find(kTypedSelection.begin(), kTypedSelection.end(), MmcNumber()) == kTypedSelection.end())
        return;
    const QString typed = vb::Trim(cboGroup_->Text());
    if (!typed.isEmpty()) {
        for (int i = 0; i < cboGroup_->ListCount(); ++i) {
            if (cboGroup_->List(i) == typed) {
                cboGroup_->setListIndex(i);
                return;
            }
        }
        dialogs::msgBox(T(kNoSuchEntry), dialogs::OKOnly | dialogs::Information, T(kNotFoundTitle));
    }
    cboGroup_->widget()->setFocus();
}
