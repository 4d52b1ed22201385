#pragma once
// The main window: a multiple-document frame for the sheet windows, with the menus, the
// toolbar, the MMC tree panel and the status bar.

#include "shellstate/shell_windows.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

#include <array>
#include <vector>

class LinkController;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// Tree nodes keep their key (two letters and, for an item, its index in gaMenuItems) here.
inline constexpr int kNodeKeyRole = Qt::UserRole;

class derEdevud : public QMainWindow {
    Q_OBJECT
public:
    explicit derEdevud(QWidget* parent = nullptr);
    ~derEdevud() override;

    // Load: initial values, start mode, translated captions, shown, then the command line.
    void Form_Load();

    // Menu items as control arrays: the position is the item's index (separators included).
    std::array<QMenu*, 5> mnuMain{};
    std::vector<QAction*> mnuFile, mnuLink, mnuOption, mnuOption1, mnuWindow, mnuHelp;
    // Toolbar buttons 1 to 21 (index 0 unused; separators are actions too).
    QToolBar* tbrMmc = nullptr;
    std::array<QAction*, 22> tbrButtons{};

    QWidget* picForm = nullptr;        // the tree panel
    QLabel* lblMode = nullptr;
    QTreeWidget* tvTreeView = nullptr;
    QMdiArea* mdiArea = nullptr;
    std::array<QLabel*, 7> sbPanels{}; // status bar panels 1 to 6
    // The link's socket, serial port and timers, with the shell services it calls.
    LinkController* lnkController = nullptr;

    // The active sheet window (the widget inside the current child window), or nullptr.
    QWidget* ActiveForm() const;
    // Adds a sheet window as a child window of the frame and shows it in its shape.
    QMdiSubWindow* AddChildWindow(QWidget* sheet, const ChildWindowShape& shape = {});
    std::vector<QWidget*> ChildWindows() const;

    // Enables or disables the frame's own commands and panels (not the windows it owns).
    void SetFrameEnabled(bool enabled);
    bool FrameEnabled() const;

    // The tree panel's width in twips, and a splitter drag from startX to endX (twips).
    int PanelWidth() const;
    void DragSplitter(int startX, int endX);
    void imgCancel_Click();

    void mnuFile_Click(int index);
    void mnuLink_Click(int index);
    void mnuOption_Click(int index);
    void mnuOption1_Click(int index);
    void mnuWindow_Click(int index);
    void mnuHelp_Click(int index);
    void tbrMmc_ButtonClick(int button);
    void tvTreeView_NodeClick(QTreeWidgetItem* node);
    void tvTreeView_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildPanel();
    void buildStatusBar();
    void wireLink();
    void translateCaptions();
    void followCommandLine();
    void activateNewChild();
    QMdiSubWindow* frameFor(QWidget* sheet);
    void prepareAhead();
    void prepareSpareFrame();
    void arrangeChildWindows(int index);
    void cascadeChildWindows(const QList<QMdiSubWindow*>& children);
    void tileChildWindows(QList<QMdiSubWindow*> children, bool stacked);
    void showWindowList();
    void openCardSheet();
    void toggleTreeMode();
    void refreshClock();
    bool confirmExit();

    QMenu* windowMenu_ = nullptr;
    int splitterStartX_ = 0;   // twips, at the splitter's MouseDown
    std::vector<QAction*> windowListActions_;
    QPointer<QMdiSubWindow> childToActivate_;
    QWidget* spareFrameHolder_ = nullptr;   // hidden: the frame made ahead waits in it
    QPointer<QMdiSubWindow> spareFrame_;
    bool painted_ = false;
};

// The main window once the start window has opened it, or nullptr.
derEdevud* MainWindow();
// Creates the main window, or takes the one built ahead, and runs its Load.
void ShowMainWindow();
// Builds the main window, hidden and not yet loaded, in the pause after the start window's first
// drawing, while the technician reads it: OK then only loads and shows it. Nothing when a main
// window stands or one was built ahead.
void BuildMainWindowAhead();
// Deletes the main window built ahead and not taken (the start window was left without OK).
void DiscardMainWindowAhead();
// Tests: deletes the main window.
void DestroyMainWindow();
