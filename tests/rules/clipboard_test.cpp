// Cut, Copy, Paste and Repeat of the sheet window, through its commands.

#include "../sheetwin/sheetwin_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QClipboard>

namespace {

// Drives the four clipboard commands on a sheet opened with canned rows and checks the cell texts,
// the system clipboard, the prompts and the modified flag. A test stores its rows, opens the
// sheet, selects a range and runs the command through ExcutetbrChildFunction, so focus, selection
// and clipboard text must be in place before that call. Replies to prompts are queued in user_
// before the command that asks for them. The grid is read back as whole rows or columns, so one
// comparison also covers the cells that must not change.
QStringList rowTexts(const grid::GridModel& grid, int row)
{
    QStringList texts;
    for (int col = 0; col < grid.Cols(); ++col)
        texts << grid.TextMatrix(row, col);
    return texts;
}

// Starts at firstRow so that a caller can leave out the heading row. Rows of height 0 are listed
// too, which is how the tests see that a hidden row kept its text.
QStringList columnTexts(const grid::GridModel& grid, int col, int firstRow)
{
    QStringList texts;
    for (int row = firstRow; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

class ClipboardTest : public SheetWindowTest {
protected:
    // Opens the sheet with the given number of data rows below the heading. When no cells are
    // given, the tests find "row.column" in the data cells, such as 2.1 in row 2, column 1, so a
    // text that moved or was lost shows at once.
    frmChild* openWithCells(int mmc, int rows, const std::map<std::pair<int, int>, QString>& cells = {})
    {
        recording().data[mmc] = SheetData{rows, cells};
        frmChild* sheet = open(mmc);
        // The commands work on the grid that has the focus; the port device test moves it to the
        // second grid for the same reason.
        sheet->grdFormView()->setFocus();
        return sheet;
    }
    static QString clipboard() { return QApplication::clipboard()->text(); }
};

TEST_F(ClipboardTest, CopyGivesTabsAndCrLf)
{
    frmChild* sheet = openWithCells(100, 3, {{{1, 1}, "a"}, {{1, 2}, "b"}, {{2, 1}, "c"}, {{2, 2}, "d"}});
    grid::GridModel& grid = sheet->grdForm();
    grid.Select(1, 1, 2, 2);
    sheet->ExcutetbrChildFunction(kCmdCopy);
    // A tab parts the columns and CR LF parts the rows, with no line end after the last row.
    EXPECT_EQ(clipboard(), "a\tb\r\nc\td");

    // A known text goes on the clipboard first, so that a Copy that does nothing can be told from
    // one that writes an empty or partial text.
    QApplication::clipboard()->setText("kept");
    grid.Select(0, 1, 2, 2);   // the current cell is a fixed one
    sheet->ExcutetbrChildFunction(kCmdCopy);
    EXPECT_EQ(clipboard(), "kept");
}

TEST_F(ClipboardTest, CutEmptiesOnlyTheCellsThatMayBeEdited)
{
    // The kinds are counted from column 0: "0101" opens columns 1 and 3 and locks 0 and 2.
    setKeyKinds(100, "0101");   // column 2 is locked
    frmChild* sheet = openWithCells(100, 3);
    grid::GridModel& grid = sheet->grdForm();
    grid.Select(1, 1, 2, 3);
    sheet->ExcutetbrChildFunction(kCmdCut);
    // The locked column is still copied; the lock only keeps its cells from being emptied.
    EXPECT_EQ(clipboard(), "1.1\t1.2\t1.3\r\n2.1\t2.2\t2.3");
    EXPECT_EQ(rowTexts(grid, 1), (QStringList{"", "", "1.2", ""}));
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{"", "", "2.2", ""}));
    EXPECT_EQ(rowTexts(grid, 3), (QStringList{"", "3.1", "3.2", "3.3"}));
    EXPECT_EQ(gbSheetModified, -1);
    const grid::CellRange selection = grid.GetSelection();
    EXPECT_EQ(std::vector<int>({selection.row1, selection.col1, selection.row2, selection.col2}),
              std::vector<int>({1, 1, 2, 3}));
}

TEST_F(ClipboardTest, PasteKeepsToTheLengthOfTheCell)
{
    frmChild* sheet = openWithCells(100, 3);
    grid::GridModel& grid = sheet->grdForm();
    QApplication::clipboard()->setText("abcdefghij");   // exactly the ten bytes the cell takes
    grid.Select(1, 1);
    sheet->ExcutetbrChildFunction(kCmdPaste);
    EXPECT_EQ(grid.TextMatrix(1, 1), "abcdefghij");

    // The first field has eleven bytes, one over the limit. The second field would fit by itself,
    // so an unchanged column 2 proves that the whole paste stops at the first refused cell.
    QApplication::clipboard()->setText("abcdefghijk\tx");
    user_.answer(dialogs::OK);
    grid.Select(2, 1);
    sheet->ExcutetbrChildFunction(kCmdPaste);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2006));
    EXPECT_EQ(user_.prompts()[0].style, dialogs::Critical);
    EXPECT_EQ(grid.TextMatrix(2, 1), "2.1");   // the old text, not an empty cell
    EXPECT_EQ(grid.TextMatrix(2, 2), "2.2");   // the paste ended there
}

