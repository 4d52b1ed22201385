/*
 * Drives the port grid of a sheet through the grid model's own events and checks which cells open,
 * which list the editor offers, and what a commit leaves in gaSlots and gbSheetModified. The
 * fixture points the sheet at slot 3, and a device chosen in grid row r lands in PortDevice[r - 1]
 * of that slot. Whether a cell opens is worked out as it is selected, so a test has to set the
 * card or the MMC before it selects.
 */
#include "engine_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

class PortGridTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        connectGridEvents();
        sheet_.mmc = "806";
        sheet_.slot = 3;
        grid::GridModel& ports = sheet_.grdToll();
        ports.setCols(3);
        // One heading row and 18 port rows; column 1 gets the port numbers 1 to 18 below.
        ports.setRows(19);
        ports.setFixedRows(1);
        ports.setFixedCols(0);
        for (int r = 1; r < ports.Rows(); ++r)
            ports.setTextMatrix(r, 1, QString::number(r));
        // 255 stands for a port without a device, the value a commit of the text for none stores
        // as well.
        gaSlots[3].PortDevice.fill(255);
    }
    void TearDown() override
    {
        // The slot table is global and SetUp fills only the devices of slot 3, so without this the
        // card of one test would still be there in the next.
        gaSlots = {};
        EngineTest::TearDown();
    }

    grid::GridModel& ports() { return sheet_.grdToll(); }

    bool editable(int row, int col)
    {
        // The step over (0, 0) makes the second Select a real move even when the cell is already
        // current, so editability is worked out anew for the card just set.
        ports().Select(0, 0);
        ports().Select(row, col);
        return ports().Editable() == grid::flexEDKbdMouse;
    }
    // An edit of a port cell through the grid's events.
    void enter(int row, int col, const QString& text)
    {
        ports().Select(0, 0);
        ports().Select(row, col);
        // A failed ASSERT leaves this helper but not the calling test, whose expectations then run
        // on an unedited cell.
        ASSERT_TRUE(ports().beginEdit(row, col));
        ports().setEditText(text);
        ports().commitEdit();
    }
};

TEST_F(PortGridTest, CardPortsAreEditableByCard)
{
    // How far down the rows open depends on the card: card 0 opens row 16 but not 17, while card 4
    // still opens row 18. Card 13 opens row 3 but not row 2.
    struct Case {
        std::uint8_t card;
        int row;
        bool editable;
    } cases[] = {{0, 16, true}, {0, 17, false}, {4, 18, true}, {5, 1, true},
                 {13, 2, false}, {13, 3, true}, {15, 2, false}, {33, 1, false}};
    for (const Case& c : cases) {
        gaSlots[3].CardId = c.card;
        EXPECT_EQ(editable(c.row, 2), c.editable) << int(c.card) << " row " << c.row;
    }
    // The port number column stays closed; card 33 of the last case is still in the slot.
    EXPECT_FALSE(editable(1, 1));
    EXPECT_TRUE(sheet_.host.tbrChild().ButtonEnabled(5));
}

TEST_F(PortGridTest, TheDeviceListOffersPortDevicesAfterTheTextForNone)
{
    gaSlots[3].CardId = 0;
    ports().Select(2, 2);
    ASSERT_TRUE(ports().beginEdit(2, 2));
    const QStringList choices = ports().ComboList().split('|');
    EXPECT_EQ(choices.front(), T(10000));
    EXPECT_TRUE(choices.contains("SLT"));
    EXPECT_FALSE(choices.contains("IP Phone"));   // not a device of a card port
    ports().cancelEdit();
    // The fixed ports of the main board get no list.
    ports().Select(17, 2);
    // With card 0 the selection leaves row 17 closed, so the cell is opened by hand; otherwise
    // beginEdit would fail before the missing list could show.
    ports().setEditable(grid::flexEDKbdMouse);
    ASSERT_TRUE(ports().beginEdit(17, 2));
    EXPECT_EQ(ports().ComboList(), "");
}

TEST_F(PortGridTest, AChosenDeviceGoesIntoTheSlotTable)
{
    gaSlots[3].CardId = 4;
    enter(2, 2, "Door Phone");
    // Row 2 is the second port, index 1, and 16 is the number stored for "Door Phone".
    EXPECT_EQ(gaSlots[3].PortDevice[1], 16);
    EXPECT_EQ(gbSheetModified, -1);
    enter(2, 2, T(10000));
    EXPECT_EQ(gaSlots[3].PortDevice[1], 255);
    // A name no device has means no device, as when the name is pasted.
    gaSlots[3].PortDevice[4] = 15;
    // The port held device 15 just before, so the 255 must come from this edit and not from the
    // fill in SetUp.
    enter(5, 2, "Nobody's phone");
    EXPECT_EQ(gaSlots[3].PortDevice[4], 255);
}

// In the language shown the list offers the names of that language, and one chosen stores its
// device.
TEST_F(PortGridTest, TheDeviceListAndTheChoiceUseTheNamesOfTheLanguage)
{
    const std::uint8_t language = gnLanguage;
    gnLanguage = 10;
    gaSlots[3].CardId = 0;
    ports().Select(2, 2);
    // An EXPECT lets the test run on to its last line, which puts the global gnLanguage back; an
    // ASSERT failing here would leave it at 10 for later tests.
    EXPECT_TRUE(ports().beginEdit(2, 2));
    const QStringList choices = ports().ComboList().split('|');
    EXPECT_TRUE(choices.contains("Домофон"));
    EXPECT_FALSE(choices.contains("Door Phone"));
    ports().cancelEdit();
    enter(2, 2, "Домофон");
    EXPECT_EQ(gaSlots[3].PortDevice[1], 16);
    gnLanguage = language;
}

TEST_F(PortGridTest, Mmc807TakesSmallNumbers)
{
    sheet_.mmc = "807";
    ports().setRows(4);
    ports().setTextMatrix(2, 1, "3");
    script_->answer(dialogs::OK);
    // 17 is the first number above the range 0 to 16: one message, the old 3 put back and the
    // sheet not marked.
    enter(2, 1, "17");
    EXPECT_EQ(promptTexts(), QStringList{T(2025) + " 0 " + T(2026) + " 16" + T(2027)});
    EXPECT_EQ(script_->prompts().front().title, T(2028));
    EXPECT_EQ(ports().TextMatrix(2, 1), "3");
    EXPECT_EQ(gbSheetModified, 0);

    // An empty text gives way to the old 3 as well and does not count as a change.
    enter(2, 1, "");
    EXPECT_EQ(ports().TextMatrix(2, 1), "3");
    EXPECT_EQ(gbSheetModified, 0);

    enter(3, 1, "8");
    EXPECT_EQ(gbSheetModified, -1);
}

TEST_F(PortGridTest, Mmc807KeysAreDigitsUpToTheRowsLength)
{
    sheet_.mmc = "807";
    ports().setRows(4);
    for (int row : {2, 3}) {
        ports().Select(0, 0);
        ports().Select(row, 1);
        ASSERT_TRUE(ports().beginEdit(row, 1));
        ports().setEditText("");
        // The letter is dropped and digits past the row's length are ignored: "1a234" leaves "123"
        // in row 2, which takes three, and "12" in row 3, which takes two.
        for (QChar key : QString("1a234"))
            ports().typeKey(key);
        EXPECT_EQ(ports().EditText(), row == 2 ? "123" : "12");
        ports().cancelEdit();
    }
}

} // namespace
