// The halt sheet (810), the IP port types (822) and the slot port values (803) as a technician
// uses them on the fixture file: the card level lists the cards of slots 1-8 of each cabinet and
// a halt chosen there stands; a phone type chosen for an IP port shows its device at once and
// reaches the dial number plan; a number typed for a port is stored one lower.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>

namespace {

class SlotSheetsJourney : public JourneyTest {
protected:
    static std::vector<QStringList> stored(const QString& sql)
    {
        std::vector<QStringList> records;
        for (auto rows = gdbWork->openRecordset(sql); !rows->eof(); rows->moveNext()) {
            QStringList fields;
            for (int f = 0; f < rows->fieldCount(); ++f)
                fields << rows->field(f).textOr("~");
            records.push_back(fields);
        }
        return records;
    }

    static std::vector<QStringList> rowsOf(frmChild& sheet)
    {
        const grid::GridModel& grid = sheet.grdForm();
        std::vector<QStringList> rows;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            QStringList texts;
            for (int c = 0; c < grid.Cols(); ++c)
                texts << grid.TextMatrix(r, c);
            rows.push_back(texts);
        }
        return rows;
    }
};

// The main board's ports: single-line stations, port 17 the paging output; each numbered 1.
std::vector<QStringList> mainBoardRows()
{
    std::vector<QStringList> rows;
    for (int port = 0; port < 17; ++port)
        rows.push_back({QString::number(port), "SLT", "1"});
    rows.push_back({"17", "External Paging", "1"});
    return rows;
}

TEST_F(SlotSheetsJourney, ACardHaltChosenAtTheCardLevelStandsAndClearsTheOtherLevels)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(810);
    EXPECT_EQ(cell(sheet, 0, 0), "System");
    EXPECT_EQ(rowsOf(sheet), (std::vector<QStringList>{{"Halt", "", "", "No"}}));
    chooseGroupEntry(sheet, 2);
    EXPECT_EQ(cell(sheet, 0, 0), "Cabinet No");
    // Slot 9's 16SLI is not a card of the halt sheet; the unknown card of cabinet 2 has no name.
    EXPECT_EQ(rowsOf(sheet), (std::vector<QStringList>{{"1", "1", "MCP", "No"},
                                                       {"1", "4", "AXIO3", "No"},
                                                       {"1", "5", "8LCO", "No"},
                                                       {"1", "6", "4DID", "No"},
                                                       {"1", "7", "4E&M", "No"},
                                                       {"2", "1", "", "No"},
                                                       {"2", "2", "T1", "No"},
                                                       {"2", "3", "4VMS", "No"},
                                                       {"2", "5", "4LCO2", "No"},
                                                       {"2", "6", "8DID", "No"}}));
    clickAndChooseInCell(sheet, 3, 3, 1);
    EXPECT_EQ(cell(sheet, 3, 3), "Yes");
    screenshot(window_, "mmc810_card_level");
    save();
    EXPECT_EQ(stored("SELECT * FROM 810 WHERE type <> 0"), (std::vector<QStringList>{{"3", "0", "4"}}));
    EXPECT_EQ(stored("SELECT * FROM 810").size(), 10u);
    chooseGroupEntry(sheet, 1);
    EXPECT_EQ(rowsOf(sheet), (std::vector<QStringList>{{"1", "", "", "No"}, {"2", "", "", "No"}}));
    chooseGroupEntry(sheet, 2);
    EXPECT_EQ(cell(sheet, 3, 3), "Yes");
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(SlotSheetsJourney, APhoneTypeChosenForAnIpPortShowsItsDeviceAndReachesThePlan)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(822);
    EXPECT_EQ(rowsOf(sheet), (std::vector<QStringList>{{"144", "5", "250", "IP Phone"}}));
    clickAndChooseInCell(sheet, 1, 3, 4);
    EXPECT_EQ(cell(sheet, 1, 3), "IP Keyset 8");
    save();
    EXPECT_EQ(cell(sheet, 1, 1), "47") << "the save shows the new device";
    screenshot(window_, "mmc822_saved");
    EXPECT_EQ(stored("SELECT * FROM 822"), (std::vector<QStringList>{{"144", "4"}}));
    EXPECT_EQ(stored("SELECT device FROM 724 WHERE port_no = 144"), (std::vector<QStringList>{{"47"}}));
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(822);
    EXPECT_EQ(rowsOf(again), (std::vector<QStringList>{{"144", "47", "250", "IP Keyset 8"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(SlotSheetsJourney, ANumberTypedForAPortOfTheMainBoardIsStoredOneLower)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(803);
    EXPECT_EQ(rowsOf(sheet), mainBoardRows());
    clickCell(sheet, 2, 2);
    type("12");
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cell(sheet, 2, 2), "12");
    screenshot(window_, "mmc803_typed");
    save();
    const std::vector<QStringList> ports = stored("SELECT * FROM 803 ORDER BY port_no");
    ASSERT_EQ(ports.size(), 18u);
    EXPECT_EQ(ports[0], (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(ports[1], (QStringList{"0", "0", "1", "11"}));
    chooseGroupEntry(sheet, 8);
    EXPECT_EQ(rowsOf(sheet), (std::vector<QStringList>{{"0", "SLT", "1"}, {"1", "SLT", "1"}})) << "slot 9's ports";
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
