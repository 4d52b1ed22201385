// The sheet window's grid events, handed to the editing chain with the window as the sheet.

#include "sheetwin/edit_events.h"

#include "sheetwin/sheet_grid_events.h"
#include "sheetwin/window_sheet.h"

#include <utility>

namespace {

// The sheet wrapper lives only for this one call, so a handler must not keep a reference to it. An
// int& argument is deduced as a reference and std::forward keeps it one, so a key code the handler
// sets to 0 reaches the caller's own variable.
template <typename Handler, typename... Args>
void onSheet(frmChild& window, Handler handler, Args&&... args)
{
    WindowSheet sheet(window);
    handler(sheet, std::forward<Args>(args)...);
}

} // namespace

void OnCellEntered(frmChild& window)
{
    onSheet(window, grdForm_CellEntered);
}

void OnCurrentCellChanged(frmChild& window)
{
    onSheet(window, grdForm_CurrentCellChanged);
}

void OnCellActivated(frmChild& window)
{
    onSheet(window, grdForm_CellActivated);
}

void OnKeyDown(frmChild& window, int& keyCode, int shift)
{
    onSheet(window, grdForm_KeyDown, keyCode, shift);
}

// The cancel answer is unnamed and stays as the caller set it; the rule handler gets only the
// cell.
void OnBeforeEdit(frmChild& window, int row, int col, bool&)
{
    onSheet(window, grdForm_BeforeEdit, row, col);
}

void OnKeyPressEdit(frmChild& window, int row, int col, int& keyAscii)
{
    onSheet(window, grdForm_KeyPressEdit, row, col, keyAscii);
}

void OnAfterEdit(frmChild& window, int row, int col)
{
    onSheet(window, grdForm_AfterEdit, row, col);
}

// Both grids share one wrapper of the window; the handler chosen, not an argument, decides which
// grid the rules work on.
void OnTollCellEntered(frmChild& window)
{
    onSheet(window, grdToll_CellEntered);
}

void OnTollCellActivated(frmChild& window)
{
    onSheet(window, grdToll_CellActivated);
}

void OnTollKeyDown(frmChild& window, int& keyCode, int shift)
{
    onSheet(window, grdToll_KeyDown, keyCode, shift);
}

void OnTollBeforeEdit(frmChild& window, int row, int col, bool&)
{
    onSheet(window, grdToll_BeforeEdit, row, col);
}

void OnTollKeyPressEdit(frmChild& window, int row, int col, int& keyAscii)
{
    onSheet(window, grdToll_KeyPressEdit, row, col, keyAscii);
}

void OnTollAfterEdit(frmChild& window, int row, int col)
{
    onSheet(window, grdToll_AfterEdit, row, col);
}
