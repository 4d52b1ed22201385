/*
 * Implements the helpers that work the running program with synthetic keys and clicks, then read
 * the outcome from the grid or the database. start, or a function built on it, comes first: it
 * sets window_, which the tree and menu helpers dereference unchecked, and startOnFixture also
 * sets fixturePath_ for queries on the saved file. Input goes through press, type and the click
 * functions, which process pending events before they return. A modal window blocks inside that
 * input, so whatever answers it, a dialog script or a polling timer, must be in place before the
 * key or click that opens it.
 */
#include "journey.h"

#include "fixture_file.h"

#include "../common/unanswered_pipe.h"

#include "app/derEdevud.h"
#include "app/modal_guard.h"
#include "db/db.h"
#include "app/frmPW.h"
#include "app/frmStart.h"
#include "app/startup.h"
#include "shellstate/command_line.h"
#include "shellstate/shell_globals.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/window_controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdlib>
#include <stdexcept>

namespace {

// Keys and clicks are delivered one at a time, each followed by what it set off.
void settle()
{
    QApplication::processEvents();
}

// Null for a top-level node as well as for a null node.
QTreeWidgetItem* groupOf(QTreeWidgetItem* node)
{
    return node ? node->parent() : nullptr;
}

} // namespace

// The list of prompts outlives a single test, so it is cleared after the check; otherwise one
// test's entry would fail the next one too. The timers go before the base class tears down, so
// that no poll fires during that work.
void JourneyTest::TearDown()
{
    EXPECT_TRUE(PromptsInsideWriteTransactions().isEmpty())
        << "a box asked inside a write transaction on " << PromptsInsideWriteTransactions().join(", ").toStdString();
    PromptsInsideWriteTransactions().clear();
    poll_.reset();
    nestedPolls_.clear();
    TreeTest::TearDown();
}

// The command line has to be set before Main reads the program's start-up state. Without a start
// window the click is skipped and the main window is looked up directly. A missing main window
// throws, since nothing after it could run.
derEdevud& JourneyTest::start(const QString& commandLine)
{
    SetCommandLine(commandLine);
    EXPECT_TRUE(Main());
    if (frmStart* startWindow = StartWindow()) {
        startWindow->activateWindow();
        QTest::mouseClick(startWindow->cmdButtons[0], Qt::LeftButton);
        settle();
    }
    window_ = MainWindow();
    if (!window_)
        throw std::runtime_error("the main window did not open");
    window_->activateWindow();
    settle();
    return *window_;
}

// The path is kept in fixturePath_ because recordsOfSavedFile opens the same file again through
// its own handle.
derEdevud& JourneyTest::startOnFixture()
{
    start();
    fixturePath_ = pathOf("DB_USER/fixture.dpl");
    MakeFixtureFile(fixturePath_, "Ab12");
    openByMenu(fixturePath_, "Ab12");
    return *window_;
}

derEdevud& JourneyTest::startOnScreen(int width, int height)
{
    startOnFixture();
    // A maximized window would not keep a given geometry, so it is put back to normal first.
    window_->showNormal();
    window_->setGeometry(QRect(0, 0, width, height));
    QApplication::processEvents();
    return *window_;
}

// The scripted file name and the passcode poll are both set up before Ctrl+O, because that key
// press does not return until the windows it opens have been dealt with.
void JourneyTest::openByMenu(const QString& path, const QString& passcode)
{
    dialogs::Script user;
    user.file(path);
    whenWindowActive(
        [] { return static_cast<QWidget*>(PasscodeWindow()); },
        [passcode] {
            type(passcode);
            press(Qt::Key_Return);
        });
    window_->activateWindow();
    window_->setFocus();
    press(Qt::Key_O, Qt::ControlModifier);
    settle();
}

// Virtual, so a derived fixture can judge differently when a window is ready; both polling
// functions ask through it.
bool JourneyTest::isActiveOnScreen(QWidget& window)
{
    return window.isVisible() && window.isActiveWindow();
}

