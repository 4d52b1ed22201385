#include "grid/grid_view.h"

#include "grid/cell_text.h"
#include "grid/combo_list.h"
#include "grid/grid_color.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace grid {

namespace {

constexpr int kTwipsPerInch = 1440;

int twipsToPixels(int twips, int dotsPerInch)
{
    return qRound(twips * dotsPerInch / double(kTwipsPerInch));
}

constexpr Color kBackgroundBeyondCells = kColorAppWorkspace;

// A drop-down editor that tells when the user picked an item from its open list (a choice
// made with the keys on the closed list does not count).
class ComboEditor : public QComboBox {
public:
    explicit ComboEditor(QWidget* parent)
        : QComboBox(parent)
    {
        connect(this, &QComboBox::activated, this, [this] {
            if (listOpen_ && onItemPicked)
                onItemPicked();
        });
    }

    void showPopup() override
    {
        listOpen_ = true;
        QComboBox::showPopup();
    }

    // The pick arrives before or after the list closes, depending on how it was made.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        QTimer::singleShot(0, this, [this] { listOpen_ = false; });
    }

    std::function<void()> onItemPicked;

private:
    bool listOpen_ = false;
};

// Key codes as the sheets' KeyDown handlers test them (the window system's virtual-key numbers);
// 0 for keys they never see.
int vbKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // the same numbers
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    static const std::pair<int, int> kCodes[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},  {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
        {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},      {Qt::Key_Home, 36},   {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},    {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
    };
    for (const auto& [qtKey, code] : kCodes)
        if (key == qtKey)
            return code;
    return 0;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

bool isTypedCharacter(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return !event.text().isEmpty() && event.text().at(0).isPrint();
}

// F4 or Alt+Down: Ctrl+F4 closes the window instead.
bool opensTheList(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_F4)
        return !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    return event.key() == Qt::Key_Down && (event.modifiers() & Qt::AltModifier);
}

// Keys with Ctrl or Alt are commands. In a cell editor only the clipboard keys, the keys that
// move or delete within its text and the keys of its list (Alt+Down, Alt+Up, F4) stay with the
// editor; any other one goes to the menus and the window around the grid, and types nothing.
bool isCommandKey(const QKeyEvent& event)
{
    if (opensTheList(event))
        return false;
    if (!(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Paste))
        return false;
    if (IsMovingKey(event.key()))
        return false;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
        return false;
    default:
        return true;
    }
}

// The character code the editor's KeyPressEdit sees, as a key press delivered it; 0 for keys
// that type nothing (arrows, Delete ...).
int editKeyAscii(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    return isTypedCharacter(event) ? event.text().at(0).unicode() : 0;
}

Qt::Alignment textAlignment(int setting, const QString& text)
{
    if (setting < flexAlignLeftTop || setting >= flexAlignGeneral) {
        bool numeric = false;
        text.trimmed().toDouble(&numeric);
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return kHorizontal[setting / 3] | kVertical[setting % 3];
}

QLineEdit* lineEditOf(QWidget* editor)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

} // namespace

QRect CellTextRect(const QRect& cell)
{
    return cell.adjusted(2, 1, -3, -2);
}

bool IsMovingKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// ---- axis -------------------------------------------------------------------------------------

// Where the scrolled part starts showing: at the first index, or further back where the indices
// from there on would leave room empty at the far edge; the index before then shows in part.
int GridView::Axis::origin() const
{
    const int from = starts[first];
    if (room <= 0 || first <= fixed)
        return from;
    return std::max(starts[fixed], std::min(from, starts[count()] - (room - fixedExtent())));
}

int GridView::Axis::firstPainted() const
{
    return std::max(fixed, int(std::upper_bound(starts.begin() + fixed, starts.begin() + first + 1, origin())
                               - starts.begin()) - 1);
}

int GridView::Axis::position(int index) const
{
    return index < fixed ? starts[index] : fixedExtent() + starts[index] - origin();
}

int GridView::Axis::indexAt(int pixel) const
{
    if (pixel < 0)
        return -1;
    if (pixel < fixedExtent())
        return int(std::upper_bound(starts.begin(), starts.begin() + fixed + 1, pixel) - starts.begin()) - 1;
    const int logical = pixel - fixedExtent() + origin();
    if (logical >= starts.back())
        return -1;
    return int(std::upper_bound(starts.begin() + fixed, starts.end(), logical) - starts.begin()) - 1;
}

