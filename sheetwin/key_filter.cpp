/*
 * Decides whether a typed key may enter a cell and refuses it by setting the caller's key to 0.
 * Escape, the editable state, Enter, full stop and Backspace are settled first, then the fixed
 * rules of single sheets. What remains goes to the sheet's KeyPressEdit rule, whose parameter caps
 * the length and whose kind selects the accepted characters. MMC 836 and 845 have row tables of
 * their own and are handed over to them.
 */
#include "sheetwin/key_filter.h"

#include "core/ansi.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/mmc_rules.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kEscape = 27;
constexpr int kFullStop = 46;

// Digits are left out of the sets because FilterEditKey settles them before it searches here.
struct ExtraCharacters {
    std::vector<int> mmcs;
    QLatin1String characters;
};

const std::vector<ExtraCharacters> kExtraCharacters = {
    {{102, 105, 118, 306, 705}, QLatin1String("#*PFCpfc[]")},
    {{420}, QLatin1String("#*AaCc")},
    {{607, 733}, QLatin1String("#*pP")},
    {{702, 703, 730}, QLatin1String("X*YZExyze")},
    {{713}, QLatin1String("#*Pp")},
    {{714}, QLatin1String("#*aAbBdD")},
    {{726}, QLatin1String("#*ABCabc")},
    {{732}, QLatin1String("#*bBcCdDpP")},
    {{820, 829, 830, 831, 833, 836, 837, 838, 840, 841, 842, 848, 863, 8411}, QLatin1String(".")},
};

bool isDigit(int key)
{
    return key >= '0' && key <= '9';
}

bool inCharacters(int key, QLatin1String characters)
{
    // The range test must precede the cast to char: without it key 291 would shrink to 35 and pass
    // as '#'.
    return key > 0 && key < 128 && characters.contains(QLatin1Char(char(key)));
}

// Keeps the key when `accepted` and the text is still shorter than `maximum` bytes.
void keepIf(int& key, bool accepted, int length = 0, int maximum = 0x7fffffff)
{
    // With the default length and maximum the length test does not fire, so a caller that passes
    // only a condition sets no limit.
    if (!accepted || length >= maximum)
        key = 0;
}

// The row rules of the IP phone sheets MMC 841 and 8411.
void filterIpPhoneRow(std::int16_t mmc, int row, int& key, int length)
{
    const bool is841 = mmc == 841;
    // These rows take any key at any length. A row that no branch below names refuses every key,
    // so a new row has to be added to the chain before it can be typed in.
    const bool listRow = IsOneOf(row, {32, 36, 37, 38, 56, 57, 59, 60}) || row == (is841 ? 95 : 97);
    if (row >= 1 && row <= 29)
        keepIf(key, isDigit(key), length, 8);
    else if (IsOneOf(row, {30, 34, 39}))
        keepIf(key, isDigit(key), length, 4);
    else if (row == 31)
        keepIf(key, isDigit(key), length, 16);
    else if (listRow)
        return;
    else if (row == 33 || row == 35)
        keepIf(key, true, length, 9);
    else if ((row >= 40 && row <= 55) || (row >= 61 && row <= 88) || (!is841 && row >= 111 && row <= 118))
        keepIf(key, isDigit(key), length, 3);
    else if (row == 58)
        keepIf(key, key == '0' || key == '1', length, 9);
    else if (row == 89)
        keepIf(key, key == '-' || (((key >= 'A' && key <= 'Z') || isDigit(key) || key == 'm') && length < 64));
    else
        key = 0;
}

// Kind 6 of the rule table.
void filterKindSix(EditedSheet& sheet, std::int16_t mmc, int col, int& key, int length)
{
    // On sheets other than 716, 835 and 840 this kind leaves the key as it is.
    if (mmc == 716) {
        switch (sheet.Index2()) {
        case 1: keepIf(key, col == 1 && isDigit(key), length, 4); break;
        case 2: keepIf(key, isDigit(key), length, 10); break;
        case 3: keepIf(key, key >= '1' && key <= '4', length, 2); break;
        default: key = 0; break;
        }
    } else if (mmc == 835 || mmc == 840) {
        keepIf(key, key == '0' || key == '1', length, 9);
    }
}

bool isPageKey(const QString& text)
{
    return QStringList{QStringLiteral("PAGE"), QStringLiteral("Page"), QStringLiteral("MMPG"), QStringLiteral("MM Page")}
        .contains(text);
}

