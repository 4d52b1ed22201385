/*
 * Checks a cell after its edit and either leaves it, refuses it or changes cells that depend on
 * it. A rule row looked up for the MMC gives the cell an action number and a parameter; cells
 * without an action go through checks written out per MMC. The verdict travels in the shared
 * gbEditAccepted, where -1 means accepted, and later steps read it before they go on. The text
 * from before the edit has to stand in gsCellTextBefore when the rules start.
 */
#include "sheetwin/after_edit_rules.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edit_validators.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/mmc_rules.h"
#include "sheetwin/number_plan.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"

namespace {

// The tenant or group index of the sheet: its label's number while the selector shows an entry.
std::int16_t selectorIndex(HostCombo& selector, HostLabel& label)
{
    if (selector.ListIndex() < 0 || selector.Text().isEmpty())
        return 0;
    return IntValue(label.Caption());
}

bool inPortRange430(const grid::GridModel& grid, int row)
{
    const double port = vb::Val(grid.TextMatrix(row, 0));
    return port >= 112 && port <= 141;
}

// Holds one edit while its rules run, so that the steps share the cell, its new text and the
// tenant and group numbers. It keeps references to the sheet and its grid and must not outlive
// them.
class AfterEdit {
public:
    AfterEdit(EditedSheet& sheet, std::int16_t mmc, int row, int col)
        : sheet_(sheet), grid_(sheet.grdForm()), mmc_(mmc), row_(row), col_(col)
    {
    }

    void run();

private:
    bool accepted() const { return gbEditAccepted == -1; }
    QString cell(int row, int col) const { return CellText(grid_, row, col); }

    void runAction(int action, const db::Value& parameter);
    void followUps();
    void emptyEntry();
    void uniqueIn303();
    void withoutAction();
    void mmc805();
    void memberOfGroup(std::int16_t planKind);

