#pragma once
// Drives the real program as a technician does: the start window, the menus, the passcode
// window, the tree and the sheet windows, with input given only as key and mouse events to the
// focused widget through the application. Message boxes and file dialogs are answered by the
// dialog service's script.

#include "../tree/tree_fixture.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include <ostream>
#include <vector>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class frmChild;
class QAction;
class UnansweredPipe;
class QComboBox;
class QWidget;
namespace grid { class GridView; class GridModel; }

class JourneyTest : public TreeTest {
protected:
    void TearDown() override;

    // The program started as far as its main window, by a click on the start window's OK,
    // with `commandLine` after the program's name.
    derEdevud& start(const QString& commandLine = QString());
    // mkfixture's file in DB_USER, opened with File / Open (Ctrl+O) and the passcode typed.
    derEdevud& startOnFixture();
    // The same on a main window of `width` x `height` pixels (wide enough for a sheet's far
    // columns at 2800).
    derEdevud& startOnScreen(int width = 1280, int height = 900);
    void openByMenu(const QString& path, const QString& passcode);

    // The window shows and is the active one, as the technician sees it before typing into it.
    virtual bool isActiveOnScreen(QWidget& window);
    // Runs `drive` once the window that `window` names shows and is the active one (modal
    // windows show from inside the event that opens them).
    void whenWindowActive(std::function<QWidget*()> window, std::function<void()> drive);
    // The same for a widget that shows while a drive of whenWindowActive is still running (a
    // panel or a second window that a command of the first shows and waits on).
    void alsoWhenShown(std::function<QWidget*()> widget, std::function<void()> drive);

    // The widget that has the keyboard focus (or the active popup, modal or main window).
    static QWidget* focused();
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types text as a keyboard sends it: Shift pressed and released around a capital.
    static void type(const QString& text);
    static void click(QWidget* widget, QPoint at);
    static void doubleClick(QWidget* widget, QPoint at);

    // The sheet of `mmc` opened from the tree: the node reached with the arrow keys and Return.
    frmChild& openSheetByKeys(int mmc);
    // The node of `mmc` reached with the arrow keys, not opened.
    void chooseSheetByKeys(int mmc);
    // The same by a double click on the node.
    frmChild& openSheetByMouse(int mmc);
    // A click on a cell of the sheet's main grid (a second click on the current cell edits it).
    static void clickCell(frmChild& sheet, int row, int col);
    // Down from the first shown data row of the column until the cell is current: the grid
    // scrolls it into view.
    static void reachCell(frmChild& sheet, int row, int col);
    // The cell reached and clicked again to edit it, its text erased, the text typed and Return.
    static void typeIntoCell(frmChild& sheet, int row, int col, const QString& text);
    // Alt+Down opens the current cell's list; Down moves to the next entry and Return takes it.
    static void chooseNextEntry(frmChild& sheet);
    // The group selector's entry at `index`: a click into its box, Alt+Down, Home, Downs, Return.
    static void chooseGroupEntry(frmChild& sheet, int index);
    // Ctrl+S to the focused widget, answering nothing: the save raises no question off-line.
    static void save();
    // A click on a button of the sheet's toolbar (a command index of frmChild).
    static void clickToolbarButton(frmChild& sheet, int command);
    // The toolbar's Close; a question it asks must be scripted by the caller.
    static void closeSheet(frmChild& sheet);
    // The cell's list opened with Alt+Down, `downs` entries on from its current one, Return.
    static void chooseInCell(frmChild& sheet, int row, int col, int downs);
    // The same on the cell reached with a click.
    static void clickAndChooseInCell(frmChild& sheet, int row, int col, int downs);
    // The same on the current cell.
    static void chooseOnCurrentCell(frmChild& sheet, int downs);

    // Types text into a cell and ends with Return: the cell is clicked (a second click when the
    // first opened no editor, as on MMC 714, where no key opens one).
    static void typeInCell(frmChild& sheet, int row, int col, const QString& text);
    // The entry `downs` below the cell's current list entry (above when negative, from the top
    // of the list with fromTop), chosen with Alt+Down, the arrows and Return; the cell's text.
    static QString chooseInCellList(frmChild& sheet, int row, int col, int downs, bool fromTop = false);
    // The group or tenant selector's entry `downs` below the shown one (above when negative),
    // chosen with a click, the arrows and Return.
    static void chooseInSelector(QComboBox* selector, int downs);

    static QString cell(frmChild& sheet, int row, int col);
    static QWidget* cellEditor(frmChild& sheet);
    // On the current cell: Alt+Down opens its list; Home, then Down `downs` times (or End for
    // a negative count) picks an entry, Return takes it.
    static void chooseListEntry(frmChild& sheet, int downs);
    // The records of a query on the open configuration file, each field as its text ("~" for
    // Null).
    static std::vector<QStringList> recordsOfQuery(const QString& sql);
    // Its first record; empty when there is none.
    static QStringList firstRecordOfQuery(const QString& sql);
    // The records of a query on the fixture file as saved, through a handle of its own.
    std::vector<QStringList> recordsOfSavedFile(const QString& sql) const;
    // The port of a tenant-1 station number in the saved fixture file; empty when none.
    QString portOfStation(const QString& station) const;
    // The first data row whose first cell (the port) reads `port`; -1 when none does.
    static int rowOfPort(frmChild& sheet, const QString& port);

    // The SHA-256 of a file's bytes; empty when it cannot be read.
    static QByteArray digestOf(const QString& path);
    // Puts at `path` what no printout or dump may be written to: a pipe nobody reads (returned,
    // to be asked whether it was opened), or else a link to `linked`.
    static std::unique_ptr<UnansweredPipe> placeRefusedName(const QString& path, bool pipe, const QString& linked);

    // Writes the top-level window that holds `widget` to CORV_SCREENSHOT_DIR, when it is set.
    static void screenshot(QWidget* widget, const QString& name);
    // A right click, as opens a widget's pop-up menu.
    static void rightClick(QWidget* widget, QPoint at);
    // A double click on the tree node of `mmc`, its group opened first by a double click;
    // whatever the node opens is left to the caller.
    void doubleClickTreeNode(int mmc);
    // Link / Mode : On-Line by the mouse, the passcode typed into the passcode window.
    void goOnLineByMenu(const QString& passcode);
    // The main window's `menu`th menu opened with a click on its title, and `item` clicked in
    // it; raises when the menu does not open.
    void chooseFromMenu(int menu, QAction* item);

    derEdevud* window_ = nullptr;
    std::unique_ptr<QTimer> poll_;
    std::vector<std::unique_ptr<QTimer>> nestedPolls_;
    QString fixturePath_;
};

// The tree node of an MMC: its text begins with the number.
class QTreeWidgetItem;
QTreeWidgetItem* treeNodeOf(derEdevud& window, int mmc);

// The active sheet window once one is active (null when none becomes active).
frmChild* activeSheetShown();

// The MMC numbers of the tree's nodes, in the tree's order.
std::vector<int> mmcsOfTheTree(derEdevud& window);
