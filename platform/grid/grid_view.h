#pragma once
// Shows a GridModel and feeds the user's keys and clicks into it, so that a user's edit raises
// the same events as an edit made by code. Fixed rows and columns stay in place while the rest
// scrolls by whole rows and columns (TopRow, LeftCol); scrolled to the right end, the last
// column meets the right edge and the one before it shows in part, so no room is left empty
// while columns are out of sight. Merged ranges paint as one cell; sizes come from the model's
// twips at the screen's logical resolution.
//
// Keys on the grid: KeyDown first (a handler may swallow the key or open the editor). Then
// arrows, Page Up/Down and Home/End move the current cell within the data cells (Shift extends
// the selection); F2, Enter or a typed character opens the editor of the current cell when
// Editable allows, and the character is typed into it. In the editor every character, Enter,
// Esc and Backspace pass KeyPressEdit first; Enter commits, Esc cancels, Up/Down commit and move,
// leaving the editor commits. Keys with Ctrl or Alt never type: but for the clipboard's and the
// moves within the text they pass the editor by, to the menus' shortcuts and the window.
// Mouse: a click on a data cell makes it current (Click on release); with flexEDKbdMouse a
// click on the current cell or a double click opens the editor.
// A cell with a check box shows the box and has no editor: Space, F2 or Enter, or with
// flexEDKbdMouse a double click, toggles it (an edit that a DblClick handler began counts).
// A cell whose edit has a choice list gets a drop-down list (a list beginning with "|" can also
// be typed into); picking an item commits. A click on something around the grid that takes
// no focus (a toolbar button, a window's frame) leaves the focus, and an open edit, in the grid.
//
// The model must outlive the view.

#include "grid/grid_model.h"

#include <QAbstractScrollArea>
#include <QMetaObject>
#include <QPointer>

#include <vector>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QPainter;

namespace grid {

// Where the grid writes a cell's text within the cell's rectangle: the rest is padding.
QRect CellTextRect(const QRect& cell);

// The keys that move within a grid, a list or a text: the arrows, Home, End, Page Up and Down.
bool IsMovingKey(int key);

class GridView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit GridView(GridModel* model, QWidget* parent = nullptr);

    GridModel* model() const { return model_; }

    // Where a cell's merged range shows, in viewport coordinates (outside the viewport when
    // scrolled away); empty for a hidden cell.
    QRect cellRect(int row, int col) const;
    // The open cell editor (a QLineEdit or a QComboBox), or null.
    QWidget* editor() const { return editor_; }

    int twipsToPixelsX(int twips) const;
    int twipsToPixelsY(int twips) const;

    // Tab and Shift+Tab step through the cells; with this on they leave the grid for the next
    // control, as in a dialog whose table only shows.
    void setTabLeaves(bool on) { tabLeaves_ = on; }

    // The wheel scrolls the rows unless switched off; wheelTurned is emitted either way.
    void setWheelScrolls(bool on) { wheelScrolls_ = on; }

    // The current cell's dotted frame shows while the view has the focus, and also without it
    // while this is on (another window, a dialog for one, may hold the focus meanwhile).
    void setCurrentFrameAlwaysShown(bool on);
    bool currentFrameAlwaysShown() const { return currentFrameAlwaysShown_; }

    // Cut, copy and paste on the open text editor, as its keys do (pasted characters pass
    // KeyPressEdit one by one); false when no editor with a text field is open.
    enum class EditorClipboard { Cut, Copy, Paste };
    bool editorClipboard(EditorClipboard action);

signals:
    void wheelTurned(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Pixel positions along one direction: rows or columns.
    struct Axis {
        std::vector<int> starts{0}; // starts[i]: pixels before index i; one more than the count
        int fixed = 0;   // the indices that stay in place
        int headers = 0; // the model's fixed indices, which the keys and clicks pass by
        int first = 0;   // first scrollable index shown whole
        int room = 0;    // the extent that aligns the last index with the far edge; 0: none

        int count() const { return int(starts.size()) - 1; }
        int size(int index) const { return starts[index + 1] - starts[index]; }
        int fixedExtent() const { return starts[fixed]; }
        int origin() const;
        int firstPainted() const;
        int position(int index) const;
        int indexAt(int pixel) const;
        int lastFullyShown(int extent) const;
        int largestFirst(int extent) const;
        int firstShowing(int index, int extent) const;
        int step(int from, int delta) const;
        void freeze(int extent);
    };
    struct CellPos {
        int row = -1;
        int col = -1;
    };

    void listenToChanges(bool on);
    void rebuildGeometry();
    void syncGeometry();
    void onLayoutChanged();
    void onScrollChanged();
    void updateScrollBars();
    void showScrollBarsAsNeeded();
    void publishBottomRow();
    void scrollTo(int row, int col);
    void showFromCol(int first);
    QRect rangeRect(const CellRange& range) const;
    CellPos dataCellAt(const QPoint& pos) const;

    QRect cellsExtent() const;
    void paintBackground(QPainter& painter, const QRect& dirty);
    void paintBand(QPainter& painter, const QRect& clip, int rowFrom, int rowTo, int colFrom, int colTo);
    void paintRange(QPainter& painter, const CellRange& range);
    bool isHighlighted(const CellRange& range) const;
    QRect paintCheckBox(QPainter& painter, const QRect& textRect, Qt::Alignment alignment, bool ticked);
    bool onCheckBox(int row, int col) const;

    bool navigate(const QKeyEvent& event);
    bool opensEditor(const QKeyEvent& event) const;
    bool editorHasFocus() const;
    void followSelection(QLineEdit* edit);
    bool handleClipboardKey(const QKeyEvent& event);
    void pasteIntoEditor(QLineEdit& line);
    void typeIntoEditor(const QKeyEvent& event);
    void showList();

    void openEditor();
    QWidget* createLineEditor();
    QWidget* createComboEditor();
    void showEditText();
    void closeEditor();
    void placeEditor();
    bool handleEditorKey(const QKeyEvent& event);
    bool handleEditorFocusOut(const QFocusEvent& event);
    bool focusLeftForFrame(const QFocusEvent& event) const;

    GridModel* model_;
    Axis rows_;
    Axis cols_;
    QPointer<QWidget> editor_;
    std::vector<QMetaObject::Connection> editorConnections_;
    std::vector<QMetaObject::Connection> changeConnections_;   // while the view is visible
    bool wheelScrolls_ = true;
    bool tabLeaves_ = false;
    bool currentFrameAlwaysShown_ = false;
    bool selecting_ = false;
    bool syncingScrollBars_ = false;
    bool geometryStale_ = false;   // the model's layout changed while the view was hidden
};

} // namespace grid
