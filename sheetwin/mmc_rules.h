#pragma once
// The per-MMC rules that the editing engine calls besides its rule tables. Each works on the
// sheet it is handed and reports like every after-edit rule: a refusal puts gsCellTextBefore
// back into the cell and sets gbEditAccepted to 0; an accepted edit leaves gbEditAccepted at -1,
// as the engine sets it before the call.

#include <QString>

#include <cstdint>

class EditedSheet;
namespace grid {
class GridModel;
}

// After-edit rules of particular sheets (AfterEdit action 6 and 7, MMC 841 and 8411), by MMC:
// mmc_rules_102_716.cpp, key_sheet_rules.cpp (722, 723), mmc_rules_724_8411.cpp. text is the
// trimmed new text; the key-name and version rules replace it. A failure inside a rule ends it
// with the verdict reached so far; only a code list that cannot be opened reaches the caller.
void ApplyMmcSpecialAfterEdit(EditedSheet& sheet, std::int16_t mmc, int row, int col, QString& text);

// AfterEdit action 8: station-sheet checks, then the copy into the paired station's row.
void ApplyTenantRowAction(EditedSheet& sheet, std::int16_t mmc, int row, int col, QString& text,
                          const QString& parameter, std::int16_t tenant, std::int16_t group);

// Whether the two station numbers of the tenant shown in cboTenant have line types of one
// class; a number outside the dial number plan has none.
bool IsSameLineClass(EditedSheet& sheet, const QString& first, const QString& second);

// The row rules of the sheets of MMC 836 and 845, which have no rule rows, at each step of an
// edit of the current cell of grdForm.
enum CellRuleStep : std::uint8_t {
    kStepEditability = 0,   // sets Editable of grdForm
    kStepKey = 1,           // may set key to 0 to discard it
    kStepList = 2,          // sets ComboList of grdForm
    kStepAfterEdit = 3,     // judges the new text
};
void HandleMmc836Cell(EditedSheet& sheet, std::uint8_t step, QString& text, int row, int col, int& key);
void HandleMmc845Cell(EditedSheet& sheet, std::uint8_t step, QString& text, int row, int col, int& key);

// The length question of the MMC 845 sheet: a text longer than the maximum is cut in the cell
// (Yes) or refused (No).
void ConfirmCellMaximumLength(grid::GridModel& grid, const QString& text, std::uint8_t maximum, int row, int col);
