// The IP sheets as a technician uses them on mkfixture's file, off-line: an address typed into
// MMC 830 is saved without the reset question; a port typed into MMC 837 and a choice made in
// its list stand after reopening, and the saved items reach MMC 834.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

namespace {

class IpSettingsJourney : public JourneyTest {
protected:
    // Alt+Down opens the cell's list; Down moves to the next entry and Return takes it.
    static void chooseNextEntry(frmChild& sheet)
    {
        press(Qt::Key_Down, Qt::AltModifier);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        if (cellEditor(sheet))
            press(Qt::Key_Return);
    }

    static void typeInto(frmChild& sheet, int row, const QString& text)
    {
        clickCell(sheet, row, 1);
        clickCell(sheet, row, 1);
        press(Qt::Key_End);
        for (int typed = cell(sheet, row, 1).size(); typed > 0; --typed)
            press(Qt::Key_Backspace);
        type(text);
        press(Qt::Key_Return);
    }

    static QString field(const QString& sql, int position)
    {
        auto rows = gdbWork->openRecordset(sql);
        return rows->eof() ? QStringLiteral("<no record>") : rows->field(position).textOr("~");
    }
};

TEST_F(IpSettingsJourney, AnAddressOf830IsSavedOffLineWithoutTheResetQuestion)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(830);
    screenshot(&sheet, "mmc830");
    typeInto(sheet, 1, "192.168.0.10");
    EXPECT_EQ(cell(sheet, 1, 1), "192.168.0.10");
    save();
    EXPECT_EQ(field("SELECT * FROM 830", 0), "192");
    EXPECT_EQ(field("SELECT * FROM 830", 3), "10");
    EXPECT_EQ(field("SELECT * FROM 830", 16), "0");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(IpSettingsJourney, APortAndAChoiceOf837StandAfterReopeningAndReach834)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(837);
    screenshot(&sheet, "mmc837");
    typeInto(sheet, 17, "1730");
    EXPECT_EQ(cell(sheet, 17, 1), "1730");
    clickCell(sheet, 20, 1);
    const QString before = cell(sheet, 20, 1);
    chooseNextEntry(sheet);
    const QString chosen = cell(sheet, 20, 1);
    ASSERT_NE(chosen, before);
    save();
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(837);
    EXPECT_EQ(cell(again, 17, 1), "1730");
    EXPECT_EQ(cell(again, 20, 1), chosen);
    screenshot(&again, "mmc837_reopened");
    closeSheet(again);
    EXPECT_EQ(field("SELECT * FROM 834", 14), "6");   // 1730 = 6 * 256 + 194
    EXPECT_EQ(field("SELECT * FROM 834", 15), "194");

    frmChild& settings = openSheetByMouse(834);
    EXPECT_EQ(cell(settings, 15, 1), "1730");
    screenshot(&settings, "mmc834");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(settings);
}

}  // namespace
