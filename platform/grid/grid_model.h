#pragma once
// The sheet grid without a screen: rows and columns of texts with fixed rows and columns,
// merging, sorting, cell formats and the editing cycle with its events. The members carry the
// names of the grid control the sheets were written against (VSFlexGrid), so that fill, save and
// rule code reads like its algorithms. GridView shows a model and feeds the user's input into it.
//
// Rows and columns count from 0 and include the fixed ones. Sizes are in twips (1440 per inch).
//
// Events (Qt signals; connect directly, the reference arguments are answers):
//   a change of the current cell, by code or by the user: RowColChange, then EnterCell; an edit
//   that is open is committed first (ValidateEdit, the text written, AfterEdit). When
//   ValidateEdit refuses, the edit is dropped and the cell keeps its old text.
//   an edit: BeforeEdit (may cancel) -> StartEdit (may cancel) -> KeyPressEdit per typed key
//   (the code may be replaced; 0 swallows the key) -> ValidateEdit (may cancel, the edit stays
//   open) -> the text written (CellChanged when it differs) -> AfterEdit. Cancelling an edit
//   raises no AfterEdit.
//   an edit of a cell with a check box opens no editor: BeforeEdit -> StartEdit ->
//   ValidateEdit (each may cancel) -> the box toggles (CellChanged) -> AfterEdit.
// BeforeEdit is raised only when an edit is about to open.

#include "grid/combo_list.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace grid {

// Numbers of the run-time errors the control raised.
enum ErrorNumber : int {
    kErrInvalidPropertyValue = 380, // a negative count or size
    kErrSubscript = 381,            // a row or column index outside the grid
    kErrInvalidRow = 30009,         // Row, RowSel or TopRow outside the grid
    kErrInvalidCol = 30010,         // Col or ColSel outside the grid
};

class Error : public std::runtime_error {
public:
    Error(int number, const QString& message);
    int number() const { return number_; }

private:
    int number_;
};

// A colour number: 0x00BBGGRR, or with the top bit set a system colour whose index stands in the
// low byte (0x8000000F is the button face).
using Color = std::int32_t;
inline constexpr Color kSystemColorFlag = Color(0x80000000u);
// The system colours the grid and the display settings start from.
inline constexpr Color kColorWindowBackground = kSystemColorFlag | 5;
inline constexpr Color kColorWindowText = kSystemColorFlag | 8;
inline constexpr Color kColorAppWorkspace = kSystemColorFlag | 12;
inline constexpr Color kColorHighlight = kSystemColorFlag | 13;
inline constexpr Color kColorHighlightText = kSystemColorFlag | 14;
inline constexpr Color kColorButtonFace = kSystemColorFlag | 15;
inline constexpr Color kColorButtonText = kSystemColorFlag | 18;
inline constexpr Color Rgb(int red, int green, int blue) { return Color(red | (green << 8) | (blue << 16)); }

enum MergeSettings : int {
    flexMergeNever = 0,
    flexMergeFree = 1,
    flexMergeRestrictRows = 2,    // a row's cells merge only where the cells above are merged
    flexMergeRestrictColumns = 3, // a column's cells merge only where the cells to the left are merged
    flexMergeRestrictAll = 4,
    flexMergeFixedOnly = 5,
};

enum SortSettings : int {
    flexSortNone = 0,
    flexSortGenericAscending = 1, // numbers as numbers, other texts as texts
    flexSortGenericDescending = 2,
    flexSortNumericAscending = 3, // every text read as the number it begins with
    flexSortNumericDescending = 4,
    flexSortStringNoCaseAscending = 5,
    flexSortStringNoCaseDescending = 6,
    flexSortStringAscending = 7,
    flexSortStringDescending = 8,
    flexSortCustom = 9, // not supported: sorts nothing
    flexSortUseColSort = 10,
};

enum ClearWhere : int { flexClearEverywhere = 0, flexClearScrollable = 1, flexClearSelection = 2 };
enum ClearWhat : int { flexClearEverything = 0, flexClearText = 1, flexClearFormatting = 2 };
enum EditableSettings : int { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };
enum FillStyleSettings : int { flexFillSingle = 0, flexFillRepeat = 1 };
// A cell's check box: none, ticked or cleared.
enum CellCheckedSettings : int { flexNoCheckbox = 0, flexChecked = 1, flexUnchecked = 2 };

enum AlignmentSettings : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, // numbers right, other texts left, vertically centred
};

