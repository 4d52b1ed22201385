/*
 * Decides whether one cell may be edited and writes the answer into Editable of grdForm. A
 * short-lived EditabilityRules object makes two passes: the KeyPressEdit table can only open the
 * cell, then the rules chosen by MMC number can open or lock it, so the second pass has the last
 * word. A rule that does not call set leaves standing what was decided before it. Many rules read
 * neighbouring cells and compare them with item texts, so those cells must already hold their
 * current values. The card sheet uses the second pass to refill the port grid from gaSlots
 * instead.
 */
#include "sheetwin/cell_editability.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/key_sheet_rules.h"
#include "sheetwin/mmc_rules.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <initializer_list>
#include <optional>

namespace {

constexpr int kLocked = grid::flexEDNone;
constexpr int kOpen = grid::flexEDKbdMouse;

// A comparison with a number needs a number in the cell.
double numberIn(const QString& text)
{
    // Val would read such text as 0. Throwing instead ends the rules, so on MMC 115 a column 2
    // without a number leaves column 3 as the rule table left it.
    if (!vb::IsNumeric(text))
        throw vb::Error(vb::Error::TypeMismatch, "the cell holds no number");
    return vb::Val(text);
}

// Whether the programmable key type named `keyName` takes a value; nothing when no key type
// has that name.
std::optional<bool> keyTypeTakesValue(const QString& keyName)
{
    auto keys = OpenKeyNames();
    const int kind = KeyKindOfName(*keys, keyName);
    // Unknown names are kept apart from false, so that the caller can leave Editable alone instead
    // of locking the cell.
    if (kind == kNoKeyKind)
        return std::nullopt;
    return KeyKindTakesValue(kind);
}

// The ports of the slot of a card-sheet row in the port grid: number, position, device name.
void showSlotPorts(EditedSheet& sheet, int row, int col)
{
    grid::GridModel& ports = sheet.grdToll();
    // Rows 0 and 1 both show slot 0; from there row 5 shows slot 4.
    const int slotIndex = row <= 1 ? 0 : row - 1;
    if (slotIndex >= kSlotCount)
        throw vb::Error(vb::Error::InvalidCall, "no such slot");
    const TSlotInfo& slot = gaSlots[std::size_t(slotIndex)];
    const QString card = CellText(sheet.grdForm(), row, col);
    // Without a card only the heading rows remain, so no ports of a slot shown earlier stay
    // visible.
    if (card.isEmpty() || card == LoadTitleString(kTextNoCard)) {
        ports.setRows(ports.FixedRows());
        return;
    }
    auto devices = OpenDefinitions(QStringLiteral("SELECT * FROM device_define"));
    // Row 0 is the heading: a card with 8 ports needs 9 rows, with the ports in rows 1 to 8.
    ports.setRows(slot.CardPorts + 1);
    for (int p = 1; p < ports.Rows(); ++p) {
        // Guards the index into PortDevice. The throw ends the filling, and the rows written
        // before it stay.
        if (p > kSlotPortCapacity)
            throw vb::Error(vb::Error::InvalidCall, "no such port of the slot");
        // With FirstPort 17 the third row shows port 19 and position 3.
        ports.setTextMatrix(p, 0, QString::number(slot.FirstPort + p - 1));
        ports.setTextMatrix(p, 1, QString::number(p));
        const std::uint8_t device = slot.PortDevice[std::size_t(p - 1)];
        // Stays empty when the port has no device or its id is not defined; it is still written
        // below, which clears a name left from another slot.
        QString name;
        if (device != kNoByteCode) {
            devices->findFirst("device_id = " + QString::number(device));
            if (!devices->noMatch())
                name = DeviceName(*devices);
        }
        ports.setTextMatrix(p, 2, name);
    }
}

class EditabilityRules {
public:
    EditabilityRules(EditedSheet& sheet, std::int16_t mmc, int row, int col)
        : sheet_(sheet), grid_(sheet.grdForm()), mmc_(mmc), row_(row), col_(col)
    {
    }

    void fromRuleTable();
    void fromSheetRules();

private:
    QString cell(int row, int col) const { return CellText(grid_, row, col); }
    void set(bool open) { grid_.setEditable(open ? kOpen : kLocked); }
    QString item(int mmc, int id)
    {
        // Opens the sheet's code list anew on each call, so the object holds no recordset between
        // rules.
        auto codeList = OpenCodeList(std::int16_t(mmc));
        return GetItemText(*codeList, std::int16_t(id));
    }
    bool isStationOfTenant(const QString& text) { return IsNumberOfLineTypes(sheet_.Index1(), text); }
    // Runs a sheet's cell handler for the editability step. Text and key exist only to satisfy its
    // signature, and changes to them are dropped.
    void cellRule(std::uint8_t step, void (*rule)(EditedSheet&, std::uint8_t, QString&, int, int, int&))
    {
        QString text = cell(row_, col_);
        int key = 0;
        rule(sheet_, step, text, row_, col_, key);
    }
    void mmc219();
    void mmc411();

