// Several sheets open in the main window as a technician arranges them with the Window menu,
// and the current cell as the technician sees it: after opening a sheet, Find, Next and Save,
// and while the Find dialog is over the sheet. The toolbar's clipboard buttons act on an open
// cell editor as on any text field.

#include "journey.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "app/help.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/file_read_ahead.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/frmFind.h"
#include "sheetwin/window_controls.h"
#include "sheetdef/menu_items.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The Window menu's items by their index.
constexpr int kCascade = 2;
constexpr int kTileHorizontally = 3;
constexpr int kTileVertically = 4;
constexpr int kArrangeIcons = 5;
constexpr int kWindowItems = 8;   // the window list follows them

constexpr int kNameCol = 2;

struct Language {
    int index;
    const char* name;
};

QMdiSubWindow* frameOf(frmChild& sheet)
{
    return qobject_cast<QMdiSubWindow*>(sheet.parentWidget());
}

QRect inFrame(QWidget* widget, const QRect& rect, QMdiSubWindow* frame)
{
    return QRect(widget->mapTo(frame, rect.topLeft()), rect.size());
}

// The dotted frame of the current cell, as the screen shows it: the line one pixel inside the
// cell's top edge differs from the cell's background.
bool showsCurrentFrame(frmChild& sheet)
{
    grid::GridView& view = *sheet.grdFormView();
    const grid::GridModel& grid = sheet.grdForm();
    const QRect rect = view.cellRect(grid.Row(), grid.Col());
    if (rect.isEmpty() || !view.viewport()->rect().contains(rect))
        return false;
    const QImage image = view.viewport()->grab(rect).toImage();
    int marked = 0;
    for (int x = 2; x < image.width() - 2; ++x)
        marked += image.pixel(x, 1) != image.pixel(x, 0) ? 1 : 0;
    return marked > image.width() / 4;
}

// The first row whose cell in `col` reads `text`, or -1.
int rowReading(frmChild& sheet, int col, const QString& text)
{
    const grid::GridModel& grid = sheet.grdForm();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, col) == text)
            return row;
    }
    return -1;
}

// The tree entry of the MMC's sheet.
const TMenuItem& entryOf(int mmc)
{
    return *std::find_if(gaMenuItems.begin(), gaMenuItems.end(), [mmc](const TMenuItem& item) { return item.MmcNo == mmc; });
}

bool currentCellInView(frmChild& sheet)
{
    grid::GridView& view = *sheet.grdFormView();
    const QRect rect = view.cellRect(sheet.grdForm().Row(), sheet.grdForm().Col());
    return !rect.isEmpty() && view.viewport()->rect().contains(rect);
}

class SheetWindowsJourney : public JourneyTest {
protected:
    QMdiArea& area() { return *window_->mdiArea; }

    // The Window menu opened with a click on its title.
    QMenu& openWindowMenu()
    {
        QMenuBar& bar = *window_->menuBar();
        QMenu& menu = *window_->mnuMain[3];
        click(&bar, bar.actionGeometry(menu.menuAction()).center());
        if (!menu.isVisible())
            throw std::runtime_error("the Window menu did not open");
        return menu;
    }

    void chooseFromWindowMenu(int item)
    {
        QMenu& menu = openWindowMenu();
        click(&menu, menu.actionGeometry(window_->mnuWindow[item]).center());
    }

    // The entries of the window list of the open Window menu.
    static std::vector<QAction*> windowList(QMenu& menu)
    {
        std::vector<QAction*> entries;
        const QList<QAction*> actions = menu.actions();
        for (int i = kWindowItems; i < actions.size(); ++i) {
            if (!actions[i]->isSeparator())
                entries.push_back(actions[i]);
        }
        return entries;
    }

    std::vector<frmChild*> openThreeSheets()
    {
        std::vector<frmChild*> sheets;
        for (int mmc : {100, 102, 104})
            sheets.push_back(&openSheetByKeys(mmc));
        return sheets;
    }