// There is one poll_, so a second call drops a wait that is still pending. A running drive must
// not call this again, since that would destroy the timer whose timeout is being handled;
// alsoWhenShown serves that case.
void JourneyTest::whenWindowActive(std::function<QWidget*()> window, std::function<void()> drive)
{
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(1);
    QObject::connect(poll_.get(), &QTimer::timeout, [this, window = std::move(window), drive = std::move(drive)] {
        QWidget* shown = window();
        if (!shown || !isActiveOnScreen(*shown))
            return;
        // Stopped before the drive, whose key presses process events: a timer still running would
        // fire there and start the drive a second time.
        poll_->stop();
        drive();
    });
    poll_->start();
}

// Each timer is kept in nestedPolls_ until TearDown, so several can wait at once and poll_ is left
// alone. The raw pointer stays valid for the lambda when the unique_ptr moves into the vector,
// because only the ownership moves.
void JourneyTest::alsoWhenShown(std::function<QWidget*()> widget, std::function<void()> drive)
{
    auto poll = std::make_unique<QTimer>();
    QTimer* timer = poll.get();
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [this, timer, widget = std::move(widget), drive = std::move(drive)] {
        QWidget* shown = widget();
        if (!shown || !isActiveOnScreen(*shown))
            return;
        timer->stop();
        drive();
    });
    timer->start();
    nestedPolls_.push_back(std::move(poll));
}

// The order follows where Qt sends a key: an open popup takes it ahead of the focus widget, and a
// modal or active window is the fallback when no widget has the focus. The result can still be
// null, which press and type turn into an exception.
QWidget* JourneyTest::focused()
{
    // When a dialog closes, the window manager gives the main window back its activation.
    if (!QApplication::activeWindow() && !QApplication::activePopupWidget() && MainWindow()) {
        MainWindow()->activateWindow();
        QTest::qWaitForWindowActive(MainWindow(), 10000);
    }
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* widget = QApplication::focusWidget())
        return widget;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void JourneyTest::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = focused();
    if (!target)
        throw std::runtime_error("no widget has the focus");
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

// Only Latin-1 characters can be typed, because each goes through toLatin1. The shifted
// punctuation is that of a US keyboard, so "Ab1!" holds Shift for "A" and "!" only.
void JourneyTest::type(const QString& text)
{
    for (const QChar character : text) {
        const bool shifted = character.isUpper() || QStringLiteral("!@#$%^&*()_+{}|:\"<>?~").contains(character);
        QWidget* target = focused();
        if (!target)
            throw std::runtime_error("no widget has the focus");
        if (shifted)
            QTest::keyPress(target, Qt::Key_Shift, Qt::ShiftModifier);
        // The focus is asked for again after each event, since the key before may have moved it,
        // for example by opening a cell editor.
        QTest::keyClick(focused(), character.toLatin1(), shifted ? Qt::ShiftModifier : Qt::NoModifier);
        if (shifted)
            QTest::keyRelease(focused(), Qt::Key_Shift);
        settle();
    }
}

void JourneyTest::click(QWidget* widget, QPoint at)
{
    // Called for its side effect: it gives the main window its activation back if a closed dialog
    // left no window active.
    focused();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void JourneyTest::rightClick(QWidget* widget, QPoint at)
{
    focused();
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, at);
    // Where the platform does not turn the right click into a context-menu request itself.
    if (!QApplication::activePopupWidget()) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &request);
    }
    settle();
}

void JourneyTest::doubleClick(QWidget* widget, QPoint at)
{
    // A real double click delivers an ordinary press and release before the double-click event, so
    // the plain click is sent first.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

// On a real display the new sheet window becomes the active one a few events later.
frmChild* activeSheetShown()
{
    // Waits up to ten seconds while events are processed. On a timeout the result is null, which
    // openSheetByKeys and openSheetByMouse report as an exception.
    QTest::qWaitFor([] { return ActiveSheetWindow() != nullptr; }, 10000);
    return ActiveSheetWindow();
}

// Looks only at the children of the top-level groups and compares the number before the first
// space, so "840 Name" matches 840. Text without a leading number reads as 0. The first match
// wins.
QTreeWidgetItem* treeNodeOf(derEdevud& window, int mmc)
{
    QTreeWidget& tree = *window.tvTreeView;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree.topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            if (group->child(j)->text(0).section(' ', 0, 0).toInt() == mmc)
                return group->child(j);
        }
    }
    return nullptr;
}

