// Edits in a real sheet window: the window hands its grid events to the editing chain.

#include "../sheetwin/sheetwin_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

// Sets the rules of MMC 304 before a window opens, so the limits the tests count on stand here and
// not in the definitions database.
class WindowEditTest : public SheetWindowTest {
protected:
    void SetUp() override
    {
        SheetWindowTest::SetUp();
        // The sheet of the tests, MMC 304: four bytes a cell, 1 to 999 in column 1.
        setRuleRow("KeyPressEdit", 304, "0111", {{1, "4"}, {2, "4"}, {3, "4"}});
        setRuleRow("AfterEdit", 304, "0200", {{1, "   1 999"}});
    }
};

TEST_F(WindowEditTest, ARefusedEditKeepsTheOldTextAndTheSheetUnmodified)
{
    frmChild* window = open(304);
    ASSERT_NE(window, nullptr);
    grid::GridModel& grid = window->grdForm();
    user_.answer(dialogs::OK);
    // "1000" has the four characters a cell may take but is one above 999, so it is the range
    // check after the edit that refuses it and restores "1.1".
    typeInto(grid, 1, 1, "1000");
    EXPECT_EQ(grid.TextMatrix(1, 1), "1.1");
    EXPECT_EQ(gbSheetModified, 0);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts().back().text,
              LoadTitleString(2025) + " 1 " + LoadTitleString(2026) + " 999" + LoadTitleString(2027));
}

TEST_F(WindowEditTest, AnAcceptedEditMarksTheSheetModified)
{
    frmChild* window = open(304);
    ASSERT_NE(window, nullptr);
    grid::GridModel& grid = window->grdForm();
    typeInto(grid, 1, 1, "5");
    EXPECT_EQ(grid.TextMatrix(1, 1), "5");
    EXPECT_EQ(gbSheetModified, -1);
}

TEST_F(WindowEditTest, OnlyCellsTheRulesOpenCanBeEdited)
{
    frmChild* window = open(304);
    ASSERT_NE(window, nullptr);
    grid::GridModel& grid = window->grdForm();
    // Columns 2 and 3 have a key rule but no range, and that is enough to open them.
    grid.Select(1, 2);
    EXPECT_EQ(grid.Editable(), grid::flexEDKbdMouse);
    grid.Select(1, 3);
    EXPECT_TRUE(grid.beginEdit(1, 3));
    grid.cancelEdit();
    // The new row names column 1 alone. The window is already open, yet column 2 closes at the
    // next move, so the rules are not fixed when the sheet opens.
    setRuleRow("KeyPressEdit", 304, "0100", {{1, "4"}});
    grid.Select(1, 1);
    grid.Select(1, 2);
    EXPECT_FALSE(grid.beginEdit(1, 2));
}

} // namespace
