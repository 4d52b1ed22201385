/*
 * Holds the rows, columns, cursor, selection and single open edit of a grid, and reports changes
 * by signals instead of drawing. Cells live inside their row, so each row must hold as many cells
 * as there are columns; resizing keeps this true and then pulls the cursor and scroll position
 * back inside. Changes to what is shown go through two notifications, which are held back while
 * redrawing is off. Moving the cursor ends an open edit first. Signal handlers may change the grid
 * in the middle of a call, so several methods test their state again after a signal.
 */
#include "grid/grid_model.h"

#include "grid/sort_order.h"

#include <QStringList>

#include <algorithm>

namespace grid {

// The number stays out of the message, so what() returns the text alone.
Error::Error(int number, const QString& message)
    : std::runtime_error(message.toStdString()), number_(number)
{
}

namespace {

constexpr int kDefaultRows = 50;
constexpr int kDefaultCols = 10;

void checkCount(int count)
{
    if (count < 0)
        throw Error(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

void checkSize(int twips)
{
    // 0 is accepted as a real size and does not mean the default.
    if (twips < -1) // -1 gives the size back its default
        throw Error(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

void checkCheckedState(int state)
{
    // A range test, so it relies on flexNoCheckbox being the lowest state number and flexUnchecked
    // the highest.
    if (state < flexNoCheckbox || state > flexUnchecked)
        throw Error(kErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

// An index kept inside 0..count-1, or -1 when there is nothing to point at.
int clampIndex(int index, int count) { return count == 0 ? -1 : std::clamp(index, 0, count - 1); }

} // namespace

GridModel::GridModel(QObject* parent)
    : QObject(parent)
{
    // Columns come first because addRows sizes each new row by the number of columns.
    cols_.resize(kDefaultCols);
    addRows(kDefaultRows);
}

// Rows made in place: a sheet filled row by row adds hundreds of them.
void GridModel::addRows(int count)
{
    const std::size_t first = rows_.size();
    rows_.resize(first + std::size_t(count));
    for (std::size_t r = first; r < rows_.size(); ++r)
        rows_[r].cells.resize(cols_.size());
}

// ---- size -------------------------------------------------------------------------------------

void GridModel::setRows(int rows)
{
    checkCount(rows);
    if (rows == Rows())
        return;
    // An edit in a row about to go is dropped unwritten, while the row still exists for the
    // handlers of editClosed. With row 7 in edit, setRows(5) cancels it and setRows(8) keeps it.
    if (editing_ && editRow_ >= rows)
        cancelEdit();
    if (rows > Rows())
        addRows(rows - Rows());
    else
        rows_.resize(rows);
    // The fixed count must be cut before keepCursorInside, which uses it as the lower limit of the
    // top row.
    fixedRows_ = std::min(fixedRows_, rows);
    keepCursorInside();
    notifyLayout();
}

void GridModel::setCols(int cols)
{
    checkCount(cols);
    if (cols == Cols())
        return;
    if (editing_ && editCol_ >= cols)
        cancelEdit();
    // Every row is resized together with cols_, since cell access checks the column against cols_
    // only and then indexes the row.
    for (RowData& row : rows_)
        row.cells.resize(cols);
    cols_.resize(cols);
    fixedCols_ = std::min(fixedCols_, cols);
    keepCursorInside();
    notifyLayout();
}

void GridModel::setFixedRows(int rows)
{
    checkCount(rows);
    // More fixed rows than rows makes the grid grow instead of failing: 3 fixed rows on a grid of
    // 1 row gives 3 rows, all fixed.
    if (rows > Rows())
        setRows(rows);
    fixedRows_ = rows;
    keepCursorInside();
    notifyLayout();
}

void GridModel::setFixedCols(int cols)
{
    checkCount(cols);
    if (cols > Cols())
        setCols(cols);
    fixedCols_ = cols;
    keepCursorInside();
    notifyLayout();
}

void GridModel::keepCursorInside()
{
    // An index of -1, left from an empty grid, becomes 0 once there is a row again.
    row_ = clampIndex(row_, Rows());
    rowSel_ = clampIndex(rowSel_, Rows());
    col_ = clampIndex(col_, Cols());
    colSel_ = clampIndex(colSel_, Cols());
    // std::clamp needs its upper limit to be no lower than its lower one. With 3 rows, all fixed,
    // the last index is 2, so the limit is raised to 3 and topRow_ stands one past the last row.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, Rows() - 1));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, Cols() - 1));
}

void GridModel::checkRowIndex(int row) const
{
    if (row < 0 || row >= Rows())
        throw Error(kErrSubscript, QStringLiteral("Subscript out of range (row %1)").arg(row));
}

void GridModel::checkColIndex(int col) const
{
    if (col < 0 || col >= Cols())
        throw Error(kErrSubscript, QStringLiteral("Subscript out of range (column %1)").arg(col));
}

// Throws on a bad index. Code that has already bounded its indexes reads rows_ directly instead.
const GridModel::CellData& GridModel::cell(int row, int col) const
{
    checkRowIndex(row);
    checkColIndex(col);
    return rows_[row].cells[col];
}

GridModel::CellData& GridModel::cell(int row, int col)
{
    checkRowIndex(row);
    checkColIndex(col);
    return rows_[row].cells[col];
}

// ---- texts ------------------------------------------------------------------------------------

QString GridModel::TextMatrix(int row, int col) const { return cell(row, col).text; }

void GridModel::setTextMatrix(int row, int col, const QString& text)
{
    CellData& target = cell(row, col);
    // Writing the same text raises no signal, so a CellChanged handler that writes the value back
    // does not start an endless chain.
    if (target.text == text)
        return;
    target.text = text;
    notifyContents();
    emit CellChanged(row, col);
}

QString GridModel::Clip() const
{
    // An empty grid has a cursor index of -1, which must not reach the loops below.
    if (Rows() == 0 || Cols() == 0)
        return QString();
    const CellRange selection = GetSelection();
    QStringList lines;
    for (int r = selection.row1; r <= selection.row2; ++r) {
        QStringList cells;
        // Tabs part the cells and carriage returns the rows, with none at the end: two rows of two
        // cells give a, tab, b, return, c, tab, d.
        for (int c = selection.col1; c <= selection.col2; ++c)
            cells << rows_[r].cells[c].text;
        lines << cells.join(u'\t');
    }
    return lines.join(u'\r');
}

void GridModel::Clear(int where, int what)
{
    if (Rows() == 0 || Cols() == 0)
        return;
    // Any other value of where clears the whole grid, fixed cells included. If all rows are fixed,
    // the scrollable range starts past its end and the loops do nothing. Texts cleared here raise
    // no CellChanged.
    CellRange range{0, 0, Rows() - 1, Cols() - 1};
    if (where == flexClearScrollable) {
        range.row1 = fixedRows_;
        range.col1 = fixedCols_;
    } else if (where == flexClearSelection) {
        range = GetSelection();
    }
    for (int r = range.row1; r <= range.row2; ++r) {
        for (int c = range.col1; c <= range.col2; ++c) {
            CellData& target = rows_[r].cells[c];
            if (what != flexClearFormatting)
                target.text.clear();
            if (what != flexClearText) {
                // These values mean "not set": the cell takes its alignment from the column and
                // its colours from the grid again.
                target.alignment = -1;
                target.backColor.reset();
                target.foreColor.reset();
                target.checked = flexNoCheckbox;
            }
        }
    }
    notifyContents();
}

// ---- current cell and selection ---------------------------------------------------------------

void GridModel::setRow(int row)
{
    if (row < 0 || row >= Rows())
        throw Error(kErrInvalidRow, QStringLiteral("Invalid Row value"));
    moveCurrent(row, col_);
}

void GridModel::setCol(int col)
{
    if (col < 0 || col >= Cols())
        throw Error(kErrInvalidCol, QStringLiteral("Invalid Col value"));
    moveCurrent(row_, col);
}

void GridModel::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        throw Error(kErrInvalidRow, QStringLiteral("Invalid Row value"));
    // Only the far end of the selection moves. The current cell stays, so an open edit goes on and
    // no RowColChange is raised.
    rowSel_ = row;
    notifyContents();
}

void GridModel::setColSel(int col)
{
    if (col < 0 || col >= Cols())
        throw Error(kErrInvalidCol, QStringLiteral("Invalid Col value"));
    colSel_ = col;
    notifyContents();
}

void GridModel::Select(int row, int col, int rowSel, int colSel)
{
    // A negative far corner stands for the near one, which selects a single cell.
    const int lastRow = rowSel < 0 ? row : rowSel;
    const int lastCol = colSel < 0 ? col : colSel;
    // All four indexes are tested before anything moves, so a bad one leaves the cursor and
    // selection as they were.
    for (int r : {row, lastRow})
        if (r < 0 || r >= Rows())
            throw Error(kErrInvalidRow, QStringLiteral("Invalid Row value"));
    for (int c : {col, lastCol})
        if (c < 0 || c >= Cols())
            throw Error(kErrInvalidCol, QStringLiteral("Invalid Col value"));
    // This shrinks the selection to one cell, so the far corner can only be set afterwards.
    moveCurrent(row, col);
    if (row_ == row && col_ == col) { // the handlers may have moved on
        rowSel_ = lastRow;
        colSel_ = lastCol;
        notifyContents();
    }
}

CellRange GridModel::GetSelection() const
{
    // The current cell may lie below or to the right of the far end: row_ 5 with rowSel_ 2 gives
    // rows 2 to 5.
    return {std::min(row_, rowSel_), std::min(col_, colSel_), std::max(row_, rowSel_),
            std::max(col_, colSel_)};
}

// Selecting the current cell again shrinks the selection to it but neither ends an edit nor raises
// the entry signals.
void GridModel::moveCurrent(int row, int col)
{
    const bool moves = row != row_ || col != col_;
    // The edit ends before the cursor changes, so its handlers still find the old current cell.
    if (moves)
        finishEdit();
    if (row >= Rows() || col >= Cols()) // an after-edit handler shrank the grid
        return;
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    notifyContents();
    if (moves) {
        emit RowColChange();
        emit EnterCell();
    }
}

// ---- scrolling --------------------------------------------------------------------------------

void GridModel::setTopRow(int row)
{
    if (row < 0 || row >= Rows())
        throw Error(kErrInvalidRow, QStringLiteral("Invalid Row value"));
    // Fixed rows do not scroll, so a request for one of them means the first row below them.
    row = std::max(row, fixedRows_);
    if (row == topRow_)
        return;
    topRow_ = row;
    emit scrollChanged();
}

void GridModel::setLeftCol(int col)
{
    if (col < 0 || col >= Cols())
        throw Error(kErrInvalidCol, QStringLiteral("Invalid Col value"));
    col = std::max(col, fixedCols_);
    if (col == leftCol_)
        return;
    leftCol_ = col;
    emit scrollChanged();
}

// A negative bottomRow_ counts as the last row; a stored one is cut to the last row, as rows may
// have been removed since.
int GridModel::BottomRow() const { return bottomRow_ < 0 ? Rows() - 1 : std::min(bottomRow_, Rows() - 1); }

bool GridModel::RowIsVisible(int row) const
{
    // This also throws for a row that does not exist. Hidden rows and rows of zero height count as
    // not visible, even fixed ones.
    if (shownRowHeight(row) == 0)
        return false;
    return row < fixedRows_ || (row >= topRow_ && row <= BottomRow());
}

void GridModel::ShowCell(int row, int col)
{
    checkRowIndex(row);
    checkColIndex(col);
    // The scroll position is not changed here; that is left to whoever receives the signal.
    emit showCellRequested(row, col);
}

// ---- merging ----------------------------------------------------------------------------------

void GridModel::setMergeCells(int mode)
{
    mergeCells_ = mode;
    notifyLayout();
}

bool GridModel::MergeCol(int col) const
{
    checkColIndex(col);
    return cols_[col].merge;
}

void GridModel::setMergeCol(int col, bool merge)
{
    checkColIndex(col);
    cols_[col].merge = merge;
    notifyLayout();
}

bool GridModel::MergeRow(int row) const
{
    checkRowIndex(row);
    return rows_[row].merge;
}

void GridModel::setMergeRow(int row, bool merge)
{
    checkRowIndex(row);
    rows_[row].merge = merge;
    notifyLayout();
}

bool GridModel::mergeAllowedAt(int row, int col) const
{
    switch (mergeCells_) {
    case flexMergeFree:
    case flexMergeRestrictRows:
    case flexMergeRestrictColumns:
    case flexMergeRestrictAll:
        return true;
    case flexMergeFixedOnly:
        // Both cells of a pair must pass this test, so a fixed cell does not join a scrollable
        // neighbour, and an unknown mode joins nothing.
        return row < fixedRows_ || col < fixedCols_;
    default:
        return false;
    }
}

// Whether (row, col) and (row, col + 1) join.
bool GridModel::joinsRight(int row, int col) const
{
    // The caller makes sure that col + 1 exists. The row itself must also have its merge flag set.
    if (!rows_[row].merge || !mergeAllowedAt(row, col) || !mergeAllowedAt(row, col + 1))
        return false;
    const QString& text = rows_[row].cells[col].text;
    // Empty cells do not join, even side by side.
    if (text.isEmpty() || text != rows_[row].cells[col + 1].text)
        return false;
    const bool restricted = mergeCells_ == flexMergeRestrictRows || mergeCells_ == flexMergeRestrictAll;
    // In a restricted mode the same pair must join in every row above as well. If row 0 holds "A",
    // "B" and row 1 holds "X", "X", the pair in row 1 stays apart.
    return !restricted || row == 0 || joinsRight(row - 1, col);
}

// Whether (row, col) and (row + 1, col) join.
bool GridModel::joinsDown(int row, int col) const
{
    // The mirror image of joinsRight: the column carries the merge flag, the caller makes sure
    // that row + 1 exists, and the restricted modes look at the columns to the left.
    if (!cols_[col].merge || !mergeAllowedAt(row, col) || !mergeAllowedAt(row + 1, col))
        return false;
    const QString& text = rows_[row].cells[col].text;
    if (text.isEmpty() || text != rows_[row + 1].cells[col].text)
        return false;
    const bool restricted =
        mergeCells_ == flexMergeRestrictColumns || mergeCells_ == flexMergeRestrictAll;
    return !restricted || col == 0 || joinsDown(row, col - 1);
}

CellRange GridModel::horizontalExtent(int row, int col) const
{
    int first = col;
    // Joins are tested pair by pair, so the run ends at the first pair that does not join.
    while (first > 0 && joinsRight(row, first - 1))
        --first;
    int last = col;
    while (last < Cols() - 1 && joinsRight(row, last))
        ++last;
    return {row, first, row, last};
}

// Side-by-side joins come first; rows then join when they span the same columns and every one
// of those columns joins downwards. The rectangle is the same from any cell inside it.
CellRange GridModel::mergedRange(int row, int col) const
{
    checkRowIndex(row);
    checkColIndex(col);
    if (mergeCells_ == flexMergeNever)
        return {row, col, row, col};
    const CellRange across = horizontalExtent(row, col);
    const auto rowsJoin = [&](int upper) {
        for (int r : {upper, upper + 1}) {
            // Both rows are measured, since the new one is the upper when walking up and the lower
            // when walking down. With "A", "A", "B" over "A", "A", "A" and both rows merging, the
            // spans are columns 0 to 1 and 0 to 2, so the rows stay apart.
            const CellRange extent = horizontalExtent(r, across.col1);
            if (extent.col1 != across.col1 || extent.col2 != across.col2)
                return false;
        }
        for (int c = across.col1; c <= across.col2; ++c)
            if (!joinsDown(upper, c))
                return false;
        return true;
    };
    int first = row;
    while (first > 0 && rowsJoin(first - 1))
        --first;
    int last = row;
    while (last < Rows() - 1 && rowsJoin(last))
        ++last;
    return {first, across.col1, last, across.col2};
}

// ---- sizes ------------------------------------------------------------------------------------

int GridModel::ColWidth(int col) const
{
    checkColIndex(col);
    // A negative stored width means the default, so a column set to -1 follows kDefaultColWidth.
    return cols_[col].width < 0 ? kDefaultColWidth : cols_[col].width;
}

void GridModel::setColWidth(int col, int twips)
{
    checkColIndex(col);
    checkSize(twips);
    cols_[col].width = twips;
    notifyLayout();
}

int GridModel::RowHeight(int row) const
{
    checkRowIndex(row);
    return rows_[row].height < 0 ? kDefaultRowHeight : rows_[row].height;
}

void GridModel::setRowHeight(int row, int twips)
{
    checkRowIndex(row);
    checkSize(twips);
    rows_[row].height = twips;
    notifyLayout();
}

void GridModel::setRowHeightMin(int twips)
{
    checkCount(twips);
    // Stored heights stay as they are; the minimum is applied only in shownRowHeight.
    rowHeightMin_ = twips;
    notifyLayout();
}

bool GridModel::ColHidden(int col) const
{
    checkColIndex(col);
    return cols_[col].hidden;
}

void GridModel::setColHidden(int col, bool hidden)
{
    checkColIndex(col);
    cols_[col].hidden = hidden;
    notifyLayout();
}

bool GridModel::RowHidden(int row) const
{
    checkRowIndex(row);
    return rows_[row].hidden;
}

void GridModel::setRowHidden(int row, bool hidden)
{
    checkRowIndex(row);
    rows_[row].hidden = hidden;
    notifyLayout();
}

int GridModel::shownColWidth(int col) const { return ColHidden(col) ? 0 : ColWidth(col); }

int GridModel::shownRowHeight(int row) const
{
    // Hiding wins over the minimum: with a minimum of 300, a row of height 0 shows as 300, but a
    // hidden one as 0.
    return RowHidden(row) ? 0 : std::max(RowHeight(row), rowHeightMin_);
}

// ---- formats ----------------------------------------------------------------------------------

int GridModel::ColAlignment(int col) const
{
    checkColIndex(col);
    return cols_[col].alignment;
}

void GridModel::setColAlignment(int col, int alignment)
{
    checkColIndex(col);
    cols_[col].alignment = alignment;
    notifyContents();
}

void GridModel::setFillStyle(int style) { fillStyle_ = style; }

CellRange GridModel::formatTarget() const
{
    // An empty grid has no current cell, and the -1 would otherwise be used as an index by the
    // loops that apply a format.
    if (row_ < 0 || col_ < 0)
        throw Error(kErrSubscript, QStringLiteral("Subscript out of range (no current cell)"));
    return fillStyle_ == flexFillRepeat ? GetSelection() : CellRange{row_, col_, row_, col_};
}

template <typename Apply> void GridModel::applyToFormatTarget(Apply apply)
{
    // The current cell alone or the whole selection is changed, depending on the fill style, with
    // one notification for all cells together.
    const CellRange target = formatTarget();
    for (int r = target.row1; r <= target.row2; ++r)
        for (int c = target.col1; c <= target.col2; ++c)
            apply(rows_[r].cells[c]);
    notifyContents();
}

// Returns the alignment in effect, which may come from the column, and throws if there is no
// current cell. The getters for colours and check state below also work on the current cell.
int GridModel::CellAlignment() const { return cellAlignment(row_, col_); }

void GridModel::setCellAlignment(int alignment)
{
    applyToFormatTarget([alignment](CellData& target) { target.alignment = alignment; });
}

Color GridModel::CellBackColor() const { return cellBackColor(row_, col_); }

void GridModel::setCellBackColor(Color color)
{
    applyToFormatTarget([color](CellData& target) { target.backColor = color; });
}

Color GridModel::CellForeColor() const { return cellForeColor(row_, col_); }

void GridModel::setCellForeColor(Color color)
{
    applyToFormatTarget([color](CellData& target) { target.foreColor = color; });
}

int GridModel::CellChecked() const { return cellChecked(row_, col_); }

void GridModel::setCellChecked(int state)
{
    checkCheckedState(state);
    applyToFormatTarget([state](CellData& target) { target.checked = state; });
}

int GridModel::cellChecked(int row, int col) const { return cell(row, col).checked; }

// Sets one cell by position, whatever the fill style. Unlike a click handled by toggleCheckBox, it
// raises no CellChanged.
void GridModel::setCellChecked(int row, int col, int state)
{
    checkCheckedState(state);
    CellData& target = cell(row, col);
    if (target.checked == state)
        return;
    target.checked = state;
    notifyContents();
}

int GridModel::cellAlignment(int row, int col) const
{
    const int own = cell(row, col).alignment;
    // A negative alignment means the cell has none of its own.
    return own >= 0 ? own : cols_[col].alignment;
}

Color GridModel::cellBackColor(int row, int col) const
{
    const CellData& target = cell(row, col);
    if (target.backColor)
        return *target.backColor;
    if (row < fixedRows_ || col < fixedCols_)
        return backColorFixed_;
    // Stripes are counted from the first scrollable row: with one fixed row, row 1 has the plain
    // colour and row 2 the alternate one.
    return (row - fixedRows_) % 2 == 1 ? backColorAlternate_ : backColor_;
}

Color GridModel::cellForeColor(int row, int col) const
{
    const CellData& target = cell(row, col);
    if (target.foreColor)
        return *target.foreColor;
    return row < fixedRows_ || col < fixedCols_ ? foreColorFixed_ : foreColor_;
}

void GridModel::setColor(Color& member, Color color)
{
    // member is one of the grid's own colours, passed by reference; setting an equal colour causes
    // no redraw.
    if (member == color)
        return;
    member = color;
    notifyContents();
}

void GridModel::setBackColor(Color color) { setColor(backColor_, color); }
void GridModel::setForeColor(Color color) { setColor(foreColor_, color); }
void GridModel::setBackColorFixed(Color color) { setColor(backColorFixed_, color); }
void GridModel::setForeColorFixed(Color color) { setColor(foreColorFixed_, color); }
void GridModel::setBackColorSel(Color color) { setColor(backColorSel_, color); }
void GridModel::setForeColorSel(Color color) { setColor(foreColorSel_, color); }
void GridModel::setBackColorAlternate(Color color) { setColor(backColorAlternate_, color); }
void GridModel::setGridColor(Color color) { setColor(gridColor_, color); }

// ---- sorting ----------------------------------------------------------------------------------

int GridModel::ColSort(int col) const
{
    checkColIndex(col);
    return cols_[col].sort;
}

void GridModel::setColSort(int col, int order)
{
    checkColIndex(col);
    // Only stored; the rows move when Sort is called with flexSortUseColSort.
    cols_[col].sort = order;
}

void GridModel::Sort(int order)
{
    if (Rows() == 0 || Cols() == 0)
        return;
    const CellRange selection = GetSelection();
    int first = selection.row1;
    int last = selection.row2;
    // A selection within one row sorts all scrollable rows; a taller one sorts just its own rows.
    if (first == last) {
        first = fixedRows_;
        last = Rows() - 1;
    }
    struct Key {
        int col;
        int order;
    };
    std::vector<Key> keys;
    // Keys are gathered from left to right, so the leftmost column decides first and the others
    // break ties.
    for (int c = selection.col1; c <= selection.col2; ++c) {
        const int columnOrder = order == flexSortUseColSort ? cols_[c].sort : order;
        // A column whose order lies outside this range is left out of the comparison.
        if (columnOrder >= flexSortGenericAscending && columnOrder <= flexSortStringDescending)
            keys.push_back({c, columnOrder});
    }
    if (keys.empty() || first >= last)
        return;
    // Whole rows move, taking their heights, hidden and merge flags and cell formats along, while
    // the cursor keeps its row number. Rows equal in every key keep their order, so an earlier
    // sort by another column survives among them.
    std::stable_sort(rows_.begin() + first, rows_.begin() + last + 1,
                     [&keys](const RowData& a, const RowData& b) {
                         for (const Key& key : keys) {
                             const int result = CompareForSort(a.cells[key.col].text,
                                                               b.cells[key.col].text, key.order);
                             if (result != 0)
                                 return result < 0;
                         }
                         return false;
                     });
    notifyLayout();
}

// ---- editing ----------------------------------------------------------------------------------

void GridModel::setEditable(int editable) { editable_ = editable; }

void GridModel::setComboList(const QString& list) { comboList_ = list; }

QString GridModel::ColComboList(int col) const
{
    checkColIndex(col);
    return cols_[col].comboList;
}

void GridModel::setColComboList(int col, const QString& list)
{
    checkColIndex(col);
    cols_[col].comboList = list;
}

QString GridModel::editorComboList() const
{
    // The list of the whole grid takes precedence over that of the column.
    if (!comboList_.isEmpty())
        return comboList_;
    const int col = editing_ ? editCol_ : col_;
    return col >= 0 && col < Cols() ? cols_[col].comboList : QString();
}

QString GridModel::ComboData() const
{
    const bool onCell = row_ >= 0 && col_ >= 0;
    // During an edit the typed text is looked up, not the one in the cell. With "#1;Yes|#2;No",
    // the text "No" gives "2"; a text not in the list gives an empty code.
    const QString text = editing_ ? editText_ : (onCell ? TextMatrix(row_, col_) : QString());
    for (const ComboItem& item : ParseComboList(editorComboList()).items)
        if (item.text == text)
            return item.data;
    return QString();
}

void GridModel::setEditText(const QString& text)
{
    // Stopping at an equal text keeps an editor that writes back on editTextChanged from looping.
    if (!editing_ || text == editText_)
        return;
    editText_ = text;
    editSelText_.clear();
    emit editTextChanged();
}

// True means the edit is open or, for a check box, that the box was flipped; in that case no edit
// stays open.
bool GridModel::beginEdit(int row, int col)
{
    checkRowIndex(row);
    checkColIndex(col);
    if (editing_ && row == editRow_ && col == editCol_)
        return true;
    moveCurrent(row, col); // commits an edit of another cell; the entry handlers run here
    if (editable_ == flexEDNone || row < fixedRows_ || col < fixedCols_ || row_ != row || col_ != col)
        return false;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    // The handlers may have moved the cursor or switched editing off, so this is tested again.
    if (cancel || editable_ == flexEDNone || row_ != row || col_ != col)
        return false;
    if (rows_[row].cells[col].checked != flexNoCheckbox)
        return toggleCheckBox(row, col);
    // Filled before StartEdit so that its handlers can read it, and emptied again if they refuse.
    editText_ = rows_[row].cells[col].text;
    emit StartEdit(row, col, cancel);
    if (cancel) {
        editText_.clear();
        return false;
    }
    // Set only after StartEdit, so setEditText has no effect while the handlers above run.
    editing_ = true;
    editRow_ = row;
    editCol_ = col;
    emit editOpened();
    return true;
}

void GridModel::typeKey(QChar key)
{
    if (!editing_)
        return;
    // The handlers' version of the key is used: they can replace it, or swallow it with 0.
    const int code = fireKeyPressEdit(key.unicode());
    // A handler may have ended the edit, and the key must not act on it then.
    if (!editing_)
        return;
    switch (code) {
    case 0:
        break;
    case 13:
        commitEdit();
        break;
    case 27:
        cancelEdit();
        break;
    case 8:
        // chopped must not be asked to remove more than the text holds.
        setEditText(editText_.chopped(editText_.isEmpty() ? 0 : 1));
        break;
    default:
        setEditText(editText_ + QChar(code));
        break;
    }
}

bool GridModel::commitEdit()
{
    if (!editing_)
        return false;
    bool cancel = false;
    emit ValidateEdit(editRow_, editCol_, cancel);
    // A refusal leaves the edit open; finishEdit is what drops it.
    if (cancel || !editing_)
        return false;
    // Copied because closeEdit resets all three.
    const int row = editRow_;
    const int col = editCol_;
    const QString text = editText_;
    closeEdit();
    // Handlers of editClosed may have shrunk the grid, in which case the text is dropped but
    // AfterEdit is still raised.
    if (row < Rows() && col < Cols())
        setTextMatrix(row, col, text);
    emit AfterEdit(row, col);
    return true;
}

// The edit of a check box is over at once: it only flips the box.
bool GridModel::toggleCheckBox(int row, int col)
{
    bool cancel = false;
    emit StartEdit(row, col, cancel);
    // editing_ stays false throughout, so the indexes are tested after each signal in case a
    // handler removed the cell.
    if (cancel || row >= Rows() || col >= Cols())
        return false;
    emit ValidateEdit(row, col, cancel);
    if (cancel || row >= Rows() || col >= Cols())
        return false;
    CellData& target = rows_[row].cells[col];
    if (target.checked == flexNoCheckbox) // a handler took the box away
        return false;
    // Any state other than flexChecked becomes checked.
    target.checked = target.checked == flexChecked ? flexUnchecked : flexChecked;
    notifyContents();
    emit CellChanged(row, col);
    emit AfterEdit(row, col);
    return true;
}

void GridModel::cancelEdit()
{
    if (editing_)
        closeEdit();
}

void GridModel::closeEdit()
{
    // All fields are reset before the signal, so a handler that calls cancelEdit finds nothing
    // open.
    editing_ = false;
    editRow_ = editCol_ = -1;
    editText_.clear();
    editSelText_.clear();
    emit editClosed();
}

void GridModel::finishEdit()
{
    // If validation refuses the text, the edit is cancelled and the cell keeps its old text, so a
    // refusal does not hold the cursor.
    if (editing_ && !commitEdit())
        cancelEdit();
}

int GridModel::fireKeyDown(int keyCode, int shift)
{
    emit KeyDown(keyCode, shift);
    return keyCode;
}

int GridModel::fireKeyPressEdit(int keyAscii)
{
    // Without an open edit there is no cell to report, and the key comes back unchanged.
    if (editing_)
        emit KeyPressEdit(editRow_, editCol_, keyAscii);
    return keyAscii;
}

// ---- drawing ----------------------------------------------------------------------------------

void GridModel::setRedraw(bool redraw)
{
    redraw_ = redraw;
    if (redraw_ && changedWithoutRedraw_) {
        // Cleared before the signal: if a handler switches redrawing off and changes something,
        // that change is still remembered.
        changedWithoutRedraw_ = false;
        // Many changes become one signal. The flag does not tell contents from layout, so the
        // wider layoutChanged is sent for both.
        emit layoutChanged();
    }
}

void GridModel::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    emit visibleChanged(visible);
}

void GridModel::notifyContents()
{
    if (redraw_)
        emit contentsChanged();
    else
        changedWithoutRedraw_ = true;
}

void GridModel::notifyLayout()
{
    if (redraw_)
        emit layoutChanged();
    else
        changedWithoutRedraw_ = true;
}

} // namespace grid
