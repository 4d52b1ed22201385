// The group sheets as a technician uses them on mkfixture's file: the group numbers of MMC 614
// in its second station set, where a number of the first set is refused, and the member lists
// of MMC 615: a mode chosen from the list, a member typed below the fixture's two, a member
// typed twice refused. Both sheets are photographed.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QComboBox>

namespace {

class GroupSheetsJourney : public JourneyTest {};

TEST_F(GroupSheetsJourney, TheSecondStationSetTakesItsOwnGroupNumbers)
{
    startOnFixture();
    frmChild& sheet = openSheetByMouse(614);
    EXPECT_EQ(cell(sheet, 1, 0), "18") << "the keysets come first";
    EXPECT_EQ(cell(sheet, 1, 2), "1");
    chooseInSelector(sheet.cboGroupBox(), 1);
    ASSERT_EQ(sheet.cboGroup().Text(), "Single-Line Phones");
    EXPECT_EQ(cell(sheet, 1, 0), "0");
    EXPECT_EQ(cell(sheet, 1, 1), "200");
    EXPECT_EQ(cell(sheet, 1, 2), "101");

    {
        dialogs::Script user;
        user.answer(dialogs::OK);
        typeInCell(sheet, 2, 2, "50");
        EXPECT_EQ(user.prompts().size(), 1u) << "a group of the keysets";
        EXPECT_EQ(cell(sheet, 2, 2), "");
        press(Qt::Key_Escape);
    }
    dialogs::Script unexpected;
    typeInCell(sheet, 2, 2, "150");
    EXPECT_EQ(cell(sheet, 2, 2), "150");
    screenshot(&sheet, "mmc614_second_set");
    clickToolbarButton(sheet, kCmdSave);
    EXPECT_EQ(firstRecordOfQuery("SELECT group_no FROM 614 WHERE port_no = 1"), QStringList({"149"}));
    EXPECT_EQ(firstRecordOfQuery("SELECT group_no FROM 614 WHERE port_no = 18"), QStringList({"0"}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(GroupSheetsJourney, AMemberListTakesANewMemberOnceAndItsMode)
{
    startOnFixture();
    frmChild& sheet = openSheetByMouse(615);
    EXPECT_EQ(cell(sheet, 1, 1), "Circular");
    EXPECT_EQ(cell(sheet, 30, 1), "218");
    EXPECT_EQ(cell(sheet, 31, 1), "219");
    EXPECT_EQ(cell(sheet, 30, 0), "Member1");
    screenshot(&sheet, "mmc615");

    {
        dialogs::Script user;
        user.answer(dialogs::OK);
        typeInCell(sheet, 32, 1, "218");
        EXPECT_EQ(user.prompts().size(), 1u) << "a member stands once in its group";
        EXPECT_EQ(cell(sheet, 32, 1), "");
        press(Qt::Key_Escape);
    }
    dialogs::Script unexpected;
    typeInCell(sheet, 32, 1, "200");
    EXPECT_EQ(cell(sheet, 32, 1), "200");
    clickCell(sheet, 1, 1);
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
    EXPECT_EQ(cell(sheet, 1, 1), "Ring All");
    save();
    EXPECT_EQ(firstRecordOfQuery("SELECT group_no, seq_no, mode, count, member0, member1, member2, member3 FROM 615 "
                     "WHERE group_no = 0"),
              QStringList({"0", "0", "2", "3", "18", "19", "0", "-32768"}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

}  // namespace