    EditedSheet& sheet_;
    grid::GridModel& grid_;
    std::int16_t mmc_;
    int row_;
    int col_;
    QString text_;
    std::int16_t tenant_ = 0;
    std::int16_t group_ = 0;
};

void AfterEdit::run()
{
    tenant_ = selectorIndex(sheet_.cboTenant(), sheet_.lblIndex1());
    group_ = selectorIndex(sheet_.cboGroup(), sheet_.lblIndex2());
    gbEditAccepted = -1;
    text_ = cell(row_, col_);
    // An unchanged cell counts as accepted and skips everything, including the follow-ups.
    if (text_ == gsCellTextBefore)
        return;
    gbEditAccepted = 0;
    const auto rule = EditRuleRow::Find(QStringLiteral("AfterEdit"), mmc_);
    const int index = rule ? rule->IndexOf(row_, col_) : 0;
    const int action = rule ? rule->Kind(index) : 0;
    // Acceptance is the starting point for the checks, so an action that finds nothing wrong need
    // not set it.
    gbEditAccepted = -1;
    if (action <= 0) {
        withoutAction();
        return;
    }
    // An emptied cell has nothing to check, except under actions 5, 7 and 8, which handle the
    // empty text themselves. The follow-ups run in either case.
    if (!text_.isEmpty() || action == 5 || action == 7 || action == 8)
        runAction(action, rule->Parameter(index));
    followUps();
}

void AfterEdit::runAction(int action, const db::Value& parameter)
{
    switch (action) {
    case 1:
        CheckNumberInPlan(grid_, row_, col_, IntValue(parameter.toText()), tenant_, text_);
        // The uniqueness check is only worth making for a number the plan has accepted.
        if (mmc_ == 303 && accepted())
            uniqueIn303();
        break;
    case 2: {
        // The parameter packs two limits of four characters each: "01000250" allows 100 to 250.
        const QString range = parameter.toText();
        CheckValueRange(grid_, row_, col_, IntValue(vb::Mid(range, 1, 4)), LongValue(vb::Mid(range, 5, 4)),
                        LongValue(text_));
        break;
    }
    case 3:
        CheckMinimumLength(grid_, row_, col_, LongValue(parameter.toText()), std::int32_t(text_.size()));
        break;
    case 4:
        ConfirmMaximumLength(grid_, row_, col_, LongValue(parameter.toText()), std::int32_t(text_.size()));
        break;
    case 5:
        RestoreIfEmpty(grid_, row_, col_, text_);
        break;
    case 7:
        // Only one of the two calls can run, since emptyEntry leaves text_ as it is.
        if (text_.isEmpty())
            emptyEntry();
        if (!text_.isEmpty() && accepted())
            ApplyMmcSpecialAfterEdit(sheet_, mmc_, row_, col_, text_);
        break;
    case 6:
        ApplyMmcSpecialAfterEdit(sheet_, mmc_, row_, col_, text_);
        break;
    case 8:
        ApplyTenantRowAction(sheet_, mmc_, row_, col_, text_, parameter.textOr(), tenant_, group_);
        break;
    case 9:
        CheckIpAddress(grid_, text_, row_, col_);
        break;
    default:
        break;
    }
}

// MMC 430 copies a port setting to every port of the range 112-141; MMC 763 falls back to LCR.
void AfterEdit::followUps()
{
    // A refused value must not be spread to the other ports.
    if (!accepted())
        return;
    if (mmc_ == 430 && col_ >= 4 && inPortRange430(grid_, row_)) {
        const QString value = grid_.TextMatrix(row_, col_);
        for (int r = grid_.FixedRows(); r < grid_.Rows(); ++r) {
            if (r != row_ && inPortRange430(grid_, r))
                grid_.setTextMatrix(r, col_, value);
        }
    }
    // The cell is read again from the grid, because an action may have changed it since text_ was
    // taken.
    if (mmc_ == 763 && col_ == 4 && cell(row_, col_).isEmpty())
        grid_.setTextMatrix(row_, col_, QStringLiteral("LCR"));
}

// An empty entry under action 7: some sheets clear a neighbour, the others refuse it.
void AfterEdit::emptyEntry()
{
    if (mmc_ == 217 && !gsCellTextBefore.isEmpty()) {
        // Looks for the row whose column 1 holds the text just removed and clears column 2 there;
        // only the first match is cleared.
        for (int r = grid_.FixedRows(); r < grid_.Rows(); ++r) {
            if (cell(r, 1) == gsCellTextBefore) {
                grid_.setTextMatrix(r, 2, QString());
                break;
            }
        }
    } else if (mmc_ == 607 || mmc_ == 426) {
        // Here the dependent value stands in the column to the left of the edited one.
        grid_.setTextMatrix(row_, col_ - 1, QString());
    } else if (mmc_ < 722 || mmc_ > 723) {
        // MMC 722 and 723 are the exception: emptying column 1 also clears column 2, and an empty
        // cell in another column is simply accepted.
        RefuseEdit(grid_, row_, col_);
    } else if (col_ == 1) {
        grid_.setTextMatrix(row_, 2, QString());
    }
}

// A number of the MMC 303 sheet may stand once in its row and in column 2, and at most three
// times elsewhere in the other rows.
void AfterEdit::uniqueIn303()
{
    // How often the other rows hold the entry in columns first..last.
    const auto inOtherRows = [&](int first, int last) {
        int count = 0;
        for (int c = first; c <= last; ++c) {
            for (int r = grid_.FixedRows(); r < grid_.Rows(); ++r)
                count += r != row_ && cell(r, c) == text_ ? 1 : 0;
        }
        return count;
    };
    const int lastCol = grid_.Cols() - 1;
    // A number entered in column 2 may not stand in a later column of any other row.
    bool duplicate = col_ == 2 && inOtherRows(3, lastCol) > 0;
    for (int c = grid_.FixedCols(); c <= lastCol; ++c)
        duplicate = duplicate || (c != col_ && cell(row_, c) == text_);
    // The reverse case: whatever column is edited, a number that another row holds in column 2 is
    // refused.
    duplicate = duplicate || inOtherRows(2, 2) > 0;
    // Three matches in the other rows still pass; a fourth refuses the entry.
    duplicate = duplicate || (col_ > 2 && inOtherRows(grid_.FixedCols() + 1, lastCol) > 3);
    if (!duplicate)
        return;
    dialogs::msgBox(LoadTitleString(edit_text::kDuplicateEntry), dialogs::Critical,
                    LoadTitleString(sheetwin_text::kInputTitle));
    RefuseEdit(grid_, row_, col_);
}

void AfterEdit::withoutAction()
{
    const bool memberRow = row_ >= 30;
    if (mmc_ == 601 && memberRow) {
        if (text_.isEmpty())
            return;
        auto codeList = OpenCodeList(mmc_);
        // The group's type, named in row 3 of the same column, selects the number plan: type 2
        // gives kind 6013.
        const std::int16_t type = GetItemIdByText(*codeList, cell(3, col_), 1);
        memberOfGroup(std::int16_t(6011 + type));
    } else if ((mmc_ == 603 || mmc_ == 604 || mmc_ == 615) && memberRow) {
        if (text_.isEmpty())
            return;
        // Columns 7 and 8 of MMC 615 use plan kind 6150; its other columns use 6151, just as 603
        // uses 6031 and 604 uses 6041.
        const bool fixedKind = mmc_ == 615 && (col_ == 7 || col_ == 8);
        memberOfGroup(fixedKind ? std::int16_t(6150) : std::int16_t(mmc_ * 10 + 1));
    } else if (mmc_ == 805) {
        mmc805();
    } else if (mmc_ == 836 || mmc_ == 845) {
        // The handlers take a key argument; here it starts at 0 and its value is dropped
        // afterwards.
        int key = 0;
        (mmc_ == 836 ? HandleMmc836Cell : HandleMmc845Cell)(sheet_, kStepAfterEdit, text_, row_, col_, key);
    } else if (mmc_ == 841 || mmc_ == 8411) {
        ApplyMmcSpecialAfterEdit(sheet_, mmc_, row_, col_, text_);
    }
}

void AfterEdit::memberOfGroup(std::int16_t planKind)
{
    CheckNumberInPlan(grid_, row_, col_, planKind, tenant_, text_);
    // The duplicate search covers the member rows only, from row 30 to the last, so the group's
    // settings above cannot clash with a member.
    if (accepted())
        CheckDuplicateInColumn(grid_, 30, grid_.Rows() - 1, row_, col_);
}

void AfterEdit::mmc805()
{
    const int lastRow = grid_.Rows() - 1;
    // These rows have no range check. They only may not be left empty, so an emptied cell gets its
    // former text back.
    if (row_ < 65 || row_ == 74 || row_ == 75 || row_ == 77 || row_ == 78) {
        if (text_.isEmpty())
            grid_.setTextMatrix(row_, col_, gsCellTextBefore);
    } else if (row_ > 64 && row_ < lastRow) {
        CheckValueRange(grid_, row_, col_, 0, 9, LongValue(text_));
    } else if (row_ == 76) {
        CheckValueRange(grid_, row_, col_, 0, 7, LongValue(text_));
    } else if (row_ == 79) {
        CheckValueRange(grid_, row_, col_, 0, 20, LongValue(text_));
    }
}

} // namespace

void ApplyAfterEditRules(EditedSheet& sheet, std::int16_t mmc, int row, int col)
{
    try {
        AfterEdit(sheet, mmc, row, col).run();
    } catch (const std::exception&) {
        // An exception from any step, such as a failed lookup, ends as a refused edit and does not
        // reach the caller.
        RefuseEdit(sheet.grdForm(), row, col);
    }
}
