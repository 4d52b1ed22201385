// The I/O ports (804) and the level block behind its master switch (816) as a technician uses
// them on the fixture file: a use chosen for a spare port with its time typed, and the switch
// turned off with a level chosen, each stored by the save.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Both helpers are found before any of the same name in the base or in journey.h, so a call to
// stored or typeInCell in these tests means the versions below.
class IoPortAndLevelJourney : public JourneyTest {
protected:
    // Only the first record is read. Without a record the list is empty, so a comparison with
    // expected fields fails cleanly.
    static QStringList stored(const QString& sql)
    {
        auto rows = gdbWork->openRecordset(sql);
        QStringList fields;
        if (!rows->eof()) {
            for (int f = 0; f < rows->fieldCount(); ++f)
                fields << rows->field(f).textOr("~");
        }
        return fields;
    }

    // Return commits the entry, and the pending events are run before the caller reads the cell.
    static void typeInCell(frmChild& sheet, int row, int col, const QString& text)
    {
        clickCell(sheet, row, col);
        type(text);
        press(Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(IoPortAndLevelJourney, ASparePortTakesAUseAndATime)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(804);
    EXPECT_EQ(cell(sheet, 1, 0), "1");
    EXPECT_EQ(cell(sheet, 1, 1), "PC LINK");
    EXPECT_EQ(cell(sheet, 2, 1), "SMDR");
    EXPECT_EQ(cell(sheet, 3, 1), "NOT USED");
    clickAndChooseInCell(sheet, 3, 1, 3);   // past the PC link and SMDR, which other ports use
    EXPECT_EQ(cell(sheet, 3, 1), "TELLAR");
    typeInCell(sheet, 3, 8, "900");
    EXPECT_EQ(cell(sheet, 3, 8), "900");
    clickAndChooseInCell(sheet, 3, 3, 1);
    EXPECT_EQ(cell(sheet, 3, 3), "19200");
    screenshot(window_, "mmc804_tellar_port");
    save();
    // The third row of the sheet is stored as ioport 2, because the table counts the ports from 0.
    // The 3 is the chosen use and the 900 the typed time. The record of ioport 1 is read too, to
    // show that the time did not land on the neighbour.
    EXPECT_EQ(stored("SELECT * FROM 804 WHERE ioport = 2"), QStringList({"2", "3", "0", "6", "3", "0", "66", "0", "900"}));
    EXPECT_EQ(stored("SELECT time FROM 804 WHERE ioport = 1"), QStringList({"300"}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(IoPortAndLevelJourney, TheSwitchTurnedOffAndALevelChosenAreStored)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(816);
    QComboBox* selector = sheet.cboGroupBox();
    EXPECT_EQ(selector->currentText(), "Yes");
    const grid::GridModel& grid = sheet.grdForm();
    // A height of 0 means that the row is hidden.
    EXPECT_EQ(grid.RowHeight(4), 0);
    EXPECT_EQ(grid.RowHeight(10), 0);
    EXPECT_EQ(cell(sheet, 6, 0), "4");
    EXPECT_EQ(cell(sheet, 6, 1), "0");
    click(selector, selector->rect().center());
    // Alt and Down open the list, Home goes to its first entry whatever was current, and Return
    // takes it.
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Home);
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(selector->currentText(), "No");
    EXPECT_EQ(cell(sheet, 1, 2), "8") << "the switch does not refill the sheet";
    // Two steps down the list lead from 8 to 10.
    clickAndChooseInCell(sheet, 1, 2, 2);
    EXPECT_EQ(cell(sheet, 1, 2), "10");
    screenshot(window_, "mmc816_switch_off");
    save();
    const QStringList record = stored("SELECT * FROM 816");
    // Asserted before the fields are read by position, since at(10) needs at least eleven of them.
    ASSERT_EQ(record.size(), 16);
    EXPECT_EQ(record.mid(0, 6), QStringList({"0", "168", "136", "136", "255", "255"}));
    EXPECT_EQ(record.at(10), "255");
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