int GridView::Axis::lastFullyShown(int extent) const
{
    if (count() <= fixed)
        return count() - 1;
    const int end = origin() + extent - fixedExtent();
    int last = first;
    while (last + 1 < count() && starts[last + 2] <= end)
        ++last;
    return last;
}

// The scrolling limit: the first index from which the rest fits.
int GridView::Axis::largestFirst(int extent) const
{
    if (count() <= fixed)
        return fixed;
    const int available = extent - fixedExtent();
    int candidate = count() - 1;
    while (candidate > fixed && starts[count()] - starts[candidate - 1] <= available)
        --candidate;
    return candidate;
}

// The first index to show so that `index` shows completely, moving as little as possible.
int GridView::Axis::firstShowing(int index, int extent) const
{
    if (index < fixed)
        return first;
    if (index < first)
        return index;
    const int available = extent - fixedExtent();
    if (starts[index + 1] - starts[first] <= available)
        return first;
    int candidate = index;
    while (candidate > fixed && starts[index + 1] - starts[candidate - 1] <= available)
        --candidate;
    return candidate;
}

// Moves over |delta| shown scrollable indices; stops at the last one in that direction.
int GridView::Axis::step(int from, int delta) const
{
    const int direction = delta > 0 ? 1 : -1;
    int target = from;
    int index = std::max(from, headers - 1);
    if (from < headers && direction < 0)
        return from;
    for (int moved = 0; moved < std::abs(delta);) {
        index += direction;
        if (index < headers || index >= count())
            break;
        if (size(index) > 0) {
            target = index;
            ++moved;
        }
    }
    return target;
}

// Fixed columns stay in place while every other column fits whole in the room they leave; in
// a narrower grid they scroll with the rest, so that a scroll bar brings every column into view
// and the current cell is never cut.
void GridView::Axis::freeze(int extent)
{
    int widest = 0;
    for (int index = headers; index < count(); ++index)
        widest = std::max(widest, size(index));
    fixed = starts[headers] + widest <= extent ? headers : 0;
    room = extent;
    first = std::clamp(first, fixed, std::max(fixed, count() - 1));
}

// ---- view -------------------------------------------------------------------------------------

GridView::GridView(GridModel* model, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model)
{
    setFocusPolicy(Qt::StrongFocus);
    // The paint fills all it is given itself: no background under it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    connect(model_, &GridModel::scrollChanged, this, &GridView::onScrollChanged);
    connect(model_, &GridModel::showCellRequested, this, &GridView::scrollTo);
    connect(model_, &GridModel::editOpened, this, &GridView::openEditor);
    connect(model_, &GridModel::editTextChanged, this, &GridView::showEditText);
    connect(model_, &GridModel::editClosed, this, &GridView::closeEditor);
    connect(model_, &GridModel::visibleChanged, this, &QWidget::setVisible);
    rebuildGeometry();
    geometryStale_ = true;   // it hears of the model's changes once it shows
    if (!model_->Visible())
        hide();
}

int GridView::twipsToPixelsX(int twips) const { return twipsToPixels(twips, logicalDpiX()); }

int GridView::twipsToPixelsY(int twips) const { return twipsToPixels(twips, logicalDpiY()); }

// The resolution is asked once: asking a widget for it looks its screen up, and a sheet filled
// row by row rebuilds the geometry after every row.
void GridView::rebuildGeometry()
{
    const auto build = [](Axis& axis, int count, int fixed, int first, const auto& sizeOf) {
        axis.starts.assign(count + 1, 0);
        for (int i = 0; i < count; ++i)
            axis.starts[i + 1] = axis.starts[i] + sizeOf(i);
        axis.fixed = fixed;
        axis.headers = fixed;
        axis.first = std::clamp(first, fixed, std::max(fixed, count - 1));
    };
    const int dpiY = logicalDpiY();
    const int dpiX = logicalDpiX();
    build(rows_, model_->Rows(), model_->FixedRows(), model_->TopRow(),
          [this, dpiY](int row) { return twipsToPixels(model_->shownRowHeight(row), dpiY); });
    build(cols_, model_->Cols(), model_->FixedCols(), model_->LeftCol(),
          [this, dpiX](int col) { return twipsToPixels(model_->shownColWidth(col), dpiX); });
    cols_.freeze(viewport()->width());
    geometryStale_ = false;
}

// While Redraw is off the model keeps quiet, and a hidden view waits for its show; a paint or a
// key must still not use stale counts.
void GridView::syncGeometry()
{
    if (geometryStale_ || rows_.count() != model_->Rows() || cols_.count() != model_->Cols() ||
        rows_.headers != model_->FixedRows() || cols_.headers != model_->FixedCols())
        rebuildGeometry();
}

