// The keyboard on a display with a window manager, typed through the X server: after a sheet
// opens from the tree, after a box and after the version upgrade, the window the technician was
// in takes the next key, and after the last sheet closes the tree does; the menus and help answer
// their keys wherever the focus is.

#include "x_journey.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/help.h"
#include "core/dialogs.h"
#include "dbtools/frmUpgrade.h"
#include "fixture_file.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

constexpr int kNameCol = 2;
constexpr int kPort1Row = 2;
constexpr std::uint32_t kF2 = xkey::kF1 + 1;

class KeyboardJourney : public XJourneyTest {
protected:
    void closeByToolbar(frmChild& sheet)
    {
        QToolBar* bar = sheet.tbrChild().widget();
        QWidget* button = bar->widgetForAction(sheet.tbrChild().Button(kCmdClose));
        clickAt(button, button->rect().center());
        ASSERT_TRUE(waitUntil([] { return ActiveSheetWindow() == nullptr; }));
    }

    // Escape until no menu is open and the menu bar lets the keys go. Each Escape is waited on
    // until it has done its part (the menu closed, else the menu bar let go): one more typed
    // before would reach the grid, whose keys open the cell's editor.
    void escapeFromTheMenus(QMenuBar& bar)
    {
        for (int guard = 0; guard < 3 && (bar.activeAction() || QApplication::activePopupWidget()); ++guard) {
            const bool menuOpen = QApplication::activePopupWidget() != nullptr;
            key(xkey::kEscape);
            waitUntil([&] { return menuOpen ? !QApplication::activePopupWidget() : !bar.activeAction(); });
        }
        ASSERT_TRUE(waitUntil([&] { return !bar.activeAction() && !QApplication::activePopupWidget(); }));
    }

    // Down, Home and End typed with nothing clicked first (a click lets the window manager
    // activate the window the keys go to): each moves the tree's current node.
    void expectTheTreeTakesTheKeys(const char* after)
    {
        QTreeWidget& tree = *window_->tvTreeView;
        ASSERT_TRUE(waitUntilShownOnScreen(&tree)) << after;
        const QTreeWidgetItem* first = tree.topLevelItem(0);
        const struct {
            const char* what;
            std::uint32_t keysym;
        } keys[] = {{"Down", xkey::kDown}, {"End", xkey::kEnd}, {"Home", xkey::kHome}};
        for (const auto& step : keys) {
            const QTreeWidgetItem* before = tree.currentItem();
            key(step.keysym);
            EXPECT_TRUE(waitUntil([&] { return tree.currentItem() != before; }))
                << step.what << " " << after << " did not reach the tree: " << whereTheKeysGo();
        }
        EXPECT_EQ(tree.currentItem(), first) << "Home " << after;
    }

    QString storedName(int port)
    {
        return firstRecordOfQuery(QStringLiteral("SELECT name FROM [104] WHERE port_no = %1").arg(port)).value(0);
    }
};

TEST_F(KeyboardJourney, ASheetOpenedWithReturnTakesTheKeysAndWhatIsTypedIsSavedAndReadAgain)
{
    startOnXFixture();
    // Each open races the window manager's activation afresh: several opens, each typed into.
    const QStringList names = {"Desk", "Hall", "Lab"};
    for (int port = 1; port <= int(names.size()); ++port) {
        frmChild* sheet = openSheetWithReturn(104);
        ASSERT_NE(sheet, nullptr) << "Return on the tree opened no sheet";
        ASSERT_TRUE(typeIntoCellByKeys(*sheet, port + 1, kNameCol, names[port - 1]))
            << "open " << port << ": the keys did not reach the sheet (cell " << port + 1 << "," << kNameCol << ")";
        key('s', {xkey::kControl});
        ASSERT_TRUE(waitUntil([&] { return storedName(port) == names[port - 1]; })) << "Ctrl+S did not save";
        ASSERT_TRUE(waitUntilShownOnScreen(sheet)) << "the save did not end: " << whereTheKeysGo();
        closeByToolbar(*sheet);
    }
    frmChild* again = openSheetWithReturn(104);
    ASSERT_NE(again, nullptr);
    for (int port = 1; port <= int(names.size()); ++port)
        EXPECT_EQ(cell(*again, port + 1, kNameCol), names[port - 1]);
}

