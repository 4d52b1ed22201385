// The window itself: tool tips, the mouse wheel, the grid's size, the default editing chain
// and the clipboard commands.

#include "sheetwin_fixture.h"

#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/command_line.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

class WindowTest : public SheetWindowTest {};

TEST_F(WindowTest, ToolbarButtonsCarryTheirToolTips)
{
    frmChild* sheet = open(100);
    const int commands[] = {1, 3, 5, 6, 7, 9, 11, 12, 14, 16, 18, 20};
    for (int i = 0; i < 12; ++i) {
        QAction* button = sheet->tbrChild().Button(commands[i]);
        EXPECT_EQ(button->toolTip(), text(170 + i)) << commands[i];
        EXPECT_EQ(button->text(), "");
    }
    for (int separator : {2, 4, 8, 10, 13, 15, 17, 19})
        EXPECT_TRUE(sheet->tbrChild().Button(separator)->isSeparator());
}

TEST_F(WindowTest, TheWheelMovesTheCurrentRowByTen)
{
    SheetData data;
    data.rows = 24;   // rows 1 to 24
    recording().data[100] = data;
    frmChild* sheet = open(100);
    grid::GridModel& grid = sheet->grdForm();
    struct Case {
        int from;
        int delta;
        int to;
    };
    const Case cases[] = {
        {15, 120, 5}, {5, 120, 1}, {3, 120, 1}, {0, 120, 1}, {20, -120, 24}, {5, -720, 15}, {14, 960, 4},
    };
    for (const Case& c : cases) {
        grid.setRow(c.from);
        sheet->MouseWheel(0, c.delta, 0, 0);
        EXPECT_EQ(grid.Row(), c.to) << c.from << " " << c.delta;
    }
    grid.setRows(grid.FixedRows());
    sheet->MouseWheel(0, 120, 0, 0);   // no data rows: nothing happens
    EXPECT_EQ(grid.Row(), 0);
}

TEST_F(WindowTest, TheWheelOverTheGridReachesMouseWheelUnlessSwitchedOff)
{
    SheetData data;
    data.rows = 30;
    recording().data[100] = data;
    for (const auto& [commandLine, moves] : {std::pair<QString, bool>{"", true}, {"/x MOUSE_NO", false},
                                             {"mouse_no", true}}) {
        SetCommandLine(commandLine);
        frmChild* sheet = open(100);
        sheet->grdForm().setRow(1);
        emit sheet->grdFormView()->wheelTurned(-120);
        EXPECT_EQ(sheet->grdForm().Row() == 11, moves) << commandLine.toStdString();
    }
}

// The grid fills the window, keeping the margin of its left edge at the right and the bottom; in a
// window that ends above the grid's top no grid shows.
TEST_F(WindowTest, TheGridFollowsTheWindowSize)
{
    frmChild* sheet = open(100);
    QWidget* view = sheet->grdFormView();
    const int dpi = sheet->logicalDpiX();
    auto pixels = [dpi](int twips) { return twips * dpi / 1440; };
    for (const QSize size : {QSize(9000, 7000), QSize(5100, 3600)}) {
        sheet->resize(pixels(size.width()), pixels(size.height()));
        const QRect grid(view->mapTo(sheet, QPoint()), view->size());
        EXPECT_EQ(grid.left(), pixels(90));
        EXPECT_EQ(sheet->width() - 1 - grid.right(), grid.left()) << size.width();
        EXPECT_EQ(sheet->height() - 1 - grid.bottom(), grid.left()) << size.height();
    }
    sheet->resize(pixels(1400), pixels(1000));
    EXPECT_EQ(view->height(), 0);
}

TEST_F(WindowTest, AnAcceptedEditMarksTheSheetModified)
{
    frmChild* sheet = open(100);
    grid::GridModel& grid = sheet->grdForm();
    typeInto(grid, 1, 1, "17");
    EXPECT_EQ(gbSheetModified, -1);
    EXPECT_EQ(gbEditAccepted, -1);
    grid.Select(0, 1);
    EXPECT_EQ(grid.Editable(), grid::flexEDNone);   // fixed cells are never edited
}

TEST_F(WindowTest, CopyAndPasteGoThroughTheClipboardAsTabbedLines)
{
    recording().data[100].rows = 5;
    frmChild* sheet = open(100);
    grid::GridModel& grid = sheet->grdForm();
    sheet->grdFormView()->setFocus();
    grid.Select(1, 1, 2, 2);
    sheet->Form_KeyPress(3);   // Ctrl+C
    EXPECT_EQ(QApplication::clipboard()->text(), "1.1\t1.2\r\n2.1\t2.2");

    QApplication::clipboard()->setText("1\t2\r\n3\t4\r\n");
    grid.Select(2, 2);
    sheet->Form_KeyPress(22);   // Ctrl+V
    EXPECT_EQ(grid.TextMatrix(2, 2), "1");
    EXPECT_EQ(grid.TextMatrix(2, 3), "2");
    EXPECT_EQ(grid.TextMatrix(3, 2), "3");
    EXPECT_EQ(grid.TextMatrix(3, 3), "4");
    EXPECT_EQ(grid.TextMatrix(4, 2), "4.2");   // the final CR LF adds no row
    EXPECT_EQ(gbSheetModified, -1);
}

TEST_F(WindowTest, ClipboardCommandsNeedTheFocusOnAGrid)
{
    frmChild* sheet = open(100);
    sheet->cboGroupBox()->show();   // as on a sheet with groups; the grid has the focus at first
    sheet->cboGroupBox()->setFocus();
    QApplication::clipboard()->setText("kept");
    sheet->ExcutetbrChildFunction(kCmdCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

// Saves a picture of an open sheet when CORV_SCREENSHOT names a file (run under a display).
TEST_F(WindowTest, Screenshot)
{
    const QString path = qEnvironmentVariable("CORV_SCREENSHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "CORV_SCREENSHOT not set";
    SheetData data;
    data.rows = 12;
    data.cells = {{{0, 0}, "Port"}, {{0, 1}, "Station"}, {{0, 2}, "Type"}, {{0, 3}, "COS"}};
    recording().data[722] = data;
    main_->resize(1100, 750);
    main_->show();
    frmChild* sheet = open(722);
    sheet->cboGroup().AddItem("2001");
    sheet->cboGroup().setText("2001");
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(main_->grab().save(path));
}

} // namespace
