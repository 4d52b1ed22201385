// The system passcode (801), the MMC access levels (802) and the card sheet (806) as a
// technician uses them on the fixture file: a typed passcode never shows and is stored, an
// access level chosen on another hundred stands, and a card chosen for an empty slot lists its
// ports beside the slots and is stored with them.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetdef/cards.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>

namespace {

class AccessAndCardJourney : public JourneyTest {
protected:
    static QString stored(const QString& sql)
    {
        auto rows = gdbWork->openRecordset(sql);
        return rows->eof() ? QStringLiteral("(none)") : rows->field(0).textOr("~");
    }
};

TEST_F(AccessAndCardJourney, ATypedSystemPasscodeIsMaskedAndStored)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(801);
    EXPECT_EQ(cell(sheet, 1, 0), "");
    clickCell(sheet, 1, 0);
    type("24689");   // a fifth digit is refused
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cell(sheet, 1, 0), "****");
    save();
    EXPECT_EQ(stored("SELECT * FROM 801"), "2468");
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(801);
    EXPECT_EQ(cell(again, 1, 0), "****");
    save();
    EXPECT_EQ(stored("SELECT * FROM 801"), "2468") << "the mask keeps the stored passcode";
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(AccessAndCardJourney, AnAccessLevelChosenOnTheHundred700Stands)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(802);
    const grid::GridModel& grid = sheet.grdForm();
    ASSERT_GT(grid.Rows(), grid.FixedRows());
    EXPECT_EQ(grid.TextMatrix(1, 0).toInt() / 100, 1) << "the sheet opens on the hundred 100";
    chooseGroupEntry(sheet, 6);
    ASSERT_GT(grid.Rows(), grid.FixedRows());
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        EXPECT_EQ(grid.TextMatrix(r, 0).size(), 3);
        EXPECT_EQ(grid.TextMatrix(r, 0).toInt() / 100, 7);
        EXPECT_EQ(grid.TextMatrix(r, 1), "Installer");
    }
    const QString mmc = grid.TextMatrix(1, 0);
    clickAndChooseInCell(sheet, 1, 1, 1);
    EXPECT_EQ(cell(sheet, 1, 1), "Admin");
    screenshot(window_, "mmc802_hundred_700");
    save();
    EXPECT_EQ(stored("SELECT tenant1 FROM 802 WHERE mmc_no = '" + mmc + "'"), "1");
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(AccessAndCardJourney, ACardChosenForAnEmptySlotListsItsPortsAndIsStored)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(806);
    grid::GridModel& ports = sheet.grdToll();
    EXPECT_EQ(cell(sheet, 1, 1), "MCP");
    EXPECT_EQ(ports.Rows(), 19) << "the ports of slot 1 (the main board) first";
    const int row = 8;   // the eighth slot, empty on the fixture file
    EXPECT_EQ(cell(sheet, row, 1), "");
    clickAndChooseInCell(sheet, row, 1, 2);   // past "None" to a card of the slot
    const QString card = cell(sheet, row, 1);
    ASSERT_FALSE(card.isEmpty());
    ASSERT_NE(card, "None");
    press(Qt::Key_Up);   // the port grid follows the current row
    EXPECT_EQ(ports.TextMatrix(1, 0), "80");
    press(Qt::Key_Down);
    ASSERT_GT(ports.Rows(), 1) << "the chosen card's ports";
    EXPECT_EQ(ports.TextMatrix(1, 0), "88");
    screenshot(window_, "mmc806_offline");
    save();
    auto definition = gdbSheetInfo->openRecordset("SELECT * FROM card_define WHERE name = " + db::quote(card));
    ASSERT_FALSE(definition->eof());
    EXPECT_EQ(stored("SELECT card_id FROM 806 WHERE cabinet_no = 0 AND slot_no = 7"), definition->field(0).toText());
    const int cardId = int(definition->field(0).toLong());
    EXPECT_EQ(stored("SELECT device_id FROM 8061 WHERE port_no = 88"),
              QString::number(GetCardPortKind(std::uint8_t(cardId), 0)));
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
