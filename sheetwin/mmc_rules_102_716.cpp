// Per-MMC after-edit rules of the sheets from MMC 102 to 716: number-plan checks with kinds of
// their own, limits that depend on other cells, the tenant or the group, and cells filled in or
// emptied as a consequence of an edit.

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edit_validators.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/mmc_rule_edit.h"
#include "sheetwin/mmc_rules.h"
#include "sheetwin/sheetwin_globals.h"

#include <utility>
#include <vector>

namespace {

using namespace edit_text;

// MMC 102: a kind of destination needs its destination numbers first.
void destinationKind102(MmcRuleEdit& edit)
{
    struct NeededCells {
        std::int16_t code;
        std::vector<std::pair<int, int>> pairs;   // either pair empty refuses
    };
    static const NeededCells needed[] = {
        {1, {{3, 4}}}, {2, {{5, 6}}}, {3, {{7, 8}}}, {4, {{5, 6}, {7, 8}}}, {5, {{9, 10}}}, {6, {{11, 11}}},
    };
    gbEditAccepted = -1;
    const std::int16_t code = GetItemIdByText(edit.codeList, edit.cell(2), 0);
    for (const NeededCells& rule : needed) {
        if (rule.code != code)
            continue;
        for (const auto& [first, second] : rule.pairs) {
            if (edit.cell(first).isEmpty() && edit.cell(second).isEmpty()) {
                dialogs::msgBox(QStringLiteral("Please first input the destination number...."),
                                dialogs::OKOnly | dialogs::Information);
                edit.refuse();
                return;
            }
        }
    }
}

void mmc102(MmcRuleEdit& edit)
{
    if (edit.col == 2) {
        destinationKind102(edit);
    } else if (IsOneOf(edit.col, {3, 5, 7, 9})) {
        if (!edit.checkPlan(1020))
            edit.setCell(edit.col, QString());   // a refused destination leaves nothing behind
    } else if (edit.col == 11) {
        edit.checkPlan(1025);
    }
}

// MMC 115, column 3 shows the message the number in column 2 stands for.
void message115(MmcRuleEdit& edit)
{
    const std::int32_t number = LongValue(edit.cell(2));
    if (number == 0) {
        edit.setCell(3, QStringLiteral("Cancel PGM MSG"));
        return;
    }
    auto messages = OpenConfiguration(QStringLiteral("SELECT * FROM 715"));
    messages->findFirst("tenant_no = " + QString::number(edit.tenant()) + " and msg_no =" + QString::number(number - 1));
    if (!messages->noMatch()) {
        edit.setCell(3, vb::Trim(messages->field(2).textOr()));
        return;
    }
    auto defaults = OpenDefinitions(QStringLiteral("SELECT * FROM item_default WHERE mmc_no = 715"));
    edit.setCell(3, GetItemText(*defaults, std::int16_t(number)));
}

// MMC 115, time values: minutes under the kind of code 1, days under code 2, two digits.
void timeValue115(MmcRuleEdit& edit)
{
    const QString kind = edit.cell(edit.col - 2);
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    if (kind == edit.item(1)) {
        maximum = 59;
    } else if (kind == edit.item(2)) {
        minimum = 1;
        maximum = 31;
    } else {
        edit.refuse();
        return;
    }
    if (edit.checkRange(minimum, maximum) && edit.value() < 10)
        edit.setCell(edit.col, "0" + QString::number(edit.value()));
}

void mmc115(MmcRuleEdit& edit)
{
    if (edit.col == 2) {
        if (edit.checkRange(0, 20))
            message115(edit);
    } else if (IsOneOf(edit.col, {6, 9, 12, 15, 18})) {
        timeValue115(edit);
    }
}

// MMC 120, column 7: a number of 1 to 99 or the text of "no limit"; anything else goes back.
void mmc120(MmcRuleEdit& edit)
{
    if (edit.col != 7)
        return;
    const double number = vb::Val(edit.text);
    if (!((number >= 1 && number <= 99) || edit.text == edit.item(50)))
        edit.restore();
}

// MMC 217: column 2 names the partner station, and the partner names this station back.
void pairs217(MmcRuleEdit& edit)
{
    grid::GridModel& grid = edit.grid;
    const QString own = edit.cell(1);
    const QString partner = edit.cell(2);
    if (own == partner) {
        edit.warn(kDuplicateEntry);
        grid.setTextMatrix(edit.row, 2, gsCellTextBefore);
        gbEditAccepted = 0;
        return;
    }
    // The first row (other than the edited one, where said) whose column holds the text.
    const auto firstRow = [&](int col, const QString& text, bool otherOnly) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if ((!otherOnly || r != edit.row) && edit.cell(r, col) == text)
                return r;
        }
        return -1;
    };
    if (!partner.isEmpty()) {
        if (const int formerPairOfPartner = firstRow(2, partner, true); formerPairOfPartner >= 0)
            edit.setCell(formerPairOfPartner, 2, QString());
        if (const int partnerRow = firstRow(1, partner, false); partnerRow >= 0)
            edit.setCell(partnerRow, 2, own);
    }
    if (!gsCellTextBefore.isEmpty()) {
        if (const int formerPartner = firstRow(1, gsCellTextBefore, false); formerPartner >= 0)
            edit.setCell(formerPartner, 2, QString());
    }
}