    // The sheet keeps its title bar, its toolbar, its tenant selector and three grid rows
    // within its frame, and the frame within the sheet area.
    void expectUsable(frmChild& sheet, const std::string& arrangement)
    {
        SCOPED_TRACE(arrangement + ", MMC " + std::to_string(sheet.MmcNumber()));
        QMdiSubWindow* frame = frameOf(sheet);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isMaximized());
        EXPECT_FALSE(frame->isMinimized());
        EXPECT_TRUE(area().viewport()->rect().contains(frame->geometry())) << "inside the sheet area";
        const int titleBar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        EXPECT_GE(sheet.geometry().top(), titleBar) << "the title bar shows above the sheet";
        EXPECT_GE(sheet.width(), sheet.ArrangedMinimum().width());
        EXPECT_GE(sheet.height(), sheet.ArrangedMinimum().height());

        QToolBar* toolbar = sheet.tbrChild().widget();
        QWidget* saveButton = toolbar->widgetForAction(sheet.tbrChild().Button(kCmdSave));
        ASSERT_NE(saveButton, nullptr);
        EXPECT_TRUE(frame->rect().contains(inFrame(saveButton, saveButton->rect(), frame))) << "the toolbar shows";
        QWidget* tenant = sheet.cboTenant().widget();
        EXPECT_TRUE(frame->rect().contains(inFrame(tenant, tenant->rect(), frame))) << "the tenant selector shows";

        grid::GridView& view = *sheet.grdFormView();
        const QRect third = view.cellRect(sheet.grdForm().FixedRows() + 2, sheet.grdForm().FixedCols());
        EXPECT_TRUE(view.viewport()->rect().contains(third)) << "three grid rows show";
        EXPECT_TRUE(frame->rect().contains(inFrame(view.viewport(), third, frame))) << "three grid rows show";
    }

    // What shows at the middle of the left part of the frame's title bar.
    QMdiSubWindow* frameShownAtTitleOf(QMdiSubWindow* frame)
    {
        const int titleBar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        QWidget* shown = area().viewport()->childAt(frame->geometry().topLeft() + QPoint(titleBar / 2, titleBar / 2));
        while (shown && !qobject_cast<QMdiSubWindow*>(shown))
            shown = shown->parentWidget();
        return qobject_cast<QMdiSubWindow*>(shown);
    }

    void expectNoOverlap(const std::vector<frmChild*>& sheets)
    {
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            for (std::size_t j = i + 1; j < sheets.size(); ++j)
                EXPECT_FALSE(frameOf(*sheets[i])->geometry().intersects(frameOf(*sheets[j])->geometry())) << i << j;
        }
    }

    // Runs `drive` on the find dialog once it shows; Ctrl+F then opens it.
    void findWithKeys(const std::function<void(frmFind&)>& drive)
    {
        whenWindowActive([] { return static_cast<QWidget*>(qobject_cast<frmFind*>(QApplication::activeModalWidget())); },
                         [drive] { drive(*qobject_cast<frmFind*>(QApplication::activeModalWidget())); });
        press(Qt::Key_F, Qt::ControlModifier);
    }

    static QLineEdit* lineEditor(frmChild& sheet) { return qobject_cast<QLineEdit*>(cellEditor(sheet)); }
};

class ArrangedSheetsJourney : public SheetWindowsJourney, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        SheetWindowsJourney::SetUp();
        writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=%1\n").arg(GetParam().index));
    }

    QString shot(const char* what) const { return QStringLiteral("%1_%2").arg(what, GetParam().name); }
};