inline constexpr int kDefaultColWidth = 960;  // twips, a column never sized
inline constexpr int kDefaultRowHeight = 255; // twips, a row never sized

struct CellRange {
    int row1 = 0;
    int col1 = 0;
    int row2 = 0;
    int col2 = 0;
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool operator==(const CellRange&) const = default;
};

class GridModel : public QObject {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    // Size. Setting a count keeps the texts that still fit. A fixed count above the row or
    // column count grows the grid to it; a count below the fixed count lowers the fixed count.
    // A current cell that no longer exists moves inside the grid without raising events.
    int Rows() const { return int(rows_.size()); }
    void setRows(int rows);
    int Cols() const { return int(cols_.size()); }
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    // Texts.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Clip() const; // the selection's texts: cells separated by a tab, rows by CR
    void Clear(int where = flexClearEverywhere, int what = flexClearEverything);

    // Current cell and selection. Setting Row or Col collapses the selection onto the new
    // current cell; Select sets both and then the selection's far corner (-1: the cell itself).
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int ColSel() const { return colSel_; }
    void setColSel(int col);
    void Select(int row, int col, int rowSel = -1, int colSel = -1);
    CellRange GetSelection() const; // ordered corners

    // Scrolling. TopRow and LeftCol are the first scrollable row and column shown; BottomRow
    // is the last row a view shows completely (without a view, the last row).
    int TopRow() const { return topRow_; }
    void setTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void setLeftCol(int col);
    int BottomRow() const;
    bool RowIsVisible(int row) const;
    void ShowCell(int row, int col); // asks the view to scroll the cell into sight

    // Merging: adjacent cells with the same non-empty text join when their row (side by side)
    // or column (one above the other) allows it and the merge mode lets them.
    int MergeCells() const { return mergeCells_; }
    void setMergeCells(int mode);
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    CellRange mergedRange(int row, int col) const;

    // Sizes in twips. A width or height of 0 hides the column or row; a row shows at least
    // RowHeightMin high.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int RowHeightMin() const { return rowHeightMin_; }
    void setRowHeightMin(int twips);
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    int shownColWidth(int col) const;  // twips on screen: 0 when hidden
    int shownRowHeight(int row) const; // twips on screen: 0 when hidden

    // Cell formats. The Cell... members work on the current cell, or with FillStyle
    // flexFillRepeat on the whole selection; read, they give the current cell's effective value.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    Color CellBackColor() const;
    void setCellBackColor(Color color);
    Color CellForeColor() const;
    void setCellForeColor(Color color);
    // A check box shows in the cell beside its text, placed by the cell's alignment; an edit of
    // the cell toggles it. Clearing formats removes it.
    int CellChecked() const;
    void setCellChecked(int state);
    int cellAlignment(int row, int col) const; // the cell's own alignment, else its column's
    int cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, int state);
    Color cellBackColor(int row, int col) const; // own colour, else fixed, alternate or plain
    Color cellForeColor(int row, int col) const;

    // Colours of the whole grid.
    Color BackColor() const { return backColor_; }
    void setBackColor(Color color);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color color);
    Color BackColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(Color color);
    Color ForeColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(Color color);
    Color BackColorSel() const { return backColorSel_; }
    void setBackColorSel(Color color);
    Color ForeColorSel() const { return foreColorSel_; }
    void setForeColorSel(Color color);
    Color BackColorAlternate() const { return backColorAlternate_; } // every second data row
    void setBackColorAlternate(Color color);
    Color GridColor() const { return gridColor_; }
    void setGridColor(Color color);

    // Sorting: rows Row..RowSel (all scrollable rows when Row = RowSel) by the columns
    // Col..ColSel from left to right; with flexSortUseColSort each column by its ColSort.
    // Whole rows move, with their formats, heights and flags. The sort is stable.
    int ColSort(int col) const;
    void setColSort(int col, int order);
    void Sort(int order);

    // Editing. The editor of an edit gets ComboList, or when that is empty the column's
    // ColComboList; empty both: a plain text editor.
    int Editable() const { return editable_; }
    void setEditable(int editable);
    QString ComboList() const { return comboList_; }
    void setComboList(const QString& list);
    QString ColComboList(int col) const;
    void setColComboList(int col, const QString& list);
    QString editorComboList() const; // the list of the open edit, or of the current cell
    QString ComboData() const;       // code of the list item whose text is EditText (or the cell's)
    QString EditText() const { return editText_; } // empty while no edit is open
    void setEditText(const QString& text);         // ignored while no edit is open
    // The part of EditText selected in the editor: a typed key replaces it.
    QString EditSelText() const { return editSelText_; }
    void setEditSelText(const QString& text) { editSelText_ = editing_ ? text : QString(); }
    bool isEditing() const { return editing_; }
    int EditRow() const { return editRow_; }
    int EditCol() const { return editCol_; }

    // Editing driven by code (and by the view). beginEdit first makes the cell current; it is
    // refused for fixed cells, while Editable is flexEDNone, or when BeforeEdit or StartEdit
    // cancels. On a cell with a check box it toggles the box and returns whether it did. typeKey raises KeyPressEdit and applies what it leaves: 13 commits, 27 cancels,
    // 8 removes the last character, 0 nothing, any other code is appended.
    bool beginEdit(int row, int col);
    void EditCell() { beginEdit(row_, col_); }
    void typeKey(QChar key);
    bool commitEdit();
    void cancelEdit();

    // Input from a view: raise the event and return the key code the handlers left.
    int fireKeyDown(int keyCode, int shift);
    int fireKeyPressEdit(int keyAscii);
    void fireClick() { emit Click(); }
    void fireDblClick() { emit DblClick(); }

    // Drawing. While Redraw is false views are not told of changes; setting it true again
    // refreshes them once.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool redraw);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);

