#pragma once
// The editing chain of a sheet, handler by handler, as the grid events of its two grids call
// it (frmChild through edit_events.h). Each handler works on the sheet's current cell or the
// cell named, and never lets a failure out into the grid.
//
// grdForm: a cell becomes current (CurrentCellChanged, then CellEntered: the text before the
// edit is remembered and Editable decided), the editor opens (CellActivated, KeyDown), its list
// is chosen (BeforeEdit), each typed key is filtered (KeyPressEdit), and the new text is judged
// (AfterEdit: the sheet is marked modified when the edit stands).
// grdToll: the port list of the card sheet (MMC 806) and the second page of MMC 807.

class EditedSheet;
namespace grid {
class GridModel;
}

void grdForm_CellEntered(EditedSheet& sheet);
void grdForm_CurrentCellChanged(EditedSheet& sheet);
void grdForm_CellActivated(EditedSheet& sheet);
void grdForm_KeyDown(EditedSheet& sheet, int& keyCode, int shift);
void grdForm_BeforeEdit(EditedSheet& sheet, int row, int col);
void grdForm_KeyPressEdit(EditedSheet& sheet, int row, int col, int& keyAscii);
void grdForm_AfterEdit(EditedSheet& sheet, int row, int col);

void grdToll_CellEntered(EditedSheet& sheet);
void grdToll_CellActivated(EditedSheet& sheet);
void grdToll_KeyDown(EditedSheet& sheet, int& keyCode, int shift);
void grdToll_BeforeEdit(EditedSheet& sheet, int row, int col);
void grdToll_KeyPressEdit(EditedSheet& sheet, int row, int col, int& keyAscii);
void grdToll_AfterEdit(EditedSheet& sheet, int row, int col);

// After the after-edit rules of either grid: the sheet counts as modified only when they
// accepted the entry and the cell no longer holds `before`, its text when the edit began. A
// rule that silently put the old text back (an emptied cell that may not be empty) changed
// nothing.
void MarkModifiedIfChanged(const grid::GridModel& grid, int row, int col, const QString& before);
