// The station IP, IP port type and WLAN sheets as a technician uses them on mkfixture's file,
// off-line: a type chosen from the list of MMC 844 gives the port the device of its type in
// the dial number plan; a MAC address and hot line digits typed into MMC 846 are stored and
// shown again after reopening; a user typed into 842, an address typed into an entry of 848
// and the system switch chosen in the selector of 849 are stored.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

#include <gmock/gmock.h>

namespace {

constexpr int kTypeCol = 2;
constexpr int kMacCol = 9;
constexpr int kHotLineCol = 15;

class WlanSheetsJourney : public JourneyTest {
protected:
    static QString field(const QString& sql, int position)
    {
        auto rows = gdbWork->openRecordset(sql);
        return rows->eof() ? QStringLiteral("<no record>") : rows->field(position).textOr("~");
    }
};

TEST_F(WlanSheetsJourney, ATypeChosenIn844GivesThePortTheDeviceOfTheType)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(844);
    screenshot(&sheet, "mmc844");
    // The two IP stations of the lobby, both of the first type.
    ASSERT_EQ(cell(sheet, 1, 0), "176");
    EXPECT_EQ(cell(sheet, 1, 1), "230");
    EXPECT_EQ(cell(sheet, 2, 0), "177");
    EXPECT_EQ(cell(sheet, 2, kTypeCol), "IP Station");
    clickCell(sheet, 2, kTypeCol);
    chooseNextEntry(sheet);
    EXPECT_EQ(cell(sheet, 2, kTypeCol), "IP Keyset");
    screenshot(&sheet, "mmc844-chosen");
    save();
    EXPECT_EQ(field("SELECT * FROM 844 WHERE port_no = 177", 1), "1");
    EXPECT_EQ(field("SELECT * FROM 724 WHERE port_no = 177", 1), "69");
    EXPECT_EQ(field("SELECT * FROM 844 WHERE port_no = 176", 1), "0");
    EXPECT_EQ(field("SELECT * FROM 724 WHERE port_no = 176", 1), "65");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(WlanSheetsJourney, AMacAddressAndHotLineDigitsTypedInto846StandAfterReopening)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(846);
    ASSERT_EQ(cell(sheet, 1, 0), "176");
    EXPECT_EQ(cell(sheet, 1, 14), "None");
    typeIntoCell(sheet, 1, kMacCol, "001aabff0910");
    typeIntoCell(sheet, 1, kHotLineCol, "*12");
    screenshot(&sheet, "mmc846");
    save();
    const QString port176 = QStringLiteral("SELECT * FROM 846 WHERE port_no = 176");
    EXPECT_EQ(field(port176, 11), "0");
    EXPECT_EQ(field(port176, 12), "26");
    EXPECT_EQ(field(port176, 13), "171");
    EXPECT_EQ(field(port176, 16), "16");
    EXPECT_EQ(field(port176, 25), "-8496");   // *, 1, 2 and an unused nibble: 0xA12F under the sign rule
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(846);
    EXPECT_EQ(cell(again, 1, kMacCol), "001AABFF0910");
    EXPECT_EQ(cell(again, 1, kHotLineCol), "*12");
    EXPECT_EQ(cell(again, 1, 14), "G.711 A-law");   // None saves the first codec
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(again);
}

TEST_F(WlanSheetsJourney, AUserOf842AnAddressOf848AndTheSystemSwitchOf849AreStored)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& settings = openSheetByMouse(842);
    EXPECT_EQ(cell(settings, 1, 2), "DHCP");
    EXPECT_EQ(cell(settings, 1, 4), "230");   // no record yet: the station number
    typeIntoCell(settings, 1, 4, "Desk");
    screenshot(&settings, "mmc842");
    save();
    EXPECT_EQ(field("SELECT * FROM 842 WHERE port_no = 176", 6), "Desk");
    EXPECT_EQ(field("SELECT * FROM 842 WHERE port_no = 177", 6), "231");
    closeSheet(settings);

    frmChild& entries = openSheetByMouse(848);
    EXPECT_EQ(cell(entries, 1, 2), "No Port");
    typeIntoCell(entries, 1, 3, "10.0.0.9");
    screenshot(&entries, "mmc848");
    save();
    const QString first = QStringLiteral("SELECT * FROM 848 WHERE item = 0 AND index = 0");
    EXPECT_EQ(field(first, 4), "10");
    EXPECT_EQ(field(first, 7), "9");
    EXPECT_EQ(field(first, 2), "255");
    closeSheet(entries);

    frmChild& switches = openSheetByMouse(849);
    EXPECT_EQ(switches.cboGroup().Text(), "Off");
    EXPECT_EQ(cell(switches, 1, 2), "Off");
    chooseGroupEntry(switches, 1);
    EXPECT_EQ(switches.cboGroup().Text(), "On");
    screenshot(&switches, "mmc849");
    clickToolbarButton(switches, kCmdSave);   // the selector keeps the keys: the toolbar saves
    EXPECT_EQ(field("SELECT * FROM 849 WHERE port_no = 0", 2), "1");
    EXPECT_EQ(field("SELECT * FROM 849 WHERE port_no = 176", 2), "0");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(switches);
}

}  // namespace