frmChild& JourneyTest::openSheetByKeys(int mmc)
{
    chooseSheetByKeys(mmc);
    press(Qt::Key_Return);
    frmChild* sheet = activeSheetShown();
    if (!sheet)
        throw std::runtime_error("Return on the node of MMC " + std::to_string(mmc) + " opened no sheet");
    return *sheet;
}

void JourneyTest::chooseSheetByKeys(int mmc)
{
    QTreeWidget& tree = *window_->tvTreeView;
    QTreeWidgetItem* node = treeNodeOf(*window_, mmc);
    if (!node)
        throw std::runtime_error("the tree has no node of MMC " + std::to_string(mmc));
    if (tree.topLevelItemCount() == 0)
        throw std::runtime_error("the tree is empty");
    // The click gives the tree the keyboard focus; Home then makes the first group the current
    // item.
    click(tree.viewport(), tree.visualItemRect(tree.topLevelItem(0)).center());
    press(Qt::Key_Home);
    // Down through the groups, opening the node's own group with Right.
    for (int step = 0; step < 2000 && tree.currentItem() != node; ++step) {
        QTreeWidgetItem* current = tree.currentItem();
        if (current == groupOf(node) && !current->isExpanded())
            press(Qt::Key_Right);
        else if (current && current != groupOf(node) && current->isExpanded() && !current->parent())
            press(Qt::Key_Left);
        else
            press(Qt::Key_Down);
    }
    if (tree.currentItem() != node)
        throw std::runtime_error("the arrow keys did not reach MMC " + std::to_string(mmc));
}

frmChild& JourneyTest::openSheetByMouse(int mmc)
{
    doubleClickTreeNode(mmc);
    frmChild* sheet = activeSheetShown();
    if (!sheet)
        throw std::runtime_error("a double click on MMC " + std::to_string(mmc) + " opened no sheet");
    return *sheet;
}

// Does not scroll: the centre of the cell must already lie inside the viewport, or this throws.
// Use reachCell for cells farther down.
void JourneyTest::clickCell(frmChild& sheet, int row, int col)
{
    grid::GridView& view = *sheet.grdFormView();
    const QRect rect = view.cellRect(row, col);
    if (rect.isEmpty() || !view.viewport()->rect().contains(rect.center()))
        throw std::runtime_error("the cell is not on the screen");
    click(view.viewport(), rect.center());
}

void JourneyTest::chooseNextEntry(frmChild& sheet)
{
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // If the editor is still open after Return took the entry, a second Return ends the edit.
    if (cellEditor(sheet))
        press(Qt::Key_Return);
}

// The index counts from the top of the list: 0 takes the entry Home lands on, 2 the one two Downs
// below it.
void JourneyTest::chooseGroupEntry(frmChild& sheet, int index)
{
    QComboBox* groups = sheet.cboGroupBox();
    click(groups, groups->rect().center());
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    QApplication::processEvents();
}

// A test that expects a box from the save must have its dialogs::Script in scope before calling
// this, as the box is asked during the key press.
void JourneyTest::save()
{
    press(Qt::Key_S, Qt::ControlModifier);
}

void JourneyTest::clickToolbarButton(frmChild& sheet, int command)
{
    QToolBar* bar = sheet.tbrChild().widget();
    QWidget* button = bar->widgetForAction(sheet.tbrChild().Button(command));
    // An action the toolbar does not hold has no widget, and a button that a narrow window pushes
    // into the overflow is hidden; a click on either would reach nothing.
    if (!button || !button->isVisible())
        throw std::runtime_error("the sheet's toolbar does not show that button");
    click(button, button->rect().center());
}

void JourneyTest::closeSheet(frmChild& sheet)
{
    clickToolbarButton(sheet, kCmdClose);
}

// Erases nothing before typing, unlike typeIntoCell, and does not scroll to the cell.
void JourneyTest::typeInCell(frmChild& sheet, int row, int col, const QString& text)
{
    clickCell(sheet, row, col);
    if (!cellEditor(sheet))
        clickCell(sheet, row, col);
    type(text);
    press(Qt::Key_Return);
}

