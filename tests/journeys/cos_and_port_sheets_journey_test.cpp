// The class-of-service table (MMC 823) and the port records (MMC 829) as a technician uses them
// on the fixture file: all classes chosen in the selector start from the defaults and the save
// gives every class the chosen permission; a port chosen in the selector takes typed numbers
// and a choice from a list. Both sheets are photographed.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QComboBox>

#include <cstdlib>

namespace {

constexpr int kAllClassesEntry = 30;
constexpr int kCallForwardAllRow = 1;    // item 0
constexpr int kDirectedPickupRow = 8;    // item 7
constexpr int kValueCol = 2;

class ClassAndPortJourney : public JourneyTest {
protected:
    // The cell's list opened with Alt+Down, moved by `moves` (up when negative), Return.
    static void chooseInCell(frmChild& sheet, int row, int col, int moves)
    {
        clickCell(sheet, row, col);
        press(Qt::Key_Down, Qt::AltModifier);
        for (int i = 0; i < std::abs(moves); ++i)
            press(moves < 0 ? Qt::Key_Up : Qt::Key_Down);
        press(Qt::Key_Return);
        if (cellEditor(sheet))
            press(Qt::Key_Return);
    }
};

TEST_F(ClassAndPortJourney, AllClassesStartFromTheDefaultsAndTheSaveGivesEveryClassTheChoice)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(823);
    EXPECT_EQ(cell(sheet, kDirectedPickupRow, kValueCol), "Denied") << "class 1 as the fixture file has it";
    chooseInSelector(sheet.cboGroupBox(), kAllClassesEntry);
    ASSERT_EQ(sheet.cboGroup().Text(), "ALL");
    EXPECT_EQ(cell(sheet, kDirectedPickupRow, kValueCol), "Allowed") << "all classes start from the defaults";
    chooseInCell(sheet, kCallForwardAllRow, kValueCol, -1);
    EXPECT_EQ(cell(sheet, kCallForwardAllRow, kValueCol), "Denied");
    screenshot(window_, "mmc823_all_classes");
    save();
    EXPECT_EQ(recordsOfSavedFile("SELECT COUNT(*), MIN(item1), MAX(item1), MIN(item8) FROM 823"),
              std::vector<QStringList>({{"30", "0", "0", "1"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(ClassAndPortJourney, APortChosenInTheSelectorKeepsTypedNumbersAndAChoice)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(829);
    EXPECT_EQ(cell(sheet, 4, 1), "192.168.0.19") << "port 19 as the fixture file has it";
    screenshot(window_, "mmc829_port19");
    chooseInSelector(sheet.cboGroupBox(), 2);
    ASSERT_EQ(sheet.cboGroup().Text(), "Port 21");
    EXPECT_EQ(cell(sheet, 1, 1), "G.729") << "a port without a record shows the defaults";
    typeInCell(sheet, 5, 1, "40000");
    typeInCell(sheet, 4, 1, "10.0.0.21");
    chooseInCell(sheet, 16, 1, 1);
    EXPECT_EQ(cell(sheet, 16, 1), "TCP");
    screenshot(window_, "mmc829_port21");
    clickToolbarButton(sheet, kCmdSave);
    EXPECT_EQ(recordsOfSavedFile("SELECT prt_port, ip4, ip7, rtp_port, opt19, keep_alive FROM 829 WHERE prt_port = 21"),
              std::vector<QStringList>({{"21", "10", "21", "-7233", "1", "60"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

}  // namespace
