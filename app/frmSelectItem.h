#pragma once
// The transfer selection window: the MMCs of a bulk upload or download, a hundred at a time,
// each with a check box; all / none, verify after uploading, and the action and Cancel
// buttons that close the window and run the transfer (or only its closing steps).

#include "sheetdef/menu_items.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace grid {
class GridModel;
class GridView;
} // namespace grid

class frmSelectItem : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectItem(QWidget* parent = nullptr);

    QComboBox* cboKinds = nullptr;
    QLabel* lblKinds = nullptr;
    QCheckBox* chkAll = nullptr;
    QCheckBox* chkUpload = nullptr;
    grid::GridModel* grdMMC = nullptr;
    grid::GridView* grdMMCView = nullptr;
    QPushButton* cmdButton[2] = {};

    void cboKinds_Click();
    void chkAll_Click();
    void chkUpload_Click();
    void grdMMC_Click();
    void grdMMC_LostFocus();
    void cmdButton_Click(int index);

    const std::vector<TMenuItem>& Entries() const { return matEntries; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;   // Escape and the close box act as Cancel

private:
    void buildWindow();
    void load();
    void layOutGrid();
    int nameColumnWidth() const;
    void fillGrid(int hundred);
    int shownHundred() const;

    std::vector<TMenuItem> matEntries;
};

// Shows the selection window modally; the transfer (or its closing steps) has run when it
// returns.
void ShowSelectItemWindow();
