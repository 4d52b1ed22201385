// The dial code pages of MMC 709 and the route zones of MMC 712 as a technician uses them on the
// fixture file: the page selector switches the sheet between 709, 7091 and 7092 with the rows of
// each page, the emergency page saves a code and the destination station chosen from its list,
// and a route chosen in the selector saves a zone's station. Both are photographed.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QComboBox>

#include <cstdlib>

namespace {

class DialCodesJourney : public JourneyTest {
protected:
    // The first station of the cell's list: Alt+Down, Down to the entry after `skipped`, Return.
    static QString chooseFirstStation(frmChild& sheet, int row, int col, int skipped)
    {
        clickCell(sheet, row, col);
        if (cellEditor(sheet))
            press(Qt::Key_Escape);
        press(Qt::Key_Down, Qt::AltModifier);
        auto* list = qobject_cast<QComboBox*>(cellEditor(sheet));
        if (!list)
            return {};
        press(Qt::Key_Home);
        for (int i = 0; i < skipped; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
        if (cellEditor(sheet))
            press(Qt::Key_Return);
        return cell(sheet, row, col);
    }
};

TEST_F(DialCodesJourney, ThePageSelectorSwitchesTheCodesAndTheEmergencyPageSavesItsDestination)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(709);
    EXPECT_EQ(sheet.grdForm().Rows(), 6);
    typeInCell(sheet, 1, 1, "9");
    save();

    const struct {
        int downs;
        int mmc;
        int rows;
    } pages[] = {{1, 7091, 11}, {1, 7092, 10}, {-2, 709, 6}};
    for (const auto& page : pages) {
        chooseInSelector(sheet.cboGroupBox(), page.downs);
        EXPECT_EQ(sheet.MmcNumber(), page.mmc);
        EXPECT_EQ(sheet.grdForm().Rows(), page.rows) << page.mmc;
        if (page.mmc == 7092) {
            EXPECT_EQ(cell(sheet, 9, 0), "Destination");
            EXPECT_EQ(cell(sheet, 9, 1), "None");
            typeInCell(sheet, 1, 1, "1122334455667788");
            const QString station = chooseFirstStation(sheet, 9, 1, 1);
            ASSERT_FALSE(station.isEmpty());
            ASSERT_NE(station, "None");
            screenshot(window_, "mmc7092");
            clickToolbarButton(sheet, kCmdSave);
            EXPECT_EQ(recordsOfSavedFile("SELECT entry_no, code FROM 7092 WHERE tenant_no = 0 ORDER BY entry_no"),
                      (std::vector<QStringList>{{"0", "11223344556677"}, {"200", portOfStation(station)}}));
        }
    }
    EXPECT_EQ(cell(sheet, 1, 1), "9");
    EXPECT_EQ(recordsOfSavedFile("SELECT entry_no, code FROM 709 WHERE tenant_no = 0"), (std::vector<QStringList>{{"0", "9"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(DialCodesJourney, TheEmergencyPageOpensFromTheTreeOnItsOwnRows)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(7092);
    EXPECT_EQ(sheet.grdForm().Rows(), 10);
    EXPECT_EQ(sheet.cboGroup().Text(), "Emergency");
    EXPECT_EQ(cell(sheet, 9, 0), "Destination");
    typeInCell(sheet, 2, 1, "112");
    save();
    EXPECT_EQ(recordsOfSavedFile("SELECT entry_no, code FROM 7092 WHERE tenant_no = 0 ORDER BY entry_no"),
              (std::vector<QStringList>{{"0", "112"}, {"200", "-32768"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(DialCodesJourney, ARouteChosenInTheSelectorSavesAZoneStation)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(712);
    chooseInSelector(sheet.cboGroupBox(), 4);
    ASSERT_EQ(sheet.cboGroup().Text(), "5");
    EXPECT_EQ(cell(sheet, 3, 0), "1");
    const QString station = chooseFirstStation(sheet, 3, 1, 0);
    ASSERT_FALSE(station.isEmpty());
    typeInCell(sheet, 3, 2, "3");
    screenshot(window_, "mmc712");
    clickToolbarButton(sheet, kCmdSave);
    EXPECT_EQ(recordsOfSavedFile("SELECT route_no, zone_no, lcr_class, port, table_no FROM 712 WHERE tenant_no = 0 AND "
                     "zone_no = 0 AND lcr_class = 0"),
              (std::vector<QStringList>{{"4", "0", "0", portOfStation(station), "2"}}));
    EXPECT_EQ(recordsOfSavedFile("SELECT * FROM 712 WHERE route_no <> 4"), std::vector<QStringList>{});
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
