// After-edit rules of the key sheets (MMC 722 and 723): column 1 names the key, matched
// against the defined key names with the choice list; column 2 holds its value, checked by the
// key's kind. Keys that stand on one row only, and name-value pairs, stay unique on the sheet.

#include "sheetwin/key_sheet_rules.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/frmCellSelection.h"
#include "sheetwin/mmc_rule_edit.h"
#include "sheetwin/number_plan.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace edit_text;

constexpr std::array<int, 29> kValueKinds = {0,  8,  10, 11, 16, 17, 22,  23,  27,  36,  39,  43,  52,  55, 73,
                                             74, 85, 86, 87, 92, 94, 97, 99, 121, 128, 140, 141, 142, 158};

const QString kKeyNames = QStringLiteral("SELECT * FROM item_info WHERE (mmc_no = 7223 and id < 320");

// Key names to offer for a typed name: the exact name, else the names it begins, else all.
std::unique_ptr<db::Recordset> candidateNames(const QString& typed)
{
    auto names = OpenDefinitions(kKeyNames + " and name = " + db::quote(typed) + ")");
    if (names->eof())
        names = OpenDefinitions(kKeyNames + " and name like " + db::quote(typed + "*") + ") ORDER BY name");
    if (names->eof())
        names = OpenDefinitions(kKeyNames + ") ORDER BY name");
    return names;
}

