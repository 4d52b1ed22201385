// A cell edit through the grid's events, from entering the cell to the verdict on the entry.

#include "engine_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/sheetwin_globals.h"

namespace {

class EditChainTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        connectGridEvents();
        // A digit's position in the string is its column, so columns 1 to 3 get kind 1 and column
        // 0 none; the parameters limit those columns to four characters.
        setRule("KeyPressEdit", 402, 0, "0111", {{1, "4"}, {2, "4"}, {3, "4"}});
        // The parameter holds two four-character numbers, the lowest and the highest: column 1
        // takes 1 to 999.
        setRule("AfterEdit", 402, 0, "0200", {{1, "   1 999"}});
        grid().setTextMatrix(1, 1, "12");
    }

    grid::GridModel& grid() { return sheet_.grdForm(); }

    // The user enters the cell, types the keys and presses Enter.
    void typeInto(int row, int col, const QString& keys)
    {
        // Leaving for (0, 0) first makes the next Select a real move, so the entry handlers run
        // even when the target was already current.
        grid().Select(0, 0);
        grid().Select(row, col);
        ASSERT_TRUE(grid().beginEdit(row, col));
        grid().setEditText(QString());
        for (QChar key : keys)
            grid().typeKey(key);
        grid().typeKey(QChar(13));
    }
};

TEST_F(EditChainTest, ARefusedEntryLeavesTheSheetUnmodifiedWithItsOldText)
{
    // The answer is queued beforehand because the message box comes up inside typeInto. 1000 has
    // four characters, so the key filter lets it through and the range of AfterEdit refuses it.
    script_->answer(dialogs::OK);
    typeInto(1, 1, "1000");
    EXPECT_EQ(grid().TextMatrix(1, 1), "12");
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(gbSheetModified, 0);
    EXPECT_EQ(promptTexts(), QStringList{T(2025) + " 1 " + T(2026) + " 999" + T(2027)});
}

TEST_F(EditChainTest, AnAcceptedEntryMarksTheSheetModified)
{
    typeInto(1, 1, "999");
    EXPECT_EQ(grid().TextMatrix(1, 1), "999");
    EXPECT_EQ(gbSheetModified, -1);
}

TEST_F(EditChainTest, KeysOpenTheEditorAndF1AsksForHelp)
{
    grid().Select(2, 2);
    int arrow = 40;
    grid().fireKeyDown(arrow, 0);
    EXPECT_FALSE(grid().isEditing());
    grid().fireKeyDown('5', 1);
    EXPECT_FALSE(grid().isEditing());
    grid().fireKeyDown(112, 0);
    EXPECT_TRUE(grid().isEditing());
    EXPECT_EQ(sheet_.commands, std::vector<int>{14});

    grid().cancelEdit();
    // On MMC 714 the same digit string gives column 3 a kind, yet a digit key does not open the
    // editor there.
    sheet_.mmc = "714";
    setRule("KeyPressEdit", 714, 0, "0111", {{1, "4"}, {2, "4"}, {3, "4"}});
    grid().Select(2, 3);
    grid().fireKeyDown('5', 0);
    EXPECT_FALSE(grid().isEditing());
}

TEST_F(EditChainTest, AClickOpensOnlyAnEditableCell)
{
    grid().Select(2, 2);
    grid().fireClick();
    EXPECT_TRUE(grid().isEditing());
    grid().cancelEdit();
    grid().Select(2, 4);
    grid().fireClick();
    EXPECT_FALSE(grid().isEditing());
}

} // namespace
