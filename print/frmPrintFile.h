#pragma once
// The print-to-file window (File / Print): the user ticks MMCs of the current database, a
// hundred at a time, chooses the output file and prints the sheets of every ticked MMC into it.
// The ticks live in matPrintItems and survive changes of the hundred; the grid shows one
// hundred. The run reports its end, or that the file could not be written, and closes the
// window. Print without a ticked MMC, or onto a file that may not be written (one the program
// lives on, or no ordinary file), is refused with the reason and the window stays.

#include "sheetdef/menu_items.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace grid {
class GridModel;
class GridView;
}

class frmPrintFile : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintFile(QWidget* parent = nullptr);

    QWidget* picMenu = nullptr;
    QLabel* lblPath = nullptr;                  // the output path
    QPushButton* cmdPath = nullptr;
    QLabel* lblKinds = nullptr;
    QComboBox* cboKinds = nullptr;              // the hundred shown
    QCheckBox* chkAll = nullptr;
    std::array<QPushButton*, 2> cmdButton{};    // 0 Print, 1 Cancel
    QWidget* picGrid = nullptr;
    grid::GridModel* grdMMC = nullptr;          // position (hidden), MMC, tick
    grid::GridView* grdMMCView = nullptr;
    QLabel* lblMmc = nullptr;                   // the MMC being printed
    QProgressBar* prgTotal = nullptr;
    QLabel* lblCount = nullptr;                 // printed / ticked

    // Every MMC of the print list; Checked 255 ticked, 0 not.
    std::vector<TMenuItem> matPrintItems;

    // Shows the entries of the hundred chosen in cboKinds.
    void FillMmcGrid();

private:
    void buildWindow();
    void layOutGrid();
    void loadWindow();

    void chkAll_Click(bool checked);
    void grdMMC_Click();
    void grdMMC_AfterEdit(int row, int col);
    void cmdPath_Click();
    void cmdButton_Click(int index);

    void printCheckedItems();
    bool printToFile(const QString& path, int count, QStringList& unprinted);
};

// Shows the window modally over the main window.
void ShowPrintFileWindow();