TEST_P(ArrangedSheetsJourney, CascadeAndBothTilesKeepEverySheetUsable)
{
    startOnScreen();
    const std::vector<frmChild*> sheets = openThreeSheets();
    frmChild* active = sheets.back();

    chooseFromWindowMenu(kCascade);
    screenshot(window_, shot("cascade"));
    for (frmChild* sheet : sheets) {
        expectUsable(*sheet, "cascade");
        EXPECT_EQ(frameShownAtTitleOf(frameOf(*sheet)), frameOf(*sheet)) << "its title bar is not covered";
        EXPECT_EQ(frameOf(*sheet)->size(), frameOf(*active)->size());
    }
    EXPECT_EQ(ActiveSheetWindow(), active) << "the active sheet stays active, in front";
    EXPECT_EQ(area().subWindowList(QMdiArea::StackingOrder).last(), frameOf(*active));

    chooseFromWindowMenu(kTileVertically);
    screenshot(window_, shot("tile_vertically"));
    for (frmChild* sheet : sheets)
        expectUsable(*sheet, "tile vertically");
    expectNoOverlap(sheets);

    chooseFromWindowMenu(kTileHorizontally);
    screenshot(window_, shot("tile_horizontally"));
    for (frmChild* sheet : sheets)
        expectUsable(*sheet, "tile horizontally");
    expectNoOverlap(sheets);
    EXPECT_EQ(ActiveSheetWindow(), active);
}

TEST_P(ArrangedSheetsJourney, TheCurrentCellShowsOnEverySheetAsItOpens)
{
    startOnScreen();
    for (int mmc : {102, 104}) {
        frmChild& sheet = openSheetByKeys(mmc);
        const grid::GridModel& grid = sheet.grdForm();
        screenshot(&sheet, shot(("mmc" + std::to_string(mmc)).c_str()));
        EXPECT_EQ(grid.Row(), grid.FixedRows()) << mmc;
        EXPECT_GE(grid.Col(), grid.FixedCols()) << mmc;
        EXPECT_EQ(focused(), sheet.grdFormView()) << mmc << ": the keys go to the grid";
        EXPECT_TRUE(showsCurrentFrame(sheet)) << mmc;
    }
}

