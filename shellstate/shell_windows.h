#pragma once
// The shell's windows as the rooms below the shell reach them: the main window with its
// sheet area and tree panel, the progress window and the help window. The shell installs
// its own at start-up; until then, and in tools and headless tests, nothing shows and the
// windows read as absent.

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// How a child window first shows: the least size of the sheet inside it, and maximised or not.
struct ChildWindowShape {
    QSize sheetLeast;
    bool maximised = false;
};

struct ShellWindows {
    virtual ~ShellWindows() = default;

    // The main window, the parent of the dialogs opened over it; nullptr before it exists.
    virtual QWidget* mainWindow() = 0;
    // The main window's area of sheet windows, or nullptr.
    virtual QMdiArea* sheetArea() = 0;
    // The active sheet window (the widget inside the current child window), or nullptr.
    virtual QWidget* activeForm() = 0;
    // Adds a sheet window as a child window of the main window and shows it in its shape.
    virtual QMdiSubWindow* addChildWindow(QWidget* sheet, const ChildWindowShape& shape) = 0;
    // The MMC tree panel, or nullptr.
    virtual QWidget* treePanel() = 0;

    // The progress window with its two lines; hideProgress closes it.
    virtual void showProgress(const QString& line1, const QString& line2) = 0;
    // The same once the work has gone on for a while: work that ends sooner (hideProgress) shows
    // no window. Where the window shows already it takes the two lines at once.
    virtual void showProgressIfSlow(const QString& line1, const QString& line2) = 0;
    virtual void hideProgress() = 0;

    // A sheet window has closed for good: with none left the tree takes the keys.
    virtual void sheetWindowClosed() {}
    // The tree marks the node of the MMC whose sheet shows (another node was chosen, and its
    // sheet did not open).
    virtual void markSheetInTree(std::int16_t /*mmc*/) {}

    // The help topic of an MMC (0 the contents).
    virtual void showHelp(int context) = 0;

    // The open sheets whose changes are not saved (on-line: not sent to the system), one
    // line each, naming the MMC.
    virtual QStringList unsavedSheets() = 0;
    // The tables (their message ids) whose changes a save of several tables left in open sheets
    // that still show them: the sheet itself is then not among unsavedSheets.
    virtual std::vector<std::int16_t> tablesLostWithSheets() { return {}; }
};

// Installs the shell's windows; nullptr puts the do-nothing default back.
void SetShellWindows(ShellWindows* windows);
// The windows installed, or the do-nothing default.
ShellWindows& Windows();