// A hidden view neither paints nor lays out: it stops hearing of the model's changes, which a
// sheet filled before its window shows sends for every cell, and is laid out again when it shows.
void GridView::listenToChanges(bool on)
{
    if (on == !changeConnections_.empty())
        return;
    if (on) {
        changeConnections_ = {
            connect(model_, &GridModel::contentsChanged, viewport(), qOverload<>(&QWidget::update)),
            connect(model_, &GridModel::layoutChanged, this, &GridView::onLayoutChanged),
        };
        return;
    }
    for (const QMetaObject::Connection& connection : changeConnections_)
        disconnect(connection);
    changeConnections_.clear();
    geometryStale_ = true;
}

// A hidden view is laid out when it shows: a sheet filled row by row before its window shows
// would otherwise lay the whole grid out again after every row.
void GridView::onLayoutChanged()
{
    if (!isVisible()) {
        geometryStale_ = true;
        return;
    }
    rebuildGeometry();
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

void GridView::onScrollChanged()
{
    syncGeometry();
    rows_.first = std::clamp(model_->TopRow(), rows_.fixed, std::max(rows_.fixed, rows_.count() - 1));
    if (cols_.first >= cols_.headers || model_->LeftCol() != cols_.headers)
        cols_.first = std::clamp(model_->LeftCol(), cols_.fixed, std::max(cols_.fixed, cols_.count() - 1));
    {
        const QScopedValueRollback guard(syncingScrollBars_, true);
        verticalScrollBar()->setValue(rows_.first);
        horizontalScrollBar()->setValue(cols_.first);
    }
    publishBottomRow();
    placeEditor();
    viewport()->update();
}

void GridView::updateScrollBars()
{
    const QSize area = viewport()->size();
    {
        const QScopedValueRollback guard(syncingScrollBars_, true);
        QScrollBar* vertical = verticalScrollBar();
        vertical->setRange(rows_.fixed, rows_.largestFirst(area.height()));
        vertical->setPageStep(std::max(1, rows_.lastFullyShown(area.height()) - rows_.first + 1));
        vertical->setValue(rows_.first);
        QScrollBar* horizontal = horizontalScrollBar();
        horizontal->setRange(cols_.fixed, cols_.largestFirst(area.width()));
        horizontal->setPageStep(std::max(1, cols_.lastFullyShown(area.width()) - cols_.first + 1));
        horizontal->setValue(cols_.first);
    }
    // A model scrolled beyond what the view can scroll comes back to the limit.
    if (verticalScrollBar()->value() != rows_.first && model_->Rows() > model_->FixedRows())
        model_->setTopRow(verticalScrollBar()->value());
    if (horizontalScrollBar()->value() != cols_.first && model_->Cols() > model_->FixedCols())
        showFromCol(horizontalScrollBar()->value());
    showScrollBarsAsNeeded();
    publishBottomRow();
}

// Qt shows or hides a scroll bar whose range changed from a queued call, after the window's
// drawing that the change came in: the bar then asks for a drawing of its own, and a sheet
// window wider than the screen was drawn twice as it opened. The bars are laid out at once.
void GridView::showScrollBarsAsNeeded()
{
    const auto shownAsNeeded = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy) {
        const bool needed = policy == Qt::ScrollBarAlwaysOn
                            || (policy == Qt::ScrollBarAsNeeded && bar->maximum() > bar->minimum());
        return !bar->parentWidget()->isHidden() == needed;
    };
    if (!isVisible() || (shownAsNeeded(horizontalScrollBar(), horizontalScrollBarPolicy())
                         && shownAsNeeded(verticalScrollBar(), verticalScrollBarPolicy())))
        return;
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layout);
}

void GridView::publishBottomRow()
{
    const bool scrolls = rows_.count() > rows_.fixed;
    model_->setBottomRowFromView(scrolls ? rows_.lastFullyShown(viewport()->height()) : model_->Rows() - 1);
}

void GridView::scrollContentsBy(int, int)
{
    if (syncingScrollBars_)
        return;
    if (model_->Rows() > model_->FixedRows())
        model_->setTopRow(verticalScrollBar()->value());
    if (model_->Cols() > model_->FixedCols())
        showFromCol(horizontalScrollBar()->value());
}

// The model's LeftCol is a scrollable column; a view that scrolls its fixed columns too shows
// from where the user scrolled it.
void GridView::showFromCol(int first)
{
    if (first == cols_.first)
        return;
    cols_.first = first;
    model_->setLeftCol(std::max(first, cols_.headers));
    onScrollChanged();
}

