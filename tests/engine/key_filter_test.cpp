/*
 * Checks which typed keys reach the editor. Most tests go through type() or typeOn(), which enter
 * a cell, open its editor and send the keys one by one, so editability and the key filter both
 * take part; the result is the text still in the editor, not yet stored in the cell. Two tests
 * call the filter functions directly and look at the key afterwards, where 0 means it was refused.
 * The limits come from the rule table or from rules fixed for a sheet.
 */
#include "engine_fixture.h"

#include "core/ansi.h"
#include "grid/grid_model.h"
#include "sheetwin/key_filter.h"
#include "shellstate/shell_globals.h"

namespace {

class KeyFilterTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        connectGridEvents();
    }

    grid::GridModel& grid() { return sheet_.grdForm(); }

    // Opens the editor of the cell through the grid and types the text key by key; the text
    // the editor then holds.
    QString type(int row, int col, const QString& keys)
    {
        // An earlier call may have left its editor open. It is closed before the cell is entered
        // anew, so that the current MMC and rule decide.
        grid().cancelEdit();
        grid().Select(0, 0);
        grid().Select(row, col);
        if (!grid().beginEdit(row, col))
            return "<not editable>";
        for (QChar key : keys)
            grid().typeKey(key);
        return grid().EditText();
    }
    QString typeOn(int mmc, int row, int col, const QString& keys)
    {
        sheet_.mmc = QString::number(mmc);
        return type(row, col, keys);
    }
};

TEST_F(KeyFilterTest, TheMaximumLengthStopsTheFifthCharacterButNotFullStopOrBackspace)
{
    setRule("KeyPressEdit", 402, 0, "01", {{1, "4"}});
    EXPECT_EQ(type(1, 1, "12345"), "1234");
    // The full stop passes at the limit and makes five characters; two backspaces then leave
    // three.
    grid().typeKey(u'.');
    EXPECT_EQ(grid().EditText(), "1234.");
    grid().typeKey(QChar(8));
    grid().typeKey(QChar(8));
    EXPECT_EQ(grid().EditText(), "123");
}

TEST_F(KeyFilterTest, LengthsCountBytesOfTheAnsiCodePage)
{
    // A Hangul syllable takes two bytes in this code page, so the limit of 4 is reached after two
    // of the three. The page is global and is set back even if the comparison fails.
    const QString saved = ansi::codePage();
    ansi::setCodePage("CP949");
    setRule("KeyPressEdit", 402, 0, "01", {{1, "4"}});
    EXPECT_EQ(type(1, 1, QString::fromUtf8("가나다")), QString::fromUtf8("가나"));
    ansi::setCodePage(saved);
}

TEST_F(KeyFilterTest, KindsOfTheRuleTable)
{
    // Column and kind have the same number here, and limits of 9 keep the length out of play for
    // the four keys typed.
    setRule("KeyPressEdit", 402, 0, "0123456789", {{1, "9"}, {2, "9"}, {3, "9"}, {4, "9"}, {5, "9"}, {6, "9"}, {7, "9"}, {8, "9"}, {9, "9"}});
    layGrid(3, 10);
    EXPECT_EQ(typeOn(402, 1, 1, "a1#*"), "a1#*");
    EXPECT_EQ(typeOn(402, 1, 2, "a1#*"), "1");
    EXPECT_EQ(typeOn(402, 1, 3, "a1#*"), "1#*");
    EXPECT_EQ(typeOn(402, 1, 4, "a1#*"), "a1#*");   // no character set for MMC 402
    EXPECT_EQ(typeOn(402, 1, 5, "a1#*"), "");
    EXPECT_EQ(typeOn(402, 1, 6, "a1#*"), "a1#*");
    EXPECT_EQ(typeOn(402, 1, 9, "a1#*"), "a1#*");
    EXPECT_EQ(typeOn(402, 1, 0, "a1"), "<not editable>");
}

TEST_F(KeyFilterTest, CharacterSetsOfKindFour)
{
    struct Case {
        std::int16_t mmc;
        char key;
        bool passes;
    } cases[] = {
        {835, '1', true}, {835, '2', false}, {702, '#', false}, {702, 'X', true}, {713, '#', true},
        {102, 'p', true}, {102, 'x', false}, {841, '.', true}, {841, 'a', false}, {101, 'x', true},
        {732, 'd', true}, {732, 'a', false}, {420, 'c', true},
    };
    for (const Case& c : cases) {
        // The filter overwrites the key, so it works on a copy and the case keeps the original.
        int key = c.key;
        FilterEditKey(c.mmc, key);
        EXPECT_EQ(key, c.passes ? int(c.key) : 0) << c.mmc << " " << c.key;
    }
}

