// The sheet window's grid events, handed to the editing chain with the window as the sheet.

#include "sheetwin/edit_events.h"

#include "sheetwin/sheet_grid_events.h"
#include "sheetwin/window_sheet.h"

void OnCellEntered(frmChild& window)
{
    WindowSheet sheet(window);
    grdForm_CellEntered(sheet);
}

void OnCurrentCellChanged(frmChild& window)
{
    WindowSheet sheet(window);
    grdForm_CurrentCellChanged(sheet);
}

void OnCellActivated(frmChild& window)
{
    WindowSheet sheet(window);
    grdForm_CellActivated(sheet);
}

void OnKeyDown(frmChild& window, int& keyCode, int shift)
{
    WindowSheet sheet(window);
    grdForm_KeyDown(sheet, keyCode, shift);
}

void OnBeforeEdit(frmChild& window, int row, int col, bool&)
{
    WindowSheet sheet(window);
    grdForm_BeforeEdit(sheet, row, col);
}

void OnKeyPressEdit(frmChild& window, int row, int col, int& keyAscii)
{
    WindowSheet sheet(window);
    grdForm_KeyPressEdit(sheet, row, col, keyAscii);
}

void OnAfterEdit(frmChild& window, int row, int col)
{
    WindowSheet sheet(window);
    grdForm_AfterEdit(sheet, row, col);
}

void OnTollCellEntered(frmChild& window)
{
    WindowSheet sheet(window);
    grdToll_CellEntered(sheet);
}

void OnTollCellActivated(frmChild& window)
{
    WindowSheet sheet(window);
    grdToll_CellActivated(sheet);
}

void OnTollKeyDown(frmChild& window, int& keyCode, int shift)
{
    WindowSheet sheet(window);
    grdToll_KeyDown(sheet, keyCode, shift);
}

void OnTollBeforeEdit(frmChild& window, int row, int col, bool&)
{
    WindowSheet sheet(window);
    grdToll_BeforeEdit(sheet, row, col);
}

void OnTollKeyPressEdit(frmChild& window, int row, int col, int& keyAscii)
{
    WindowSheet sheet(window);
    grdToll_KeyPressEdit(sheet, row, col, keyAscii);
}

void OnTollAfterEdit(frmChild& window, int row, int col)
{
    WindowSheet sheet(window);
    grdToll_AfterEdit(sheet, row, col);
}
