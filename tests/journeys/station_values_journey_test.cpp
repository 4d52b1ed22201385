// The station sheets of MMC 743 and 748 as a technician uses them on mkfixture's file: on 743 a
// keyset given two other stations, typed and checked against the plan, and a ring mode chosen
// from the list; on 748 a main board port given a number from 5000 on and another one's
// number cleared, which makes the one a single-line station and the other a free station port.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

namespace {

class StationValuesJourney : public JourneyTest {
protected:
    static void typeInto(frmChild& sheet, int row, int col, const QString& text)
    {
        clickCell(sheet, row, col);
        type(text);
        press(Qt::Key_Return);
        QApplication::processEvents();
    }

    // Into the cell's editor with a second click, its text erased with Backspace.
    static void clearCell(frmChild& sheet, int row, int col)
    {
        clickCell(sheet, row, col);
        clickCell(sheet, row, col);
        press(Qt::Key_End);
        for (int typed = cell(sheet, row, col).size(); typed > 0; --typed)
            press(Qt::Key_Backspace);
        press(Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(StationValuesJourney, AKeysetGetsTwoStationsAndARingMode)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(743);
    const int reception = rowOfPort(sheet, "18");
    ASSERT_GT(reception, 0);
    EXPECT_EQ(cell(sheet, reception, 2), "219");
    EXPECT_EQ(cell(sheet, reception, 3), "220");
    EXPECT_EQ(cell(sheet, reception, 4), "Simultaneous");
    const int row = rowOfPort(sheet, "19");
    ASSERT_GT(row, 0);
    EXPECT_EQ(cell(sheet, row, 2), "");
    EXPECT_EQ(cell(sheet, row, 4), "Sequential");

    typeInto(sheet, row, 2, "218");
    typeInto(sheet, row, 3, "201");   // a single-line station may stand in for the keyset
    clickCell(sheet, row, 4);
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_End);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, row, 2), "218");
    ASSERT_EQ(cell(sheet, row, 3), "201");
    ASSERT_EQ(cell(sheet, row, 4), "Simultaneous");
    screenshot(&sheet, "mmc743");
    save();
    EXPECT_EQ(firstRecordOfQuery("SELECT * FROM 743 WHERE port_no = 19"), QStringList({"19", "18", "1", "1"}));
    EXPECT_EQ(firstRecordOfQuery("SELECT * FROM 743 WHERE port_no = 18"), QStringList({"18", "19", "20", "1"}));
    closeSheet(sheet);

    frmChild& again = openSheetByKeys(743);
    EXPECT_EQ(cell(again, row, 2), "218");
    EXPECT_EQ(cell(again, row, 3), "201");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(again);
}

TEST_F(StationValuesJourney, MainBoardPortsAreNumberedFrom5000)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(748);
    ASSERT_EQ(cell(sheet, 1, 0), "0");
    EXPECT_EQ(cell(sheet, 1, 1), "200");
    EXPECT_EQ(cell(sheet, 1, 2), "5012");
    EXPECT_EQ(rowOfPort(sheet, "17"), -1) << "the paging output is no station port";
    const int row = rowOfPort(sheet, "1");
    ASSERT_GT(row, 0);
    EXPECT_EQ(cell(sheet, row, 2), "");

    typeInto(sheet, row, 2, "5020");
    ASSERT_EQ(cell(sheet, row, 2), "5020");
    clearCell(sheet, 1, 2);
    ASSERT_EQ(cell(sheet, 1, 2), "");
    screenshot(&sheet, "mmc748");
    save();
    EXPECT_EQ(firstRecordOfQuery("SELECT * FROM 748 WHERE port_no = 1"), QStringList({"1", "20"}));
    EXPECT_EQ(firstRecordOfQuery("SELECT * FROM 748 WHERE port_no = 0"), QStringList({"0", "255"}));
    EXPECT_EQ(firstRecordOfQuery("SELECT device FROM 724 WHERE port_no = 1"), QStringList({"15"}));
    EXPECT_EQ(firstRecordOfQuery("SELECT device FROM 724 WHERE port_no = 0"), QStringList({"41"}));
    EXPECT_EQ(firstRecordOfQuery("SELECT device_id FROM 8061 WHERE port_no = 0"), QStringList({"41"}));
    closeSheet(sheet);

    frmChild& again = openSheetByKeys(748);
    EXPECT_EQ(cell(again, 1, 2), "");
    EXPECT_EQ(cell(again, row, 2), "5020");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(again);
}

}  // namespace
