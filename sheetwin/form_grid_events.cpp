// The grid events of grdForm.

#include "sheetwin/sheet_grid_events.h"

#include "grid/grid_model.h"
#include "sheetdef/sheet_host.h"
#include "sheetwin/after_edit_rules.h"
#include "sheetwin/before_edit_rules.h"
#include "sheetwin/cell_editability.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/key_filter.h"
#include "sheetwin/sheetwin_globals.h"

namespace {

constexpr int kCardSheet = 806;
constexpr int kHelpCommand = 14;
constexpr int kKeyF1 = 112;
constexpr int kFirstMemberRow = 30;   // group member rows of MMC 601-604 and 615
constexpr int kEditButtons[] = {5, 6, 7};   // Cut, Copy, Paste

// Row 30 of MMC 602 counts; row 29 of it and every row of MMC 605 do not.
bool isMemberRow(std::int16_t mmc, int row)
{
    return row >= kFirstMemberRow && (mmc == 615 || (mmc >= 601 && mmc <= 604));
}

// Also false when the grid has nothing but fixed rows or columns, so enterCell leaves a grid
// without data locked.
bool isDataCell(const grid::GridModel& grid)
{
    return grid.Col() >= grid.FixedCols() && grid.Row() >= grid.FixedRows() && grid.FixedCols() < grid.Cols()
           && grid.FixedRows() < grid.Rows();
}

// Locks the grid first and lets the later steps unlock it, so that each early return leaves a
// definite state: headers and the MMC 820 cell stay locked, member rows are editable. The text
// kept in gsCellTextBefore is what grdForm_AfterEdit compares with, so it has to be taken before
// an edit starts.
void enterCell(EditedSheet& sheet)
{
    grid::GridModel& grid = sheet.grdForm();
    grid.setEditable(grid::flexEDNone);
    if (!isDataCell(grid))
        return;
    const int row = grid.Row();
    const int col = grid.Col();
    gsCellTextBefore = CellText(grid, row, col);
    const std::int16_t mmc = sheet.MmcNumber();
    if (mmc == kCardSheet) {
        grid::GridModel& ports = sheet.grdToll();
        if (ports.Rows() > 0 && ports.Cols() > 0)
            ports.Select(0, 0);
        // Row 1 gives slot 0, row 5 gives slot 4.
        sheet.mnSlotIndex() = std::uint8_t(row - 1);
        for (int button : kEditButtons)
            sheet.tbrChild().setButtonEnabled(button, false);
    } else if (isMemberRow(mmc, row)) {
        // Member rows return before SetCellEditability, which would otherwise decide about the
        // cell.
        grid.setEditable(grid::flexEDKbdMouse);
        return;
    } else if (mmc == 820 && col == 4 && row == 1) {
        return;
    }
    SetCellEditability(sheet, mmc, row, col);
}

void changeCurrentCell(EditedSheet& sheet)
{
    grid::GridModel& grid = sheet.grdForm();
    const int row = grid.Row();
    const int col = grid.Col();
    gsCellTextBefore = CellText(grid, row, col);
    const std::int16_t mmc = sheet.MmcNumber();
    // A header row counts as slot 0, since a negative difference would wrap in the unsigned byte:
    // with one fixed row, row 0 gives 0 rather than 255, and row 3 gives 2.
    if (mmc == kCardSheet)
        sheet.mnSlotIndex() = std::uint8_t(row < grid.FixedRows() ? 0 : row - grid.FixedRows());
    SetCellEditability(sheet, mmc, row, col);
}

void keyDown(EditedSheet& sheet, int keyCode, int shift)
{
    grid::GridModel& grid = sheet.grdForm();
    const bool arrow = keyCode >= 37 && keyCode <= 40;
    // Arrow keys are left out so that they do not open the editor while the user moves between
    // cells; a key pressed with a modifier does not open it either.
    if (!arrow && shift == 0 && grid.Editable() == grid::flexEDKbdMouse && sheet.MmcNumber() != 714)
        grid.EditCell();
    if (keyCode == kKeyF1)
        sheet.ExcutetbrChildFunction(kHelpCommand);
}

} // namespace

void grdForm_CellEntered(EditedSheet& sheet)
{
    EndSilentlyOnFailure([&] { enterCell(sheet); });
}

void grdForm_CurrentCellChanged(EditedSheet& sheet)
{
    EndSilentlyOnFailure([&] { changeCurrentCell(sheet); });
}

// Relies on the editability set when the cell became current, so the entering has to be handled
// before the activation.
void grdForm_CellActivated(EditedSheet& sheet)
{
    EndSilentlyOnFailure([&] {
        grid::GridModel& grid = sheet.grdForm();
        if (grid.Editable() == grid::flexEDKbdMouse)
            grid.EditCell();
    });
}

void grdForm_KeyDown(EditedSheet& sheet, int& keyCode, int shift)
{
    EndSilentlyOnFailure([&] { keyDown(sheet, keyCode, shift); });
}

void grdForm_BeforeEdit(EditedSheet& sheet, int row, int col)
{
    EndSilentlyOnFailure([&] {
        ChooseCellEditor(sheet, row, col);
        CloseUntypedList(sheet, row, col);
    });
}

void grdForm_KeyPressEdit(EditedSheet& sheet, int row, int col, int& keyAscii)
{
    FilterGridKey(sheet, row, col, keyAscii);
}

// Sets the flag but never clears it, so an earlier change stays recorded. If 7 is typed over 5 and
// a rule puts 5 back, the texts are equal and nothing is marked.
void MarkModifiedIfChanged(const grid::GridModel& grid, int row, int col, const QString& before)
{
    if (gbEditAccepted == -1 && CellText(grid, row, col) != before)
        gbSheetModified = -1;
}

void grdForm_AfterEdit(EditedSheet& sheet, int row, int col)
{
    const QString before = gsCellTextBefore;   // a rule that moves the current cell resets it
    EndSilentlyOnFailure([&] {
        // The rules run first because the comparison needs the cell's text as they leave it; if
        // they throw, nothing is marked.
        ApplyAfterEditRules(sheet, sheet.MmcNumber(), row, col);
        MarkModifiedIfChanged(sheet.grdForm(), row, col, before);
    });
}