// The menus' keys with the grid focused: Alt and the menu's letter open it, F10 takes the menu bar.
TEST_F(KeyboardJourney, TheMenusOpenWithTheirKeysWhileTheGridHasTheFocus)
{
    derEdevud& main = startOnXFixture();
    frmChild* sheet = openSheetWithReturn(104);
    ASSERT_NE(sheet, nullptr);
    grid::GridView& view = *sheet->grdFormView();
    clickAt(view.viewport(), view.cellRect(1, 0).center());
    ASSERT_TRUE(waitUntil([&] { return view.hasFocus() && !cellEditor(*sheet); }));

    const struct {
        const char* what;
        std::uint32_t keysym;
        std::uint32_t held;   // 0: none
        int menu;             // the menu that opens; -1: the menu bar takes the keys, none open
    } keys[] = {
        {"Alt+F", 'f', xkey::kAlt, 0},
        {"Alt+W", 'w', xkey::kAlt, 3},
        {"F10", xkey::kF10, 0, -1},
    };
    QMenuBar& bar = *main.menuBar();
    for (const auto& menuKey : keys) {
        if (menuKey.held)
            key(menuKey.keysym, {menuKey.held});
        else
            key(menuKey.keysym);
        if (menuKey.menu >= 0)
            EXPECT_TRUE(waitUntil([&] { return main.mnuMain[size_t(menuKey.menu)]->isVisible(); }))
                << menuKey.what << " with the grid focused opened no menu";
        else
            EXPECT_TRUE(waitUntil([&] { return bar.activeAction() != nullptr; }))
                << menuKey.what << " did not reach the menu bar";
        escapeFromTheMenus(bar);
        EXPECT_TRUE(waitUntil([&] { return view.hasFocus(); })) << "after " << menuKey.what << ": " << whereTheKeysGo();
    }
}

// An open list cell editor takes letters as typed text, but Alt and a letter open the menu.
TEST_F(KeyboardJourney, AltAndALetterInAListCellEditorOpenTheMenuAndTypeNothing)
{
    derEdevud& main = startOnXFixture();
    frmChild* sheet = openSheetWithReturn(100);
    ASSERT_NE(sheet, nullptr);
    grid::GridView& view = *sheet->grdFormView();
    clickAt(view.viewport(), view.cellRect(kPort1Row, 2).center());   // Station Type
    ASSERT_TRUE(waitUntil([&] { return view.hasFocus() || cellEditor(*sheet); }));
    key(xkey::kDown, {xkey::kAlt});
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<QComboBox*>(cellEditor(*sheet)); }));
    // The editor may end when the menu takes the focus.
    QPointer<QComboBox> combo = qobject_cast<QComboBox*>(cellEditor(*sheet));
    const int row = sheet->grdForm().EditRow();   // the click may have reached the row above
    key(xkey::kEscape);   // the list closes, the editor stays
    ASSERT_TRUE(waitUntil([&] { return !combo->view()->isVisible(); }));
    const QString before = combo->currentText();
    key('w', {xkey::kAlt});
    EXPECT_TRUE(waitUntil([&] { return main.mnuMain[3]->isVisible(); })) << "Alt+W in the cell editor opened no menu";
    EXPECT_EQ(combo ? combo->currentText() : sheet->grdForm().TextMatrix(row, 2), before)
        << "Alt+W was typed into the editor";
    escapeFromTheMenus(*main.menuBar());
}

