/*
 * Checks which cells open for editing once they are entered. A test writes rule rows, then
 * editable() sets the sheet's MMC and moves the grid onto the cell; the connected entry handlers
 * judge it and leave the verdict in the grid's Editable(), which the helper reads. Besides the
 * rule table, the tests cover sheets whose own rules overrule it or do without it. Entering a cell
 * also has side effects: its trimmed text goes to gsCellTextBefore, and on MMC 806 the second grid
 * is refilled.
 */
#include "engine_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

class EditabilityTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        connectGridEvents();
    }
    void TearDown() override
    {
        // The slots are global and outlive the sheet, so a card set up by one test would otherwise
        // still be there for the next.
        gaSlots = {};
        EngineTest::TearDown();
    }

    grid::GridModel& grid() { return sheet_.grdForm(); }

    // Whether the cell of the sheet is editable once it is entered.
    bool editable(int mmc, int row, int col)
    {
        // The MMC has to be in place before the move, since the entry handlers use it to find the
        // rule.
        sheet_.mmc = QString::number(mmc);
        grid().Select(0, 0);
        grid().Select(row, col);
        return grid().Editable() == grid::flexEDKbdMouse;
    }
};

TEST_F(EditabilityTest, TheKindDigitOfTheKeyRuleOpensACell)
{
    setRule("KeyPressEdit", 402, 0, "0103", {{1, "4"}, {3, "4"}});
    EXPECT_TRUE(editable(402, 1, 1));
    EXPECT_FALSE(editable(402, 1, 2));
    EXPECT_TRUE(editable(402, 1, 3));
    EXPECT_FALSE(editable(402, 1, 4));   // beyond the digit string
    EXPECT_EQ(gsCellTextBefore, "");
    grid().setTextMatrix(2, 3, " 42 ");
    editable(402, 2, 3);
    EXPECT_EQ(gsCellTextBefore, "42");
}

// The rule found for a cell is kept, but never past a change of its table or of the version
// that picks the applicable row.
TEST_F(EditabilityTest, TheRuleFollowsItsTableAndTheFileVersion)
{
    setRule("KeyPressEdit", 402, 0, "0100");
    EXPECT_TRUE(editable(402, 1, 1));
    EXPECT_FALSE(editable(402, 1, 2));
    setRule("KeyPressEdit", 402, 0, "0010");
    EXPECT_FALSE(editable(402, 1, 1));
    EXPECT_TRUE(editable(402, 1, 2));

    // A row for the versions up to 1.50 ahead of the row for every version.
    gdbSheetInfo->execute("DELETE * FROM KeyPressEdit WHERE mmc_no = 402");
    // The first row that fits the version wins, so the narrow row goes in first: at 120 it opens
    // column 3, at 175 it does not fit and the general row opens column 1.
    addRow(*gdbSheetInfo, "KeyPressEdit", {{"mmc_no", 402}, {"orientation", 0}, {"kinds", QStringLiteral("0001")},
                                           {"country", allCountries()}, {"System", systemMaskFor(39)},
                                           {"Version", QStringLiteral("  100  150")}});
    addRow(*gdbSheetInfo, "KeyPressEdit", {{"mmc_no", 402}, {"orientation", 0}, {"kinds", QStringLiteral("0100")},
                                           {"country", allCountries()}, {"System", systemMaskFor(39)},
                                           {"Version", kFullVersionRange}});
    const std::int16_t version = gnDbVersion;
    gnDbVersion = 175;
    EXPECT_TRUE(editable(402, 1, 1));
    EXPECT_FALSE(editable(402, 1, 3));
    gnDbVersion = 120;
    EXPECT_FALSE(editable(402, 1, 1));
    EXPECT_TRUE(editable(402, 1, 3));
    gnDbVersion = version;
}

TEST_F(EditabilityTest, FixedCellsStayLocked)
{
    setRule("KeyPressEdit", 402, 1, "11111");
    EXPECT_FALSE(editable(402, 0, 2));
    EXPECT_FALSE(editable(402, 2, 0));
    EXPECT_TRUE(editable(402, 2, 2));
}

TEST_F(EditabilityTest, Mmc115OpensItsMessageCellsByTheCode)
{
    setRule("KeyPressEdit", 115, 0, "11111");
    // The code in column 2 decides on column 3: 16 opens it, 15 locks it. Column 4 stays locked
    // although its digit is 1.
    grid().setTextMatrix(1, 2, "16");
    grid().setTextMatrix(2, 2, "15");
    EXPECT_TRUE(editable(115, 1, 2));
    EXPECT_TRUE(editable(115, 1, 3));
    EXPECT_FALSE(editable(115, 2, 3));
    EXPECT_FALSE(editable(115, 1, 4));
    // A code that is no number stops the rule: the rule table's verdict stands.
    grid().setTextMatrix(3, 2, "x");
    EXPECT_TRUE(editable(115, 3, 3));
}

