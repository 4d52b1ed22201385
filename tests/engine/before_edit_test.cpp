/*
 * Checks which drop-down list a cell's editor is given before editing starts. Tests fill the rule,
 * item, line type and dial plan tables as needed, then listOf() names the sheet, runs
 * ChooseCellEditor() and returns the list as one text with "|" between entries; an empty text
 * means the cell gets no list. The choice depends on the sheet, the cell's position and sometimes
 * a text already in the grid. It needs an editable grid, and setEditable() is repeated after each
 * layGrid().
 */
#include "engine_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/before_edit_rules.h"
#include "shellstate/shell_globals.h"

namespace {

class BeforeEditTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        sheet_.grdForm().setEditable(grid::flexEDKbdMouse);
    }

    // The list the cell's editor gets on the sheet of `mmc`.
    QString listOf(int mmc, int row, int col)
    {
        sheet_.mmc = QString::number(mmc);
        // A known text is put in first, so an empty result proves that the list was cleared and
        // not just left alone.
        sheet_.grdForm().setComboList("left over");
        ChooseCellEditor(sheet_, row, col);
        return sheet_.grdForm().ComboList();
    }

    static void addItemInfo(int mmc, int id, const QString& name)
    {
        addRow(*gdbSheetInfo, "item_info",
               {{"mmc_no", mmc}, {"id", id}, {"name", name}, {"country", allCountries()},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    }
};

TEST_F(BeforeEditTest, NumberAndItemRangesOfTheRuleTable)
{
    setItems(402, {{1, "One"}, {3, "Three"}, {4, ""}});
    // Digits 2 and 3 take a range of three-digit bounds, as numbers or as item ids. "098101" gives
    // 98 to 101, "005001" runs backwards and gives nothing, and "001004" skips item 2, which is
    // missing, and item 4, which has no name.
    setRule("BeforeEdit", 402, 0, "02232", {{1, "001005"}, {2, "005001"}, {3, "001004"}, {4, "098101"}});
    EXPECT_EQ(listOf(402, 1, 1), "|1|2|3|4|5");
    EXPECT_EQ(listOf(402, 1, 2), "");
    EXPECT_EQ(listOf(402, 1, 3), "|One|Three");
    EXPECT_EQ(listOf(402, 1, 4), "|98|99|100|101");
    // Column 0 has kind 0: plain text.
    layGrid(5, 5, 1, 0);
    sheet_.grdForm().setEditable(grid::flexEDKbdMouse);
    EXPECT_EQ(listOf(402, 1, 0), "");
}

TEST_F(BeforeEditTest, RowOrientedRulesTakeTheRowsDigit)
{
    setRule("BeforeEdit", 402, 1, "0020", {{2, "007009"}});
    // Both calls use column 1; the result changes with the row, whose digit is 2 in row 2 and 0 in
    // row 3.
    EXPECT_EQ(listOf(402, 2, 1), "|7|8|9");
    EXPECT_EQ(listOf(402, 3, 1), "");
}

TEST_F(BeforeEditTest, NoListOutsideTheDataOrWhileNotEditable)
{
    // By this rule columns 0 and 1 would offer 1 and 2, so the blanks below come from the header
    // row, the fixed column and the locked grid.
    setRule("BeforeEdit", 402, 0, "22222", {{0, "001002"}, {1, "001002"}});
    EXPECT_EQ(listOf(402, 0, 1), "");
    EXPECT_EQ(listOf(402, 1, 0), "");
    sheet_.grdForm().setEditable(grid::flexEDNone);
    EXPECT_EQ(listOf(402, 1, 1), "");
}

TEST_F(BeforeEditTest, Mmc835ListsItsLongRangeInItsOwnOrder)
{
    std::map<int, QString> items;
    for (int id = 232; id <= 285; ++id)
        items[id] = id == 240 ? QString() : "i" + QString::number(id);
    setItems(835, items);
    setRule("BeforeEdit", 835, 0, "03", {{1, "281285"}});
    // The parameter names 281 to 285, but item 232 comes second and 233 to 268 follow without the
    // unnamed 240. Items 269 to 280 exist and are left out.
    QString expected = "i281|i232|i282|i283|i284|i285";
    for (int id = 233; id <= 268; ++id)
        if (id != 240)
            expected += "|i" + QString::number(id);
    EXPECT_EQ(listOf(835, 1, 1), expected);
}

TEST_F(BeforeEditTest, StationListsOfALineTypeKey)
{
    setLineType(7100, {15, 20});
    setDialPlan({{9, 20, "209"}, {5, 15, "205"}, {6, 32, "906"}, {7, 15, db::Value(), "2207"}});
    setRule("BeforeEdit", 402, 0, "01", {{1, "7100"}});
    // Entries keep the order of the plan rows; 906 is missing because its type 32 is not in the
    // key. With index1 at 1 the second number of a port is read, which leaves 2207.
    EXPECT_EQ(listOf(402, 1, 1), "|209|205");
    sheet_.index1.setCaption("1");
    EXPECT_EQ(listOf(402, 1, 1), "|2207");

    sheet_.index1.setCaption("0");
    setLineType(224, {15});
    setRule("BeforeEdit", 308, 0, "01", {{1, "224"}});
    setRule("BeforeEdit", 309, 0, "01", {{1, "224"}});
    EXPECT_EQ(listOf(308, 1, 1), T(10000) + "|205");
    EXPECT_EQ(listOf(309, 1, 1), T(10000) + "|" + T(10001) + "|205");
}

TEST_F(BeforeEditTest, CardListsBySlotRow)
{
    setRule("BeforeEdit", 806, 0, "04");
    layGrid(11, 2);
    sheet_.grdForm().setEditable(grid::flexEDKbdMouse);
    EXPECT_EQ(listOf(806, 1, 1), "|MCP");
    const QStringList slot4 = listOf(806, 4, 1).split('|');
    EXPECT_EQ(slot4.front(), T(10000));
    EXPECT_TRUE(slot4.contains("8SLI"));
    EXPECT_TRUE(slot4.contains("16SLI"));
    EXPECT_FALSE(slot4.contains("E1"));
    const QStringList slot10 = listOf(806, 10, 1).split('|');
    EXPECT_TRUE(slot10.contains("E1"));
    EXPECT_FALSE(slot10.contains("8SLI"));
    // The same cell that offered cards above gets no list once the host's second index is 1.
    sheet_.host.lblIndex2().setCaption("1");
    EXPECT_EQ(listOf(806, 4, 1), "");
}

TEST_F(BeforeEditTest, FixedListsOfParticularSheets)
{
    setItems(120, {{50, "Off"}});
    setItems(804, {{0, "a"}, {1, "b"}, {30, "z"}});
    for (int mmc : {419, 120, 826, 804})
        setRule("BeforeEdit", mmc, 0, "44444444");
    layGrid(5, 8);
    sheet_.grdForm().setEditable(grid::flexEDKbdMouse);
    EXPECT_EQ(listOf(419, 1, 5), "No");
    EXPECT_EQ(listOf(419, 1, 3), "No|1|2|3|4|5");
    const QString numbers = listOf(120, 1, 7);
    EXPECT_TRUE(numbers.startsWith("|01|02|03"));
    EXPECT_TRUE(numbers.endsWith("|98|99|Off"));
    EXPECT_EQ(listOf(120, 1, 6), "");
    EXPECT_EQ(listOf(826, 1, 1), "1|2|3|SELF");
    EXPECT_EQ(listOf(826, 1, 2), "|1|2|3|4|5|6|7|8|9|SELF");
    EXPECT_EQ(listOf(804, 4, 1), "a|b|z");
    EXPECT_EQ(listOf(804, 3, 1).count('|'), 32);   // all 32 items, empty ones included
}

TEST_F(BeforeEditTest, MmcRulesBeforeTheRuleTable)
{
    // Digit 0 by itself would mean no list; what this cell offers follows from its current text,
    // "None" or "Yes".
    setRule("BeforeEdit", 7531, 0, "00");
    sheet_.grdForm().setTextMatrix(1, 1, "None");
    EXPECT_EQ(listOf(7531, 1, 1), "");
    sheet_.grdForm().setTextMatrix(1, 1, "Yes");
    EXPECT_EQ(listOf(7531, 1, 1), "No|Yes");

    setItems(805, {{10, "On"}, {11, "Off"}, {0, "x"}});
    setRule("BeforeEdit", 805, 0, "22", {{1, "001003"}});
    layGrid(80, 3);
    sheet_.grdForm().setEditable(grid::flexEDKbdMouse);
    EXPECT_EQ(listOf(805, 77, 1), "On|Off");
    // Eight separators mean eight entries: item 0 and seven blanks, not the 1 to 3 of the rule
    // table.
    EXPECT_EQ(listOf(805, 10, 1), "|x|||||||");
    EXPECT_EQ(listOf(805, 70, 1), "");   // the rule table is not consulted
}

// A list built by appending keeps its leading separator, and with it a text field, only where
// the cell's key rule takes a typed character; a list set whole stays as it is.
TEST_F(BeforeEditTest, AListWhoseCellTakesNoTypedCharacterOffersItsEntriesOnly)
{
    setItems(402, {{1, "One"}, {3, "Three"}});
    setRule("BeforeEdit", 402, 0, "03322", {{1, "001003"}, {2, "001003"}, {3, "001003"}, {4, "001003"}});
    // Key digits 5 and 2 alternate while the list digits run 3, 3, 2, 2, so item and number lists
    // both meet a cell that takes no key and one that takes digits.
    setRule("KeyPressEdit", 402, 0, "05252", {{1, "20"}, {2, "20"}, {3, "20"}, {4, "20"}});
    sheet_.mmc = "402";
    const auto closedListOf = [this](int col) {
        sheet_.grdForm().setComboList("left over");
        ChooseCellEditor(sheet_, 1, col);
        // Works on the list just chosen, so it has to come after ChooseCellEditor().
        CloseUntypedList(sheet_, 1, col);
        return sheet_.grdForm().ComboList();
    };
    EXPECT_EQ(closedListOf(1), "One|Three") << "items, no key taken";
    EXPECT_EQ(closedListOf(2), "|One|Three") << "items, digits taken";
    EXPECT_EQ(closedListOf(3), "1|2|3") << "numbers, no key taken";
    EXPECT_EQ(closedListOf(4), "|1|2|3") << "numbers, digits taken";
    setRule("BeforeEdit", 7531, 0, "00");
    sheet_.grdForm().setTextMatrix(1, 1, "Yes");
    sheet_.mmc = "7531";
    EXPECT_EQ(closedListOf(1), "No|Yes");
}

TEST_F(BeforeEditTest, ProgrammableKeysOfferTheValuesOfTheKeyType)
{
    gdbSheetInfo->execute("DELETE * FROM item_info WHERE mmc_no = 7223");
    addItemInfo(7223, 11, "Line");
    addItemInfo(7223, 16, "Speed");
    addItemInfo(7223, 401, "L1");
    addItemInfo(7223, 403, "L3");
    setRule("BeforeEdit", 722, 0, "000");
    grid::GridModel& grid = sheet_.grdForm();
    grid.setTextMatrix(2, 1, "Line");
    grid.Select(2, 2);
    // The key type in column 1 decides: "Line" leads to items 401 and 403, with no gap for the
    // missing 402, and "Speed" to a fixed list.
    EXPECT_EQ(listOf(722, 2, 2), "|L1|L3");
    grid.setTextMatrix(2, 1, "Speed");
    EXPECT_EQ(listOf(722, 2, 2), "PERS|STN|SYS");
    grid.setTextMatrix(2, 1, "Nobody's key");
    EXPECT_EQ(listOf(722, 2, 2), "");
}

} // namespace
