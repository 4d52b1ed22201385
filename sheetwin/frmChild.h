#pragma once
// The sheet window: one MMC sheet in the grid grdForm (and, for a few sheets, the second grid
// grdToll), with the sheet toolbar, the tenant and group selectors and the hint line. It is the
// sheet host (gobjSheetHost) from its creation on and whenever it becomes the active child
// window. Created only by OpenMmcSheet, which sets gsSelectedItem before and shows it after.
//
// Members other routines reach by name: the SheetHost members (grdForm(), grdToll(),
// cboTenant(), cboGroup(), cboSort(), lblTenant(), lblGroup(), lblIndex2(), lblInfo(),
// tbrChild()), lblIndex1(), txtMmc(), mnSlotIndex and ExcutetbrChildFunction.

#include "sheetdef/headless_host.h"
#include "sheetdef/sheet_host.h"
#include "sheetwin/kept_sheet_state.h"
#include "sheetwin/window_controls.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
struct TMenuItem;
class QComboBox;
class QLabel;
class QMdiSubWindow;
class QToolBar;

namespace grid {
class GridModel;
class GridView;
}

// Command indexes of ExcutetbrChildFunction: the toolbar position of the command.
enum SheetCommand : int {
    kCmdSave = 1,
    kCmdPrint = 3,
    kCmdCut = 5,
    kCmdCopy = 6,
    kCmdPaste = 7,
    kCmdFind = 9,
    kCmdPrevious = 11,
    kCmdNext = 12,
    kCmdHelp = 14,
    kCmdClose = 16,
    kCmdReload = 18,
    kCmdRepeat = 20,
};

class frmChild : public QWidget, public SheetHost {
    Q_OBJECT
public:
    // Runs the window's load and creation: lays out and fills the sheet of the gaMenuItems
    // entry named by gsSelectedItem (nothing when it is empty).
    explicit frmChild(QWidget* parent = nullptr);
    ~frmChild() override;

    // SheetHost.
    SheetHostKind Kind() const override { return SheetHostKind::SheetWindow; }
    grid::GridModel& grdForm() override;
    grid::GridModel& grdToll() override;
    WindowCombo& cboTenant() override { return *cboTenant_; }
    WindowCombo& cboGroup() override { return *cboGroup_; }
    PlainCombo& cboSort() override { return cboSort_; }
    WindowLabel& lblTenant() override { return *lblTenant_; }
    WindowLabel& lblGroup() override { return *lblGroup_; }
    WindowLabel& lblIndex2() override { return *lblIndex2_; }
    WindowLabel& lblInfo() override { return *lblInfo_; }
    ChildToolbar& tbrChild() override { return *tbrChild_; }
    bool NoData() const override { return false; }
    void setNoData(bool) override {}
    QString Unprintable() const override { return {}; }
    void setUnprintable(const QString&) override {}

    // Hidden state of the sheet: the MMC number and the tenant and group index of the data
    // shown, as text; every save and fill of the window passes their numeric values.
    WindowText& txtMmc() { return *txtMmc_; }
    WindowLabel& lblIndex1() { return *lblIndex1_; }
    WindowLabel& lblTitle() { return *lblTitle_; }
    // Slot of the MMC 806 card sheet's current row; ties grdToll to that card.
    std::uint8_t mnSlotIndex = 0;

    // Numeric values of txtMmc, lblIndex1 and lblIndex2 (16-bit).
    std::int16_t MmcNumber() const;
    std::int16_t Index1() const;
    std::int16_t Index2() const;

    // Runs a sheet command (SheetCommand); nothing while its toolbar button is disabled.
    void ExcutetbrChildFunction(int index);
    // Moves the current row of grdForm by ten rows: up for a positive delta, down otherwise.
    void MouseWheel(int keys, int delta, int x, int y);
    // gbSheetModified and gbSheetUploaded as they stand for this sheet: the shared flags while
    // it owns them (it is the active sheet), else its own kept copy.
    std::int16_t Modified() const;
    std::int16_t Uploaded() const;

    // Makes this window's edit state the one of "the active sheet": its own kept values shared
    // again, and the text before an edit that of its current cell, whatever window, question or
    // drawing came between. Called wherever the window becomes current or is drawn again.
    void MakeEditStateCurrent();

    // Closes the window without a question (the window's own unload).
    void Unload();
    bool IsUnloading() const;