signals:
    void RowColChange();
    void EnterCell();
    void KeyDown(int& keyCode, int shift);
    void BeforeEdit(int row, int col, bool& cancel);
    void StartEdit(int row, int col, bool& cancel);
    void KeyPressEdit(int row, int col, int& keyAscii);
    void ValidateEdit(int row, int col, bool& cancel);
    void AfterEdit(int row, int col);
    void CellChanged(int row, int col);
    void Click();
    void DblClick();

    // For views.
    void contentsChanged();      // texts, formats, colours or the selection
    void layoutChanged();        // counts, sizes, hidden flags, merging, row order
    void scrollChanged();        // TopRow or LeftCol
    void showCellRequested(int row, int col);
    void editOpened();
    void editTextChanged();      // EditText set by code
    void editClosed();
    void visibleChanged(bool visible);

private:
    friend class GridView;

    struct CellData {
        QString text;
        int alignment = -1; // -1: the column's
        std::optional<Color> backColor;
        std::optional<Color> foreColor;
        int checked = flexNoCheckbox;
    };
    struct RowData {
        std::vector<CellData> cells;
        int height = -1; // -1: never set
        bool hidden = false;
        bool merge = false;
    };
    struct ColData {
        int width = -1; // -1: never set
        bool hidden = false;
        bool merge = false;
        int alignment = flexAlignGeneral;
        int sort = flexSortNone;
        QString comboList;
    };

    void addRows(int count);
    void checkRowIndex(int row) const;
    void checkColIndex(int col) const;
    const CellData& cell(int row, int col) const;
    CellData& cell(int row, int col);
    void moveCurrent(int row, int col);
    void finishEdit();
    void closeEdit();
    bool toggleCheckBox(int row, int col);
    void keepCursorInside();
    CellRange formatTarget() const;
    template <typename Apply> void applyToFormatTarget(Apply apply);
    void setColor(Color& member, Color color);
    bool mergeAllowedAt(int row, int col) const;
    bool joinsRight(int row, int col) const;
    bool joinsDown(int row, int col) const;
    CellRange horizontalExtent(int row, int col) const;
    void notifyContents();
    void notifyLayout();
    void setBottomRowFromView(int row) { bottomRow_ = row; }

    std::vector<RowData> rows_;
    std::vector<ColData> cols_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    int bottomRow_ = -1; // -1: no view has told
    int mergeCells_ = flexMergeNever;
    int rowHeightMin_ = 0;
    int fillStyle_ = flexFillSingle;
    int editable_ = flexEDNone;
    QString comboList_;
    bool editing_ = false;
    int editRow_ = -1;
    int editCol_ = -1;
    QString editText_;
    QString editSelText_;
    bool redraw_ = true;
    bool changedWithoutRedraw_ = false;
    bool visible_ = true;
    Color backColor_ = kColorWindowBackground;
    Color foreColor_ = kColorWindowText;
    Color backColorFixed_ = kColorButtonFace;
    Color foreColorFixed_ = kColorButtonText;
    Color backColorSel_ = kColorHighlight;
    Color foreColorSel_ = kColorHighlightText;
    Color backColorAlternate_ = kColorWindowBackground; // no visible alternation
    Color gridColor_ = Rgb(192, 192, 192);
};

} // namespace grid