void GridView::scrollTo(int row, int col)
{
    syncGeometry();
    if (row >= 0 && row < rows_.count()) {
        const int first = rows_.firstShowing(row, viewport()->height());
        if (first != rows_.first)
            model_->setTopRow(first);
    }
    if (col >= 0 && col < cols_.count()) {
        showFromCol(cols_.firstShowing(col, viewport()->width()));
    }
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (geometryStale_)
        rebuildGeometry();
    cols_.freeze(viewport()->width());
    updateScrollBars();
    placeEditor();
}

void GridView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    listenToChanges(true);
    onLayoutChanged(); // the screen, and with it the resolution, is known now
}

// A window minimised stays visible: only a hidden view stops listening.
void GridView::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    if (!isVisible())
        listenToChanges(false);
}

QRect GridView::rangeRect(const CellRange& range) const
{
    const int left = cols_.position(range.col1);
    const int right = cols_.position(range.col2) + cols_.size(range.col2);
    const int top = rows_.position(range.row1);
    const int bottom = rows_.position(range.row2) + rows_.size(range.row2);
    return QRect(left, top, right - left, bottom - top);
}

QRect GridView::cellRect(int row, int col) const
{
    const bool current = rows_.count() == model_->Rows() && cols_.count() == model_->Cols();
    if (!current || row < 0 || col < 0 || row >= rows_.count() || col >= cols_.count())
        return QRect();
    const QRect rect = rangeRect(model_->mergedRange(row, col));
    return rect.width() > 0 && rect.height() > 0 ? rect : QRect();
}

GridView::CellPos GridView::dataCellAt(const QPoint& pos) const
{
    const int row = rows_.indexAt(pos.y());
    const int col = cols_.indexAt(pos.x());
    if (row < rows_.headers || col < cols_.headers)
        return {};
    return {row, col};
}

// ---- painting ---------------------------------------------------------------------------------

// The cells cover the viewport from its top left corner to the far edges of their last row and
// column; each paints all of its rectangle, in the grid colour first.
QRect GridView::cellsExtent() const
{
    const auto end = [](const Axis& axis) {
        return axis.count() > axis.fixed ? axis.position(axis.count() - 1) + axis.size(axis.count() - 1)
                                         : axis.fixedExtent();
    };
    return QRect(0, 0, end(cols_), end(rows_));
}

// The background colour goes where the cells leave room. The cells cover the rest; a fill
// costs by the lines it spans, so where they leave room both beside and below them, it is one.
void GridView::paintBackground(QPainter& painter, const QRect& dirty)
{
    const QColor background = ColorFromNumber(kBackgroundBeyondCells);
    const QRect cells = cellsExtent();
    const bool fullWidth = cells.right() >= dirty.right();
    const bool fullHeight = cells.bottom() >= dirty.bottom();
    if (fullWidth && fullHeight)
        return;
    if (!fullWidth && !fullHeight) {
        painter.fillRect(dirty, background);
        return;
    }
    const QRect beyond = fullWidth ? QRect(QPoint(dirty.left(), cells.bottom() + 1), dirty.bottomRight())
                                   : QRect(QPoint(cells.right() + 1, dirty.top()), dirty.bottomRight());
    painter.fillRect(dirty.intersected(beyond), background);
}

void GridView::paintEvent(QPaintEvent* event)
{
    syncGeometry();
    QPainter painter(viewport());
    paintBackground(painter, event->rect());
    const QRect area = viewport()->rect();
    const int fixedWidth = cols_.fixedExtent();
    const int fixedHeight = rows_.fixedExtent();
    const auto clip = [&](int x, int y, int width, int height) {
        return QRect(x, y, width, height).intersected(event->rect());
    };
    // The scrolling part first, so that the fixed bands stay on top of what overhangs.
    paintBand(painter, clip(fixedWidth, fixedHeight, area.width() - fixedWidth, area.height() - fixedHeight),
              rows_.first, rows_.count(), cols_.firstPainted(), cols_.count());
    paintBand(painter, clip(fixedWidth, 0, area.width() - fixedWidth, fixedHeight), 0, rows_.fixed,
              cols_.firstPainted(), cols_.count());
    paintBand(painter, clip(0, fixedHeight, fixedWidth, area.height() - fixedHeight), rows_.first,
              rows_.count(), 0, cols_.fixed);
    paintBand(painter, clip(0, 0, fixedWidth, fixedHeight), 0, rows_.fixed, 0, cols_.fixed);
}