bool allLetters(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

// Column 1. A name typed as defined (in any case) stands as typed; otherwise the user picks a
// name from the list, which replaces the key (and its value, for another key).
void keyName(MmcRuleEdit& edit)
{
    QString& typed = edit.text;
    if (!allLetters(typed))
        typed = QStringLiteral("?");
    std::unique_ptr<db::Recordset> names;
    QStringList offered;
    while (offered.isEmpty()) {
        names = candidateNames(typed);
        for (; !names->eof(); names->moveNext()) {
            if (!RowApplies(*names))
                continue;
            const QString name = vb::Trim(names->field("name").textOr());
            if (typed.toUpper() == name)
                return;
            offered.append(name);
        }
        if (offered.isEmpty() && typed == QLatin1String("?")) {
            edit.restore();   // not a single key name applies
            return;
        }
        typed = QStringLiteral("?");
    }
    const QString chosen = ChooseCellValue(offered);
    if (chosen.isEmpty()) {
        edit.restore();
        return;
    }
    if (!KeyKindTakesValue(KeyKindOfName(*names, chosen))) {
        for (int r = edit.grid.FixedRows(); r < edit.grid.Rows(); ++r) {
            if (r != edit.row && edit.cell(r, 1).toUpper() == chosen) {
                edit.warn(kSameEntry);
                edit.refuse();
                return;
            }
        }
    }
    if (chosen != gsCellTextBefore)
        edit.setCell(2, QString());
    edit.setCell(1, chosen);
}

enum class ValueCheck { Range, Plan, None };

struct KindCheck {
    std::vector<int> kinds;
    ValueCheck check;
    std::int32_t first;    // minimum, or the plan kind
    std::int32_t second;   // maximum
};

const KindCheck kKindChecks[] = {
    {{0}, ValueCheck::Range, 0, 999},
    {{8}, ValueCheck::Range, 1, 4},
    {{23}, ValueCheck::Range, 1, 99},
    {{27, 36, 52}, ValueCheck::Range, 0, 9},
    {{43}, ValueCheck::Range, 0, 20},
    {{94}, ValueCheck::Range, 1, 6},
    {{128}, ValueCheck::Range, 0, 49},
    {{135}, ValueCheck::Range, 1, 5},
    {{150}, ValueCheck::Range, 1, 8},
    {{158}, ValueCheck::Range, 1, 2},
    {{11, 16}, ValueCheck::None, 0, 0},
    {{17}, ValueCheck::Plan, 7231, 0},
    {{22, 86, 202}, ValueCheck::Plan, 600, 0},
    {{55}, ValueCheck::Plan, 7232, 0},
    {{73, 74}, ValueCheck::Plan, 7233, 0},
    {{85, 142, 200}, ValueCheck::Plan, 200, 0},
    {{87, 92}, ValueCheck::Plan, 7234, 0},
    {{97}, ValueCheck::Plan, 207, 0},
    {{99}, ValueCheck::Plan, 110, 0},
    {{121}, ValueCheck::Plan, 7235, 0},
    {{201}, ValueCheck::Plan, 400, 0},
    {{203}, ValueCheck::Plan, 420, 0},
};

// Kind 39 without system option 25: 0 to 49 or 500 to 999.
void twoBands(MmcRuleEdit& edit)
{
    const double value = vb::Val(edit.text);
    if (value >= 0 && value <= 999 && (value <= 49 || value >= 500))
        return;
    const QString to = LoadTitleString(sheetwin_text::kRangeTo);
    dialogs::msgBox(LoadTitleString(sheetwin_text::kRangeFrom) + " 0 " + to + " 49 ," + " 500 " + to + " 999"
                        + LoadTitleString(sheetwin_text::kRangeEnd),
                    dialogs::OKOnly | dialogs::Critical, LoadTitleString(sheetwin_text::kRangeTitle));
    edit.refuse();
}

// Kind 140: a station that a waiting entry makes dialable. False when the rule ends here.
bool waitingStation(MmcRuleEdit& edit)
{
    const QStringList stations = ListWaitingStations(edit.tenant());
    if (stations.contains(edit.text))
        return false;
    if (stations.isEmpty()) {
        edit.warn(kNoCandidate);
        gbEditAccepted = 0;
        return false;
    }
    const QString chosen = ChooseCellValue(stations);
    if (chosen.isEmpty())
        edit.refuse();
    else
        edit.setCell(2, chosen);
    return true;
}

// Kind 141: exactly three characters.
void threeCharacters(MmcRuleEdit& edit)
{
    if (edit.text.size() < 3) {
        edit.warn(LoadTitleString(kTooShort) + " (3) " + LoadTitleString(kTooShortEnd));
        edit.refuse();
    } else if (edit.text.size() > 3) {
        edit.confirmCut(3, QStringLiteral("(3)"));
    }
}

// Checks the value by the key's kind. False when the rule ends here.
bool checkValue(MmcRuleEdit& edit, int kind)
{
    switch (kind) {
    case 10:
        edit.checkRange(1, LongValue(edit.cell(edit.grid.Rows() - 1, 0)));
        return true;
    case 39:
        if (gbSystemOption25 == -1)
            edit.checkRange(0, 999);
        else
            twoBands(edit);
        return true;
    case 140:
        return waitingStation(edit);
    case 141:
        threeCharacters(edit);
        return true;
    default:
        break;
    }
    for (const KindCheck& rule : kKindChecks) {
        if (std::find(rule.kinds.begin(), rule.kinds.end(), kind) == rule.kinds.end())
            continue;
        if (rule.check == ValueCheck::Range)
            edit.checkRange(rule.first, rule.second);
        else if (rule.check == ValueCheck::Plan)
            edit.checkPlan(std::int16_t(rule.first));
        return true;
    }
    edit.setCell(2, QString());   // a key without a value keeps none
    return true;
}

// A key with the same value on another row.
void uniqueValuePair(MmcRuleEdit& edit, int kind)
{
    for (int r = edit.grid.FixedRows(); r < edit.grid.Rows(); ++r) {
        if (r == edit.row || edit.cell(r, 2).isEmpty())
            continue;
        if (edit.cell(r, 1) != edit.cell(1) || edit.cell(r, 2) != edit.cell(2))
            continue;
        edit.warn(kSameEntry);
        if (kind == 16 || kind == 11) {
            edit.setCell(1, QString());
            edit.setCell(2, QString());
        } else {
            edit.restore();
        }
        gbEditAccepted = 0;
        return;
    }
}

void keyValue(MmcRuleEdit& edit)
{
    auto keys = OpenKeyNames();
    const int kind = KeyKindOfName(*keys, edit.cell(1));
    if (checkValue(edit, kind))
        uniqueValuePair(edit, kind);
}

} // namespace

std::unique_ptr<db::Recordset> OpenKeyNames()
{
    return OpenDefinitions(kKeyNames + ")");
}

int KeyKindOfName(db::Recordset& keys, const QString& name)
{
    if (!FindFirstApplicable(keys, "name = " + db::quote(name)))
        return kNoKeyKind;
    return int(keys.field(1).toLong());
}

bool KeyKindTakesValue(int kind)
{
    return std::find(kValueKinds.begin(), kValueKinds.end(), kind) != kValueKinds.end() || (kind >= 200 && kind <= 203);
}

void ApplyKeySheetRule(MmcRuleEdit& edit)
{
    if (edit.col == 1)
        keyName(edit);
    else if (edit.col == 2)
        keyValue(edit);
}