TEST_F(ClipboardTest, PasteRepeatsABlockOverTheSelection)
{
    frmChild* sheet = openWithCells(100, 5);
    grid::GridModel& grid = sheet->grdForm();
    // Row 2 is hidden inside the selection. It must keep its texts, while rows 1, 3 and 4 are
    // filled.
    grid.setRowHeight(2, 0);
    // The line end after x closes the only row of the block and does not start an empty second
    // one; the block is one cell, repeated over both columns.
    QApplication::clipboard()->setText("x\r\n");
    grid.Select(1, 1, 4, 2);
    sheet->ExcutetbrChildFunction(kCmdPaste);
    EXPECT_EQ(columnTexts(grid, 1, 1), (QStringList{"x", "2.1", "x", "x", "5.1"}));
    EXPECT_EQ(columnTexts(grid, 2, 1), (QStringList{"x", "2.2", "x", "x", "5.2"}));
    EXPECT_EQ(gbSheetModified, -1);
}

TEST_F(ClipboardTest, ChoiceCellsTakeOnlyWholeEntries)
{
    // Column 1 gets its choices in three steps: this row lets line type 7001 take device 15, the
    // table 724 gives stations 201 and 2010 that device, and the BeforeEdit rule ties column 1 to
    // 7001.
    addDefinitionRow("LineType", {{"mmc_no", 7001}, {"type_count", 1}, {"device1", 15}});
    gdbWork->execute("DELETE * FROM 724");
    for (const auto& [port, station] : {std::pair{5, "201"}, {6, "2010"}}) {
        auto plan = gdbWork->openRecordset("SELECT * FROM 724");
        plan->addNew();
        plan->setField("port_no", port);
        plan->setField("device", 15);
        plan->setField("tenant1_no", station);
        plan->update();
    }
    setRuleRow("BeforeEdit", 100, "01", {{1, "7001"}});
    frmChild* sheet = openWithCells(100, 3);
    grid::GridModel& grid = sheet->grdForm();

    // Each of these texts occurs somewhere in the joined list "201|2010", so a plain substring
    // search would let them in. Only a comparison with whole entries refuses all three.
    for (const QString part : {"20", "0", "201|2010"}) {
        QApplication::clipboard()->setText(part);
        grid.Select(1, 1);
        sheet->ExcutetbrChildFunction(kCmdPaste);
        EXPECT_EQ(grid.TextMatrix(1, 1), "1.1") << part.toStdString();
    }
    QApplication::clipboard()->setText("2010");
    grid.Select(1, 1);
    sheet->ExcutetbrChildFunction(kCmdPaste);
    EXPECT_EQ(grid.TextMatrix(1, 1), "2010");
}