TEST_P(ArrangedSheetsJourney, FindMakesTheFoundCellCurrentAndShowsIt)
{
    startOnScreen();
    openSheetByKeys(102);
    openSheetByKeys(104);
    frmChild& sheet = openSheetByKeys(100);
    chooseFromWindowMenu(kTileHorizontally); // a third of the height: the station is out of sight
    ASSERT_EQ(ActiveSheetWindow(), &sheet);
    constexpr int kNumberCol = 1;
    const int expectedRow = rowReading(sheet, kNumberCol, "219");
    ASSERT_GT(expectedRow, 0);
    ASSERT_FALSE(sheet.grdForm().RowIsVisible(expectedRow));

    bool frameShownMeanwhile = false;
    findWithKeys([&](frmFind& dialog) {
        frameShownMeanwhile = showsCurrentFrame(sheet);
        type("219");
        screenshot(&dialog, shot("find_dialog"));
        press(Qt::Key_Return);
    });
    EXPECT_TRUE(frameShownMeanwhile) << "the dialog holds the focus; the sheet still shows its current cell";
    EXPECT_EQ(sheet.grdForm().Row(), expectedRow);
    EXPECT_EQ(sheet.grdForm().Col(), std::max(kNumberCol, sheet.grdForm().FixedCols()));
    EXPECT_TRUE(currentCellInView(sheet)) << "scrolled into view";
    EXPECT_TRUE(showsCurrentFrame(sheet));
    EXPECT_EQ(focused(), sheet.grdFormView()) << "the keys go to the cell found";
    screenshot(&sheet, shot("find_hit"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ArrangedSheetsJourney,
                         ::testing::Values(Language{0, "english"}, Language{1, "korean"}, Language{10, "russian"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Eight sheets: both tiles keep every sheet inside the sheet area, none over another, each
// at least as large as a sheet window can be made.
TEST_F(SheetWindowsJourney, EightSheetsTileInsideTheAreaWithoutOverlap)
{
    startOnScreen(1600);   // room for three columns of the least width
    std::vector<frmChild*> sheets;
    for (const int mmc : {100, 101, 102, 103, 104, 105, 110, 111})
        sheets.push_back(&openSheetByKeys(mmc));
    for (const auto& [item, name] : {std::pair{kTileHorizontally, "tile_horizontally_eight"},
                                     std::pair{kTileVertically, "tile_vertically_eight"}}) {
        SCOPED_TRACE(name);
        chooseFromWindowMenu(item);
        screenshot(window_, name);
        for (frmChild* sheet : sheets) {
            QMdiSubWindow* frame = frameOf(*sheet);
            EXPECT_TRUE(area().viewport()->rect().contains(frame->geometry())) << sheet->MmcNumber();
            EXPECT_GE(sheet->width(), sheet->ArrangedMinimum().width()) << sheet->MmcNumber();
            EXPECT_GE(sheet->height(), sheet->ArrangedMinimum().height()) << sheet->MmcNumber();
        }
        expectNoOverlap(sheets);
    }
}

// On the small screen five, eight or ten sheets (as many as the program opens) cannot all have
// their least size in tiles: both tiles keep every sheet inside the sheet area and at its least
// size, no sheet covers the title, toolbar, selectors and first grid row of another, and the
// active sheet stays active; also with the tree dragged to its widest.
struct SmallScreenTiles {
    int sheets;
    bool widestTree;
};

class SmallScreenTilesJourney : public SheetWindowsJourney, public ::testing::WithParamInterface<SmallScreenTiles> {
protected:
    // The splitter beside the tree dragged far to the right: the tree takes its widest.
    void widenTheTree()
    {
        QWidget* splitter = window_->findChild<QWidget*>(QStringLiteral("imgSplitter"));
        ASSERT_NE(splitter, nullptr);
        const QPoint from(splitter->width() / 2, splitter->height() / 2);
        QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, from + QPoint(600, 0));
        QApplication::processEvents();
    }
};

TEST_P(SmallScreenTilesJourney, EverySheetInsideTheAreaWithItsCornerInSight)
{
    const SmallScreenTiles& tiles = GetParam();
    startOnScreen(1024, 768);
    if (tiles.widestTree)
        widenTheTree();
    const int mmcs[] = {100, 101, 102, 103, 104, 105, 110, 111, 112, 114};
    std::vector<frmChild*> sheets;
    for (int i = 0; i < tiles.sheets; ++i)
        sheets.push_back(&openSheetByKeys(mmcs[i]));
    QMenu& menu = openWindowMenu();
    click(&menu, menu.actionGeometry(windowList(menu).at(1)).center());   // not the last one opened
    frmChild* active = ActiveSheetWindow();
    ASSERT_EQ(active, sheets[1]);
    const QString shot = QStringLiteral("%1_at_1024x768%2").arg(tiles.sheets).arg(tiles.widestTree ? "_widest_tree" : "");
    for (const auto& [item, name] : {std::pair{kTileHorizontally, "tile_horizontally"},
                                     std::pair{kTileVertically, "tile_vertically"}}) {
        SCOPED_TRACE(name);
        chooseFromWindowMenu(item);
        screenshot(window_, QStringLiteral("%1_%2").arg(name, shot));
        const QList<QMdiSubWindow*> bottomToTop = area().subWindowList(QMdiArea::StackingOrder);
        ASSERT_EQ(bottomToTop.size(), tiles.sheets);
        for (int i = 0; i < bottomToTop.size(); ++i) {
            QMdiSubWindow* frame = bottomToTop[i];
            auto& sheet = *qobject_cast<frmChild*>(frame->widget());
            SCOPED_TRACE("MMC " + std::to_string(sheet.MmcNumber()));
            EXPECT_TRUE(area().viewport()->rect().contains(frame->geometry())) << "inside the sheet area";
            EXPECT_GE(sheet.width(), sheet.ArrangedMinimum().width());
            EXPECT_GE(sheet.height(), sheet.ArrangedMinimum().height());
            // Its title, toolbar, selectors and first grid row: the part at the top left that
            // the arrangement keeps in sight.
            const QRect corner(frame->geometry().topLeft(),
                               sheet.ArrangedCorner() + QSize(sheet.x(), sheet.y()));
            for (int above = i + 1; above < bottomToTop.size(); ++above)
                EXPECT_FALSE(bottomToTop[above]->geometry().intersects(corner)) << "the corner is covered";
            EXPECT_EQ(frameShownAtTitleOf(frame), frame);
        }
        EXPECT_EQ(ActiveSheetWindow(), active);
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SmallScreenTilesJourney,
                         ::testing::Values(SmallScreenTiles{5, false}, SmallScreenTiles{8, false},
                                           SmallScreenTiles{10, false}, SmallScreenTiles{10, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.sheets) + (info.param.widestTree ? "_widest_tree" : "");
                         });

// Tiled at 1024 x 768, the grids of MMC 500 and 501 are narrower than their fixed columns: the
// fixed columns scroll too, a scroll bar shows, and the current cell moved with the keys to the
// value column stays in view.
TEST_F(SheetWindowsJourney, ANarrowGridScrollsToTheCurrentCell)
{
    startOnScreen(1024, 768);
    std::vector<frmChild*> sheets;
    for (const int mmc : {500, 501, 100, 102, 104})
        sheets.push_back(&openSheetByKeys(mmc));
    chooseFromWindowMenu(kTileVertically);
    for (frmChild* sheet : {sheets[0], sheets[1]}) {
        SCOPED_TRACE("MMC " + std::to_string(sheet->MmcNumber()));
        QMdiSubWindow* frame = frameOf(*sheet);
        click(frame, QPoint(frame->width() / 2, sheet->y() / 2));   // its title bar
        ASSERT_EQ(ActiveSheetWindow(), sheet);
        grid::GridView& view = *sheet->grdFormView();
        int fixedAndFirstValue = 0;
        for (int col = 0; col <= sheet->grdForm().FixedCols(); ++col)
            fixedAndFirstValue += sheet->grdForm().ColWidth(col) * view.logicalDpiX() / 1440;
        ASSERT_GT(fixedAndFirstValue, view.viewport()->width()) << "the fixed columns leave no room for a value";
        EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
        ASSERT_EQ(focused(), &view);
        press(Qt::Key_End);
        press(Qt::Key_Down);
        EXPECT_EQ(sheet->grdForm().Col(), sheet->grdForm().Cols() - 1);
        EXPECT_TRUE(currentCellInView(*sheet)) << "scrolled into view";
        EXPECT_TRUE(showsCurrentFrame(*sheet));
        screenshot(window_, QStringLiteral("narrow_grid_mmc%1_at_1024x768").arg(sheet->MmcNumber()));
    }
}

// Notes every showing of the progress window.
class ProgressShows : public QObject {
public:
    ProgressShows() { qApp->installEventFilter(this); }
    ~ProgressShows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        count += event->type() == QEvent::Show && qobject_cast<frmDispMsg*>(watched) ? 1 : 0;
        return false;
    }
};

// A sheet read from the file opens at once: no progress window comes and goes on the way.
TEST_F(SheetWindowsJourney, ASheetReadFromTheFileOpensWithoutAProgressWindow)
{
    startOnScreen();
    ProgressShows shows;
    for (const int mmc : {100, 709}) {
        frmChild& sheet = openSheetByKeys(mmc);
        EXPECT_EQ(sheet.MmcNumber(), mmc);
    }
    EXPECT_EQ(shows.count, 0);
}

// A sheet window shows its caption (the entry's group and the MMC's name) whole, in its title
// and in the window's title bar.
TEST_F(SheetWindowsJourney, TheWindowShowsTheSheetsCaptionWhole)
{
    startOnScreen();
    for (const int mmc : {100, 806, 997}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        const QString caption = SheetCaption(entryOf(mmc));
        frmChild& sheet = openSheetByKeys(mmc);
        const QLabel& title = *sheet.lblTitle().widget();
        EXPECT_EQ(title.text(), caption);
        EXPECT_EQ(sheet.windowTitle(), caption);
        EXPECT_EQ(title.width(), title.sizeHint().width()) << "the caption is cut short";
        closeSheet(sheet);
    }
}

// The bytes of the file at the path.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The read-ahead's fills only read: the file is as File / Open left it once the read-ahead has
// ended, though the card sheet completes the fixture's slot tables as it is laid out.
TEST_F(SheetWindowsJourney, TheReadAheadLeavesTheFileAsItWas)
{
    startOnFixture();
    const QByteArray opened = contentsOf(fixturePath_);
    while (ReadingAhead())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(contentsOf(fixturePath_) == opened) << "the read-ahead wrote the file";
    frmChild& cards = openSheetByKeys(806);
    closeSheet(cards);
    EXPECT_FALSE(contentsOf(fixturePath_) == opened) << "the card sheet's open wrote nothing";
}

// Counts the paints of the tree's rows and of its scroll bar since the focus last left it.
class PaintsAfterTreeFocus : public QObject {
public:
    explicit PaintsAfterTreeFocus(QTreeWidget& tree)
        : tree_(tree)
    {
        qApp->installEventFilter(this);
    }
    ~PaintsAfterTreeFocus() override { qApp->removeEventFilter(this); }
    bool focusLeft = false;
    int scrollBarPaints = 0;
    int rowPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &tree_ && event->type() == QEvent::FocusIn) {
            focusLeft = false;   // counted from the focus leaving it last
            scrollBarPaints = rowPaints = 0;
        }
        if (watched == &tree_ && event->type() == QEvent::FocusOut)
            focusLeft = true;
        if (focusLeft && event->type() == QEvent::Paint) {
            scrollBarPaints += watched == tree_.verticalScrollBar() ? 1 : 0;
            rowPaints += watched == tree_.viewport() ? 1 : 0;
        }
        return false;
    }

private:
    QTreeWidget& tree_;
};

// The sheet opened from the tree takes the focus: the tree draws its current row again, which
// the focus marks, and not its scroll bar, which looks the same.
TEST_F(SheetWindowsJourney, TheTreeDrawsItsRowNotItsScrollBarAsTheSheetTakesTheFocus)
{
    startOnScreen();
    QTreeWidget& tree = *window_->tvTreeView;
    PaintsAfterTreeFocus paints(tree);
    frmChild& sheet = openSheetByKeys(740);
    ASSERT_TRUE(tree.verticalScrollBar()->isVisible());
    (void)QTest::qWaitFor([&paints] { return paints.focusLeft && paints.rowPaints >= 1; }, 20000);
    QTest::qWait(150);   // a paint of the scroll bar, were one to come
    EXPECT_TRUE(paints.focusLeft);
    EXPECT_FALSE(tree.hasFocus());
    EXPECT_GE(paints.rowPaints, 1);
    EXPECT_EQ(paints.scrollBarPaints, 0);
    closeSheet(sheet);
}

// F1 opens the help at the sheet's topic, not at its contents, whatever has the focus in the
// sheet: its grid, a cell editor a click opened, a cell's list, the group selector.
TEST_F(SheetWindowsJourney, F1InASheetShowsTheSheetsHelpTopic)
{
    QDir().mkpath(pathOf("help"));
    ASSERT_TRUE(QFile::copy(QString(CORV_PROGRAM_DIR) + "/help/Help_eng.hlp", pathOf("help/Help_eng.hlp")));
    startOnScreen();
    struct Place {
        const char* name;
        int mmc;
        std::function<QWidget*(frmChild&)> focus;   // gives the widget that should have the focus
    };
    const Place places[] = {
        {"the grid", 102, [](frmChild& sheet) -> QWidget* { return sheet.grdFormView(); }},
        {"a cell editor", 104,
         [](frmChild& sheet) -> QWidget* {
             clickCell(sheet, 1, kNameCol);
             return lineEditor(sheet);
         }},
        {"a cell's list", 100,
         [](frmChild& sheet) -> QWidget* {
             clickCell(sheet, 1, 2);
             press(Qt::Key_Down, Qt::AltModifier);
             press(Qt::Key_Escape);   // the list closes, the cell's box keeps the focus
             return qobject_cast<QComboBox*>(cellEditor(sheet));
         }},
        {"the group selector", 722,
         [](frmChild& sheet) -> QWidget* {
             click(sheet.cboGroupBox(), sheet.cboGroupBox()->rect().center());
             return sheet.cboGroupBox();
         }},
    };
    dialogs::Script user;   // leaving a sheet whose cell was being edited: not saved
    for (std::size_t left = 1; left < std::size(places); ++left)
        user.answer(dialogs::No);
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        frmChild& sheet = openSheetByKeys(place.mmc);
        QWidget* expected = place.focus(sheet);
        ASSERT_NE(expected, nullptr);
        ASSERT_EQ(focused(), expected);
        press(Qt::Key_F1);
        ASSERT_NE(HelpWindow(), nullptr);
        EXPECT_TRUE(HelpWindow()->isVisible());
        EXPECT_EQ(HelpWindow()->currentContext(), place.mmc);
        screenshot(HelpWindow(), QStringLiteral("help_mmc%1").arg(place.mmc));
        HelpWindow()->close();
    }

    window_->activateWindow();
    window_->tvTreeView->setFocus();
    press(Qt::Key_F1);
    EXPECT_EQ(HelpWindow()->currentContext(), 0) << "outside a sheet F1 shows the contents";
}

TEST_F(SheetWindowsJourney, ArrangeIconsLinesUpTheSheetsAndCascadeBringsThemBack)
{
    startOnScreen();
    const std::vector<frmChild*> sheets = openThreeSheets();
    chooseFromWindowMenu(kArrangeIcons);
    for (frmChild* sheet : sheets) {
        EXPECT_TRUE(frameOf(*sheet)->isMinimized());
        EXPECT_TRUE(area().viewport()->rect().contains(frameOf(*sheet)->geometry()));
    }
    expectNoOverlap(sheets);

    chooseFromWindowMenu(kCascade);
    for (frmChild* sheet : sheets)
        expectUsable(*sheet, "cascade after icons");
}

TEST_F(SheetWindowsJourney, TheWindowListTicksTheActiveSheet)
{
    startOnScreen();
    const std::vector<frmChild*> sheets = openThreeSheets();
    const auto ticked = [this] {
        QMenu& menu = openWindowMenu();
        std::vector<std::string> texts;
        for (QAction* entry : windowList(menu)) {
            if (entry->isChecked())
                texts.push_back(entry->text().toStdString());
        }
        press(Qt::Key_Escape);
        return texts;
    };
    const auto endsWithTitleOf = [](frmChild* sheet) {
        return ::testing::ElementsAre(::testing::EndsWith(frameOf(*sheet)->windowTitle().toStdString()));
    };
    EXPECT_THAT(ticked(), endsWithTitleOf(sheets[2])) << "the sheet opened last";

    chooseFromWindowMenu(kTileVertically);
    QMdiSubWindow* first = frameOf(*sheets[0]);
    click(first, QPoint(first->width() / 2, 8)); // its title bar
    ASSERT_EQ(ActiveSheetWindow(), sheets[0]);
    EXPECT_THAT(ticked(), endsWithTitleOf(sheets[0])) << "the sheet clicked";

    QMenu& menu = openWindowMenu();
    QAction* second = windowList(menu).at(1);
    click(&menu, menu.actionGeometry(second).center());
    EXPECT_EQ(ActiveSheetWindow(), sheets[1]) << "chosen from the list";
    EXPECT_THAT(ticked(), endsWithTitleOf(sheets[1]));
}

TEST_F(SheetWindowsJourney, NextAndSaveLeaveACurrentCellInSight)
{
    startOnScreen();
    frmChild& names = openSheetByKeys(104);
    clickToolbarButton(names, kCmdNext);
    frmChild* next = ActiveSheetWindow();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, &names);
    EXPECT_EQ(focused(), next->grdFormView());
    EXPECT_TRUE(showsCurrentFrame(*next)) << "MMC " << next->MmcNumber();

    clickToolbarButton(*next, kCmdPrevious);
    frmChild& again = *ActiveSheetWindow();
    ASSERT_EQ(again.MmcNumber(), 104);
    EXPECT_TRUE(showsCurrentFrame(again));

    clickCell(again, 3, kNameCol);
    type("Desk");
    press(Qt::Key_Return);
    const int row = again.grdForm().Row();
    const int col = again.grdForm().Col();
    save();
    EXPECT_EQ(cell(again, 3, kNameCol), "Desk");
    EXPECT_EQ(again.grdForm().Row(), row) << "the cell current before the save stays current";
    EXPECT_EQ(again.grdForm().Col(), col);
    EXPECT_TRUE(showsCurrentFrame(again));
}

