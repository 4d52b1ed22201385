// The station class and trunk sheets as a technician uses them on mkfixture's file: a code typed
// into the class port matrix of MMC 321 gives every station and table its record; the trunk
// overview of MMC 409 switched to its "Trunk Group" view with the group selector; dial digits
// typed as a trunk's night destination on MMC 406 come back as typed; the line class pair of MMC
// 315 refuses one station twice and keeps a partner of the same line class.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QComboBox>

namespace {

class ClassAndTrunkJourney : public JourneyTest {
protected:
    static std::vector<QStringList> records(const QString& sql)
    {
        std::vector<QStringList> result;
        auto rows = gdbWork->openRecordset(sql);
        for (; !rows->eof(); rows->moveNext()) {
            QStringList fields;
            for (int f = 0; f < rows->fieldCount(); ++f)
                fields << rows->field(f).textOr("~");
            result.push_back(fields);
        }
        return result;
    }

    // The group selector's list opened by a click on its arrow; End and Return take the last entry.
    static void chooseLastGroup(frmChild& sheet)
    {
        QComboBox* group = sheet.cboGroupBox();
        click(group, QPoint(group->rect().right() - 4, group->rect().center().y()));
        press(Qt::Key_End);
        press(Qt::Key_Return);
    }
};

TEST_F(ClassAndTrunkJourney, ACodeTypedIntoTheClassPortMatrixGivesEveryCellItsRecord)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(321);
    const int stations = sheet.grdForm().Rows() - 1;
    ASSERT_GT(stations, 0);
    clickCell(sheet, 1, 3);
    type("Q7");
    press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, 1, 3), "Q7");
    save();
    screenshot(&sheet, "mmc321");
    EXPECT_EQ(int(records("SELECT * FROM 321").size()), stations * 4);
    EXPECT_EQ(records("SELECT code FROM 321 WHERE port_no = 0 AND table_no = 1"), std::vector<QStringList>({{"Q7"}}));
    EXPECT_EQ(records("SELECT code FROM 321 WHERE port_no = 18 AND table_no = 0"), std::vector<QStringList>({{"A12"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(ClassAndTrunkJourney, TheTrunkOverviewShowsTheTrunkGroupsOfEachTrunk)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(409);
    screenshot(&sheet, "mmc409_position");
    EXPECT_EQ(cell(sheet, 1, 0), "701");
    EXPECT_EQ(cell(sheet, 1, 1), "LCO Trunk");
    EXPECT_EQ(cell(sheet, 3, 1), "VoIP Trunk") << "a port beyond the card slots";

    chooseLastGroup(sheet);
    ASSERT_EQ(sheet.cboGroupBox()->currentText(), "Trunk Group");
    screenshot(&sheet, "mmc409_trunk_group");
    ASSERT_EQ(sheet.grdForm().Cols(), 31);
    EXPECT_EQ(cell(sheet, 0, 30), "30");
    EXPECT_EQ(cell(sheet, 1, 1), "Yes");
    EXPECT_EQ(cell(sheet, 1, 2), "No");
    EXPECT_EQ(cell(sheet, 2, 1), "No");
    EXPECT_EQ(cell(sheet, 2, 2), "Yes");

    clickCell(sheet, 1, 1);
    type("1");
    EXPECT_EQ(cellEditor(sheet), nullptr) << "display only";
    EXPECT_EQ(cell(sheet, 1, 1), "Yes");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(ClassAndTrunkJourney, DigitsTypedAsATrunkDestinationComeBackAsTyped)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(406);
    EXPECT_EQ(cell(sheet, 1, 2), "218") << "the reception's port";
    EXPECT_EQ(cell(sheet, 1, 3), "9") << "the packed digit 9";
    clickCell(sheet, 1, 3);
    type("*12");
    press(Qt::Key_Return);
    save();
    EXPECT_EQ(records("SELECT day_dest, night_dest FROM 406 WHERE port_no = 48"),
              std::vector<QStringList>({{"18", "-8496"}}));
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(406);
    EXPECT_EQ(cell(again, 1, 3), "*12");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(again);
}

TEST_F(ClassAndTrunkJourney, TheLineClassPairRefusesTheSameStationTwiceAndKeepsItsPartner)
{
    startOnFixture();
    frmChild& sheet = openSheetByMouse(315);
    EXPECT_EQ(cell(sheet, 1, 0), "230");
    EXPECT_EQ(cell(sheet, 1, 1), "");
    clickCell(sheet, 1, 1);
    {
        dialogs::Script user;
        user.answer(dialogs::OK);
        type("230");
        press(Qt::Key_Return);
        ASSERT_EQ(user.prompts().size(), 1u);
        EXPECT_EQ(user.prompts()[0].text, LoadTitleString(2036));
        EXPECT_EQ(cell(sheet, 1, 1), "");
    }
    dialogs::Script unexpected;
    if (cellEditor(sheet))
        press(Qt::Key_Escape);
    clickCell(sheet, 1, 1);
    type("231");
    press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, 1, 1), "231");
    save();
    screenshot(&sheet, "mmc315");
    EXPECT_EQ(records("SELECT * FROM 315"), std::vector<QStringList>({{"176", "177"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

}  // namespace
