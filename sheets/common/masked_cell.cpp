/*
 * Swaps a secret typed into a grid cell for the mask and holds the text in a helper object
 * attached to the grid. ShowMaskedCell creates or re-aims the helper and writes the cell, the
 * helper reacts to later changes, and ReadMaskedCell asks it for the text when the cell reads as
 * the mask. A grid has one helper, which watches one cell at a time.
 */
#include "sheets/common/masked_cell.h"

#include "core/vb.h"
#include "grid/grid_model.h"

#include <QTimer>

namespace {

const QString kMaskerName = QStringLiteral("maskedCell");

// Watches one cell of a grid. A change is looked at once the events that made it are over, so
// the editing rules judge the typed text itself and a refused entry is never taken.
class CellMasker : public QObject {
public:
    // The grid is the parent, so it owns the masker and deletes it; MaskerOf finds it again among
    // the grid's children by its object name.
    explicit CellMasker(grid::GridModel& grid) : QObject(&grid), grid_(grid)
    {
        setObjectName(kMaskerName);
        connect(&grid, &grid::GridModel::CellChanged, this, &CellMasker::cellChanged);
    }

    void watch(int row, int col)
    {
        row_ = row;
        col_ = col;
        typed_.clear();
    }

    const QString& typed() const { return typed_; }

private:
    void cellChanged(int row, int col)
    {
        // Further changes need no second timer while one is pending, because takeTyped reads the
        // cell as it stands when it runs.
        if (row != row_ || col != col_ || lookPending_)
            return;
        lookPending_ = true;
        QTimer::singleShot(0, this, &CellMasker::takeTyped);
    }

    void takeTyped()
    {
        lookPending_ = false;
        // The grid may have shrunk between the change and this delayed call.
        if (row_ >= grid_.Rows() || col_ >= grid_.Cols())
            return;
        const QString text = vb::Trim(grid_.TextMatrix(row_, col_));
        if (text == kMaskedText)
            return;
        // Emptying the cell also clears typed_, so a secret typed earlier is not kept.
        typed_ = text;
        if (!text.isEmpty())
            grid_.setTextMatrix(row_, col_, kMaskedText);
    }

    grid::GridModel& grid_;
    int row_ = -1;
    int col_ = -1;
    QString typed_;
    bool lookPending_ = false;
};

CellMasker* MaskerOf(const grid::GridModel& grid)
{
    return dynamic_cast<CellMasker*>(grid.findChild<QObject*>(kMaskerName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void ShowMaskedCell(grid::GridModel& grid, int row, int col, bool stored, bool edited)
{
    CellMasker* masker = MaskerOf(grid);
    if (!masker && edited)
        masker = new CellMasker(grid);
    if (masker)
        masker->watch(row, col);
    grid.setTextMatrix(row, col, stored ? kMaskedText : QString());
}

MaskedCellEntry ReadMaskedCell(const grid::GridModel& grid, int row, int col)
{
    const QString text = vb::Trim(grid.TextMatrix(row, col));
    // Also covers a save that runs before the delayed look has replaced the typed text.
    if (text != kMaskedText)
        return {false, text};
    const CellMasker* masker = MaskerOf(grid);
    if (masker && !masker->typed().isEmpty())
        return {false, masker->typed()};
    return {true, {}};
}
