// The class-of-service features (MMC 701), the entry codes (702), the key characters (704) and
// the system speed-dial list (705) as a technician uses them on the fixture file: settings
// chosen from the cells' lists on a page and a class picked in the selectors (the all entry
// included), codes and names typed, a station chosen from its list, saved with the toolbar and
// read back from the file. 701, 704 and 705 are photographed.

#include "journey.h"

#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/window_controls.h"

#include <QComboBox>

namespace {

using Records = std::vector<QStringList>;

// Edits one sheet per test through its selectors, cell lists and typed text, saves with the
// toolbar and compares the stored records with what was entered. The tests rely on the values
// already in the fixture file, so each first checks a cell it knows. A dialog script without
// answers stands by from before the sheet opens until the end, where it must have recorded no
// prompt.
constexpr int kStationGroupPage = 1;
constexpr int kStationGroups = 8;

class CosAndSpeedDialJourney : public JourneyTest {};

TEST_F(CosAndSpeedDialJourney, AFeatureSetForOneClassAndThenForAllClasses)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(701);
    EXPECT_EQ(cell(sheet, 2, 1), "Call Forward All");
    EXPECT_EQ(cell(sheet, 2, 2), "Enable");   // the fixture's class 1 has it on

    chooseInSelector(sheet.cboGroupBox(), kStationGroupPage);
    ASSERT_EQ(sheet.cboGroup().Text(), "STN Group");
    // One heading row and eight features, numbered 100 to 107 in column 0.
    ASSERT_EQ(sheet.grdForm().Rows(), 1 + kStationGroups);
    EXPECT_EQ(cell(sheet, 1, 0), "100");
    EXPECT_EQ(cell(sheet, 1, 2), "Disable");
    EXPECT_EQ(chooseInCellList(sheet, 1, 2, 1), "Enable");
    screenshot(window_, "mmc701");
    clickToolbarButton(sheet, kCmdSave);
    // Class 1 is stored as cos_no 0. Only feature 100 was switched on, and the other seven are
    // written as 0 as well.
    EXPECT_EQ(recordsOfQuery("SELECT feat_no, setting FROM 701 WHERE cos_no = 0 and feat_no >= 100 ORDER BY feat_no"),
              (Records{{"100", "1"}, {"101", "0"}, {"102", "0"}, {"103", "0"}, {"104", "0"}, {"105", "0"},
                       {"106", "0"}, {"107", "0"}}));

    // Thirty entries down from class 1 passes the remaining classes and lands on the entry for all
    // of them.
    chooseInSelector(sheet.cboTenant().widget(), 30);
    ASSERT_EQ(sheet.cboTenant().Text(), "ALL");
    // Row 2 is feature 101, just saved as 0 for class 1. Showing "Enable" here means the entry for
    // all classes does not take over that class's settings.
    EXPECT_EQ(cell(sheet, 2, 2), "Enable");
    EXPECT_EQ(chooseInCellList(sheet, 2, 2, -1), "Disable");
    screenshot(window_, "mmc701-all");
    clickToolbarButton(sheet, kCmdSave);
    // Thirty classes with eight features each make 240 records. This also keeps the next check
    // from passing merely because nothing was stored.
    EXPECT_EQ(recordsOfQuery("SELECT * FROM 701 WHERE feat_no >= 100 and feat_no < 180").size(), std::size_t(30 * 8));
    // Asks for records that differ from the expected setting, so an empty result means all classes
    // agree. Feature 102 was 0 for class 1 after the first save and must now be 1.
    for (const auto& [feature, setting] : {std::pair{"100", "1"}, std::pair{"101", "0"}, std::pair{"102", "1"}})
        EXPECT_TRUE(recordsOfQuery(QStringLiteral("SELECT * FROM 701 WHERE feat_no = %1 and setting <> %2")
                                       .arg(feature, setting))
                        .empty())
            << feature;
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(CosAndSpeedDialJourney, AnEntryCodeTypedWithItsClassesClosesUpOnTheSave)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(702);
    EXPECT_EQ(cell(sheet, 2, 1), "00");
    EXPECT_EQ(cell(sheet, 2, 3), "Yes");
    // Row 2 is entry 0, so row 4 would be entry 2 with row 3 left blank between them.
    typeInCell(sheet, 4, 1, "9X*");
    EXPECT_EQ(cell(sheet, 4, 1), "9X*");
    EXPECT_EQ(chooseInCellList(sheet, 4, 9, 1, true), "Yes");
    clickToolbarButton(sheet, kCmdSave);
    // The blank row is dropped on saving: "9X*" is stored as entry 1, and the "Yes" from column 9
    // appears as class_h.
    EXPECT_EQ(recordsOfQuery("SELECT entry_no, code, class_a, class_h FROM 702 ORDER BY entry_no"),
              (Records{{"0", "00", "1", "0"}, {"1", "9X*", "0", "1"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(CosAndSpeedDialJourney, AKeyGetsACharacterForItsFirstPress)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(704);
    EXPECT_EQ(cell(sheet, 11, 0), "*");
    EXPECT_EQ(cell(sheet, 3, 1), "None");
    EXPECT_EQ(chooseInCellList(sheet, 3, 1, 1), "A");
    screenshot(window_, "mmc704");
    clickToolbarButton(sheet, kCmdSave);
    // Row 3, column 1 is stored as key_2 of char_no 0, with "A" as 1 and "None" as 0. All five
    // char_no records are written although one cell changed.
    EXPECT_EQ(recordsOfQuery("SELECT char_no, key_1, key_2 FROM 704 ORDER BY char_no"),
              (Records{{"0", "0", "1"}, {"1", "0", "0"}, {"2", "0", "0"}, {"3", "0", "0"}, {"4", "0", "0"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(CosAndSpeedDialJourney, ASpeedDialGetsANameAStationAndDigits)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(705);
    // A heading row and fifty numbers, 500 to 549, which puts 502 in row 3.
    ASSERT_EQ(sheet.grdForm().Rows(), 51);
    EXPECT_EQ(cell(sheet, 1, 0), "500");
    EXPECT_EQ(cell(sheet, 1, 1), "Reception");
    EXPECT_EQ(cell(sheet, 1, 2), "218");
    EXPECT_EQ(cell(sheet, 50, 0), "549");
    typeInCell(sheet, 3, 1, "Lobby");
    const QString station = chooseInCellList(sheet, 3, 2, 0, true);
    // An empty station must stop the test, because the lookup by station below would then match
    // ports that have none.
    ASSERT_FALSE(station.isEmpty());
    typeInCell(sheet, 3, 3, "*12#P");
    screenshot(window_, "mmc705");
    clickToolbarButton(sheet, kCmdSave);
    // The whole list is stored, not just the edited entry.
    EXPECT_EQ(recordsOfQuery("SELECT * FROM 705").size(), std::size_t(50));
    const Records entry = recordsOfQuery("SELECT list_size, spd_no, digits, name FROM 705 WHERE spd_no = 502");
    EXPECT_EQ(entry, (Records{{"50", "502", "*12#P", "Lobby"}}));
    const Records port = recordsOfQuery("SELECT port FROM 705 WHERE spd_no = 502");
    // The record keeps a port rather than the station's number, so the expected port is looked up
    // in 724 by the station that was picked.
    EXPECT_EQ(port, recordsOfQuery("SELECT port_no FROM 724 WHERE tenant1_no = '" + station + "'"));
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