// MMC 412's timer set is a list the keys cannot type into: in its open editor (F2) Alt and a
// letter that no menu answers, Backspace and "." leave the entry as it was; Ctrl+S stores an
// entry of the list; Ctrl+E reaches File / Exit.
TEST_F(KeyboardJourney, AListCellTakesOnlyItsListsEntriesAndItsEditorPassesTheMenusKeys)
{
    startOnXFixture();
    frmChild* sheet = openSheetWithReturn(412);
    ASSERT_NE(sheet, nullptr);
    constexpr int kTimerSetCol = 2;
    const int row = sheet->grdForm().FixedRows();
    ASSERT_LT(row, sheet->grdForm().Rows()) << "the sheet lists no trunk";
    ASSERT_TRUE(moveToCell(*sheet, row, kTimerSetCol));
    const QString port = cell(*sheet, row, 0);
    const QStringList entries = {"Set 1", "Set 2", "Set 3", "Set 4"};
    const QString before = cell(*sheet, row, kTimerSetCol);
    ASSERT_TRUE(entries.contains(before)) << before.toStdString();

    key(kF2);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<QComboBox*>(cellEditor(*sheet)); }));
    QPointer<QComboBox> editor = qobject_cast<QComboBox*>(cellEditor(*sheet));
    key('y', {xkey::kAlt});
    key('q', {xkey::kAlt});
    key(xkey::kBackSpace);
    key('.');
    ASSERT_TRUE(waitUntil([&] { return editor && !QApplication::activePopupWidget(); }));
    EXPECT_EQ(editor->currentText(), before) << "a key changed the entry";
    EXPECT_EQ(sheet->grdForm().EditText(), before);

    const QString chosen = entries[(entries.indexOf(before) + 1) % entries.size()];
    key(before == entries.last() ? xkey::kHome : xkey::kDown);
    ASSERT_TRUE(waitUntil([&] { return editor && editor->currentText() == chosen; }));
    key('s', {xkey::kControl});
    const auto stored = [&] {
        return firstRecordOfQuery("SELECT timer_set FROM [412] WHERE port_no = " + port).value(0);
    };
    EXPECT_TRUE(waitUntil([&] { return stored() == QString::number(entries.indexOf(chosen)); }))
        << "Ctrl+S stored " << stored().toStdString();
    // The record is stored before the save's progress window hides and the window manager gives
    // the keys back: a key typed in between reaches no window.
    ASSERT_TRUE(waitUntilShownOnScreen(sheet)) << "the save did not end: " << whereTheKeysGo();

    moveToCell(*sheet, row, kTimerSetCol);
    key(kF2);
    ASSERT_TRUE(waitUntil([&] { return cellEditor(*sheet) != nullptr; }));
    dialogs::Script user;
    user.answer(dialogs::No);
    key('e', {xkey::kControl});
    EXPECT_TRUE(waitUntil([&] { return !user.prompts().empty(); })) << "Ctrl+E in the cell editor did not reach File / Exit";
    if (!user.prompts().empty())
        EXPECT_EQ(user.prompts().front().text, LoadTitleString(2275));
}

// Ctrl+F4 closes the active sheet, with the grid, a cell editor or the tree holding the focus.
class CtrlF4Journey : public KeyboardJourney, public ::testing::WithParamInterface<const char*> {
protected:
    // The place has the focus.
    bool focusOn(const QString& place, frmChild& sheet)
    {
        if (place == "Grid")
            return waitUntil([&] { return sheet.grdFormView()->hasFocus(); });
        if (place == "CellEditor") {
            key(kF2);
            return waitUntil([&] { return cellEditor(sheet) != nullptr; });
        }
        QTreeWidget& tree = *MainWindow()->tvTreeView;
        clickAt(tree.viewport(), tree.visualItemRect(tree.currentItem()).center());
        return waitUntil([&] { return tree.hasFocus(); });
    }
};

