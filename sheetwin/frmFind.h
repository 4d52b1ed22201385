#pragma once
// The find dialog: searches a text in grdForm of the active sheet window and selects the cell
// found. Each MMC has its search rule: some search one fixed column and ask after each hit
// whether to search on, two look for a column by its header text, all others search the
// column the user picks by its header.

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class GridModel;
}

class frmFind : public QDialog {
    Q_OBJECT
public:
    explicit frmFind(QWidget* parent = nullptr);

    QComboBox* cboFind = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    std::array<QLabel*, 2> Label1{};

    // Fills the column names from the sheet's headers.
    void Form_Activate();
    void cmdFind_Click();
    void txtFind_KeyPress(int keyAscii);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitLabels();
    void questionSearch(grid::GridModel& grid, const QString& text, int firstCol, int selectCol);
    void headerRowSearch(grid::GridModel& grid, const QString& text);
    void columnSearch(grid::GridModel& grid, const QString& text, int headerRow, bool caseSensitive);
    void selectAndClose(grid::GridModel& grid, int row, int col);
    void tellNotFound();
};

// The grid's row search: the first row from `startRow` on whose cell in `col` matches the
// text, or -1. A full match compares the whole text, a partial one its beginning.
int FindRow(const grid::GridModel& grid, const QString& text, int startRow, int col, bool caseSensitive = true,
            bool fullMatch = true);

// Shows the find dialog modally over the active sheet window.
void ShowFindDialog();