TEST_F(ClipboardTest, PastedPortDevicesGoIntoTheSlotTable)
{
    // This adds a second definition under a name that is already defined. The slot table must
    // still get 16 and not 98.
    addDefinitionRow("device_define", {{"device_id", 98}, {"name", "Door Phone"}, {"kind", 1}});
    // The slot table is global, so it is copied here and put back at the end. The checks between
    // are EXPECTs, which do not leave the function; a failing ASSERT would skip the restoring
    // line.
    const auto saved = gaSlots;
    for (int slot = 0; slot < kSlotCount; ++slot)
        gaSlots[std::size_t(slot)].FirstPort = kSlotFirstPorts[std::size_t(slot)];
    gaSlots[0].CardId = 4;
    gaSlots[0].CardPorts = 8;
    gaSlots[0].FirstPort = 0;
    gaSlots[0].PortDevice.fill(15);
    frmChild* sheet = openWithCells(806, 3);
    sheet->grdForm().Select(1, 1);
    grid::GridModel& ports = sheet->grdToll();
    ports.setVisible(true);
    ports.setCols(3);
    ports.setRows(4);
    ports.setFixedRows(1);
    ports.setFixedCols(1);
    for (int row = 1; row < 4; ++row) {
        // Column 0 holds the port number, one less than the row, so row 1 belongs to PortDevice[0]
        // and row 3 to PortDevice[2].
        ports.setTextMatrix(row, 0, QString::number(row - 1));
        ports.setTextMatrix(row, 1, QString::number(row));
        ports.setTextMatrix(row, 2, "SLT");
    }
    sheet->grdTollView()->setFocus();
    ports.Select(1, 2);
    QApplication::clipboard()->setText("Door Phone\r\n" + text(10000) + "\r\n");
    sheet->ExcutetbrChildFunction(kCmdPaste);
    EXPECT_EQ(ports.TextMatrix(1, 2), "Door Phone");
    EXPECT_EQ(ports.TextMatrix(2, 2), text(10000));
    EXPECT_EQ(gaSlots[0].PortDevice[0], 16);   // the first applicable definition of the name
    // The text 10000 is kept in the slot table as 255. Port 2 lies below the two pasted lines and
    // keeps its 15.
    EXPECT_EQ(gaSlots[0].PortDevice[1], 255);
    EXPECT_EQ(gaSlots[0].PortDevice[2], 15);
    gaSlots = saved;
}

TEST_F(ClipboardTest, RepeatWritesARunningNumber)
{
    frmChild* sheet = openWithCells(100, 5);
    grid::GridModel& grid = sheet->grdForm();
    grid.setRowHeight(3, 0);
    grid.Select(1, 1, 4, 1);
    user_.input("A-007");
    sheet->ExcutetbrChildFunction(kCmdRepeat);
    // The first row takes the typed text as it is. After that the number at its end counts on
    // without leading zeros, 7 to 8 to 9; hidden row 3 is passed over and uses up no number.
    EXPECT_EQ(columnTexts(grid, 1, 1), (QStringList{"A-007", "A-8", "3.1", "A-9", "5.1"}));
    EXPECT_EQ(gbSheetModified, -1);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(9324));
    EXPECT_EQ(user_.prompts()[0].title, text(9325));
}

TEST_F(ClipboardTest, RepeatNeedsMoreThanOneRow)
{
    frmChild* sheet = openWithCells(100, 3);
    // Two columns of a single row are selected: the width does not count, and the message comes
    // instead of the question for a start value.
    sheet->grdForm().Select(1, 1, 1, 2);
    user_.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdRepeat);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(9323));
    EXPECT_EQ(user_.prompts()[0].style, dialogs::Information);
}

TEST_F(ClipboardTest, RepeatStopsAtARefusedValue)
{
    frmChild* sheet = openWithCells(100, 4);
    // The rule lets column 1 take 1 to 10. Starting at 9, rows 1 and 2 get 9 and 10, then 11 is
    // refused and rows 3 and 4 keep their texts.
    setRuleRow("AfterEdit", 100, "02", {{1, "   1  10"}});
    grid::GridModel& grid = sheet->grdForm();
    grid.Select(1, 1, 4, 1);
    // The start value is asked for first; the OK answers the message about the refused 11.
    user_.input("9").answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdRepeat);
    EXPECT_EQ(columnTexts(grid, 1, 1), (QStringList{"9", "10", "3.1", "4.1"}));
    EXPECT_EQ(gbSheetModified, 0);   // only a run to the last row marks the sheet
}

} // namespace