void applyKind(EditedSheet& sheet, std::int16_t mmc, int kind, int row, int col, int& key, int length)
{
    grid::GridModel& grid = sheet.grdForm();
    switch (kind) {
    case 2: {
        // A paging key's value may begin with a star: on MMC 722, with PAGE in the column to the
        // left and nothing kept in the cell, '*' passes, and after it only digits do.
        const bool pageStar = (mmc == 722 || mmc == 723) && key == '*' && length == 0
                              && isPageKey(CellText(grid, row, col - 1));
        keepIf(key, isDigit(key) || pageStar);
        break;
    }
    case 3: keepIf(key, isDigit(key) || key == '#' || key == '*'); break;
    case 4: FilterEditKey(mmc, key); break;
    case 5: key = 0; break;
    case 6: filterKindSix(sheet, mmc, col, key, length); break;
    default: break;   // 1, 7, 8, 9: any character
    }
}

// The rule table, or the fallback where it has no kind for the cell.
void filterByRuleTable(EditedSheet& sheet, std::int16_t mmc, int row, int col, int& key, int length)
{
    grid::GridModel& grid = sheet.grdForm();
    const auto rule = EditRuleRow::Find(QStringLiteral("KeyPressEdit"), mmc);
    const int index = rule ? rule->IndexOf(row, col) : 0;
    const int kind = rule ? rule->Kind(index) : 0;
    // Kind 0 covers both a missing rule and a cell the rule does not describe. Then only the
    // member rows, from grid row 30 on, take dial characters; all other cells refuse the key.
    if (kind == 0) {
        const bool memberRow = grid.Row() >= 30 && (mmc == 615 || (mmc >= 601 && mmc <= 604));
        keepIf(key, memberRow && (isDigit(key) || key == '#' || key == '*'));
        return;
    }
    // A kind other than 0 implies that a rule was found, so it can be dereferenced. With a
    // parameter of 4, a key passes while 3 bytes are kept and is refused at 4.
    if (length >= vb::Val(rule->Parameter(index).toText())) {
        key = 0;
        return;
    }
    applyKind(sheet, mmc, kind, row, col, key, length);
}

void filterKey(EditedSheet& sheet, int row, int col, int& key)
{
    grid::GridModel& grid = sheet.grdForm();
    if (key == kEscape)
        return; // leaving the editor is never refused
    if (grid.Editable() != grid::flexEDKbdMouse) {
        key = 0;
        return;
    }
    if (key == kEnter) {
        // On the last row the selection stays where it is.
        if (grid.Row() < grid.Rows() - 1)
            grid.setRow(grid.Row() + 1);
        return;
    }
    // These two skip the length limits below, which would otherwise refuse Backspace in a full
    // cell.
    if (key == kFullStop || key == kBackspace)
        return;
    const std::int16_t mmc = sheet.MmcNumber();
    // The length the cell keeps besides the key: a selection the key replaces does not count.
    const int length = std::max(0, ansi::byteLength(grid.EditText()) - ansi::byteLength(grid.EditSelText()));
    if (mmc == 804 && col == 8) {
        // Unlike the branches below, this one goes on to the rule table, so a key has to pass
        // both.
        const int maximum = CellText(grid, row, 1) == QLatin1String("TELLAR") ? 4 : 5;
        keepIf(key, isDigit(key), length, maximum);
    } else if (mmc == 805) {
        keepIf(key, row >= 65 && isDigit(key), length, 2);
        return;
    } else if (mmc == 841 || mmc == 8411) {
        filterIpPhoneRow(mmc, row, key, length);
        return;
    } else if (mmc == 836 || mmc == 845) {
        // The handlers take the text by non-const reference, hence the local copy; in the key step
        // they change only the key.
        QString text = CellText(grid, row, col);
        (mmc == 836 ? HandleMmc836Cell : HandleMmc845Cell)(sheet, kStepKey, text, row, col, key);
        return;
    }
    filterByRuleTable(sheet, mmc, row, col, key, length);
}

} // namespace

void FilterEditKey(std::int16_t mmc, int& key)
{
    if (isDigit(key)) {
        if (mmc == 835 && key != '0' && key != '1')
            key = 0;
        return;
    }
    for (const ExtraCharacters& set : kExtraCharacters) {
        // The first set naming the sheet decides: on MMC 420 'a' passes and 'b' becomes 0, while a
        // sheet in no set keeps both.
        if (std::find(set.mmcs.begin(), set.mmcs.end(), mmc) != set.mmcs.end()) {
            keepIf(key, inCharacters(key, set.characters));
            return;
        }
    }
}

void FilterGridKey(EditedSheet& sheet, int row, int col, int& key)
{
    try {
        filterKey(sheet, row, col, key);
    } catch (const std::exception&) {
        key = 0;
    }
}
