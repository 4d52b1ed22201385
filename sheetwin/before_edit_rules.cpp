/*
 * Leaves in the grid's ComboList the "|"-separated choices for one cell about to be edited. The
 * list is emptied first; a switch on the sheet's MMC number then writes the lists that depend on
 * particular sheets, and the sheets that do not return from it go on to the BeforeEdit rule table,
 * whose kind picks a builder here or in choice_lists. Builders extend a list by reading ComboList
 * back and appending to it, so the grid itself carries the state from step to step.
 * CloseUntypedList judges a finished list and therefore has to run after ChooseCellEditor.
 */
#include "sheetwin/before_edit_rules.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/choice_lists.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/key_filter.h"
#include "sheetwin/mmc_rules.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// The choices of a flag of MMC 7531.
constexpr std::int16_t kTextFlagYes = 294;
constexpr std::int16_t kTextFlagNo = 295;

// A row list of MMC 805, 841 or 8411: items joined, or each preceded by the separator.
struct RowList {
    // An entry applies when the sheet is among mmcs and the row among rows; items are item ids,
    // shown in the order given here.
    std::vector<int> mmcs;
    std::vector<int> rows;
    std::vector<int> items;
    // For items with the texts A and B, false gives "A|B" and true gives "|A|B".
    bool preceded;
};

