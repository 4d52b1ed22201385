// Per-MMC after-edit rules of the sheets from MMC 724 upward (the key sheets apart): the
// prefix conflicts of the dial number plan, unique names and numbers, cells filled in or copied
// as a consequence of an edit, decimal and version forms, and the slot table of the card sheet.

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/cards.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edit_validators.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/frmDuplicate.h"
#include "sheetwin/mmc_rule_edit.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <vector>

namespace {

using namespace edit_text;

// ---- MMC 724: a station number may not be the beginning of another one -----------------------

QString tenantHeading(int tenantDigit)
{
    return LoadTitleString(kTenantHeading) + QString::number(tenantDigit);
}

bool isPrefixConflict(const QString& entry, const QString& other)
{
    return !entry.isEmpty() && (entry.startsWith(other) || other.startsWith(entry));
}

// Lists the ports whose number in the edited column conflicts with the entry; when there is
// one the user overwrites them or cancels the entry.
void resolvePrefixConflicts(MmcRuleEdit& edit)
{
    frmDuplicate window(edit.grid, Windows().mainWindow());
    grid::GridModel& list = *window.grdData;
    list.setRows(list.FixedRows());
    if (edit.col == 5 || edit.col == 6)
        list.setTextMatrix(0, 2, tenantHeading(edit.col - 4));
    const QString entry = edit.editedCell();
    for (int r = edit.grid.FixedRows(); r < edit.grid.Rows(); ++r) {
        const QString other = edit.cell(r, edit.col);
        if (r == edit.row || other.isEmpty() || !isPrefixConflict(entry, other))
            continue;
        const int at = list.Rows();
        list.setRows(at + 1);
        list.setTextMatrix(at, 0, QString::number(LongValue(edit.grid.TextMatrix(r, 0))));
        list.setTextMatrix(at, 1, edit.cell(r, 4));
        list.setTextMatrix(at, 2, other);
    }
    if (list.Rows() > list.FixedRows())
        window.exec();
}

void mmc724(MmcRuleEdit& edit)
{
    if (!edit.checkLength(4))
        return;
    resolvePrefixConflicts(edit);
    if (!edit.accepted()) {
        edit.restore();
        return;
    }
    if (vb::Trim(edit.sheet.cboGroup().Text()) == QLatin1String("NETWORK-LCR") && edit.text.startsWith(u'0')) {
        dialogs::msgBox(QStringLiteral("Can't you use [0] as first digit"), dialogs::Critical + dialogs::Information);
        edit.refuse();
        return;
    }
    if (vb::Val(edit.grid.TextMatrix(edit.row, 0)) <= gnLastSlotPort)
        edit.setCell(edit.col == 5 ? 6 : 5, QString());
}

// ---- names and numbers ----------------------------------------------------------------------

// MMC 734: a value moves into the first empty column on its left.
void moveLeft734(MmcRuleEdit& edit)
{
    for (int c = edit.grid.FixedCols(); c < edit.col; ++c) {
        if (edit.cell(c).isEmpty()) {
            edit.setCell(c, edit.grid.TextMatrix(edit.row, edit.col));
            edit.setCell(edit.col, QString());
            return;
        }
    }
}

// MMC 759, column 1: a name of at most 16 characters, unique, moved up into the first empty row.
void name759(MmcRuleEdit& edit)
{
    if (edit.text.size() > 16 && !edit.confirmCut(16, QStringLiteral("(16)")))
        return;
    const QString name = edit.cell(1);
    for (int r = edit.grid.FixedRows(); r < edit.grid.Rows(); ++r) {
        if (r != edit.row && edit.cell(r, 1) == name) {
            edit.warn(LoadTitleString(kSameEntry) + LoadTitleString(kInEntry)
                      + QString::number(LongValue(edit.grid.TextMatrix(r, 0))));
            edit.refuse();
            return;
        }
    }
    for (int r = edit.grid.FixedRows(); r < edit.row; ++r) {
        if (edit.cell(r, 1).isEmpty()) {
            edit.setCell(r, 1, name);
            edit.setCell(1, QString());
            return;
        }
    }
}

// MMC 759, a number: labelled in the column to its left as a station group or a station.
void number759(MmcRuleEdit& edit)
{
    edit.checkPlan(759, edit.tenant(), QString::number(edit.value()));
    const QString number = edit.editedCell();
    if (number.isEmpty())
        return;
    auto plan = OpenConfiguration(QStringLiteral("SELECT * FROM 724"));
    plan->findFirst("tenant" + QString::number(edit.tenant() + 1) + "_no = " + db::quote(number));
    if (plan->noMatch())
        return;   // a number the plan does not know keeps its label
    edit.setCell(edit.col - 1, edit.item(plan->field(1).toLong() == 206 ? 32 : 31));
}

// A text of digits as a number with `decimals` decimals: 5 -> 0.05, 2345 -> 23.45 (two).
QString decimalForm(const QString& digits, int decimals)
{
    const int length = int(digits.size());
    if (length <= decimals)
        return "0." + QString(decimals - length, u'0') + digits;
    const int whole = length == decimals + 1 ? 1 : 2;
    return digits.left(whole) + "." + digits.mid(whole, decimals);
}

// MMC 761: the charge of a unit, shown with three decimals in the newer USA configurations and
// with two elsewhere (not at all in Mexico, nor in Korea for the kind of code 1).
void mmc761(MmcRuleEdit& edit)
{
    if (gnDbVersion >= 105 && gnCountry == 1) {
        if (edit.checkRange(0, 99999))
            edit.setCell(2, decimalForm(edit.text, 3));
        return;
    }
    if (!edit.checkRange(0, 9999) || gnCountry == 13 || (gnCountry == 0 && edit.cell(1) == edit.item(1)))
        return;
    edit.setCell(2, decimalForm(edit.text, 2));
}

// MMC 804, column 1: a name not shown by another row (the name of code 0 excepted).
void name804(MmcRuleEdit& edit)
{
    if (edit.text == edit.item(0) || edit.row >= edit.grid.Rows() - 1)
        return;
    for (int r = edit.grid.FixedRows(); r < edit.grid.Rows(); ++r) {
        if (r != edit.row && edit.cell(r, 1) == edit.text) {
            edit.warn(kNameInUse);
            edit.refuse();
            return;
        }
    }
}

void mmc804(MmcRuleEdit& edit)
{
    if (edit.col == 1)
        name804(edit);
    else if (edit.col == 6)
        edit.checkRange(1, 99);
    else if (edit.col == 8)
        edit.checkRange(0, edit.cell(1) == QLatin1String("TELLAR") ? 999 : 3599);
}

// MMC 806: the card chosen for a slot sets the slot's ports and their device types.
void card806(MmcRuleEdit& edit)
{
    TSlotInfo& slot = gaSlots.at(std::size_t(edit.row - 1));
    slot.CardId = kNoCard;
    slot.CardPorts = 0;
    slot.PortDevice.fill(kNoByteCode);
    std::uint8_t ports = 0;
    const std::uint8_t card = GetCardIdByName(edit.text, ports);
    if (card == kNoCard)
        return;
    slot.CardId = card;
    const std::size_t slotNumber = std::size_t(edit.row - 1);
    slot.CardPorts = (card == 13 || card == 15) && (slotNumber == 6 || slotNumber == 7) ? 5 : ports;
    for (int port = 0; port < slot.CardPorts; ++port)
        slot.PortDevice.at(std::size_t(port)) = GetCardPortKind(card, std::int16_t(port));
}

// MMC 807: row 2 and row 11 repeat a value in the columns that belong together.
void copy807(MmcRuleEdit& edit)
{
    std::vector<int> columns;
    if (edit.row == 2) {
        if ((edit.col >= 1 && edit.col <= 3) || edit.col == 11)
            columns = {4, 5};
        else if (edit.col == 4)
            columns = {5};
        else if (edit.col == 5)
            columns = {4};
        else if (edit.col >= 6 && edit.col <= 10)
            columns = {6, 7, 8, 9, 10};
    } else if (edit.row == 11) {
        columns = {11, 12, 13, 14};
    }
    for (int c : columns)
        edit.setCell(c, edit.text);
}

// MMC 826: "SELF" stands in both cells of a pair or in neither.
void self826(MmcRuleEdit& edit)
{
    const int partner = edit.col == 1 ? 2 : edit.col - 1;
    const QString self = QStringLiteral("SELF");
    if (edit.text == self) {
        edit.setCell(edit.col, self);
        edit.setCell(partner, self);
    } else if (edit.cell(partner) == self) {
        edit.setCell(partner, QStringLiteral("1"));
    }
}

// MMC 835 rows 49 and 51: sizes in steps of 8 and of 10.
void mmc835(MmcRuleEdit& edit)
{
    if (edit.row != 49 && edit.row != 51)
        return;
    if (edit.text.isEmpty()) {
        edit.refuse();
        return;
    }
    const bool eights = edit.row == 49;
    if (!edit.checkRange(eights ? 8 : 0, eights ? 128 : 500))
        return;
    if (edit.value() % (eights ? 8 : 10) != 0) {
        dialogs::msgBox(LoadTitleString(eights ? kNotEights : kNotTensOf835));
        edit.refuse();
    }
}

void mmc837(MmcRuleEdit& edit)
{
    if (edit.text.isEmpty()) {
        edit.refuse();
    } else if (IsOneOf(edit.row, {7, 8, 17, 18, 31})) {
        edit.checkRange(1024, 65535);
    } else if (edit.row == 39) {
        edit.checkRange(0, 999999);
    } else if (edit.row == 43) {
        edit.checkRange(30, 999999);
    }
}

// MMC 841 and 8411, rows 1 to 29: versions typed with or without "V" and "." show as V2.35.
void versionForm(MmcRuleEdit& edit)
{
    edit.text.remove(u'V').remove(u'.');
    const QString& digits = edit.text;
    if (!edit.checkRange(0, 9999))
        return;
    if (digits.size() < 3) {
        edit.restore();
        return;
    }
    const int whole = digits.size() == 3 ? 1 : 2;
    edit.setCell(edit.col, "V" + digits.left(whole) + "." + digits.mid(whole, 2));
}

// The option rows of MMC 841 and 8411.
void mmc841(MmcRuleEdit& edit)
{
    const bool is841 = edit.mmc == 841;
    const int row = edit.row;
    const auto nonZero = [&] { return edit.value() != 0; };
    if (row >= 1 && row <= 29) {
        versionForm(edit);
    } else if (row == 30) {
        if (edit.checkRange(0, 255))
            edit.setCell(edit.col, QString::number(edit.value()));
    } else if (row == 31) {
        CheckIpAddress(edit.grid, edit.text, row, edit.col);
    } else if (IsOneOf(row, {32, 36, 37, 38, 56, 57, 59, 60}) || row == (is841 ? 95 : 97)) {
        if (edit.text.isEmpty())
            edit.restore();
    } else if (IsOneOf(row, {33, 35, 58})) {
        edit.checkLength(8);
    } else if (row == 34) {
        edit.checkRange(0, 250);
    } else if (row == 39) {
        if (!edit.editedCell().isEmpty())
            edit.checkRange(0, 180);
    } else if ((row >= 40 && row <= 55) || (row >= 65 && row <= 88)) {
        edit.checkRange(0, 63);
    } else if (row == 61) {
        if (nonZero())
            edit.checkRange(5, 99);
    } else if (row == 62) {
        edit.checkRange(0, 23);
    } else if (row == 63) {
        edit.checkRange(0, 59);
    } else if (row == 64) {
        if (nonZero())
            edit.checkRange(0, 99);
    } else if (row == 89) {
        edit.checkLength(64);
    } else if (row == (is841 ? 94 : 96)) {
        RestoreIfEmpty(edit.grid, row, edit.col, edit.text);
    }
}

// ---- copies into related rows ---------------------------------------------------------------

// MMC 852: an item code's value is copied to the row of its partner code.
void partnerCode852(MmcRuleEdit& edit)
{
    const QString code = edit.cell(3);
    if (code.isEmpty())
        return;
    const QString value = edit.grid.TextMatrix(edit.row, edit.col);
    // The first pair whose `own` side is the edited code, copied to its `other` side's row.
    const auto copyToPartner = [&](bool firstIsOwn) {
        for (const TItemPair& pair : gaItemPairs852) {
            const QString own = firstIsOwn ? pair.First : pair.Second;
            if (own.trimmed() != code)
                continue;
            const QString other = (firstIsOwn ? pair.Second : pair.First).trimmed();
            for (int r = edit.grid.FixedRows(); r < edit.grid.Rows(); ++r) {
                if (edit.cell(r, 3) == other) {
                    edit.setCell(r, edit.col, value);
                    return true;
                }
            }
            return false;
        }
        return false;
    };
    if (!copyToPartner(true))
        copyToPartner(false);
}

// MMC 853, groups 4 to 6: the four rows of a block share their values.
void block853(MmcRuleEdit& edit)
{
    if (edit.group() < 4 || edit.group() > 6)
        return;
    const int first = (edit.row - 1) / 4 * 4 + 1;
    for (int r = first; r < first + 4; ++r) {
        if (r != edit.row)
            edit.setCell(r, edit.col, edit.editedCell());
    }
}

// MMC 862: rows with the same columns 0 and 1 share their values.
void sameKey862(MmcRuleEdit& edit)
{
    for (int r = edit.grid.FixedRows(); r < edit.grid.Rows(); ++r) {
        if (r != edit.row && edit.cell(r, 0) == edit.cell(0) && edit.cell(r, 1) == edit.cell(1))
            edit.setCell(r, edit.col, edit.editedCell());
    }
}

void lengthThenUnique(MmcRuleEdit& edit, std::int32_t maximum)
{
    if (edit.checkLength(maximum))
        edit.uniqueInColumn();
}

void planThenTrunkPrefix(MmcRuleEdit& edit, std::int16_t planKind)
{
    if (edit.checkPlan(planKind))
        edit.decodeTrunkPrefix();
}

} // namespace

