#pragma once
// Cut, Copy, Paste and Repeat of the sheet window (commands 5, 6, 7 and 20). The clipboard
// holds cells as text: a tab between cells, CR LF between rows.

namespace grid {
class GridModel;
}
class frmChild;

// On the grid that has the focus in the window.
void CutCells(frmChild& window, grid::GridModel& grid);
void CopyCells(frmChild& window, grid::GridModel& grid);
// Each value passes the editing chain of its cell as if typed.
void PasteCells(frmChild& window, grid::GridModel& grid);
// On grdForm: fills one column of the selected rows with a running number.
void RepeatNumbers(frmChild& window);