void GridView::paintBand(QPainter& painter, const QRect& clip, int rowFrom, int rowTo, int colFrom, int colTo)
{
    if (clip.isEmpty())
        return;
    painter.save();
    painter.setClipRect(clip);
    std::set<std::pair<int, int>> painted; // merged ranges by their first cell
    for (int row = rowFrom; row < rowTo; ++row) {
        const int top = rows_.position(row);
        if (top > clip.bottom())
            break;
        if (rows_.size(row) == 0 || top + rows_.size(row) <= clip.top())
            continue;
        for (int col = colFrom; col < colTo; ++col) {
            const int left = cols_.position(col);
            if (left > clip.right())
                break;
            if (cols_.size(col) == 0 || left + cols_.size(col) <= clip.left())
                continue;
            const CellRange range = model_->mergedRange(row, col);
            const bool merged = range.row1 != range.row2 || range.col1 != range.col2;
            if (!merged || painted.insert({range.row1, range.col1}).second)
                paintRange(painter, range);
        }
    }
    painter.restore();
}

void GridView::paintRange(QPainter& painter, const CellRange& range)
{
    const QRect rect = rangeRect(range);
    const int row = range.row1;
    const int col = range.col1;
    const bool highlighted = isHighlighted(range);
    // The grid lines on the right and at the bottom are what the background leaves of the grid colour.
    painter.fillRect(rect, ColorFromNumber(model_->GridColor()));
    painter.fillRect(rect.adjusted(0, 0, -1, -1),
                     ColorFromNumber(highlighted ? model_->BackColorSel() : model_->cellBackColor(row, col)));

    const QString text = CellTextAsDrawn(model_->TextMatrix(row, col));
    const Qt::Alignment alignment = textAlignment(model_->cellAlignment(row, col), text);
    QRect textRect = CellTextRect(rect);
    if (const int checked = model_->cellChecked(row, col); checked != flexNoCheckbox)
        textRect = paintCheckBox(painter, textRect, alignment, checked == flexChecked);
    painter.setPen(ColorFromNumber(highlighted ? model_->ForeColorSel() : model_->cellForeColor(row, col)));
    painter.drawText(textRect, int(alignment), text);

    if ((hasFocus() || currentFrameAlwaysShown_) && range.contains(model_->Row(), model_->Col())) {
        QPen pen = painter.pen();
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

// The box stands where the cell's alignment puts its text, vertically centred; what is left of
// the text rectangle beside it is where the text goes.
QRect GridView::paintCheckBox(QPainter& painter, const QRect& textRect, Qt::Alignment alignment, bool ticked)
{
    QStyleOptionButton option;
    option.initFrom(this);
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    const QSize size(std::min(width, textRect.width()), std::min(height, textRect.height()));
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    option.rect = QStyle::alignedRect(layoutDirection(), horizontal | Qt::AlignVCenter, size, textRect);
    option.state = (option.state & QStyle::State_Enabled) | (ticked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    QRect rest = textRect;
    if (horizontal & Qt::AlignRight)
        rest.setRight(option.rect.left() - 3);
    else if (!(horizontal & Qt::AlignHCenter))
        rest.setLeft(option.rect.right() + 4);
    return rest;
}

// A selection of more than one cell shows in the selection colours, except the current cell.
bool GridView::isHighlighted(const CellRange& range) const
{
    const CellRange selection = model_->GetSelection();
    if (selection.row1 == selection.row2 && selection.col1 == selection.col2)
        return false;
    if (range.row1 < model_->FixedRows() || range.col1 < model_->FixedCols())
        return false;
    return selection.contains(range.row1, range.col1) && !range.contains(model_->Row(), model_->Col());
}

void GridView::setCurrentFrameAlwaysShown(bool on)
{
    if (on == currentFrameAlwaysShown_)
        return;
    currentFrameAlwaysShown_ = on;
    viewport()->update();
}

void GridView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent* event)
{
    if (focusLeftForFrame(*event)) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// A click on something around the grid that takes no focus itself (a toolbar button, a label,
// a window's frame) hands the focus to a widget around the grid; the grid keeps it instead.
bool GridView::focusLeftForFrame(const QFocusEvent& event) const
{
    const QWidget* focus = QApplication::focusWidget();
    return event.reason() == Qt::MouseFocusReason && focus && focus->isAncestorOf(this);
}

// ---- keys and mouse ---------------------------------------------------------------------------

void GridView::keyPressEvent(QKeyEvent* event)
{
    syncGeometry();
    if (model_->isEditing()) {
        // A key the editor passed on stays here: sent back, it would come round again forever.
        if (editor_ && !editorHasFocus()) { // the editor lost the focus: give it back, with the key
            editor_->setFocus(Qt::OtherFocusReason);
            if (editorHasFocus())
                QCoreApplication::sendEvent(editor_, event);
        }
        return;
    }
    const int keyCode = vbKeyCode(*event);
    if (keyCode != 0 && model_->fireKeyDown(keyCode, shiftState(event->modifiers())) == 0)
        return;
    const bool opensList = opensTheList(*event);
    if (!model_->isEditing()) { // else a KeyDown handler opened the editor
        if (!opensList && navigate(*event))
            return;
        const bool onCell = model_->Row() >= 0 && model_->Col() >= 0;
        if (!onCell || !(opensList || opensEditor(*event)) || !model_->beginEdit(model_->Row(), model_->Col())) {
            if (!opensList)
                event->ignore();
            return;
        }
    }
    if (opensList)
        showList();
    else
        typeIntoEditor(*event);
}

void GridView::showList()
{
    if (auto* combo = qobject_cast<QComboBox*>(editor_.data()))
        combo->showPopup();
}

bool GridView::navigate(const QKeyEvent& event)
{
    if (model_->Row() < 0 || model_->Col() < 0)
        return false;
    const bool extend = (event.modifiers() & Qt::ShiftModifier) && event.key() != Qt::Key_Backtab;
    const bool toEdge = event.modifiers() & Qt::ControlModifier;
    const int fromRow = extend ? model_->RowSel() : model_->Row();
    const int fromCol = extend ? model_->ColSel() : model_->Col();
    const CellRange here = model_->mergedRange(fromRow, fromCol);
    const int page = std::max(1, model_->BottomRow() - model_->TopRow());
    int toRow = fromRow;
    int toCol = fromCol;
    switch (event.key()) {
    case Qt::Key_Up:
        toRow = rows_.step(here.row1, -1);
        break;
    case Qt::Key_Down:
        toRow = rows_.step(here.row2, 1);
        break;
    case Qt::Key_Left:
        toCol = cols_.step(here.col1, -1);
        break;
    case Qt::Key_Right:
        toCol = cols_.step(here.col2, 1);
        break;
    case Qt::Key_Tab: // Tab and Shift+Tab step through the cells, not out of the grid
        toCol = cols_.step(here.col2, 1);
        break;
    case Qt::Key_Backtab:
        toCol = cols_.step(here.col1, -1);
        break;
    case Qt::Key_PageUp:
        toRow = rows_.step(fromRow, -page);
        break;
    case Qt::Key_PageDown:
        toRow = rows_.step(fromRow, page);
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const int far = event.key() == Qt::Key_Home ? -1 : 1;
        if (toEdge)
            toRow = rows_.step(fromRow, far * rows_.count());
        else
            toCol = cols_.step(fromCol, far * cols_.count());
        break;
    }
    default:
        return false;
    }
    // From a fixed cell that code made current, the keys lead into the data cells.
    if (toRow < rows_.headers)
        toRow = rows_.step(toRow, 1);
    if (toCol < cols_.headers)
        toCol = cols_.step(toCol, 1);
    if (extend) {
        model_->setRowSel(toRow);
        model_->setColSel(toCol);
    } else {
        model_->Select(toRow, toCol);
    }
    scrollTo(toRow, toCol);
    return true;
}

bool GridView::opensEditor(const QKeyEvent& event) const
{
    if (model_->Editable() == flexEDNone)
        return false;
    const int key = event.key();
    const bool editKey = key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (onCheckBox(model_->Row(), model_->Col())) // Space toggles a box, letters do not
        return editKey || (key == Qt::Key_Space && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    return isTypedCharacter(event) || editKey;
}

bool GridView::onCheckBox(int row, int col) const
{
    return row >= 0 && col >= 0 && model_->cellChecked(row, col) != flexNoCheckbox;
}

// The key that opened the editor is typed into it, through the editor's own key handling.
void GridView::typeIntoEditor(const QKeyEvent& event)
{
    if (!editor_ || !isTypedCharacter(event))
        return;
    QKeyEvent copy(QEvent::KeyPress, event.key(), event.modifiers(), event.text());
    QCoreApplication::sendEvent(editor_, &copy);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    syncGeometry();
    if (event->button() != Qt::LeftButton)
        return;
    const CellPos cell = dataCellAt(event->position().toPoint());
    if (cell.row < 0)
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        model_->setRowSel(cell.row);
        model_->setColSel(cell.col);
        return;
    }
    const bool onCurrent = cell.row == model_->Row() && cell.col == model_->Col() && !model_->isEditing();
    model_->Select(cell.row, cell.col);
    selecting_ = true;
    // A press on the current cell opens its editor. A box toggles as the click ends instead, once
    // the Click handler has said whether the cell takes edits.
    if (onCurrent && model_->Editable() == flexEDKbdMouse && !onCheckBox(cell.row, cell.col))
        model_->beginEdit(cell.row, cell.col);
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    const CellPos cell = dataCellAt(event->position().toPoint());
    if (cell.row < 0 || model_->isEditing())
        return;
    model_->setRowSel(cell.row);
    model_->setColSel(cell.col);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !selecting_)
        return;
    selecting_ = false;
    const QPointer<GridView> alive(this);
    model_->fireClick();
    if (!alive)
        return;   // the click's handler closed the window
    // Released over the box it was pressed on: the click toggles it.
    const CellPos cell = dataCellAt(event->position().toPoint());
    if (cell.row == model_->Row() && cell.col == model_->Col() && onCheckBox(cell.row, cell.col)
        && model_->Editable() == flexEDKbdMouse && !model_->isEditing())
        model_->beginEdit(cell.row, cell.col);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    syncGeometry();
    const CellPos cell = dataCellAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || cell.row < 0)
        return;
    model_->fireDblClick();
    // A handler that already began the edit is not followed by a second one. A box was toggled
    // by the click before: a double click flips it once.
    const bool handled = model_->isEditing() || cell.row >= model_->Rows() || cell.col >= model_->Cols();
    if (model_->Editable() == flexEDKbdMouse && !handled && !onCheckBox(cell.row, cell.col))
        model_->beginEdit(cell.row, cell.col);
}