    EditedSheet& sheet_;
    grid::GridModel& grid_;
    std::int16_t mmc_;
    int row_;
    int col_;
};

void EditabilityRules::fromRuleTable()
{
    // A missing rule row or a kind of 0 leaves Editable untouched; this pass does not lock.
    const auto rule = EditRuleRow::Find(QStringLiteral("KeyPressEdit"), mmc_);
    if (rule && rule->Kind(rule->IndexOf(row_, col_)) > 0)
        set(true);
}

void EditabilityRules::fromSheetRules()
{
    switch (mmc_) {
    case 102:
        // Columns go in pairs: 3 is open, and 4 is locked while 3 holds a station number of the
        // tenant.
        if (IsOneOf(col_, {3, 5, 7, 9, 11}))
            set(true);
        else if (IsOneOf(col_, {4, 6, 8, 10, 12}))
            set(!isStationOfTenant(cell(row_, col_ - 1)));
        break;
    case 115:
        if (col_ == 2)
            set(true);
        else if (col_ == 3)
            set(numberIn(grid_.TextMatrix(row_, 2)) > 15);
        else
            set(false);
        break;
    case 118:
    case 306:
        // Column 5 is locked while column 4 holds a station number of the tenant; the other
        // columns keep the table's answer.
        if (IsOneOf(col_, {3, 5, 7, 9}))
            set(!isStationOfTenant(cell(row_, col_ - 1)));
        break;
    case 219:
        mmc219();
        break;
    case 411:
        mmc411();
        break;
    case 506:
        if (col_ >= 4)
            set(cell(row_, 3) != item(506, 1));
        break;
    case 511:
        // Cell (1, 1) governs all the rows below it: while it shows item 1 they are locked.
        if (row_ >= 2)
            set(cell(1, 1) != item(511, 1));
        break;
    case 722:
    case 723:
        if (col_ == 2 && !cell(row_, 1).isEmpty()) {
            if (const auto takesValue = keyTypeTakesValue(cell(row_, 1)))
                set(*takesValue);
        }
        break;
    case 763:
        // Only locks: in the last two rows column 4 keeps the table's answer and the other columns
        // are closed.
        if ((row_ == grid_.Rows() - 1 || row_ == grid_.Rows() - 2) && col_ != 4)
            set(false);
        break;
    case 804:
        // Applies only while online over a serial link; otherwise the cell keeps the table's
        // answer.
        if (row_ == 1 && col_ == 1 && gbOnLine != 0 && gtComm.LinkKind == kLinkSerial)
            set(cell(1, 1) != item(804, 1));
        break;
    case 805:
        set(true);
        break;
    case 806:
        showSlotPorts(sheet_, row_, col_);
        break;
    case 807:
        // The number in the column's heading decides: under 9 the cell in row 11 is locked, under
        // 10 it is open.
        if (row_ == 11)
            set(vb::Val(grid_.TextMatrix(0, col_)) >= 10);
        break;
    case 836:
        cellRule(kStepEditability, HandleMmc836Cell);
        break;
    case 841:
        set(!(IsOneOf(row_, {90, 91, 92, 93, 94, 96, 97, 98})));
        break;
    case 845:
        cellRule(kStepEditability, HandleMmc845Cell);
        break;
    case 847:
        set(cell(row_, col_) != LoadTitleString(kTextNoCard));
        break;
    case 848:
        if (col_ == 3 && cell(row_, 2) != item(848, 0))
            set(false);
        break;
    case 849:
        if (col_ == 3)
            set(cell(row_, 2) != item(849, 10));
        else
            set(false);
        break;
    // Looks at the text saved before the edit and not at the cell, so gsCellTextBefore must
    // already belong to this cell.
    case 7531:
        set(gsCellTextBefore != LoadTitleString(kTextNoCard));
        break;
    case 8411:
        set(!((row_ >= 90 && row_ <= 96) || (row_ >= 98 && row_ <= 110) || row_ == 119));
        break;
    default:
        break;
    }
}

void EditabilityRules::mmc219()
{
    if (col_ == 0) {
        set(true);
        return;
    }
    auto codeList = OpenCodeList(219);
    // Column 0 selects which columns can be filled: code 1 opens columns 1 and 2, code 2 column 3,
    // code 3 column 4 onwards. With another code the whole row beyond column 0 is locked.
    const std::int16_t code = GetItemIdByText(*codeList, cell(row_, 0), 0);
    set((code == 1 && (col_ == 1 || col_ == 2)) || (code == 2 && col_ == 3) || (code == 3 && col_ >= 4));
}

void EditabilityRules::mmc411()
{
    if (col_ != 3)
        return;
    const QString line = cell(row_, 2);
    // For countries other than 0 and 1 item 4 alone locks the cell; for those two, only items 2
    // and 3 open it.
    if (gnCountry != 0 && gnCountry != 1)
        set(line != item(411, 4));
    else
        set(line == item(411, 2) || line == item(411, 3));
}

} // namespace

void SetCellEditability(EditedSheet& sheet, std::int16_t mmc, int row, int col)
{
    try {
        EditabilityRules rules(sheet, mmc, row, col);
        rules.fromRuleTable();
        rules.fromSheetRules();
    } catch (const std::exception&) {
        // Editable and the port grid stay as they are.
    }
}
