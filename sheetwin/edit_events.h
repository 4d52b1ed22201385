#pragma once
// The grid events of a sheet window, as the window hands them to the editing engine. The window
// connects each event of its grids to one of these handlers (grdForm: EnterCell -> OnCellEntered,
// RowColChange -> OnCurrentCellChanged, Click -> OnCellActivated, KeyDown, BeforeEdit,
// KeyPressEdit, AfterEdit; grdToll likewise with the OnToll... handlers). The window passes itself;
// the handlers work on the grid named and read the MMC number from window.txtMmc().
//
// Reference arguments are answers: a key code set to 0 swallows the key, cancel = true refuses
// to open the editor.

class frmChild;

// grdForm.
void OnCellEntered(frmChild& window);
void OnCurrentCellChanged(frmChild& window);
void OnCellActivated(frmChild& window);
void OnKeyDown(frmChild& window, int& keyCode, int shift);
void OnBeforeEdit(frmChild& window, int row, int col, bool& cancel);
void OnKeyPressEdit(frmChild& window, int row, int col, int& keyAscii);
void OnAfterEdit(frmChild& window, int row, int col);

// grdToll (port grid of MMC 806, second view of MMC 807).
void OnTollCellEntered(frmChild& window);
void OnTollCellActivated(frmChild& window);
void OnTollKeyDown(frmChild& window, int& keyCode, int shift);
void OnTollBeforeEdit(frmChild& window, int row, int col, bool& cancel);
void OnTollKeyPressEdit(frmChild& window, int row, int col, int& keyAscii);
void OnTollAfterEdit(frmChild& window, int row, int col);