void GridView::wheelEvent(QWheelEvent* event)
{
    emit wheelTurned(event->angleDelta().y());
    if (wheelScrolls_)
        QAbstractScrollArea::wheelEvent(event);
    else
        event->accept();
}

// ---- the cell editor --------------------------------------------------------------------------

void GridView::openEditor()
{
    closeEditor();
    syncGeometry();
    QWidget* widget = model_->editorComboList().isEmpty() ? createLineEditor() : createComboEditor();
    editor_ = widget;
    widget->installEventFilter(this);
    scrollTo(model_->EditRow(), model_->EditCol());
    placeEditor();
    widget->show();
    widget->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

QWidget* GridView::createLineEditor()
{
    auto* edit = new QLineEdit(model_->EditText(), viewport());
    edit->setFrame(false);
    // Text pasted or dropped in would pass by KeyPressEdit.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    edit->selectAll();
    editorConnections_.push_back(connect(edit, &QLineEdit::textChanged, model_, &GridModel::setEditText));
    followSelection(edit);
    return edit;
}

QWidget* GridView::createComboEditor()
{
    const ComboChoices choices = ParseComboList(model_->editorComboList());
    auto* combo = new ComboEditor(viewport());
    combo->setEditable(choices.editable);
    for (const ComboItem& item : choices.items)
        combo->addItem(item.text, item.data);
    const QString text = model_->EditText();
    combo->setCurrentIndex(combo->findText(text));
    if (choices.editable) {
        combo->setCompleter(nullptr); // a completion would put untyped text into EditText
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(text);
        combo->lineEdit()->selectAll();
        combo->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        editorConnections_.push_back(
            connect(combo->lineEdit(), &QLineEdit::textChanged, model_, &GridModel::setEditText));
        followSelection(combo->lineEdit());
    } else {
        editorConnections_.push_back(
            connect(combo, &QComboBox::currentTextChanged, model_, &GridModel::setEditText));
    }
    combo->onItemPicked = [this] {
        if (model_->isEditing())
            model_->commitEdit();
    };
    return combo;
}

// The key filter counts the length a key leaves, so it must know what the key replaces.
void GridView::followSelection(QLineEdit* edit)
{
    model_->setEditSelText(edit->selectedText());
    editorConnections_.push_back(connect(edit, &QLineEdit::selectionChanged, model_,
                                         [this, edit] { model_->setEditSelText(edit->selectedText()); }));
}

// EditText set by code shows in the editor without coming back as a user's change.
void GridView::showEditText()
{
    if (!editor_)
        return;
    const QString text = model_->EditText();
    auto* combo = qobject_cast<QComboBox*>(editor_.data());
    if (combo && !combo->isEditable()) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(combo->findText(text));
        return;
    }
    QLineEdit* line = lineEditOf(editor_);
    const QSignalBlocker blocker(line);
    if (line->text() != text)
        line->setText(text);
}