TEST_P(CtrlF4Journey, CtrlF4ClosesTheActiveSheet)
{
    startOnXFixture();
    frmChild* sheet = openSheetWithReturn(104);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(focusOn(GetParam(), *sheet));
    key(xkey::kF4, {xkey::kControl});
    EXPECT_TRUE(waitUntil([] { return OpenSheetWindows().empty(); })) << "Ctrl+F4 left the sheet open";
}

INSTANTIATE_TEST_SUITE_P(FocusIn, CtrlF4Journey, ::testing::Values("Grid", "CellEditor", "Tree"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// F1 shows the help with a selector's list dropped down, as anywhere on the sheet.
TEST_F(KeyboardJourney, F1WithASelectorsListDroppedDownShowsTheHelp)
{
    QDir().mkpath(pathOf("help"));
    ASSERT_TRUE(QFile::copy(QString(CORV_PROGRAM_DIR) + "/help/Help_eng.hlp", pathOf("help/Help_eng.hlp")));
    startOnXFixture();
    frmChild* sheet = openSheetWithReturn(507);
    ASSERT_NE(sheet, nullptr);
    QComboBox* selector = sheet->cboGroupBox();
    clickAt(selector, selector->rect().center());   // a list box drops down on the click
    ASSERT_TRUE(waitUntil([&] {
        return selector->view()->isVisible() || (selector->isEditable() && selector->lineEdit()->hasFocus());
    }));
    if (!selector->view()->isVisible())   // an editable box takes the click as its text's
        key(xkey::kDown, {xkey::kAlt});
    ASSERT_TRUE(waitUntil([&] { return selector->view()->isVisible(); })) << "the selector's list did not drop down";
    key(xkey::kF1);
    EXPECT_TRUE(waitUntil([] { return HelpWindow() && HelpWindow()->isVisible(); })) << "F1 showed no help";
}

// A box (F1 where the help file is missing) answered with Return: the sheet has the keys again.
TEST_F(KeyboardJourney, AfterABoxTheSheetTakesTheNextKeys)
{
    startOnXFixture();
    frmChild* sheet = openSheetWithReturn(104);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(moveToCell(*sheet, kPort1Row, kNameCol));
    bool boxAnswered = false;
    whenWindowActive([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                     [&] {
                         boxAnswered = true;
                         key(xkey::kReturn);
                     });
    key(xkey::kF1);
    ASSERT_TRUE(waitUntil([&] { return boxAnswered && !QApplication::activeModalWidget(); }))
        << "F1 without the help file showed no box, or Return did not close it";
    ASSERT_TRUE(waitUntilShownOnScreen(sheet));
    EXPECT_TRUE(typeIntoCellByKeys(*sheet, kPort1Row + 1, kNameCol, "Hall")) << "the keys after the box went nowhere";
}

// The version upgrade's target window answered with Return, the file converted: the tree has the
// keys.
TEST_F(KeyboardJourney, AfterTheUpgradeWindowTheTreeTakesTheNextKeys)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(*window_); }));
    const QString path = pathOf("DB_USER/old.dpl");
    MakeFixtureFile(path, QStringLiteral("Ab12"), 0);
    bool targetChosen = false;
    const auto upgradeWindow = [] { return qobject_cast<frmUpgrade*>(QApplication::activeModalWidget()); };
    QTimer target;
    target.setInterval(1);
    QObject::connect(&target, &QTimer::timeout, [&] {
        frmUpgrade* window = upgradeWindow();
        if (!window || !window->isActiveWindow())
            return;
        target.stop();
        targetChosen = true;
        clickAt(window->cmdButtons[0], window->cmdButtons[0]->rect().center());
    });
    target.start();
    dialogs::Script user;
    user.file(path).answer(dialogs::Yes);
    whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [] {
        type(QStringLiteral("Ab12"));
        press(Qt::Key_Return);
    });
    press(Qt::Key_O, Qt::ControlModifier);
    QTreeWidget& tree = *window_->tvTreeView;
    ASSERT_TRUE(waitUntil([&] { return targetChosen && gdbWork && tree.topLevelItemCount() > 0; }))
        << "the file was not converted through the target window";
    ASSERT_TRUE(waitUntilShownOnScreen(&tree));
    // No click first: a click lets the window manager activate the window the keys go to.
    const QTreeWidgetItem* before = tree.currentItem();
    key(xkey::kDown);
    EXPECT_TRUE(waitUntil([&] { return tree.currentItem() != before; })) << "Down after the upgrade did not reach the tree";
}