void mmc219(MmcRuleEdit& edit)
{
    if (edit.col != 0 || edit.cell(0) == gsCellTextBefore)
        return;
    edit.grid.Select(edit.row, 1, edit.row, edit.grid.Cols() - 1);
    edit.grid.Clear(grid::flexClearSelection);
    edit.grid.Select(edit.row, 0);
}

// MMC 315: the two stations of row 1 must differ and be of the same line class.
void lineClass315(MmcRuleEdit& edit)
{
    const QString first = edit.cell(1, 0);
    const QString second = edit.cell(1, 1);
    const bool otherFilled = edit.col == 0 ? !second.isEmpty() : edit.col == 1 && !first.isEmpty();
    if (!otherFilled)
        return;
    if (first == second || !IsSameLineClass(edit.sheet, first, second)) {
        edit.warn(kDuplicateEntry);
        edit.refuse();
    }
}

// MMC 420 (values in column 1): a new choice in row 3 or 6 empties the row below it; rows 4
// and 7 hold counts whose range follows that choice.
void mmc420(MmcRuleEdit& edit)
{
    if ((edit.row == 3 || edit.row == 6) && edit.cell(1) != gsCellTextBefore) {
        edit.setCell(edit.row + 1, 1, QString());
    } else if (edit.row == 4 || edit.row == 7) {
        const bool wide = edit.cell(edit.row - 1, 1) == edit.item(0);
        edit.checkRange(1, wide ? 10 : 7);
    }
}

// MMC 501: the range of each system timer, by its number in column 0.
void mmc501(MmcRuleEdit& edit)
{
    struct TimerRange {
        std::int32_t minimum;
        std::int32_t maximum;
        std::vector<int> numbers;
    };
    static const TimerRange ranges[] = {
        {1, 25, {0, 1, 4, 6, 14, 15, 20, 22, 29, 30, 36, 49, 71, 79}},
        {0, 25, {2}},
        {1, 250, {5, 7, 8, 9, 11, 12, 13, 18, 23, 25, 26, 27, 28, 31, 33, 37, 38, 39, 42, 43, 46, 47, 48, 59, 61,
                  62, 69, 78}},
        {2, 250, {34, 35, 70}},
        {10, 250, {41}},
        {1, 99, {10, 53, 72}},
        {3, 99, {52}},
        {0, 99, {65, 66}},
        {1, 15, {40}},
        {5, 15, {67}},
        {1, 8, {44}},
        {1, 10, {45}},
        {1, 60, {51}},
        {1, 255, {75}},
        {0, 9, {77}},
    };
    const double number = vb::Val(edit.grid.TextMatrix(edit.row, 0));
    for (const TimerRange& range : ranges) {
        for (int listed : range.numbers) {
            if (number == listed) {
                edit.checkRange(range.minimum, range.maximum);
                return;
            }
        }
    }
    edit.checkRange(0, 250);
}

