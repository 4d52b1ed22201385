// The station group sheets on mkfixture's file as a technician uses them: MMC 601 with a column
// per group port, a member typed below the UCD group's two and a type chosen from the list,
// MMC 607 with the UCD group's row, its exit destination made a program, and MMC 606 with the
// system's speed-dial blocks chosen in its selector. 601 and 607 are photographed.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QComboBox>

namespace {

// Edits three station group sheets with mouse and keys and checks the result twice: in the cells
// and, after a save, in the table of the same number. Each test starts the program on the fixture,
// opens its sheet, changes cells and queries the record, where the words and numbers of the cells
// stand as codes. A script without answers, named unexpected, shows that the valid edits raise no
// message. Two of the tests open the sheet again to see the saved values loaded back.
class StationGroupSheetsJourney : public JourneyTest {};

TEST_F(StationGroupSheetsJourney, AGroupTakesAMemberBelowItsOwnAndANewType)
{
    startOnFixture();
    frmChild& sheet = openSheetByMouse(601);
    ASSERT_EQ(sheet.grdForm().Cols(), 3) << "the two group ports of the tenant";
    EXPECT_EQ(cell(sheet, 1, 2), "501");
    EXPECT_EQ(cell(sheet, 2, 2), "Sales");
    EXPECT_EQ(cell(sheet, 3, 2), "UCD");
    EXPECT_EQ(cell(sheet, 30, 2), "200");
    EXPECT_EQ(cell(sheet, 31, 2), "201");
    EXPECT_EQ(cell(sheet, 32, 2), "");
    EXPECT_EQ(cell(sheet, 30, 0), LoadTitleString(8004) + "1");
    screenshot(&sheet, "mmc601");

    {
        // The script that answers the refusal ends with this block, before the one that expects no
        // prompt begins. Station 200 already stands in row 30, so typing it again in row 32 brings
        // one message and leaves the cell empty.
        dialogs::Script user;
        user.answer(dialogs::OK);
        typeInCell(sheet, 32, 2, "200");
        EXPECT_EQ(user.prompts().size(), 1u) << "a member stands once in its group";
        EXPECT_EQ(cell(sheet, 32, 2), "");
        press(Qt::Key_Escape);
    }
    dialogs::Script unexpected;
    typeInCell(sheet, 32, 2, "205");
    EXPECT_EQ(cell(sheet, 32, 2), "205");
    clickAndChooseInCell(sheet, 3, 2, 1);
    EXPECT_EQ(cell(sheet, 3, 2), "Ring Group");
    save();
    // Members are saved as ports, not as station numbers: 200, 201 and 205 become 0, 1 and 5, and
    // the empty fourth place is -32768. Ring Group is stored as 3.
    EXPECT_EQ(firstRecordOfQuery("SELECT tenant_no, grp_no, type, w7, w8, w9, w10, name FROM 601 WHERE grp_no = 1"),
              QStringList({"0", "1", "3", "0", "1", "5", "-32768", "Sales"}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(StationGroupSheetsJourney, TheUcdGroupsExitGoesToAProgram)
{
    startOnScreen(2800);
    frmChild& sheet = openSheetByMouse(607);
    // Row 2 is the first data row here, so three rows mean a single group.
    ASSERT_EQ(sheet.grdForm().Rows(), 3) << "one UCD group of the tenant";
    EXPECT_EQ(cell(sheet, 2, 0), "1");
    EXPECT_EQ(cell(sheet, 2, 1), "501");
    EXPECT_EQ(cell(sheet, 2, 2), "1") << "no settings yet: the defaults";
    EXPECT_EQ(cell(sheet, 2, 6), "None");

    dialogs::Script unexpected;
    clickAndChooseInCell(sheet, 2, 6, 6);
    EXPECT_EQ(cell(sheet, 2, 6), "Program");
    typeInCell(sheet, 2, 7, "P3");
    EXPECT_EQ(cell(sheet, 2, 7), "P3");
    typeInCell(sheet, 2, 5, "#");
    screenshot(&sheet, "mmc607");
    save();
    // The cells are stored as codes: # as 11, P3 as 2, one less than shown, and Program as 6.
    EXPECT_EQ(firstRecordOfQuery("SELECT tenant_no, grp_no, b5, w6, c7 FROM 607"), QStringList({"0", "1", "11", "2", "6"}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(607);
    EXPECT_EQ(cell(again, 2, 5), "#");
    EXPECT_EQ(cell(again, 2, 7), "P3");
    closeSheet(again);
}

TEST_F(StationGroupSheetsJourney, TheSystemsSpeedDialBlocksAreChosenInTheSelector)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(606);
    ASSERT_EQ(sheet.cboGroup().Text(), "5") << "the fixture's blocks of the system";
    QComboBox* selector = sheet.cboGroupBox();
    click(selector, selector->rect().center());
    // The selector stands at 5, so two steps up reach 3.
    for (int i = 0; i < 2; ++i)
        press(Qt::Key_Up);
    press(Qt::Key_Return);
    ASSERT_EQ(sheet.cboGroup().Text(), "3");
    typeInCell(sheet, 1, 2, "4");
    EXPECT_EQ(cell(sheet, 1, 2), "4");
    const QString port = cell(sheet, 1, 0);
    save();
    // The number chosen in the selector has its own record under port 9999, beside the records of
    // the ports.
    EXPECT_EQ(firstRecordOfQuery("SELECT * FROM 606 WHERE port_no = 9999"), QStringList({"9999", "3"}));
    EXPECT_EQ(firstRecordOfQuery("SELECT blocks FROM 606 WHERE port_no = " + port), QStringList({"4"}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(606);
    EXPECT_EQ(again.cboGroup().Text(), "3");
    closeSheet(again);
}

}  // namespace