QString JourneyTest::chooseInCellList(frmChild& sheet, int row, int col, int downs, bool fromTop)
{
    clickCell(sheet, row, col);
    // A list cell may open its editor on the click; Escape closes it, so that Alt+Down starts from
    // the same state either way.
    if (cellEditor(sheet))
        press(Qt::Key_Escape);
    press(Qt::Key_Down, Qt::AltModifier);
    // Without a combo box as editor the cell offers no list, and the caller gets an empty string
    // instead of the cell's text.
    if (!qobject_cast<QComboBox*>(cellEditor(sheet)))
        return {};
    if (fromTop)
        press(Qt::Key_Home);
    // The sign picks the key and the size the count: -2 presses Up twice.
    for (int i = 0; i < std::abs(downs); ++i)
        press(downs > 0 ? Qt::Key_Down : Qt::Key_Up);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
    return cell(sheet, row, col);
}

void JourneyTest::chooseInSelector(QComboBox* selector, int downs)
{
    click(selector, selector->rect().center());
    for (int i = 0; i < std::abs(downs); ++i)
        press(downs > 0 ? Qt::Key_Down : Qt::Key_Up);
    press(Qt::Key_Return);
    QApplication::processEvents();
}

// The first shown data row must be on the screen, because the walk starts with a click on it. Rows
// of height 0 are hidden and are passed over: with one fixed row and rows 1 and 2 hidden, the
// click goes to row 3, and row 5 is two Downs away.
void JourneyTest::reachCell(frmChild& sheet, int row, int col)
{
    const grid::GridModel& grid = sheet.grdForm();
    int first = grid.FixedRows();
    while (first < row && grid.shownRowHeight(first) == 0)
        ++first;
    clickCell(sheet, first, col);
    if (cellEditor(sheet))   // a list cell opens its editor on the click
        press(Qt::Key_Escape);
    // After 400 presses the walk ends without an error, so a caller that needs the exact cell has
    // to check it.
    for (int guard = 0; sheet.grdForm().Row() < row && guard < 400; ++guard)
        press(Qt::Key_Down);
}

void JourneyTest::typeIntoCell(frmChild& sheet, int row, int col, const QString& text)
{
    reachCell(sheet, row, col);
    clickCell(sheet, row, col);   // a click on the current cell edits it
    press(Qt::Key_End);
    // The length is read once, from the grid and not from the editor: "V1.05" gives five
    // Backspaces.
    for (int typed = cell(sheet, row, col).size(); typed > 0; --typed)
        press(Qt::Key_Backspace);
    type(text);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
}

// With 0 or a negative count no arrow is pressed, and Return takes the entry the list opened on.
void JourneyTest::chooseOnCurrentCell(frmChild& sheet, int downs)
{
    press(Qt::Key_Down, Qt::AltModifier);
    for (int i = 0; i < downs; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
}

void JourneyTest::chooseInCell(frmChild& sheet, int row, int col, int downs)
{
    reachCell(sheet, row, col);
    chooseOnCurrentCell(sheet, downs);
}

void JourneyTest::clickAndChooseInCell(frmChild& sheet, int row, int col, int downs)
{
    // The cell must already be on the screen, and an editor opened by this click stays open for
    // the Alt+Down that follows, whereas reachCell would close it.
    clickCell(sheet, row, col);
    chooseOnCurrentCell(sheet, downs);
    QApplication::processEvents();
}

QString JourneyTest::cell(frmChild& sheet, int row, int col)
{
    return sheet.grdForm().TextMatrix(row, col);
}

QWidget* JourneyTest::cellEditor(frmChild& sheet)
{
    return sheet.grdFormView()->editor();
}

void JourneyTest::chooseListEntry(frmChild& sheet, int downs)
{
    press(Qt::Key_Down, Qt::AltModifier);
    // Any negative count takes the last entry: the loop below does not run for it, so -3 does the
    // same as -1.
    press(downs < 0 ? Qt::Key_End : Qt::Key_Home);
    for (int n = 0; n < downs; ++n)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
}

namespace {

std::vector<QStringList> recordsOf(db::Database& file, const QString& sql)
{
    std::vector<QStringList> result;
    for (auto rows = file.openRecordset(sql); !rows->eof(); rows->moveNext()) {
        QStringList fields;
        // Null becomes "~", which keeps it apart from an empty text.
        for (int f = 0; f < rows->fieldCount(); ++f)
            fields << rows->field(f).textOr("~");
        result.push_back(fields);
    }
    return result;
}

} // namespace

std::vector<QStringList> JourneyTest::recordsOfQuery(const QString& sql)
{
    return recordsOf(*gdbWork, sql);
}

std::vector<QStringList> JourneyTest::recordsOfSavedFile(const QString& sql) const
{
    // The opened database is a temporary that lasts until recordsOf has returned; the records come
    // back as copies of their texts, so they do not depend on it.
    return recordsOf(*db::Database::open(fixturePath_), sql);
}

QString JourneyTest::portOfStation(const QString& station) const
{
    const auto ports = recordsOfSavedFile("SELECT port_no FROM 724 WHERE tenant1_no = " + db::quote(station));
    return ports.empty() ? QString() : ports.front().front();
}

QStringList JourneyTest::firstRecordOfQuery(const QString& sql)
{
    const std::vector<QStringList> records = recordsOfQuery(sql);
    return records.empty() ? QStringList() : records.front();
}

// Compares the cell's text exactly and looks at hidden rows too, so the row found is not
// necessarily one that can be clicked.
int JourneyTest::rowOfPort(frmChild& sheet, const QString& port)
{
    const grid::GridModel& grid = sheet.grdForm();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (cell(sheet, row, 0) == port)
            return row;
    }
    return -1;
}