void mmc601(MmcRuleEdit& edit)
{
    if (edit.checkRange(1, 9999) && edit.value() == 9999)
        edit.setCell(edit.col, QStringLiteral("F-STN"));
}

// The values of column 2 in the rows other than the edited one.
std::int32_t sumOfOtherRows(const MmcRuleEdit& edit)
{
    std::int32_t sum = 0;
    for (int r = edit.grid.FixedRows(); r < edit.grid.Rows(); ++r) {
        if (r != edit.row && !edit.cell(r, 2).isEmpty())
            sum += LongValue(edit.cell(r, 2));
    }
    return sum;
}

// MMC 606: the group figure and all rows together stay within 250.
void mmc606(MmcRuleEdit& edit)
{
    if (!edit.checkRange(0, 5))
        return;
    const std::int32_t groupFigure = LongValue(edit.sheet.cboGroup().Text());
    edit.checkRange(0, 250 - (groupFigure + sumOfOtherRows(edit)));
}

// MMC 608 and 609: tens, all rows together within 2000.
void mmc608(MmcRuleEdit& edit)
{
    if (!edit.checkRange(0, 50))
        return;
    if (edit.value() % 10 != 0) {
        edit.warn(kNotTens);
        edit.refuse();
        return;
    }
    edit.checkRange(0, 2000 - sumOfOtherRows(edit));
}

void mmc710(MmcRuleEdit& edit)
{
    if (edit.col == 1) {
        if (edit.checkLength(10) && edit.uniqueInColumn()) {
            edit.setCell(2, QString::number(edit.cell(1).size()));
            edit.setCell(3, QStringLiteral("1"));
        }
    } else if (edit.col == 2) {
        edit.checkRange(std::int32_t(edit.cell(1).size()), 31);
    }
}

void mmc714(MmcRuleEdit& edit)
{
    if (edit.col == 1) {
        if (edit.checkLength(16))
            edit.uniqueInColumn();
    } else if (edit.col == 15) {
        edit.checkRange(0, std::int32_t(edit.cell(1).size()));
    } else if (edit.checkPlan(714)) {
        edit.decodeTrunkPrefix();
    }
}

void mmc716(MmcRuleEdit& edit)
{
    switch (edit.group()) {
    case 1:
        if (edit.col == 1)
            edit.checkLength(3);
        break;
    case 2:
        edit.checkLength(9);
        break;
    case 3:
        edit.checkRange(1, 4);
        break;
    default:
        break;
    }
}

} // namespace

void ApplyRulesOf102To716(MmcRuleEdit& edit)
{
    switch (edit.mmc) {
    case 102: mmc102(edit); break;
    case 115: mmc115(edit); break;
    case 120: mmc120(edit); break;
    case 217:
        if (edit.checkPlan(2171))
            pairs217(edit);
        break;
    case 219: mmc219(edit); break;
    case 315:
        if (edit.checkPlan(315, 0, edit.text))
            lineClass315(edit);
        break;
    case 420: mmc420(edit); break;
    case 426:
    case 607:
        if (edit.checkPlan(edit.mmc == 426 ? 4260 : 607))
            edit.decodeTrunkPrefix();
        break;
    case 501: mmc501(edit); break;
    case 601: mmc601(edit); break;
    case 605:
        if (edit.checkPlan(605))
            CheckDuplicateInColumn(edit.grid, 2, edit.grid.Rows() - 1, edit.row, edit.col);
        break;
    case 606: mmc606(edit); break;
    case 608:
    case 609: mmc608(edit); break;
    case 614: edit.checkRange(edit.group() == 0 ? 1 : 101, edit.group() == 0 ? 100 : 200); break;
    case 702:
    case 703:
    case 708:
    case 707:
        if (edit.checkLength(edit.mmc == 707 ? 10 : 12))
            edit.uniqueInColumn();
        break;
    case 710: mmc710(edit); break;
    case 714: mmc714(edit); break;
    case 716: mmc716(edit); break;
    default: break;
    }
}