void ApplyRulesOf724To8411(MmcRuleEdit& edit)
{
    switch (edit.mmc) {
    case 724: mmc724(edit); break;
    case 730: lengthThenUnique(edit, 10); break;
    case 732:
        if (edit.col == 1)
            lengthThenUnique(edit, 4);
        else if (edit.col == 3)
            planThenTrunkPrefix(edit, 732);
        break;
    case 733: planThenTrunkPrefix(edit, 733); break;
    case 734:
        if (edit.checkRange(1, 64))
            moveLeft734(edit);
        break;
    case 759:
        if (edit.col == 1)
            name759(edit);
        else if (edit.col >= 3 && edit.col <= 13 && edit.col % 2 == 1)
            number759(edit);
        break;
    case 761: mmc761(edit); break;
    case 763:
        if (edit.col == 1)
            lengthThenUnique(edit, 16);
        else if (edit.col == 4 && edit.text.isEmpty())
            edit.setCell(4, QStringLiteral("LCR"));
        else if (edit.col == 4)
            edit.checkPlan(763);
        break;
    case 804: mmc804(edit); break;
    case 806: card806(edit); break;
    case 807:
        if (edit.checkRange(1, edit.row == 11 ? 9 : 8))
            copy807(edit);
        break;
    case 824: edit.checkRange(std::int32_t(edit.cell(2).size()), 20); break;
    case 826: self826(edit); break;
    case 829:
    case 831: edit.checkRange(1, 65535); break;
    case 835: mmc835(edit); break;
    case 837: mmc837(edit); break;
    case 841:
    case 8411: mmc841(edit); break;
    case 852: partnerCode852(edit); break;
    case 853: block853(edit); break;
    case 862: sameKey862(edit); break;
    default: break;
    }
}