void GridView::closeEditor()
{
    for (const QMetaObject::Connection& connection : editorConnections_)
        disconnect(connection);
    editorConnections_.clear();
    if (!editor_)
        return;
    QWidget* widget = editor_;
    editor_ = nullptr;
    widget->removeEventFilter(this);
    // The window's own focus widget, also while another window (a box just closing) is active:
    // the grid takes the focus back, else the window would give it to its first control.
    const QWidget* focus = window()->focusWidget();
    const bool hadFocus = focus && (focus == widget || widget->isAncestorOf(focus));
    widget->hide();
    widget->deleteLater(); // it may be inside one of its own event handlers
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

bool GridView::focusNextPrevChild(bool next)
{
    if (tabLeaves_)
        return QAbstractScrollArea::focusNextPrevChild(next);
    return false; // Tab moves the current cell (keyPressEvent)
}

bool GridView::editorHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return editor_ && focus && (focus == editor_ || editor_->isAncestorOf(focus));
}

void GridView::placeEditor()
{
    if (editor_ && model_->isEditing())
        editor_->setGeometry(cellRect(model_->EditRow(), model_->EditCol()));
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (editor_ && watched == editor_.data()) {
        const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (keyEvent && isCommandKey(*static_cast<QKeyEvent*>(event))) {
            event->ignore();   // past the editor: to the shortcuts and the window
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            return handleEditorKey(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut)
            return handleEditorFocusOut(*static_cast<QFocusEvent*>(event));
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool GridView::handleEditorKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (qobject_cast<QComboBox*>(editor_.data()))
            return false; // the list moves its choice
        if (model_->commitEdit())
            navigate(event);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (model_->commitEdit())
            navigate(event);
        return true;
    default:
        break;
    }
    if (handleClipboardKey(event))
        return true;
    const int typed = editKeyAscii(event);
    if (typed == 0)
        return false;
    const int code = model_->fireKeyPressEdit(typed);
    if (!model_->isEditing() || code == 0)
        return true;
    if (code == 13) {
        model_->commitEdit();
        return true;
    }
    if (code == 27) {
        model_->cancelEdit();
        return true;
    }
    if (code == typed)
        return false; // the editor takes the key as it is
    if (QLineEdit* line = lineEditOf(editor_)) {
        if (code == 8)
            line->backspace();
        else
            line->insert(QString(QChar(code)));
    }
    return true;
}

bool GridView::handleClipboardKey(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Copy))
        return editorClipboard(EditorClipboard::Copy);
    if (event.matches(QKeySequence::Cut))
        return editorClipboard(EditorClipboard::Cut);
    if (event.matches(QKeySequence::Paste))
        return editorClipboard(EditorClipboard::Paste);
    return false;
}