// A sheet opened while others are open, a moment after the last one drew (a toolbar is made
// ahead meanwhile), or right after it: each toolbar closes its own sheet and no other.
TEST_F(SheetWindowsJourney, EachSheetsToolbarClosesItsOwnSheet)
{
    startOnScreen();
    std::vector<QPointer<frmChild>> sheets;
    for (const int mmc : {100, 102, 104}) {
        sheets.emplace_back(&openSheetByKeys(mmc));
        if (mmc == 100)
            QTest::qWait(300);   // the technician reads the sheet before the next
    }
    chooseFromWindowMenu(kTileHorizontally);
    for (const std::size_t closed : {std::size_t(1), std::size_t(2), std::size_t(0)}) {
        SCOPED_TRACE("Close on sheet " + std::to_string(closed));
        ASSERT_TRUE(sheets[closed]);
        closeSheet(*sheets[closed]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheets[closed]; }, 60000)) << "the sheet of the button closed";
        std::size_t open = 0;
        for (const QPointer<frmChild>& sheet : sheets)
            open += sheet ? 1 : 0;
        EXPECT_EQ(int(open), int(area().subWindowList().size()));
    }
    EXPECT_TRUE(area().subWindowList().isEmpty());
}

TEST_F(SheetWindowsJourney, TheClipboardButtonsActOnAnOpenCellEditor)
{
    startOnScreen();
    frmChild& sheet = openSheetByKeys(104);
    clickCell(sheet, 1, kNameCol); // "Lobby", opened with its text selected
    QLineEdit* editor = lineEditor(sheet);
    ASSERT_NE(editor, nullptr);

    clickToolbarButton(sheet, kCmdCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Lobby");
    ASSERT_EQ(cellEditor(sheet), editor) << "the button leaves the edit open";
    EXPECT_EQ(QApplication::focusWidget(), editor);

    press(Qt::Key_End);
    clickToolbarButton(sheet, kCmdPaste);
    EXPECT_EQ(editor->text(), "LobbyLobby");
    clickToolbarButton(sheet, kCmdPaste);
    EXPECT_EQ(editor->text(), "LobbyLobbyLo") << "pasted text passes the key filter: twelve characters at most";

    press(Qt::Key_Home);
    press(Qt::Key_End, Qt::ShiftModifier);
    clickToolbarButton(sheet, kCmdCut);
    EXPECT_EQ(editor->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "LobbyLobbyLo");
    type("Hall");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(sheet, 1, kNameCol), "Hall");

    clickCell(sheet, 1, kNameCol);
    press(Qt::Key_Escape);
    ASSERT_EQ(cellEditor(sheet), nullptr);
    clickToolbarButton(sheet, kCmdCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hall") << "without an editor, Copy takes the cells";
    EXPECT_EQ(focused(), sheet.grdFormView()) << "the keys still go to the grid";
}

} // namespace
