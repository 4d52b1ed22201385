// The view driven through Qt's own key and mouse events (offscreen): a user's edit must raise
// the same grid events as an edit made by code.
#include "grid/grid_model.h"
#include "grid/grid_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

using namespace grid;

// Joins a model to a visible view and logs the model's events in the order they come, so a test
// can check the sequence as well as the presence of an event. The two hooks are looked up when
// their event fires, which lets a test set or change them at any point after SetUp.
class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setRows(8);
        model.setCols(4);
        // 1440 twips make an inch, so each column is one inch wide and each row below, at 360, a
        // quarter of an inch high.
        for (int c = 0; c < 4; ++c)
            model.setColWidth(c, 1440);
        for (int r = 0; r < 8; ++r)
            model.setRowHeight(r, 360);
        model.setEditable(flexEDKbdMouse);
        QObject::connect(&model, &GridModel::RowColChange, [this] { log << "RowColChange"; });
        QObject::connect(&model, &GridModel::EnterCell, [this] { log << "EnterCell"; });
        QObject::connect(&model, &GridModel::Click, [this] { log << "Click"; });
        // The hook runs inside BeforeEdit, before the editor exists, so what it sets on the model,
        // such as a choice list, still decides which editor opens.
        QObject::connect(&model, &GridModel::BeforeEdit, [this](int, int, bool&) {
            log << "BeforeEdit";
            if (onBeforeEdit)
                onBeforeEdit();
        });
        // The key is logged before the hook may change it, so a key the hook sets to 0 still
        // appears in the log with its first value.
        QObject::connect(&model, &GridModel::KeyPressEdit, [this](int, int, int& key) {
            log << QStringLiteral("KeyPressEdit %1").arg(key);
            if (onKeyPressEdit)
                onKeyPressEdit(key);
        });
        QObject::connect(&model, &GridModel::AfterEdit,
                         [this](int row, int col) { log << QStringLiteral("AfterEdit %1,%2").arg(row).arg(col); });
        view.resize(700, 300);
        view.show();
        QApplication::setActiveWindow(&view);
        // Keyboard focus needs an active window. A fatal failure here makes GoogleTest skip the
        // test body, so no test goes on to send keys to a window that cannot take them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
    }

    void click(int row, int col)
    {
        // cellRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the view around it.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(row, col).center());
    }
    // Keys go where the keyboard focus is, as they would for a user.
    QWidget* focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : &view; }
    void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    void typeText(const QString& text)
    {
        // The focus is looked up again for each character: the first one goes to the grid and
        // opens the editor, and the ones after it must go to that editor.
        for (QChar ch : text)
            QTest::keyClicks(focused(), QString(ch));
    }

    GridModel model; // one fixed row and column
    // Declared after the model it points to, so it is destroyed before the model.
    GridView view{&model};
    QStringList log;
    std::function<void()> onBeforeEdit;
    std::function<void(int&)> onKeyPressEdit;
};

TEST_F(GridViewTest, SizesComeFromTwipsAtTheScreensResolution)
{
    const QRect cell = view.cellRect(2, 2);
    EXPECT_EQ(cell.width(), view.logicalDpiX());
    // At 96 dots per inch this is 360 * 96 / 1440 = 24 pixels.
    EXPECT_EQ(cell.height(), qRound(360 * view.logicalDpiY() / 1440.0));
    model.setRowHeight(3, 0);
    model.setColWidth(3, 0);
    EXPECT_TRUE(view.cellRect(3, 1).isEmpty());
    EXPECT_TRUE(view.cellRect(1, 3).isEmpty());
    // QRect::bottom() is the last pixel inside the rectangle, so the next row starts one below it.
    // Row 4 starts right under row 2 because row 3 has height 0.
    EXPECT_EQ(view.cellRect(4, 1).top(), cell.bottom() + 1); // the hidden row takes no room
}

TEST_F(GridViewTest, MergedTitlesShowAsOneCell)
{
    // The merge needs the mode, the flag of the row and equal neighbouring texts together. Either
    // cell of the merged pair then answers with the rectangle of the whole block, here two columns
    // of an inch each.
    model.setMergeCells(flexMergeFixedOnly);
    model.setMergeRow(0, true);
    model.setTextMatrix(0, 1, "Station");
    model.setTextMatrix(0, 2, "Station");
    EXPECT_EQ(view.cellRect(0, 1), view.cellRect(0, 2));
    EXPECT_EQ(view.cellRect(0, 1).width(), 2 * view.logicalDpiX());
}