// Cut, copy and paste act on the editor's text as in any text field; pasted characters pass
// KeyPressEdit one by one, as typed ones do.
bool GridView::editorClipboard(EditorClipboard action)
{
    QLineEdit* line = editor_ ? lineEditOf(editor_) : nullptr;
    if (!line || !model_->isEditing())
        return false;
    switch (action) {
    case EditorClipboard::Cut: line->cut(); break;
    case EditorClipboard::Copy: line->copy(); break;
    case EditorClipboard::Paste: pasteIntoEditor(*line); break;
    }
    return true;
}

void GridView::pasteIntoEditor(QLineEdit& line)
{
    const QString pasted = QGuiApplication::clipboard()->text().section(u'\n', 0, 0).remove(u'\r');
    for (const QChar character : pasted) {
        const int code = model_->fireKeyPressEdit(character.unicode());
        if (!model_->isEditing() || editor_.isNull())
            return;
        if (code != 0 && code != 8 && code != 13 && code != 27)
            line.insert(QString(QChar(code)));
    }
}

// True when the editor keeps the focus: it never learns that it lost it, so its selection stays.
bool GridView::handleEditorFocusOut(const QFocusEvent& event)
{
    if (!model_->isEditing())
        return false;
    // The open list, the menu bar (Alt) or another window coming to the front leaves the edit open.
    if (event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason ||
        event.reason() == Qt::MenuBarFocusReason)
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(editor_.data()); combo && combo->view()->isVisible())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == editor_ || editor_->isAncestorOf(focus)))
        return false;
    if (focusLeftForFrame(event)) { // the edit stays open
        editor_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    model_->commitEdit();
    return false;
}

} // namespace grid
