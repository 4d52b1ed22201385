#pragma once
// The transfer progress window: the positions of a bulk upload or download with the bar of
// the current one and of the whole list, the status line, Cancel while the run goes on and
// Close afterwards; after an upload with verification also the result of every position and
// the three steps with their times. The run writes into its controls; a double click on a
// position not found the same and not without data opens the difference viewer of that MMC.

#include "link/link_controller.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <map>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace grid {
class GridModel;
class GridView;
} // namespace grid

// The MMC whose two table copies the difference viewer shows.
extern std::int16_t gnDiffMmc;

// What the verification found for a position. The window acts on this, never on the word it
// shows, which is in the language in force.
enum class VerifyResult { Same, NotSame, NoData };

class frmLoad : public QDialog {
    Q_OBJECT
public:
    explicit frmLoad(QWidget* parent = nullptr);
    ~frmLoad() override;

    QListWidget* lstLoad = nullptr;
    grid::GridModel* grdMMC = nullptr;      // results of the verification
    grid::GridView* grdMMCView = nullptr;
    QProgressBar* prgMmc = nullptr;
    QProgressBar* prgAll = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblLoad = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdCancel = nullptr;
    grid::GridModel* grdStatus = nullptr;   // the three steps of an upload with verification
    grid::GridView* grdStatusView = nullptr;

    void cmdCancel_Click();
    // Whether Cancel was pressed: kept here, as every exchange's fresh state clears the flag.
    bool cancelPressed() const { return cancelPressed_; }
    void grdMMC_DblClick();

    // The run's view of the window: the current position of n, and the step's status.
    void showPosition(int position, int count);
    void setStepStatus(int step, const QString& status);
    void setStepRunning(int step);
    // The result of a position in the result grid, with its row's colour (0: unchanged).
    void setResult(int position, VerifyResult result, std::int32_t color);
    // Cancel becomes Close, which closes the window.
    void offerClose();

    // The texts the status line can show, in the language in force.
    static QStringList statusTexts();

protected:
    void reject() override;   // no control box: only the button closes it

private:
    void buildWindow(bool tall);
    void fitTexts();
    void setUpResultGrid();
    void setUpStatusGrid();
    int px(int twips) const;

    LinkProgressBar previousTransferBar_;
    bool closingByButton_ = false;
    bool cancelPressed_ = false;
    bool closeOffered_ = false;
    std::map<int, VerifyResult> results_;   // by row of the result grid
};

// The progress window of the running (or last) bulk transfer, while it is open.
frmLoad* TransferWindow();
// Closes the open progress window, if any, and loads a fresh one (not shown yet).
frmLoad& LoadTransferWindow();
void CloseTransferWindow();
