#pragma once
// The workbook import window: a cell range of a worksheet read into a grid, the field map of
// the chosen MMC, and Create, which writes the rows through the row writer and asks its
// overwrite questions on a panel of the window.

#include "import/row_writer.h"

#include <QDialog>

#include <exception>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid {
class GridModel;
class GridView;
} // namespace grid

class frmImport : public QDialog, public ImportRows {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);

    QLabel* lblFile = nullptr;
    QPushButton* cmdFile = nullptr;
    QComboBox* cboSheet = nullptr;
    QLineEdit* txtCell[2] = {};
    QPushButton* cmdButton[3] = {};   // Import, Create, Close
    grid::GridModel* grdFile = nullptr;
    grid::GridView* grdFileView = nullptr;
    QComboBox* cboMmc = nullptr;
    QGroupBox* fraTenant = nullptr;
    QRadioButton* optTenant[2] = {};
    grid::GridModel* grdDatabase = nullptr;
    grid::GridView* grdDatabaseView = nullptr;
    QFrame* fraMsg = nullptr;
    QLabel* lblMsg = nullptr;
    QCheckBox* chkAll = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;

    QString msWorkbookPath;
    std::uint8_t mnTenantIndex = 0;
    std::uint8_t mnOverwriteAnswer = kAnswerNo;
    // Per field row (index 0 is field row 1): the workbook column (from 1) that feeds it.
    std::vector<std::optional<int>> maFieldColumn;

    void cmdFile_Click();
    void cmdButton_Click(int index);
    void cboMmc_Click();
    void optTenant_Click(int index);
    void cmdYes_Click();
    void cmdNo_Click();

    void clearFileGrid();
    void refuseWorkbook(const std::exception& failure);
    void LoadImportFieldList(std::int16_t mmc);
    bool CheckFieldMap();
    ImportTally WriteImportedRows(std::int16_t mmc);
    std::uint8_t AskOverwrite(const QString& subject, bool allRowsOffered = true);

    // What the row writer reads and asks.
    int importedRowCount() const override;
    QString fieldCell(int row, int field) const override;
    QString fieldName(int field) const override;
    int tenantIndex() const override { return mnTenantIndex; }
    std::uint8_t askOverwrite(const QString& subject, bool allRowsOffered) override
    {
        return AskOverwrite(subject, allRowsOffered);
    }

protected:
    void reject() override;   // Escape and the close box close the window unless a question waits
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* buildFileFrame();
    QWidget* buildFieldFrame();
    QFrame* buildQuestionPanel();
    void load();
    void layOutFieldHeader();
    void fillSheetList();
    void applyEnabling();
    void importRange();
    void fitFileColumns();
    void createRows();
    void refuseCell(int index, int textId);
    bool checkRange(int row, int columns);
    void grdDatabase_EnterCell();
    void grdDatabase_BeforeEdit(int row, int col, bool& cancel);
    void grdDatabase_KeyPressEdit(int& keyAscii);
    void setQuestionWaiting(bool waiting);

    bool mbAnswered = true;
    bool mbRunning = false;
    std::vector<bool> mabEnabledBeforeQuestion;
};

// Shows the import window modally.
void ShowImportWindow(QWidget* parent);