// Both ends are included: range(20, 26) gives seven values. A last below first gives none.
std::vector<int> range(int first, int last)
{
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<RowList>& rowLists()
{
    // Built on the first call and kept. buildRowList stops at the first match, so two entries for
    // the same sheet must not share a row, or the later one has no effect there.
    static const std::vector<RowList> lists = {
        {{805}, join(range(0, 64), {74, 75}), range(0, 7), true},
        {{805}, {77}, {10, 11}, false},
        {{805}, {78}, range(20, 26), true},
        {{841, 8411}, {32}, {20, 21, 22}, false},
        {{841}, {36, 37, 38, 94}, {80, 81}, false},
        {{8411}, {36, 37, 38, 96, 120}, {80, 81}, false},
        {{841, 8411}, {56}, {42, 43, 44}, false},
        {{841, 8411}, {57}, range(41, 49), false},
        {{841, 8411}, {59}, {60, 61}, false},
        {{841, 8411}, {60}, {100, 101, 102}, false},
        {{841}, {95}, {120, 121}, false},
        {{8411}, {97}, {120, 121}, false},
    };
    return lists;
}

bool contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

void buildRowList(grid::GridModel& grid, std::int16_t mmc, int row)
{
    for (const RowList& list : rowLists()) {
        // A row that no entry names leaves ComboList empty, which means plain text.
        if (!contains(list.mmcs, mmc) || !contains(list.rows, row))
            continue;
        auto codeList = OpenCodeList(mmc);
        QStringList texts;
        for (int id : list.items)
            texts.append(GetItemText(*codeList, std::int16_t(id)));
        grid.setComboList(list.preceded ? u'|' + texts.join(u'|') : texts.join(u'|'));
        return;
    }
}

// Column 2 of the programmable-key sheets: the values of the key type named in column 1.
void buildKeyValueList(grid::GridModel& grid)
{
    // Two recordsets over the same rows, so that searching for values does not move the row found
    // for the key type.
    auto keyTypes = OpenDefinitions(QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 7223"));
    auto keyValues = OpenDefinitions(QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 7223"));
    if (!FindFirstApplicable(*keyTypes, "name = " + db::quote(CellText(grid, grid.Row(), 1))))
        return;
    switch (keyTypes->field(1).toLong()) {
    case 11:
        for (int id = 400; id <= 410; ++id) {
            // An id without an applicable row is passed over. Id 400 sets the list whole, later
            // ids append; if 400 is the one passed over, the list begins with the separator.
            if (!FindFirstApplicable(*keyValues, "id = " + QString::number(id)))
                continue;
            const QString name = keyValues->field(2).toText();
            grid.setComboList(id == 400 ? name : grid.ComboList() + u'|' + name);
        }
        break;
    case 16:
        grid.setComboList(QStringLiteral("PERS|STN|SYS"));
        break;
    default:
        break;
    }
}

// Kind 2: the whole numbers of the parameter "ffflll"; kind 3: the item texts of its ids.
void appendNumberRange(grid::GridModel& grid, const QString& parameter)
{
    // Mid counts from 1: "001008" gives first 1 and last 8, and on an empty list the result is
    // "|1|2|...|8", without leading zeros.
    const int first = IntValue(vb::Mid(parameter, 1, 3));
    const int last = IntValue(vb::Mid(parameter, 4, 3));
    for (int n = first; n <= last; ++n)
        grid.setComboList(grid.ComboList() + u'|' + QString::number(n));
}

void appendItemRange(grid::GridModel& grid, std::int16_t mmc, const QString& parameter)
{
    auto codeList = OpenCodeList(mmc);
    const auto item = [&](int id) { return GetItemText(*codeList, std::int16_t(id)); };
    // Appends the texts of the ids first to last, both included; skipEmpty drops ids without a
    // text, which would otherwise show as blank entries.
    const auto append = [&](int first, int last, bool skipEmpty) {
        for (int id = first; id <= last; ++id) {
            const QString text = item(id);
            if (!skipEmpty || !text.isEmpty())
                grid.setComboList(grid.ComboList() + u'|' + text);
        }
    };
    const int first = IntValue(vb::Mid(parameter, 1, 3));
    const int last = IntValue(vb::Mid(parameter, 4, 3));
    // Here the order is not that of the ids: 281 and 232 lead, then 282 to 285 even when blank,
    // then the texts found in 233 to 268. The parameter's first number plays no part, and since
    // the list is set whole it does not begin with the separator.
    if (mmc == 835 && last == 285) {
        grid.setComboList(item(281) + u'|' + item(232));
        append(282, 285, false);
        append(233, 268, true);
    } else {
        append(first, last, true);
    }
}

void applyRuleTable(EditedSheet& sheet, std::int16_t mmc, int row, int col)
{
    const auto rule = EditRuleRow::Find(QStringLiteral("BeforeEdit"), mmc);
    if (!rule)
        return;
    grid::GridModel& grid = sheet.grdForm();
    // The position that stands for this cell in the rule row; kind and parameter must both be read
    // at the same one.
    const int index = rule->IndexOf(row, col);
    switch (rule->Kind(index)) {
    case 1:
        BuildStationNumberComboList(sheet, IntValue(rule->Parameter(index).toText()), sheet.Index1());
        break;
    case 2:
        appendNumberRange(grid, rule->Parameter(index).toText());
        break;
    case 3:
        appendItemRange(grid, mmc, rule->Parameter(index).toText());
        break;
    case 4:
        BuildCardComboList(sheet, mmc, row, col, std::uint8_t(sheet.Index2()));
        break;
    default:
        break;
    }
}

void chooseEditor(EditedSheet& sheet, int row, int col)
{
    grid::GridModel& grid = sheet.grdForm();
    grid.setComboList(QString());
    // Needs Editable already settled for this cell. A locked cell or one in the fixed rows or
    // columns ends with the empty list set just above.
    if (grid.Editable() != grid::flexEDKbdMouse || row < grid.FixedRows() || col < grid.FixedCols())
        return;
    const std::int16_t mmc = sheet.MmcNumber();
    switch (mmc) {
    case 7531:
        // The texts the fill writes: "None" for a flag the system keeps off, "Yes" for a set one.
        if (CellText(grid, row, col) != LoadTitleString(kTextNoCard))
            grid.setComboList(LoadTitleString(kTextFlagNo) + "|" + LoadTitleString(kTextFlagYes));
        break;
    case 722:
    case 723:
        if (col == 2)
            buildKeyValueList(grid);
        break;
    case 805:
    case 841:
    case 8411:
        buildRowList(grid, mmc, row);
        // Returns instead of breaking, so that the rule table cannot replace or extend the row's
        // list.
        return;
    case 836:
    case 845: {
        // Text and key are working copies that the handler may change; what it does through the
        // sheet is all that remains afterwards.
        QString text = CellText(grid, row, col);
        int key = 0;
        (mmc == 836 ? HandleMmc836Cell : HandleMmc845Cell)(sheet, kStepList, text, row, col, key);
        return;
    }
    default:
        break;
    }
    applyRuleTable(sheet, mmc, row, col);
}

bool takesTypedCharacters(EditedSheet& sheet, int row, int col)
{
    // Tries a sample of digits, signs and letters against the cell's key rule. A refused key comes
    // back as 0, and one accepted sample is enough to keep the list open for typing.
    for (const QChar probe : QStringLiteral("0123456789#*Aa-")) {
        int key = probe.unicode();
        FilterGridKey(sheet, row, col, key);
        if (key != 0)
            return true;
    }
    return false;
}

} // namespace

void ChooseCellEditor(EditedSheet& sheet, int row, int col)
{
    try {
        chooseEditor(sheet, row, col);
    } catch (const std::exception&) {
        // The editor opens with the list built so far.
    }
}

// Backspace and "." pass every key rule: in a list that can be typed into they would leave a
// text that no entry holds.
void CloseUntypedList(EditedSheet& sheet, int row, int col)
{
    grid::GridModel& grid = sheet.grdForm();
    const QString list = grid.ComboList();
    // "|A|B" becomes "A|B". The size test leaves a lone "|" alone, since cutting it would give an
    // empty list and so a plain text field.
    if (list.size() > 1 && list.startsWith(u'|') && !takesTypedCharacters(sheet, row, col))
        grid.setComboList(list.mid(1));
}