    // Window events, also called by tests.
    void cboGroup_Click();
    void cboTenant_Click();
    void cboGroup_KeyDown(int keyCode, int shift);
    void Form_KeyPress(int keyAscii);   // control characters run the toolbar commands
    void Form_Activate();               // the window becomes the sheet host
    void tbrChild_ButtonClick(int position);

    // The least size of the window's inside when the main window arranges its child windows.
    QSize ArrangedMinimum() const;
    // The part at the top left of the window's inside that shows what the sheet is: the toolbar,
    // the selectors and the grid down to its first data row. Windows arranged over each other
    // keep at least this in sight.
    QSize ArrangedCorner() const;

    // Makes the first shown data cell of grdForm current unless a shown data cell is, and
    // scrolls the current cell into view: after a fill or a save the user sees where typing goes.
    void ShowCurrentCell();

    // Lays the sheet out and fills it again for the slice it shows: what the file holds, the
    // typed changes gone.
    void ShowStoredSlice();

    // The grid that has the focus in this window (the target of Cut, Copy and Paste), or nullptr.
    grid::GridModel* FocusedGrid() const;
    grid::GridView* grdFormView() const { return grdFormView_; }
    grid::GridView* grdTollView() const { return grdTollView_; }
    QComboBox* cboGroupBox() const { return cboGroup_->widget(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectGridEvents();
    void initialize();
    void sizeGrid();
    void fitSelectors();
    int roomRight(const QWidget& selector) const;
    int selectorsRight() const;
    void fitTitle();
    void installWheel();
    void followActivation(QMdiSubWindow* child);
    // The shared values of the active sheet made this sheet's, the sheet that held them keeping
    // its own; false when this sheet held them already.
    bool takeSharedState();
    // The text before an edit, the chosen value and the edit verdict as for the grid's current
    // cell just entered.
    void enterCurrentCell(const grid::GridModel& grid);
    // Selectors: the slice on screen and the handling of a choice.
    void rememberShownSlice();
    void restoreShownSlice();
    // The save question before the selectors show another slice: Yes saves by `save` (false
    // when that failed). False when the slice on screen stays (Cancel, or a failed save): the
    // selectors show it again.
    bool leaveShownSlice(const std::function<bool()>& save);
    bool saveShownSlice();
    void fillChosenSlice();
    void chooseValue606();
    void chooseSubCode709();
    // The page of the MMC 709 sheet that shows the sub-code (709: 0, 7091: 1, 7092: 2); 0 for
    // any other MMC.
    static std::int16_t pageOfSubCode(int mmc);

    grid::GridModel* grdForm_ = nullptr;   // children named "grdForm" and "grdToll"
    grid::GridModel* grdToll_ = nullptr;
    grid::GridView* grdFormView_ = nullptr;
    grid::GridView* grdTollView_ = nullptr;
    std::unique_ptr<WindowCombo> cboTenant_, cboGroup_;
    PlainCombo cboSort_{true, false};   // never shown: a sorted list of texts, no widget
    std::unique_ptr<WindowLabel> lblTenant_, lblGroup_, lblIndex1_, lblIndex2_, lblInfo_, lblTitle_;
    std::unique_ptr<WindowText> txtMmc_;
    std::unique_ptr<ChildToolbar> tbrChild_;
    bool unloading_ = false;
    // This sheet's share of the active sheet's values while another sheet holds them.
    KeptSheetState kept_;
    friend void KeepingSheetStates(const std::function<void()>& work);
    QString shownTenant_, shownGroup_;   // selector texts of the slice on screen
};

// The main window's active child window when it is a sheet window, or nullptr.
frmChild* ActiveSheetWindow();
// Runs `work`, which draws sheets of its own through the shared values of the active sheet (a
// print of the file): the active sheet keeps its values and takes them back afterwards.
void KeepingSheetStates(const std::function<void()>& work);
// The open sheet windows in the order they were opened.
std::vector<frmChild*> OpenSheetWindows();
// What the first sheet window would set up for itself, done ahead once the main window shows:
// the definitions every sheet open reads whole, the toolbar's icons and the window's selectors.
void PrepareSheetWindows();
// The font of the window's controls and grid.
QFont SheetFont();
// The font the window's selectors measure their entries in.
QFont SelectorFont();
// The caption of the sheet window of a tree entry: the entry's group and the MMC's name.
QString SheetCaption(const TMenuItem& entry);
