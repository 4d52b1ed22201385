// The trunk sheets of two ports a row as a technician uses them on mkfixture's file: on MMC 425
// the numbering plan of the first loop trunk pair chosen from its list and a gain typed,
// both ports stored; on MMC 426 a station typed as a destination gets its kind by itself, a
// kind without a number chosen from the list, and both come back when the sheet opens again.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "app/derEdevud.h"
#include "shellstate/shell_globals.h"
#include "sheetwin/sheetwin_globals.h"

namespace {

class TrunkPortPairsJourney : public JourneyTest {
protected:
    // Alt+Down opens the cell's list; Home, then Down `downs` times, or End picks an entry,
    // Return takes it.
    static void chooseEntry(frmChild& sheet, int downs)
    {
        press(Qt::Key_Down, Qt::AltModifier);
        press(downs < 0 ? Qt::Key_End : Qt::Key_Home);
        for (int n = 0; n < downs; ++n)
            press(Qt::Key_Down);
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

TEST_F(TrunkPortPairsJourney, ANumberTypeChosenAndAGainTypedStoreBothPortsOfThePair)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(425);
    ASSERT_EQ(cell(sheet, 1, 0), "48");
    EXPECT_EQ(cell(sheet, 1, 1), "701");
    EXPECT_EQ(cell(sheet, 1, 2), "702");
    EXPECT_EQ(cell(sheet, 1, 25), "UNKNOWN") << "no record: the default of the column";

    clickCell(sheet, 1, 7);
    type("12");
    press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, 1, 7), "12");
    clickCell(sheet, 1, 25);
    chooseEntry(sheet, -1);   // UNKNOWN ... EXTEN, the last
    ASSERT_EQ(cell(sheet, 1, 25), "EXTEN");
    save();
    screenshot(&sheet, "mmc425");
    EXPECT_EQ(records("SELECT port_no, b5, b22 FROM 425 WHERE port_no = 48 OR port_no = 49 ORDER BY port_no"),
              (std::vector<QStringList>{{"48", "12", "96"}, {"49", "12", "96"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(425);
    EXPECT_EQ(cell(again, 1, 25), "EXTEN");
    EXPECT_EQ(cell(again, 1, 7), "12");
    closeSheet(again);
}

// The gain cell takes three digits, its field a byte: the save is refused with a message that
// names the cell and the range, nothing is stored and the sheet keeps the typed value.
TEST_F(TrunkPortPairsJourney, AGainBeyondItsFieldIsRefusedByNameAndRange)
{
    startOnScreen(2800);
    frmChild& sheet = openSheetByMouse(425);
    ASSERT_EQ(cell(sheet, 1, 0), "48");
    const std::vector<QStringList> before = records("SELECT * FROM 425 ORDER BY port_no");
    clickCell(sheet, 1, 7);
    type("999");
    press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, 1, 7), "999");

    dialogs::Script user;
    user.answer(dialogs::OK);
    save();
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text,
              text(9511) + "\n" + text(9800).arg("Port No. 48", "Tx Gain", "0", "255"));
    EXPECT_EQ(records("SELECT * FROM 425 ORDER BY port_no"), before);
    EXPECT_EQ(cell(sheet, 1, 7), "999");
    EXPECT_EQ(gbSheetModified, -1) << "the sheet keeps its change";

    typeIntoCell(sheet, 1, 7, "12");
    save();
    EXPECT_EQ(records("SELECT port_no, b5 FROM 425 WHERE port_no = 48 OR port_no = 49 ORDER BY port_no"),
              (std::vector<QStringList>{{"48", "12"}, {"49", "12"}}));
    EXPECT_EQ(user.prompts().size(), 1u);
    closeSheet(sheet);
}

TEST_F(TrunkPortPairsJourney, ATypedStationTakesItsKindAndAKindWithoutNumberIsChosen)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(426);
    ASSERT_EQ(cell(sheet, 1, 0), "48");
    EXPECT_EQ(cell(sheet, 1, 5), "Sequential") << "no record: code 21";

    clickCell(sheet, 1, 8);
    type("201");
    press(Qt::Key_Return);
    ASSERT_EQ(cell(sheet, 1, 8), "201");
    EXPECT_EQ(cell(sheet, 1, 7), "Station") << "the kind written from the number";

    clickCell(sheet, 1, 9);
    chooseEntry(sheet, 4);     // None, Station, Stn Group, Trk Group, Busy
    ASSERT_EQ(cell(sheet, 1, 9), "Busy");
    save();
    screenshot(&sheet, "mmc426");
    EXPECT_EQ(records("SELECT port_no, dest1, kind1, dest2, kind2 FROM 426 WHERE entry_no = 0 AND port_no <= 49 "
                      "ORDER BY port_no"),
              (std::vector<QStringList>{{"48", "1", "1", "-32768", "4"}, {"49", "1", "1", "-32768", "4"}}));
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(426);
    EXPECT_EQ(cell(again, 1, 7), "Station");
    EXPECT_EQ(cell(again, 1, 8), "201");
    EXPECT_EQ(cell(again, 1, 9), "Busy");
    closeSheet(again);
}

}  // namespace