// Does nothing unless the directory is set in the environment, so tests can call it freely. A
// later picture of the same name replaces the earlier one.
void JourneyTest::screenshot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return;
    QDir().mkpath(dir);
    widget->window()->grab().save(QStringLiteral("%1/%2.png").arg(dir, name));
}


std::vector<int> mmcsOfTheTree(derEdevud& window)
{
    std::vector<int> mmcs;
    QTreeWidget& tree = *window.tvTreeView;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree.topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            const int mmc = group->child(j)->text(0).section(' ', 0, 0).toInt();
            // Text without a leading number converts to 0 and is left out.
            if (mmc > 0)
                mmcs.push_back(mmc);
        }
    }
    return mmcs;
}

void JourneyTest::doubleClickTreeNode(int mmc)
{
    QTreeWidget& tree = *window_->tvTreeView;
    QTreeWidgetItem* node = treeNodeOf(*window_, mmc);
    if (!node)
        throw std::runtime_error("the tree has no node of MMC " + std::to_string(mmc));
    // A node in a closed group has no rectangle to click, so the group is opened first.
    if (QTreeWidgetItem* group = groupOf(node); group && !group->isExpanded())
        doubleClick(tree.viewport(), tree.visualItemRect(group).center());
    // The rectangle is taken after scrolling, because it is in viewport coordinates, which the
    // scroll changes.
    tree.scrollToItem(node);
    doubleClick(tree.viewport(), tree.visualItemRect(node).center());
}

void JourneyTest::goOnLineByMenu(const QString& passcode)
{
    // The poll is started before the menu click, which does not return while the passcode window
    // is open.
    whenWindowActive(
        [] { return static_cast<QWidget*>(PasscodeWindow()); },
        [passcode] {
            type(passcode);
            press(Qt::Key_Return);
        });
    chooseFromMenu(1, window_->mnuLink[0]);
}

// An empty file still has a 32-byte digest, so an empty result means that the file could not be
// opened. Check for it before comparing, since two unreadable files give equal results.
QByteArray JourneyTest::digestOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

std::unique_ptr<UnansweredPipe> JourneyTest::placeRefusedName(const QString& path, bool pipe, const QString& linked)
{
    // QFile::link does not replace an existing name, so whatever stands at the path is removed
    // first.
    QFile::remove(path);
    if (pipe)
        return std::make_unique<UnansweredPipe>(path, UnansweredPipe::Waiter::Writer);
    if (!QFile::link(linked, path))
        throw std::runtime_error("cannot link " + path.toStdString());
    return nullptr;
}

// The item must belong to the menu at that index, as its position is taken from that menu's
// geometry once it is open.
void JourneyTest::chooseFromMenu(int menu, QAction* item)
{
    QMenuBar& bar = *window_->menuBar();
    QMenu& opened = *window_->mnuMain[menu];
    window_->activateWindow();
    click(&bar, bar.actionGeometry(opened.menuAction()).center());
    if (!opened.isVisible())
        throw std::runtime_error("the menu " + opened.title().toStdString() + " did not open");
    click(&opened, opened.actionGeometry(item).center());
}
