// The frame of the per-MMC after-edit rules and what their families share.

#include "sheetwin/mmc_rule_edit.h"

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

// Only mmc, row and col are copied; the sheet, grid, text and code list are held by reference, so
// they must outlive this object, and a rule that assigns text changes the caller's string.
MmcRuleEdit::MmcRuleEdit(EditedSheet& sheet_, std::int16_t mmc_, int row_, int col_, QString& text_,
                         db::Recordset& codeList_)
    : sheet(sheet_), grid(sheet_.grdForm()), mmc(mmc_), row(row_), col(col_), text(text_), codeList(codeList_)
{
}

QString MmcRuleEdit::cell(int r, int c) const
{
    return CellText(grid, r, c);
}

void MmcRuleEdit::setCell(int r, int c, const QString& value)
{
    grid.setTextMatrix(r, c, value);
}

bool MmcRuleEdit::accepted() const
{
    return gbEditAccepted != 0;
}

// Leaves gbEditAccepted and text alone, so accepted() answers as before and text still holds the
// new entry.
void MmcRuleEdit::restore()
{
    grid.setTextMatrix(row, col, gsCellTextBefore);
}

void MmcRuleEdit::refuse()
{
    RefuseEdit(grid, row, col);
}

void MmcRuleEdit::warn(const QString& message)
{
    dialogs::msgBox(message, dialogs::OKOnly | dialogs::Critical, LoadTitleString(sheetwin_text::kInputTitle));
}

void MmcRuleEdit::warn(std::int16_t textId)
{
    warn(LoadTitleString(textId));
}

QString MmcRuleEdit::item(std::int16_t code) const
{
    return GetItemText(codeList, code);
}

std::int16_t MmcRuleEdit::tenant() const
{
    return sheet.Index1();
}

std::int16_t MmcRuleEdit::group() const
{
    return sheet.Index2();
}

std::int32_t MmcRuleEdit::value() const
{
    return LongValue(text);
}

// The minimum is narrowed to 16 bits and must fit there, while the maximum may be larger, such as
// 999999 for MMC 837. The result is read from the shared flag after the check.
bool MmcRuleEdit::checkRange(std::int32_t minimum, std::int32_t maximum)
{
    CheckValueRange(grid, row, col, std::int16_t(minimum), maximum, value());
    return accepted();
}

bool MmcRuleEdit::checkLength(std::int32_t maximum)
{
    ConfirmMaximumLength(grid, row, col, maximum, std::int32_t(text.size()));
    return accepted();
}

bool MmcRuleEdit::uniqueInColumn()
{
    CheckDuplicateInColumn(grid, grid.FixedRows(), grid.Rows() - 1, row, col);
    return accepted();
}

// Judges the new text under the sheet's own tenant; MMC 315 and 759 use the longer form to pass
// another tenant or a rewritten number.
bool MmcRuleEdit::checkPlan(std::int16_t planKind)
{
    return checkPlan(planKind, tenant(), text);
}

bool MmcRuleEdit::checkPlan(std::int16_t planKind, std::int16_t tenantIndex, const QString& entry)
{
    CheckNumberInPlan(grid, row, col, planKind, tenantIndex, entry);
    return accepted();
}

// Reads the cell, not text, so call it once the plan check has accepted the entry.
void MmcRuleEdit::decodeTrunkPrefix()
{
    DecodeTrunkPrefixText(sheet, mmc, editedCell(), row, col);
}

bool MmcRuleEdit::confirmCut(std::int32_t maximum, const QString& shown)
{
    // Any answer but Yes counts as a refusal.
    if (dialogs::msgBox(TooLongQuestion(shown), dialogs::YesNo + dialogs::Question) != dialogs::Yes) {
        refuse();
        return false;
    }
    // Cell and text must both take the cut, since later checks read either one: with a maximum of
    // 16, a 20-character name keeps its first 16.
    text = vb::Left(grid.TextMatrix(row, col), maximum);
    grid.setTextMatrix(row, col, text);
    return true;
}

void ApplyMmcSpecialAfterEdit(EditedSheet& sheet, std::int16_t mmc, int row, int col, QString& text)
{
    auto codeList = OpenCodeList(mmc);
    try {
        MmcRuleEdit edit(sheet, mmc, row, col, text, *codeList);
        // The key sheets are tested first, as 723 would otherwise fall to the last branch.
        if (mmc == 722 || mmc == 723)
            ApplyKeySheetRule(edit);
        else if (mmc < 722)
            ApplyRulesOf102To716(edit);
        else
            ApplyRulesOf724To8411(edit);
    } catch (const std::exception&) {
        // A rule that fails ends here; the edit keeps the verdict reached so far.
    }
}