TEST_F(GridViewTest, FixedRowsStayWhileTheRestScrolls)
{
    model.setRows(60);
    const QRect title = view.cellRect(0, 1);
    const int firstDataTop = view.cellRect(1, 1).top();
    model.setTopRow(10);
    EXPECT_EQ(view.cellRect(0, 1), title);
    // Row 10 now stands where row 1 stood, right under the title row.
    EXPECT_EQ(view.cellRect(10, 1).top(), firstDataTop);
    // A row scrolled off the top keeps a real position above the viewport instead of an empty
    // rectangle. With rows of 24 pixels, row 5 would lie five rows above row 10, at 24 - 120 =
    // -96.
    EXPECT_LT(view.cellRect(5, 1).top(), 0);
    // The scroll bar counts rows, not pixels, and its value is the number of the top data row.
    EXPECT_EQ(view.verticalScrollBar()->value(), 10);
    EXPECT_GT(model.BottomRow(), 10);
    EXPECT_LT(model.BottomRow(), 59);
}

TEST_F(GridViewTest, ClickingADataCellMakesItCurrent)
{
    click(3, 2);
    EXPECT_EQ(model.Row(), 3);
    EXPECT_EQ(model.Col(), 2);
    // The current cell has already moved when Click is raised, so a Click handler reads the new
    // Row and Col.
    EXPECT_EQ(log, QStringList({"RowColChange", "EnterCell", "Click"}));
    log.clear();
    // The log is cleared first, so its being empty afterwards shows that a title raises not even
    // Click.
    click(0, 2); // a title is not a place to stand
    EXPECT_EQ(model.Row(), 3);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(GridViewTest, TypingOpensTheEditorAndPassesEveryKeyThroughKeyPressEdit)
{
    model.setTextMatrix(2, 1, "old");
    // Setting the key to 0 drops the character; the x of "12x3" never reaches the text.
    onKeyPressEdit = [](int& key) {
        if (key == 'x')
            key = 0;
    };
    click(2, 1);
    log.clear();
    // The 1 both opens the editor and becomes its first character, and it passes through
    // KeyPressEdit like the keys typed later.
    typeText("12x3");
    auto* editor = qobject_cast<QLineEdit*>(view.editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "123"); // the first key replaced the old text
    EXPECT_EQ(model.EditText(), "123");
    press(Qt::Key_Return);
    // The codes are the characters 1, 2, x and 3, then 13 for Return. BeforeEdit comes once, ahead
    // of the first key, and AfterEdit follows the Return that ends the edit.
    EXPECT_EQ(log, QStringList({"BeforeEdit", "KeyPressEdit 49", "KeyPressEdit 50", "KeyPressEdit 120",
                                "KeyPressEdit 51", "KeyPressEdit 13", "AfterEdit 2,1"}));
    EXPECT_EQ(model.TextMatrix(2, 1), "123");
    EXPECT_EQ(view.editor(), nullptr);
    // The focus has to come back to the grid, or the next key of the user would go nowhere useful.
    EXPECT_TRUE(view.hasFocus());
}

TEST_F(GridViewTest, EscapeCancelsWithoutAfterEdit)
{
    model.setTextMatrix(2, 1, "old");
    click(2, 1);
    typeText("new");
    press(Qt::Key_Escape);
    // The typed text lives only in the editor until a commit, so Escape has nothing to undo in the
    // cell.
    EXPECT_EQ(model.TextMatrix(2, 1), "old");
    EXPECT_FALSE(model.isEditing());
    EXPECT_FALSE(log.join(u' ').contains("AfterEdit"));
}

TEST_F(GridViewTest, ClickingElsewhereCommitsTheEdit)
{
    click(2, 1);
    typeText("9");
    // Cleared while the editor is still open, so the first entry afterwards is the first thing the
    // click causes.
    log.clear();
    click(4, 2);
    EXPECT_EQ(model.TextMatrix(2, 1), "9");
    ASSERT_FALSE(log.isEmpty());
    // The commit comes before the events of the new cell, so a handler of those events already
    // finds the edited text stored.
    EXPECT_EQ(log.first(), "AfterEdit 2,1");
    EXPECT_EQ(model.Row(), 4);
}

TEST_F(GridViewTest, EnterHandlerMovingDownLandsTheTextInItsOwnRow)
{
    // This moves the current row from 2 to 3 while the edit of row 2 is still open. The commit
    // must go by the cell the edit began in; going by the current row would put "5" into row 3.
    onKeyPressEdit = [this](int& key) {
        if (key == 13 && model.Row() < model.Rows() - 1)
            model.setRow(model.Row() + 1);
    };
    click(2, 1);
    typeText("5");
    press(Qt::Key_Return);
    EXPECT_EQ(model.TextMatrix(2, 1), "5");
    // Row 3 is the handler's single step; Return adds no step of its own.
    EXPECT_EQ(model.Row(), 3);
    EXPECT_FALSE(model.isEditing());
}

TEST_F(GridViewTest, KeyDownHandlerCanSwallowAKey)
{
    // KeyDown carries a key code, not a character, so a typed small a arrives as 'A'. Set to 0,
    // the key goes no further and opens no editor; b is left alone and does.
    QObject::connect(&model, &GridModel::KeyDown, [](int& keyCode, int) {
        if (keyCode == 'A')
            keyCode = 0;
    });
    click(2, 1);
    typeText("a");
    EXPECT_FALSE(model.isEditing());
    typeText("b");
    EXPECT_TRUE(model.isEditing());
}

TEST_F(GridViewTest, NotEditableCellsOpenNoEditor)
{
    // The click raises EnterCell, so editing is already off when the first key arrives. Neither
    // typing nor F2 may open an editor then.
    QObject::connect(&model, &GridModel::EnterCell, [this] { model.setEditable(flexEDNone); });
    click(2, 1);
    typeText("1");
    press(Qt::Key_F2);
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(view.editor(), nullptr);
}

TEST_F(GridViewTest, ArrowsMoveWithinTheDataCells)
{
    click(1, 1);
    // From the first data cell, Up and Left would lead into the title row and the fixed column, so
    // both leave the current cell where it is.
    press(Qt::Key_Up);
    press(Qt::Key_Left);
    EXPECT_EQ(model.Row(), 1);
    EXPECT_EQ(model.Col(), 1);
    model.setRowHeight(3, 0); // hidden rows are stepped over
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // The first Down goes from row 1 to 2; the second passes row 3, whose height is 0, and stops
    // at 4.
    EXPECT_EQ(model.Row(), 4);
    press(Qt::Key_End);
    EXPECT_EQ(model.Col(), 3);
}

TEST_F(GridViewTest, AChoiceListCellOpensADropDownList)
{
    model.setTextMatrix(2, 1, "No");
    // The list has no leading separator, so its texts are the only choices and the combo box
    // cannot be typed into.
    onBeforeEdit = [this] { model.setComboList("No|Yes"); };
    click(2, 1);
    press(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(view.editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 2);
    // The editor opens on the item that matches the cell's stored text.
    EXPECT_EQ(combo->currentText(), "No");
    press(Qt::Key_Down); // the closed list moves its choice
    // EditText follows the choice at once, while the cell keeps "No" until Return. Down does not
    // end the edit here, as it does in the plain text editor.
    EXPECT_EQ(model.EditText(), "Yes");
    EXPECT_TRUE(model.isEditing());
    press(Qt::Key_Return);
    EXPECT_EQ(model.TextMatrix(2, 1), "Yes");
    EXPECT_EQ(log.last(), "AfterEdit 2,1");
}

TEST_F(GridViewTest, PickingFromTheOpenListCommits)
{
    onBeforeEdit = [this] { model.setComboList("No|Yes"); };
    click(2, 1);
    press(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(view.editor());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The open list is a window of its own. It must be on the screen before its item rectangles
    // can be relied on and a click can reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // Index 1 is "Yes", the second item.
    const QRect item = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // No Return is sent: the click on the item alone stores the text and closes the editor.
    EXPECT_EQ(model.TextMatrix(2, 1), "Yes");
    EXPECT_FALSE(model.isEditing());
}

TEST_F(GridViewTest, AListBeginningWithTheSeparatorCanBeTypedInto)
{
    onBeforeEdit = [this] { model.setComboList("|1|2|3"); };
    // Lets through digits, Return (13) and Backspace (8). The a of "4a2" is dropped, which leaves
    // "42".
    onKeyPressEdit = [](int& key) {
        if (key != 13 && key != 8 && (key < '0' || key > '9'))
            key = 0;
    };
    click(2, 1);
    typeText("4a2");
    auto* combo = qobject_cast<QComboBox*>(view.editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    // The leading separator adds no empty item: "|1|2|3" gives three.
    EXPECT_EQ(combo->count(), 3);
    press(Qt::Key_Return);
    // "42" is not in the list, so a list that can be typed into stores texts beyond its own items.
    EXPECT_EQ(model.TextMatrix(2, 1), "42");
}

// Keys with Ctrl or Alt are commands: in an open editor they type nothing, raise no
// KeyPressEdit and reach the window's shortcuts.
TEST_F(GridViewTest, KeysWithCtrlOrAltPassTheEditorByToTheShortcuts)
{
    int shortcuts = 0;
    QShortcut exit(QKeySequence(Qt::CTRL | Qt::Key_E), &view);
    QObject::connect(&exit, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
    // Runs once for each kind of editor: the empty list gives the text editor, the list with a
    // leading separator the combo box that can be typed into.
    for (const QString& list : {QString(), QStringLiteral("|1|2|3")}) {
        SCOPED_TRACE(list.isEmpty() ? "text editor" : "list that can be typed into");
        onBeforeEdit = [this, list] { model.setComboList(list); };
        model.setTextMatrix(2, 1, "12");
        click(2, 1);
        press(Qt::Key_F2);
        ASSERT_NE(view.editor(), nullptr);
        press(Qt::Key_End);
        // F2 and End have been sent by now; from here on the log would show only what the three
        // command keys raise.
        log.clear();
        QTest::keyClick(focused(), Qt::Key_Y, Qt::AltModifier);
        QTest::keyClick(focused(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(focused(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(model.EditText(), "12");
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        press(Qt::Key_Escape);
    }
    // One activation for each pass, so the shortcut worked with both kinds of editor.
    EXPECT_EQ(shortcuts, 2) << "Ctrl+E stayed in the editor";
}

// A grid that only shows (a dialog's table) lets Tab go on to the next control.
TEST(GridViewTab, TabLeavesAGridSetToLetItGo)
{
    // Declared before the window, which owns and deletes the view, so the model outlives the view
    // that points to it.
    GridModel model;
    model.setRows(3);
    model.setCols(3);
    QWidget window;
    // Qt's tab order follows the order in which the widgets are made, so the line edit made next
    // is where Tab goes from the view.
    auto* view = new GridView(&model, &window);
    auto* after = new QLineEdit(&window);
    view->setGeometry(0, 0, 300, 100);
    after->setGeometry(0, 110, 300, 20);
    view->setTabLeaves(true);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

// A key reaches the editor while another window is still the active one (the window manager
// gives the keys back before the program sees its box go): the editor closes, and the grid, not
// the window's first control, has the focus once the window is active.
TEST(GridViewFocus, AnEditorClosedWhileAnotherWindowIsActiveLeavesTheFocusToTheGrid)
{
    GridModel model;
    model.setRows(4);
    model.setCols(3);
    model.setEditable(flexEDKbdMouse);
    QWidget window;
    // Made before the grid, this is the first control in the tab order, the one that would get the
    // focus if the closing editor did not hand it to the grid.
    auto* first = new QLineEdit(&window);
    auto* view = new GridView(&model, &window);
    first->setGeometry(0, 0, 300, 20);
    view->setGeometry(0, 30, 300, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    model.Select(1, 1);
    QTest::keyClicks(view, "7");
    QWidget* editor = view->editor();
    ASSERT_NE(editor, nullptr);

    QWidget box;
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    // Sent to the editor itself, since the application's focus is no longer in this window. Down
    // ends a text edit and commits it.
    QTest::keyClick(editor, Qt::Key_Down);
    ASSERT_EQ(view->editor(), nullptr) << "Down did not end the edit";
    EXPECT_EQ(model.TextMatrix(1, 1), "7");
    box.hide();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // While the box was active the grid could only be noted as its window's focus widget; Qt gives
    // it the real focus when the window becomes active again.
    EXPECT_TRUE(view->hasFocus()) << "the focus went to "
                                  << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

TEST_F(GridViewTest, EditTextSetByCodeShowsInTheEditor)
{
    click(2, 1);
    press(Qt::Key_F2);
    // The change goes from the model to the open editor, the opposite way to typing.
    model.setEditText("from code");
    auto* editor = qobject_cast<QLineEdit*>(view.editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "from code");
}

TEST_F(GridViewTest, KeysScrollTheCurrentRowIntoSight)
{
    model.setRows(60);
    click(1, 1);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_PageDown);
    // Three pages down pass the first screen, so the view must have scrolled. The current row lies
    // below the top row and still has to be visible.
    EXPECT_GT(model.Row(), model.TopRow());
    EXPECT_GT(model.TopRow(), 1);
    EXPECT_TRUE(model.RowIsVisible(model.Row()));
    QTest::keyClick(focused(), Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home goes to the first data row, which is 1, as row 0 holds the titles.
    EXPECT_EQ(model.Row(), 1);
    EXPECT_EQ(model.TopRow(), 1);
}

TEST_F(GridViewTest, WheelScrollsUnlessTheWindowTakesItOver)
{
    model.setRows(60);
    int delta = 0;
    QObject::connect(&view, &GridView::wheelTurned, [&delta](int turned) { delta = turned; });
    const QPointF at = view.cellRect(2, 1).center();
    // Sends one wheel notch, -120, straight to the viewport. sendEvent returns after the event was
    // handled, so the results can be read on the next line.
    const auto turnDown = [&] {
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    };
    turnDown();
    EXPECT_EQ(delta, -120);
    // The signal tells of the turn and the grid scrolls as well; listening to it does not stop the
    // scrolling.
    EXPECT_GT(model.TopRow(), 1);
    const int top = model.TopRow();
    // From here the grid must stay where it is, however the wheel turns.
    view.setWheelScrolls(false);
    turnDown();
    EXPECT_EQ(model.TopRow(), top);
}

// With Redraw off the view hears nothing, yet a paint must not use the old row count.
// A grid narrower than its name and value columns: the value column brought into sight meets the
// grid's right edge, and what is left of the room shows the name column's end, not empty grey.
TEST(GridViewNarrow, TheLastColumnScrolledIntoSightMeetsTheRightEdge)
{
    GridModel model;
    model.setRows(3);
    model.setCols(2);
    model.setFixedRows(1);
    model.setFixedCols(1);
    model.setColWidth(0, 4320);   // three inches of names
    model.setColWidth(1, 2160);
    GridView view(&model);
    // The view is two and a half inches wide, the columns three and one and a half. With the value
    // column at the right edge, about one inch is left, and it shows the last inch of the names.
    view.resize(view.logicalDpiX() * 5 / 2, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    model.Select(1, 1);
    model.ShowCell(1, 1);
    const int right = view.viewport()->width() - 1;
    const QRect value = view.cellRect(1, 1);
    const QRect name = view.cellRect(1, 0);
    EXPECT_EQ(value.right(), right);
    EXPECT_EQ(value.width(), view.logicalDpiX() * 3 / 2);
    // Column 0 is a fixed column and still shifts left here, so its left edge lies outside the
    // view.
    EXPECT_LT(name.left(), 0);
    EXPECT_EQ(name.right() + 1, value.left()) << "the name column's end shows beside the value";
    model.ShowCell(1, 0);   // back to the names: they show from their left edge
    EXPECT_EQ(view.cellRect(1, 0).left(), 0);
}

TEST_F(GridViewTest, PaintsSafelyWhileRedrawIsOff)
{
    model.setRedraw(false);
    model.setRows(2);
    model.setCols(2);
    // repaint() paints at once instead of queuing, so the paint happens while the model has 2 rows
    // and the view was last told of 8.
    view.viewport()->repaint();
    model.setRedraw(true);
    // With Redraw on again the view goes by the new counts: cell (1, 1) has room, and row 5, now
    // gone, gives an empty rectangle.
    EXPECT_FALSE(view.cellRect(1, 1).isEmpty());
    EXPECT_TRUE(view.cellRect(5, 1).isEmpty());
}

// What the paint leaves of a viewport filled with a colour no grid uses before.
QImage paintedOver(GridView& view)
{
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // Only the drawing of the widget and its children is asked for, not the window background. A
    // pixel the paint code leaves out therefore stays magenta.
    view.viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Stops at the first magenta pixel. An image without pixels counts as painted.
bool everyPixelPainted(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::magenta))
                return false;
    return true;
}

// Every pixel is painted, the cells' or the background's beyond them, however the grid is
// scrolled, merged, hidden in part, narrower or wider than the view.
TEST(GridViewPaint, EveryPixelIsACellsOrTheBackgroundBeyondThem)
{
    struct Case {
        const char* name;
        int rows;
        int cols;
        int colTwips;
        // Runs after the view is shown, so the view has to follow the change; left empty where the
        // plain grid is the case.
        std::function<void(GridModel&)> arrange;
    };
    const Case cases[] = {
        {"few cells in a wide view", 3, 2, 720, {}},
        {"no data rows", 1, 3, 720, {}},
        {"no cells", 0, 0, 720, {}},
        {"scrolled down", 40, 3, 720, [](GridModel& m) { m.ShowCell(39, 1); }},
        {"scrolled to the right end", 6, 12, 1800, [](GridModel& m) { m.ShowCell(1, 11); }},
        {"hidden and merged", 8, 5, 900,
         [](GridModel& m) {
             m.setRowHidden(2, true);
             m.setColHidden(3, true);
             m.setMergeCells(flexMergeFree);
             m.setMergeRow(0, true);
             m.setTextMatrix(0, 1, "title");
             m.setTextMatrix(0, 2, "title");
         }},
    };
    for (const Case& c : cases) {
        GridModel model;
        model.setRows(c.rows);
        model.setCols(c.cols);
        for (int col = 0; col < c.cols; ++col)
            model.setColWidth(col, c.colTwips);
        GridView view(&model);
        view.resize(600, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Calling an empty std::function would throw.
        if (c.arrange)
            c.arrange(model);
        const QImage image = paintedOver(view);
        EXPECT_TRUE(everyPixelPainted(image)) << c.name;
        // Without rows or columns there is no last cell, and the null rectangle leads to the point
        // near the corner below.
        const QRect last = c.rows > 0 && c.cols > 0 ? view.cellRect(c.rows - 1, c.cols - 1) : QRect();
        const QPoint beyond = last.isEmpty() ? QPoint(2, 2) : last.bottomRight() + QPoint(2, 2);
        // When the last cell reaches the edge of the view, the point two pixels beyond it falls
        // outside the image and there is no background to check.
        if (image.rect().contains(beyond))
            EXPECT_EQ(image.pixel(beyond), view.palette().color(QPalette::Active, QPalette::Dark).rgb()) << c.name;
    }
}

// A hidden view hears nothing of the model; shown, it draws what the model became meanwhile, as
// a view made after the changes does.
TEST(GridViewPaint, AViewShownAfterChangesDrawsThemAll)
{
    QWidget parent;
    parent.resize(600, 300);
    GridModel model;
    GridView view(&model, &parent);
    view.setFocusPolicy(Qt::NoFocus);   // the current cell's frame alike in both
    view.setGeometry(0, 0, 600, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // Hiding the parent hides the view too, so the model changes below happen while the view is
    // not on the screen.
    parent.hide();
    model.setRows(12);
    model.setCols(5);
    model.setColWidth(1, 2000);
    model.setRowHeight(3, 600);
    model.setTextMatrix(3, 1, "filled while hidden");
    model.setCellBackColor(Rgb(200, 0, 0));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    QWidget second;
    second.resize(600, 300);
    // A second view of the same model, made when all the changes are done, serves as the measure
    // for the first.
    GridView fresh(&model, &second);
    fresh.setFocusPolicy(Qt::NoFocus);
    fresh.setGeometry(0, 0, 600, 300);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_EQ(view.cellRect(3, 1), fresh.cellRect(3, 1));
    // Whole images are compared, so a missed size, text or colour anywhere in the view shows up.
    EXPECT_EQ(paintedOver(view), paintedOver(fresh));

    model.setColWidth(2, 3000);   // heard again once shown
    EXPECT_EQ(view.cellRect(4, 2), fresh.cellRect(4, 2));
    EXPECT_EQ(paintedOver(view), paintedOver(fresh));
}

// Counts the paints each watched widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }
    // value() gives 0 for a widget that was never painted and adds no entry.
    int paints(const QObject* widget) const { return counts_.value(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts_[watched];
        // Returning false lets the event go on to the widget, so counting does not change what is
        // painted.
        return false;
    }

private:
    QHash<const QObject*, int> counts_;
};

void processPendingEvents()
{
    // Handling one event may post others, such as a layout that asks for a paint; the later passes
    // pick those up.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
}

// A view shown in a window already on the screen, as a sheet window opens: the scroll bars its
// cells need are there as it first draws, each drawn once, none drawn again after the window.
TEST(GridViewScrollBars, ShowWithTheFirstDrawing)
{
    struct Case {
        const char* name;
        int rows;
        int cols;
        bool horizontal;
        bool vertical;
    };
    const Case cases[] = {
        {"cells that fit", 4, 3, false, false},
        {"wider than the view", 4, 12, true, false},
        {"taller than the view", 40, 3, false, true},
        {"wider and taller", 40, 12, true, true},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(600, 300);
        window.show();
        // The window is on the screen before the view is made, so showing the view adds it to a
        // window already drawn.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        GridModel model;
        model.setRows(c.rows);
        model.setCols(c.cols);
        for (int col = 0; col < c.cols; ++col)
            model.setColWidth(col, 1440);
        GridView view(&model, &window);
        view.setGeometry(0, 0, 600, 300);
        // Installed before show(), or the first paint could be missed.
        PaintCounter counter{view.viewport(), view.horizontalScrollBar(), view.verticalScrollBar()};
        view.show();
        // No events have been processed since show(), so the bars must be settled by show()
        // itself.
        EXPECT_EQ(view.horizontalScrollBar()->isVisible(), c.horizontal) << c.name;
        EXPECT_EQ(view.verticalScrollBar()->isVisible(), c.vertical) << c.name;
        processPendingEvents();
        // One paint means the viewport was not drawn first without the bars and then again with
        // them.
        EXPECT_EQ(counter.paints(view.viewport()), 1) << c.name;
        EXPECT_EQ(counter.paints(view.horizontalScrollBar()), c.horizontal ? 1 : 0) << c.name;
        EXPECT_EQ(counter.paints(view.verticalScrollBar()), c.vertical ? 1 : 0) << c.name;
    }
}

// Columns added to a view on the screen bring the horizontal bar at once, and taken away, take
// it away again.
TEST(GridViewScrollBars, FollowTheCellsAtOnce)
{
    GridModel model;
    model.setRows(4);
    model.setCols(3);
    GridView view(&model);
    view.resize(600, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    model.setCols(12);
    for (int col = 0; col < 12; ++col)
        model.setColWidth(col, 1440);
    // Read without processing events, so a change of the columns has to settle the bar before the
    // call returns. Twelve columns of an inch exceed 600 pixels at 96 dots per inch; three do not.
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    model.setCols(3);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
}

// Adds a ticked box to column 2 in each data row. The base SetUp has to run first, since it sets
// the row and column counts the boxes need.
class CheckBoxView : public GridViewTest {
protected:
    void SetUp() override
    {
        GridViewTest::SetUp();
        model.setColAlignment(2, flexAlignCenterCenter);
        for (int r = 1; r < 8; ++r)
            model.setCellChecked(r, 2, flexChecked);
    }
    // As a mouse sends it: the first click's press and release come first.
    void doubleClick(int row, int col)
    {
        click(row, col);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(row, col).center());
    }
};

// One click toggles a box, on the current cell or another; a double click toggles it once.
TEST_F(CheckBoxView, EachClickTogglesTheBoxAndADoubleClickTogglesItOnce)
{
    click(3, 2);
    EXPECT_EQ(model.cellChecked(3, 2), flexUnchecked);
    EXPECT_EQ(log.filter("AfterEdit"), QStringList({"AfterEdit 3,2"}));
    click(3, 2);
    EXPECT_EQ(model.cellChecked(3, 2), flexChecked);
    doubleClick(3, 2);
    EXPECT_EQ(model.cellChecked(3, 2), flexUnchecked);
    doubleClick(4, 2);
    EXPECT_EQ(model.cellChecked(4, 2), flexUnchecked);
    // Two single and two double clicks on editable boxes make four edits; a double click counted
    // twice would give six and leave its box as it was.
    EXPECT_EQ(log.filter("AfterEdit").size(), 4);
    EXPECT_EQ(view.editor(), nullptr);
}

// The window's Click handler says whether the box takes the click: a grid made editable there
// toggles it with that same click, one left without edits does not.
TEST_F(CheckBoxView, TheClickHandlersEditableDecidesTheToggle)
{
    model.setEditable(flexEDNone);
    bool takesEdits = true;
    // The handler captures takesEdits by reference, so changing it later changes what the next
    // click does.
    QObject::connect(&model, &GridModel::Click,
                     [&] { model.setEditable(takesEdits ? flexEDKbdMouse : flexEDNone); });
    click(5, 2);
    EXPECT_EQ(model.cellChecked(5, 2), flexUnchecked);
    takesEdits = false;
    // The grid is still editable from the click before; the handler turns that off during this
    // click, and the box stays ticked. The toggle is thus decided after Click, not at the press.
    click(6, 2);
    EXPECT_EQ(model.cellChecked(6, 2), flexChecked);
}

// A press on one box released over another toggles neither.
TEST_F(CheckBoxView, APressReleasedOverAnotherCellTogglesNothing)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.cellRect(2, 2).center());
    QTest::mouseMove(view.viewport(), view.cellRect(3, 2).center());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.cellRect(3, 2).center());
    EXPECT_EQ(model.cellChecked(2, 2), flexChecked);
    EXPECT_EQ(model.cellChecked(3, 2), flexChecked);
}

TEST_F(CheckBoxView, SpaceTogglesTheCurrentBoxAndLettersDoNot)
{
    model.Select(5, 2);
    press(Qt::Key_Space);
    EXPECT_EQ(model.cellChecked(5, 2), flexUnchecked);
    // A letter that opens an editor in a text cell does nothing on a box, while Return toggles it
    // as Space does.
    typeText("x");
    EXPECT_EQ(model.cellChecked(5, 2), flexUnchecked);
    press(Qt::Key_Return);
    EXPECT_EQ(model.cellChecked(5, 2), flexChecked);
    EXPECT_EQ(view.editor(), nullptr);
    model.setEditable(flexEDNone);
    press(Qt::Key_Space);
    EXPECT_EQ(model.cellChecked(5, 2), flexChecked);
}

TEST_F(CheckBoxView, TheBoxIsDrawnCentredAndShowsItsState)
{
    // The current cell is moved away and the focus cleared, so that no frame around the cell is
    // taken for part of the box.
    model.Select(1, 1);
    view.clearFocus();
    const QImage ticked = view.viewport()->grab(view.cellRect(3, 2)).toImage();
    model.setCellChecked(3, 2, flexUnchecked);
    const QImage cleared = view.viewport()->grab(view.cellRect(3, 2)).toImage();
    EXPECT_NE(ticked, cleared);
    // What differs from the cell's background lies around the middle of the cell.
    const QRgb background = ticked.pixel(2, 2);
    // Grows to the smallest rectangle holding every differing pixel. It starts null, and uniting a
    // null rectangle with another gives the other.
    QRect drawn;
    // The last two pixels each way are left out, so that lines along the right and bottom edges do
    // not stretch the rectangle.
    for (int y = 0; y < ticked.height() - 2; ++y)
        for (int x = 0; x < ticked.width() - 2; ++x)
            if (ticked.pixel(x, y) != background)
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_NEAR(drawn.center().x(), ticked.width() / 2, 2);
    EXPECT_NEAR(drawn.center().y(), ticked.height() / 2, 2);
    // A box filling the cell would be centred as well; this rules that out.
    EXPECT_LT(drawn.width(), ticked.width() / 2);
}

TEST_F(GridViewTest, VisibleFollowsTheModel)
{
    // The view is never shown or hidden directly here: the model's property alone does it.
    model.setVisible(false);
    EXPECT_FALSE(view.isVisible());
    model.setVisible(true);
    EXPECT_TRUE(view.isVisible());
}

} // namespace