// After the passcode's OK of File / Open, and after Window / Close All, the tree takes the keys.
TEST_F(KeyboardJourney, AfterFileOpenAndAfterCloseAllTheTreeTakesTheKeys)
{
    derEdevud& main = start();
    ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(main); }));
    const QString path = pathOf("DB_USER/site.dpl");
    MakeFixtureFile(path, QStringLiteral("Ab12"));
    dialogs::Script user;
    user.file(path);
    whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [this] {
        typeText(QStringLiteral("Ab12"));
        key(xkey::kReturn);
    });
    key('o', {xkey::kControl});
    QTreeWidget& tree = *main.tvTreeView;
    ASSERT_TRUE(waitUntil([&] { return gdbWork && tree.topLevelItemCount() > 0 && !QApplication::activeModalWidget(); }))
        << "the file did not open";
    expectTheTreeTakesTheKeys("after File / Open");

    for (const int mmc : {104, 100})
        ASSERT_NE(openSheetWithReturn(mmc), nullptr) << "MMC " << mmc;
    const QKeyCombination closeAll = QKeySequence::mnemonic(main.mnuWindow[7]->text())[0];
    key('w', {xkey::kAlt});
    ASSERT_TRUE(waitUntil([&] { return main.mnuMain[3]->isVisible(); })) << "Alt+W opened no menu";
    key(QChar(closeAll.key()).toLower().unicode());
    ASSERT_TRUE(waitUntil([] { return OpenSheetWindows().empty() && !QApplication::activePopupWidget(); }))
        << "Close All left sheets open";
    expectTheTreeTakesTheKeys("after Window / Close All");
}

// Ctrl+F4 closes the sheets one by one, the modified one after its save question: after the last,
// the tree takes the keys as after Close All.
TEST_F(KeyboardJourney, AfterCtrlF4ClosesTheLastSheetTheTreeTakesTheKeys)
{
    startOnXFixture();
    ASSERT_NE(openSheetWithReturn(100), nullptr);
    frmChild* names = openSheetWithReturn(104);
    ASSERT_NE(names, nullptr);
    ASSERT_TRUE(typeIntoCellByKeys(*names, kPort1Row, kNameCol, QStringLiteral("Desk"))) << whereTheKeysGo();
    bool asked = false;
    whenWindowActive([] { return static_cast<QWidget*>(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); },
                     [this, &asked] {
                         asked = true;
                         const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         key(mnemonicOf(box->button(QMessageBox::No)->text()), {xkey::kAlt});
                     });
    for (std::size_t left : {1u, 0u}) {
        // As a technician waits for the sheet left after the box: the window manager gives the
        // keys back to the main window only once the box has gone.
        ASSERT_TRUE(waitUntilShownOnScreen(ActiveSheetWindow())) << whyNotShownOnScreen(ActiveSheetWindow());
        key(xkey::kF4, {xkey::kControl});
        ASSERT_TRUE(waitUntil([&] { return OpenSheetWindows().size() == left && !QApplication::activeModalWidget(); }))
            << "Ctrl+F4 did not close a sheet: " << whereTheKeysGo();
    }
    EXPECT_TRUE(asked) << "the modified sheet closed without its save question";
    EXPECT_EQ(storedName(1), QString()) << "No saved the name";
    expectTheTreeTakesTheKeys("after Ctrl+F4 closed the last sheet");
    screenshotOfScreen(QStringLiteral("tree_after_ctrl_f4"));
}

} // namespace