TEST_F(EditabilityTest, SheetRulesThatIgnoreTheRuleTable)
{
    gdbSheetInfo->execute("DELETE * FROM KeyPressEdit WHERE mmc_no = 601");
    setRule("KeyPressEdit", 820, 0, "11111");
    setRule("KeyPressEdit", 849, 0, "11111");
    setItems(849, {{10, "Off"}});
    layGrid(40, 5);
    // Without a rule row MMC 601 still opens row 30 but not row 29, while 820 locks column 4 of
    // row 1 against its digit 1.
    EXPECT_TRUE(editable(601, 30, 1));
    EXPECT_FALSE(editable(601, 29, 1));
    EXPECT_FALSE(editable(820, 1, 4));
    EXPECT_TRUE(editable(820, 2, 4));
    // Item 10 in column 2 locks column 3 of the same row; the empty cell in row 2 leaves its
    // neighbour open.
    grid().setTextMatrix(1, 2, "Off");
    EXPECT_FALSE(editable(849, 1, 3));
    EXPECT_FALSE(editable(849, 2, 2));
    EXPECT_TRUE(editable(849, 2, 3));
}

TEST_F(EditabilityTest, Mmc804FollowsItsItemOnlyOnlineOverTheCable)
{
    setRule("KeyPressEdit", 804, 0, "011");
    // The lock needs three things at once: the item's text in the cell, gbOnLine set and a serial
    // link.
    setItems(804, {{1, "Locked"}});
    grid().setTextMatrix(1, 1, "Locked");
    EXPECT_TRUE(editable(804, 1, 1));
    gbOnLine = -1;
    gtComm.LinkKind = kLinkSerial;
    EXPECT_FALSE(editable(804, 1, 1));
    gtComm.LinkKind = kLinkLan;
    EXPECT_TRUE(editable(804, 1, 1));
    gtComm.LinkKind = kLinkSerial;
    gbOnLine = 0;
}

TEST_F(EditabilityTest, TheCardSheetListsThePortsOfTheRowsSlot)
{
    sheet_.mmc = "806";
    layGrid(11, 2);
    grid::GridModel& ports = sheet_.grdToll();
    ports.setCols(3);
    ports.setFixedRows(1);
    ports.setRows(5);
    gaSlots[3].CardPorts = 3;
    gaSlots[3].FirstPort = 32;
    gaSlots[3].PortDevice = {};
    // Index 1 keeps 255, so port 33 (32 + 1) is still listed, but with an empty name.
    gaSlots[3].PortDevice.fill(255);
    gaSlots[3].PortDevice[0] = 15;
    gaSlots[3].PortDevice[2] = 16;
    // Row 4 stands for slot 3, the row number less one.
    grid().setTextMatrix(4, 1, "6SLI");
    editable(806, 4, 1);
    EXPECT_EQ(sheet_.slot, 3);
    ASSERT_EQ(ports.Rows(), 4);
    EXPECT_EQ(rowTexts(ports, 1), (QStringList{"32", "1", "SLT"}));
    EXPECT_EQ(rowTexts(ports, 2), (QStringList{"33", "2", ""}));
    EXPECT_EQ(rowTexts(ports, 3), (QStringList{"34", "3", "Door Phone"}));
    EXPECT_FALSE(sheet_.host.tbrChild().ButtonEnabled(5));
    const std::uint8_t language = gnLanguage;
    gnLanguage = 10;   // the names of the language shown
    editable(806, 4, 1);
    EXPECT_EQ(rowTexts(ports, 3), (QStringList{"34", "3", "Домофон"}));
    gnLanguage = language;

    grid().setTextMatrix(5, 1, T(10000));
    editable(806, 5, 1);
    EXPECT_EQ(ports.Rows(), ports.FixedRows());
}

TEST_F(EditabilityTest, Mmc7531JudgesTheTextTheCellHeldOnEntry)
{
    setRule("KeyPressEdit", 7531, 0, "11");
    grid().setTextMatrix(1, 1, T(10000));
    EXPECT_FALSE(editable(7531, 1, 1));
    grid().setTextMatrix(2, 1, "Yes");
    EXPECT_TRUE(editable(7531, 2, 1));
}

} // namespace
