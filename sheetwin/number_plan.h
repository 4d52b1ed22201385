#pragma once
// Checks of entries that must be numbers of the dial number plan (table 724), by plan kind: the
// station numbers of the device types of the kind's LineType row, and the extra candidates
// some kinds add (group numbers, the numbers of particular ports, waiting stations, codes).

#include <QString>
#include <QStringList>

#include <cstdint>

namespace grid {
class GridModel;
}
class EditedSheet;

// Judges the trimmed entry `text` of cell (row, col) for the tenant index (0 or 1). The entry
// stands as it is, or is replaced by the value the user picks from the candidates, or is
// refused (old text back, gbEditAccepted 0; text 2023 first when there is no candidate). Any
// failure of the check refuses the entry too.
void CheckNumberInPlan(grid::GridModel& grid, int row, int col, std::int16_t planKind, std::int16_t tenant,
                       const QString& text);

// Writes the kind of the accepted destination `text` (a code-list text of the MMC) into the
// cell left of (row, col): trunk-prefix letters B, C, D and P, an unknown number, or the
// device class of the number's port (tenant index of lblIndex1). Failures raise.
void DecodeTrunkPrefixText(EditedSheet& sheet, std::int16_t mmc, const QString& text, int row, int col);

// The station numbers the displayed waiting entries of table 824 make dialable, each widened
// to its entry's wait length with every digit combination.
QStringList ListWaitingStations(std::int16_t tenant);