TEST_F(KeyFilterTest, CellsWithoutAKindTakeNothingExceptGroupMemberRows)
{
    for (int mmc : {601, 615})
        gdbSheetInfo->execute("DELETE * FROM KeyPressEdit WHERE mmc_no = " + QString::number(mmc));
    layGrid(40, 3);
    EXPECT_EQ(typeOn(601, 31, 1, "1#*a"), "1#*");
    EXPECT_EQ(typeOn(615, 30, 1, "1#*a"), "1#*");
}

TEST_F(KeyFilterTest, FixedRulesOfTheIpPhoneSheets)
{
    layGrid(120, 3);
    grid().setEditable(grid::flexEDKbdMouse);
    struct Case {
        const char* mmc;
        int row;
        int length;   // of the text in the editor
        char key;
        bool passes;
    } cases[] = {
        {"841", 95, 0, 'a', true},   {"841", 97, 0, 'a', false},  {"8411", 97, 0, 'a', true},
        {"8411", 95, 0, 'a', false}, {"841", 30, 3, '1', true},   {"841", 30, 4, '1', false},
        {"841", 89, 0, 'b', false},  {"841", 89, 63, 'A', true},  {"841", 89, 64, 'A', false},
        {"841", 89, 64, '-', true},  {"8411", 115, 2, '7', true}, {"841", 115, 2, '7', false},
    };
    for (const Case& c : cases) {
        sheet_.mmc = c.mmc;
        grid().Select(c.row, 1);
        // Select runs the entry handlers, which may lock the cell again, so it is opened by hand
        // after the move and before beginEdit.
        grid().setEditable(grid::flexEDKbdMouse);
        grid().beginEdit(c.row, 1);
        grid().setEditText(QString(c.length, u'1'));
        int key = c.key;
        FilterGridKey(sheet_, c.row, 1, key);
        EXPECT_EQ(key, c.passes ? int(c.key) : 0) << c.mmc << " row " << c.row << " " << c.key;
        grid().cancelEdit();
    }
}

TEST_F(KeyFilterTest, Mmc804Column8AndThenItsRule)
{
    layGrid(4, 10);
    // The table allows 9 characters in column 8, yet TELLAR in column 1 cuts the entry to four. In
    // row 2 the sixth key is dropped for being a letter, as the length is still within 9.
    setRule("KeyPressEdit", 804, 0, "0000000011", {{8, "9"}});
    grid().setTextMatrix(1, 1, "TELLAR");
    EXPECT_EQ(typeOn(804, 1, 8, "12345a"), "1234");
    EXPECT_EQ(typeOn(804, 2, 8, "12345a"), "12345");
}

TEST_F(KeyFilterTest, PageKeysTakeAStarFirst)
{
    layGrid(4, 4);
    gdbSheetInfo->execute("DELETE * FROM item_info WHERE mmc_no = 7223");
    setRule("KeyPressEdit", 722, 0, "002", {{2, "4"}});
    // With MMPG in column 1 the star passes as the first key but not as the third; with Line it is
    // dropped even in front.
    grid().setTextMatrix(1, 1, "MMPG");
    EXPECT_EQ(typeOn(722, 1, 2, "*1*"), "*1");
    grid().setTextMatrix(1, 1, "Line");
    EXPECT_EQ(typeOn(722, 1, 2, "*1"), "1");
}

TEST_F(KeyFilterTest, KindSixOfMmc716FollowsTheGroup)
{
    // The table would allow 20 characters, so the shorter results come from the group in
    // lblIndex2: four in group 1, ten in group 2. Group 3 turns 153 into 13 by dropping the 5.
    setRule("KeyPressEdit", 716, 0, "066", {{1, "20"}, {2, "20"}});
    layGrid(3, 3);
    const struct {
        const char* group;
        int col;
        const char* typed;
        const char* kept;
    } cases[] = {{"1", 1, "12345", "1234"}, {"1", 2, "12", ""}, {"2", 2, "123456789012", "1234567890"},
                 {"3", 1, "153", "13"}, {"0", 1, "1", ""}};
    for (const auto& c : cases) {
        sheet_.host.lblIndex2().setCaption(c.group);
        EXPECT_EQ(typeOn(716, 1, c.col, c.typed), c.kept) << c.group << " " << c.col;
    }
}

TEST_F(KeyFilterTest, EnterMovesToTheNextRow)
{
    setRule("KeyPressEdit", 402, 0, "01", {{1, "4"}});
    type(1, 1, "7");
    grid().typeKey(QChar(13));
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().TextMatrix(1, 1), "7");
    // Row 4 is the last of the five, so Enter stores the text and stays there.
    type(4, 1, "8");
    grid().typeKey(QChar(13));
    EXPECT_EQ(grid().Row(), 4);
    EXPECT_EQ(grid().TextMatrix(4, 1), "8");
}

} // namespace
