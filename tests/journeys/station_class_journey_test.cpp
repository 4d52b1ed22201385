// The station class sheets as a technician uses them on mkfixture's file: the permissions of
// MMC 300 with their two-line titles, a choice made in the grid and saved; MMC 304 switched to
// the all choice with the group selector, a feature denied and saved into every class; a
// presence group of MMC 303 refusing a station that leads another group.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QComboBox>

namespace {

class StationClassJourney : public JourneyTest {
protected:
    // Alt+Down opens the cell's list; the arrow moves to the next entry and Return takes it.
    static void chooseNextEntry(frmChild& sheet, int key = Qt::Key_Down)
    {
        press(Qt::Key_Down, Qt::AltModifier);
        press(key);
        press(Qt::Key_Return);
        if (cellEditor(sheet))
            press(Qt::Key_Return);
    }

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
};

TEST_F(StationClassJourney, APermissionChosenInTheGridIsSavedAndShownAgain)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(300);
    EXPECT_EQ(cell(sheet, 0, 2), "Trunk\r\nAccess");
    screenshot(&sheet, "mmc300");
    clickCell(sheet, 1, 2);
    const QString before = cell(sheet, 1, 2);
    chooseNextEntry(sheet, before == "Denied" ? Qt::Key_Down : Qt::Key_Up);
    const QString chosen = cell(sheet, 1, 2);
    ASSERT_NE(chosen, before);
    save();
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(300);
    EXPECT_EQ(cell(again, 1, 2), chosen);
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(again);
}

TEST_F(StationClassJourney, TheAllChoiceOf304SavesTheFeaturesIntoEveryClass)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(304);
    screenshot(&sheet, "mmc304");
    QComboBox* group = sheet.cboGroupBox();
    click(group, QPoint(group->rect().right() - 4, group->rect().center().y()));   // its arrow opens the list
    press(Qt::Key_End);
    press(Qt::Key_Return);
    ASSERT_EQ(group->currentText().trimmed(), LoadTitleString(8612));
    EXPECT_EQ(cell(sheet, 1, 0), "101");
    EXPECT_EQ(cell(sheet, 1, 1), "Allowed");

    clickCell(sheet, 1, 1);
    chooseNextEntry(sheet, Qt::Key_Up);
    ASSERT_EQ(cell(sheet, 1, 1), "Denied");
    save();
    screenshot(&sheet, "mmc304_all_classes");
    const std::vector<QStringList> saved = records("SELECT port_no, flags1, flags2, flags26 FROM 304 ORDER BY port_no");
    ASSERT_EQ(saved.size(), 100u);
    EXPECT_EQ(saved.front(), QStringList({"0", "254", "255", "255"}));
    EXPECT_EQ(saved.back(), QStringList({"99", "254", "255", "255"}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(StationClassJourney, APresenceGroupRefusesTheLeaderOfAnotherGroup)
{
    startOnFixture();
    frmChild& sheet = openSheetByMouse(303);
    const QString otherLeader = cell(sheet, 1, 2);
    ASSERT_FALSE(otherLeader.isEmpty());
    const QString own = cell(sheet, 2, 2);
    clickCell(sheet, 2, 2);
    dialogs::Script user;
    user.answer(dialogs::OK);
    type(otherLeader);
    press(Qt::Key_Return);
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text, LoadTitleString(2036));
    EXPECT_EQ(cell(sheet, 2, 2), own);
    closeSheet(sheet);
}

}  // namespace
