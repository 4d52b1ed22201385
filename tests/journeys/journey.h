#pragma once
// Drives the real program as a technician does: the start window, the menus, the passcode
// window, the tree and the sheet windows, with input given only as key and mouse events to the
// focused widget through the application. Message boxes and file dialogs are answered by the
// dialog service's script.

#include "../tree/tree_fixture.h"

#include <QPoint>
#include <QString>

#include <QTimer>

#include <functional>
#include <memory>

#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class frmChild;
class QWidget;
namespace grid { class GridView; class GridModel; }

class JourneyTest : public TreeTest {
protected:
    void TearDown() override;

    // The program started as far as its main window, by a click on the start window's OK.
    derEdevud& start();
    // mkfixture's file in DB_USER, opened with File / Open (Ctrl+O) and the passcode typed.
    derEdevud& startOnFixture();
    void openByMenu(const QString& path, const QString& passcode);

    // Runs `drive` once the window that `window` names shows and is the active one (modal
    // windows show from inside the event that opens them).
    void whenWindowActive(std::function<QWidget*()> window, std::function<void()> drive);

    // The widget that has the keyboard focus (or the active popup, modal or main window).
    static QWidget* focused();
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types text as a keyboard sends it: Shift pressed and released around a capital.
    static void type(const QString& text);
    static void click(QWidget* widget, QPoint at);
    static void doubleClick(QWidget* widget, QPoint at);

    // The sheet of `mmc` opened from the tree: the node reached with the arrow keys and Return.
    frmChild& openSheetByKeys(int mmc);
    // The same by a double click on the node.
    frmChild& openSheetByMouse(int mmc);
    // A click on a cell of the sheet's main grid (a second click on the current cell edits it).
    static void clickCell(frmChild& sheet, int row, int col);
    // Ctrl+S to the focused widget, answering nothing: the save raises no question off-line.
    static void save();
    // A click on a button of the sheet's toolbar (a command index of frmChild).
    static void clickToolbarButton(frmChild& sheet, int command);
    // The toolbar's Close; a question it asks must be scripted by the caller.
    static void closeSheet(frmChild& sheet);
    // The group list's entry at `index`: a click into its box, Alt+Down, Home, Downs, Return.
    static void chooseGroup(frmChild& sheet, int index);
    // Down from the first data row of the column until the cell is current: the grid scrolls it
    // into view.
    static void reachCell(frmChild& sheet, int row, int col);
    // The cell reached, then a click on it edits it: its text erased, the text typed, Return.
    static void typeIntoCell(frmChild& sheet, int row, int col, const QString& text);
    // The cell's list opened with Alt+Down, `downs` entries on from its current one, Return.
    static void chooseInCell(frmChild& sheet, int row, int col, int downs);

    static QString cell(frmChild& sheet, int row, int col);
    static QWidget* cellEditor(frmChild& sheet);

    // Writes the top-level window that holds `widget` to CORV_SCREENSHOT_DIR, when it is set.
    static void screenshot(QWidget* widget, const QString& name);

    derEdevud* window_ = nullptr;
    std::unique_ptr<QTimer> poll_;
    QString fixturePath_;
};

// The tree node of an MMC: its text begins with the number.
class QTreeWidgetItem;
QTreeWidgetItem* treeNodeOf(derEdevud& window, int mmc);
// The active sheet window once one is active (null when none becomes active).
frmChild* activeSheetShown();
