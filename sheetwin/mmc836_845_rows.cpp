// The cell rules of the option sheets of MMC 836 and 845, which have no rule rows: one table
// per sheet says, row by row, whether the cell opens, which keys it takes, which list it offers
// and which check its new text must pass.

#include "core/ansi.h"
#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edit_validators.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/mmc_rules.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/shell_globals.h"

#include <utility>
#include <vector>

namespace {

// The keys a cell takes while its text is not longer than the limit (in ANSI bytes).
enum class Keys { Discard, Keep, Any, Digits, DigitsAndDot, DialDigits };

// The limit is compared with the text before the key is added, so a text of exactly that many
// bytes still takes one more key. The default discards every key, which suits rows filled from a
// list.
struct KeyRule {
    Keys keys = Keys::Discard;
    int limit = 0;
};

// Set replaces the whole list and joins the texts with '|'. The two Append forms put '|' before
// each text, so their list starts with a separator; AppendFilled also leaves out codes whose text
// is empty. The last form draws its choices from the sheet itself instead of from codes.
enum class List { None, Set, AppendFilled, Append, Rows9To14Of845 };

struct ListRule {
    List list = List::None;
    std::vector<int> items;
    std::int16_t newerFrom = 0;     // from this configuration version on, newerItems
    std::vector<int> newerItems;
};

enum class Check { Nothing, RestoreIfEmpty, PutBackIfEmpty, IpAddress, MaxLength, CellMaxLength, Range,
                   PutBackOrRange, UniqueRange845 };

// The minimum is narrowed to 16 bits for range checks and a cell's maximum length to 8 bits, so
// first must stay within 32767 or 255 respectively. The upper bound keeps 32 bits, which the
// port-sized 65535 of MMC 845 rows 43 to 50 needs.
struct CheckRule {
    Check check = Check::Nothing;
    std::int32_t first = 0;    // minimum, or the maximum length
    std::int32_t second = 0;   // maximum
};

// Parts left at their defaults give a cell that opens, discards typed keys, offers no list and
// checks nothing.
struct RowRule {
    std::vector<std::pair<int, int>> rows;   // spans of rows
    bool editable = true;
    KeyRule keys;
    ListRule list;
    CheckRule check;
};

// Spans include both ends. They do not overlap and together cover rows 1 to 51, so the fallback
// below serves only rows outside that range; keep them disjoint, since the first match wins.
const std::vector<RowRule> kRows836 = {
    {{{1, 1}, {4, 4}}, true, {}, {List::Set, {0, 1}}, {Check::RestoreIfEmpty}},
    {{{2, 2}}, true, {}, {List::AppendFilled, {5, 6, 7, 8, 9}}, {Check::RestoreIfEmpty}},
    {{{3, 3}}, true, {}, {List::Set, {10, 11}}, {Check::RestoreIfEmpty}},
    {{{5, 5}, {7, 7}}, true, {Keys::DigitsAndDot, 16}, {}, {Check::IpAddress}},
    {{{6, 6}, {8, 9}}, true, {Keys::Any, 16}, {}, {Check::MaxLength, 16}},
    {{{10, 10}}, true, {Keys::Digits, 4}, {}, {Check::Range, 0, 999}},
    {{{11, 11}}, true, {}, {List::Set, {15, 16}}, {Check::RestoreIfEmpty}},
    {{{12, 12}}, true, {}, {List::Set, {20, 21}}, {Check::RestoreIfEmpty}},
    {{{13, 13}}, true, {}, {List::AppendFilled, {25, 26, 27}}, {Check::RestoreIfEmpty}},
    {{{14, 14}, {16, 16}}, true, {}, {List::Set, {30, 31}}, {Check::RestoreIfEmpty}},
    {{{15, 15}}, true, {Keys::Digits, 3}, {}, {Check::Range, 1, 99}},
    {{{17, 17}}, true, {}, {List::Set, {0, 1}, 108, {40, 41, 42}}, {Check::RestoreIfEmpty}},
    {{{18, 18}}, false, {}, {}, {Check::RestoreIfEmpty}},
    {{{19, 51}}, true, {Keys::DialDigits, 17}, {}, {Check::MaxLength, 16}},
};
const RowRule kOtherRow836 = {{}, true, {}, {}, {Check::RestoreIfEmpty}};

// This table has gaps, for example rows 7, 8 and 31, which take the fallback rule.
const std::vector<RowRule> kRows845 = {
    {{{1, 1}}, true, {Keys::DialDigits, 6}, {}, {Check::CellMaxLength, 6}},
    {{{2, 2}}, true, {Keys::DialDigits, 5}, {}, {Check::CellMaxLength, 5}},
    {{{3, 3}, {51, 52}}, true, {}, {List::Set, {0, 1}}, {Check::PutBackIfEmpty}},
    {{{4, 4}}, true, {Keys::Any, 13}, {}, {Check::CellMaxLength, 13}},
    {{{5, 6}, {28, 28}, {41, 41}, {121, 123}}, true, {Keys::DigitsAndDot, 16}, {}, {Check::IpAddress}},
    {{{9, 14}}, true, {Keys::Digits, 2}, {}, {Check::UniqueRange845}},
    {{{24, 27}}, false, {Keys::Keep}, {}, {}},
    {{{29, 29}}, true, {}, {List::Set, {50, 51}, 107, {50, 51, 52}}, {Check::PutBackIfEmpty}},
    {{{30, 30}, {127, 127}}, true, {}, {List::Append, {60, 61, 62, 63, 64}}, {Check::PutBackIfEmpty}},
    {{{32, 32}}, true, {}, {List::Set, {0, 1}}, {}},
    {{{33, 33}}, true, {Keys::Digits, 2}, {}, {Check::PutBackOrRange, 0, 99}},
    {{{42, 42}}, true, {Keys::Any, 12}, {}, {Check::CellMaxLength, 12}},
    {{{43, 50}}, true, {Keys::Digits, 6}, {}, {Check::Range, 1024, 65535}},
    {{{81, 89}}, true, {Keys::Digits, 6}, {}, {Check::Range, 0, 9999}},
    {{{124, 125}}, false, {}, {}, {}},
    {{{126, 126}}, true, {}, {List::Rows9To14Of845}, {Check::PutBackIfEmpty}},
    {{{130, 130}}, true, {Keys::Any, 11}, {}, {Check::CellMaxLength, 11}},
};
// All defaults: unlike the MMC 836 fallback, it does not act on an empty text either.
const RowRule kOtherRow845 = {};

// Searches in table order; row 8 of MMC 836 falls into the span 8 to 9 of the fifth rule. The
// result is a reference into the arguments, so these must outlive its use, as the tables at
// namespace scope do.
const RowRule& ruleOfRow(const std::vector<RowRule>& rules, const RowRule& otherRow, int row)
{
    for (const RowRule& rule : rules) {
        for (const auto& [first, last] : rule.rows) {
            if (row >= first && row <= last)
                return rule;
        }
    }
    return otherRow;
}

bool isDigit(int key)
{
    return key >= '0' && key <= '9';
}

// Keep and Discard are settled by filterKey and would both count as not fitting here.
bool keyFits(Keys keys, int key)
{
    switch (keys) {
    case Keys::Any: return true;
    case Keys::Digits: return isDigit(key);
    case Keys::DigitsAndDot: return isDigit(key) || key == '.';
    case Keys::DialDigits: return isDigit(key) || key == '#' || key == '*';
    default: return false;
    }
}

void filterKey(const KeyRule& rule, const grid::GridModel& grid, int& key)
{
    // Keep has to leave before the length test: its limit is 0, so any text in the editor would
    // count as full.
    if (rule.keys == Keys::Keep)
        return;
    // The whole editor text counts, including a selection the key would replace. With a limit of
    // 4, a key passes at 4 bytes and is refused at 5.
    const bool full = ansi::byteLength(grid.EditText()) > rule.limit;
    if (rule.keys == Keys::Discard || full || !keyFits(rule.keys, key))
        key = 0;
}

void buildList(const ListRule& rule, grid::GridModel& grid, db::Recordset& items)
{
    // Clearing first keeps the choices of the previously edited cell from showing in a row without
    // a list, and gives the Append forms an empty start.
    grid.setComboList(QString());
    const auto append = [&](const QString& choice) { grid.setComboList(grid.ComboList() + u'|' + choice); };
    // A newerFrom of 0 means one set of codes for all versions. Row 17 of MMC 836 offers codes 0
    // and 1 up to version 107, and 40, 41 and 42 from 108 on.
    const std::vector<int>& codes = rule.newerFrom != 0 && gnDbVersion >= rule.newerFrom ? rule.newerItems : rule.items;
    switch (rule.list) {
    case List::Set: {
        QStringList choices;
        for (int code : codes)
            choices << GetItemText(items, std::int16_t(code));
        grid.setComboList(choices.join(u'|'));
        break;
    }
    case List::Append:
    case List::AppendFilled:
        for (int code : codes) {
            const QString choice = GetItemText(items, std::int16_t(code));
            if (rule.list == List::Append || !choice.isEmpty())
                append(choice);
        }
        break;
    case List::Rows9To14Of845:
        // The no-card text always comes first. If rows 9 to 12 hold 3, 0, nothing and 7 and the
        // rest are empty, only 3 and 7 follow it.
        grid.setComboList(LoadTitleString(kTextNoCard));
        for (int r = 9; r <= 14; ++r) {
            const QString value = CellText(grid, r, 2);
            if (!value.isEmpty() && value != QLatin1String("0"))
                append(value);
        }
        break;
    case List::None:
        break;
    }
}

// MMC 845 rows 9 to 14: numbers within the country's range, each non-zero number once.
void checkUniqueRange845(grid::GridModel& grid, const QString& text, int row, int col)
{
    // The upper bound is 11 when gnCountry is 1 and 13 otherwise. The outcome comes back through
    // gbEditAccepted, so a refused number ends here and is not compared with the other rows.
    CheckValueRange(grid, row, col, 0, gnCountry == 1 ? 11 : 13, LongValue(text));
    if (gbEditAccepted == 0)
        return;
    const QString entry = CellText(grid, row, col);
    for (int r = 9; r <= 14; ++r) {
        const QString other = CellText(grid, r, col);
        if (r != row && LongValue(entry) > 0 && !other.isEmpty() && other == entry) {
            dialogs::msgBox(LoadTitleString(edit_text::kSameEntry), dialogs::OKOnly | dialogs::Critical,
                            LoadTitleString(sheetwin_text::kInputTitle));
            RefuseEdit(grid, row, col);
            return;
        }
    }
    // Stores the accepted number without leading zeros, so 07 becomes 7.
    grid.setTextMatrix(row, col, QString::number(LongValue(entry)));
}

// The length checks count characters, whereas the key filter counts ANSI bytes; in a double-byte
// code page the filter can therefore stop typing well before a check would object.
void checkText(const CheckRule& rule, grid::GridModel& grid, const QString& text, int row, int col)
{
    // Writes the text from before the edit straight into the cell and leaves gbEditAccepted alone,
    // so the edit is not marked as refused.
    const auto putBack = [&] { grid.setTextMatrix(row, col, gsCellTextBefore); };
    switch (rule.check) {
    case Check::RestoreIfEmpty: RestoreIfEmpty(grid, row, col, text); break;
    case Check::PutBackIfEmpty:
        if (text.isEmpty())
            putBack();
        break;
    case Check::IpAddress: CheckIpAddress(grid, text, row, col); break;
    case Check::MaxLength: ConfirmMaximumLength(grid, row, col, rule.first, std::int32_t(text.size())); break;
    case Check::CellMaxLength: ConfirmCellMaximumLength(grid, text, std::uint8_t(rule.first), row, col); break;
    case Check::Range: CheckValueRange(grid, row, col, std::int16_t(rule.first), rule.second, LongValue(text)); break;
    case Check::PutBackOrRange:
        if (text.isEmpty())
            putBack();
        else
            CheckValueRange(grid, row, col, std::int16_t(rule.first), rule.second, LongValue(text));
        break;
    case Check::UniqueRange845: checkUniqueRange845(grid, text, row, col); break;
    case Check::Nothing: break;
    }
}

// Each call performs one step of the edit, picking the matching part of the row's rule; a step not
// listed does nothing. Only the key step changes the key, and only the after-edit step uses the
// text.
void handleCell(EditedSheet& sheet, std::int16_t mmc, const RowRule& rule, std::uint8_t step, const QString& text,
                int row, int col, int& key)
{
    auto items = OpenCodeList(mmc);
    grid::GridModel& grid = sheet.grdForm();
    switch (step) {
    case kStepEditability: grid.setEditable(rule.editable ? grid::flexEDKbdMouse : grid::flexEDNone); break;
    case kStepKey: filterKey(rule.keys, grid, key); break;
    case kStepList: buildList(rule.list, grid, *items); break;
    case kStepAfterEdit: checkText(rule.check, grid, text, row, col); break;
    default: break;
    }
}

} // namespace

// Keeps the same signature as the MMC 845 handler, because the key filter picks one of the two in
// a conditional expression.
void HandleMmc836Cell(EditedSheet& sheet, std::uint8_t step, QString& text, int row, int col, int& key)
{
    handleCell(sheet, 836, ruleOfRow(kRows836, kOtherRow836, row), step, text, row, col, key);
}

void HandleMmc845Cell(EditedSheet& sheet, std::uint8_t step, QString& text, int row, int col, int& key)
{
    handleCell(sheet, 845, ruleOfRow(kRows845, kOtherRow845, row), step, text, row, col, key);
}

// Asks before cutting: with a maximum of 6, Yes stores 123456 for 1234567, and any other answer
// refuses the edit. A text within the maximum leaves the cell untouched.
void ConfirmCellMaximumLength(grid::GridModel& grid, const QString& text, std::uint8_t maximum, int row, int col)
{
    if (text.size() <= maximum)
        return;
    if (dialogs::msgBox(TooLongQuestion(QString::number(maximum)), dialogs::YesNo + dialogs::Question) == dialogs::Yes)
        grid.setTextMatrix(row, col, text.left(maximum));
    else
        RefuseEdit(grid, row, col);
}
