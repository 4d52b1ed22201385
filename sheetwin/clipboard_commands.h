#pragma once
// Cut, Copy, Paste and Repeat of the sheet window (commands 5, 6, 7 and 20). The clipboard
// holds cells as text: a tab between cells, CR LF between rows. With a cell editor open, Cut,
// Copy and Paste act on the editor's text instead, as in any text field.

namespace grid {
class GridModel;
}
class frmChild;

// On the grid that has the focus in the window, drawing off meanwhile. Cut empties only the
// cells of the selection that may be edited.
void CutCells(frmChild& window, grid::GridModel& grid);
void CopyCells(frmChild& window, grid::GridModel& grid);
// Each value passes the editing chain of its cell as if typed; a cell with a choice list takes
// only one of its entries. A refused value ends the paste with the cell's old text back.
void PasteCells(frmChild& window, grid::GridModel& grid);
// On grdForm: fills one column of the selected rows with a running number ("A-007" gives
// ); rows of height 0 and cells that may not be edited are passed over.
void RepeatNumbers(frmChild& window);
// Empties the system clipboard, as each new sheet window does. Emptying a clipboard this program
// emptied and nobody filled since is skipped: on X it costs two round trips to the server.
void EmptyClipboard();
