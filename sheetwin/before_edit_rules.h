#pragma once
// The editor of a grdForm cell about to be edited: a choice list (ComboList) built from the
// sheet's BeforeEdit rule, from the choice-list builders or from the fixed lists of a few
// sheets, or plain text (an empty ComboList). A failure keeps the list built so far.

class EditedSheet;

void ChooseCellEditor(EditedSheet& sheet, int row, int col);

// A list built by appending begins with the separator, which gives the grid's editor a text
// field. Where the cell's key rule takes no typed character the list loses that separator: the
// editor offers the list's entries only.
void CloseUntypedList(EditedSheet& sheet, int row, int col);
