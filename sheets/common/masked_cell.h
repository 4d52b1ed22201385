#pragma once
// A cell that holds a secret (a passcode). A stored secret is shown as "****"; a secret the user
// types or pastes into a sheet window's cell is taken out of the grid once the edit is over and
// kept aside, the cell reading "****" again. So a secret is never shown, printed or copied in
// clear, while the save still learns what was typed.

#include <QString>

namespace grid {
class GridModel;
}

inline const QString kMaskedText = QStringLiteral("****");

// Fill side: the cell shows the mask when a secret is stored, else the empty text; a secret
// typed before is forgotten. On a grid the user edits (`edited`), the cell goes on masking what
// is typed into it.
void ShowMaskedCell(grid::GridModel& grid, int row, int col, bool stored, bool edited);

// Save side: what the cell stands for.
struct MaskedCellEntry {
    bool keepsStored = false;  // still the mask: the stored secret stays
    QString text;              // otherwise the secret typed, trimmed (empty: the cell was emptied)
};
MaskedCellEntry ReadMaskedCell(const grid::GridModel& grid, int row, int col);
