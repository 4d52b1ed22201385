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

class GroupSheetsJourney : public JourneyTest {
protected:
    static void chooseInSelector(QComboBox* selector, int downs)
    {
        click(selector, selector->rect().center());
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
    }

    static void typeInto(frmChild& sheet, int row, int col, const QString& text)
    {
        clickCell(sheet, row, col);
        if (!cellEditor(sheet))
            clickCell(sheet, row, col);
        type(text);
        press(Qt::Key_Return);
    }

    static QStringList stored(const QString& sql)
    {
        auto rows = gdbWork->openRecordset(sql);
        QStringList values;
        for (int f = 0; !rows->eof() && f < rows->fieldCount(); ++f)
            values << rows->field(f).textOr("~");
        return values;
    }
};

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
        typeInto(sheet, 2, 2, "50");
        EXPECT_EQ(user.prompts().size(), 1u) << "a group of the keysets";
        EXPECT_EQ(cell(sheet, 2, 2), "");
        press(Qt::Key_Escape);
    }
    dialogs::Script unexpected;
    typeInto(sheet, 2, 2, "150");
    EXPECT_EQ(cell(sheet, 2, 2), "150");
    screenshot(&sheet, "mmc614_second_set");
    clickToolbarButton(sheet, kCmdSave);
    EXPECT_EQ(stored("SELECT group_no FROM 614 WHERE port_no = 1"), QStringList({"149"}));
    EXPECT_EQ(stored("SELECT group_no FROM 614 WHERE port_no = 18"), QStringList({"0"}));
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
        typeInto(sheet, 32, 1, "218");
        EXPECT_EQ(user.prompts().size(), 1u) << "a member stands once in its group";
        EXPECT_EQ(cell(sheet, 32, 1), "");
        press(Qt::Key_Escape);
    }
    dialogs::Script unexpected;
    typeInto(sheet, 32, 1, "200");
    EXPECT_EQ(cell(sheet, 32, 1), "200");
    clickCell(sheet, 1, 1);
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    if (cellEditor(sheet))
        press(Qt::Key_Return);
    EXPECT_EQ(cell(sheet, 1, 1), "Ring All");
    save();
    EXPECT_EQ(stored("SELECT group_no, seq_no, mode, count, member0, member1, member2, member3 FROM 615 "
                     "WHERE group_no = 0"),
              QStringList({"0", "0", "2", "3", "18", "19", "0", "-32768"}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

}  // namespace
