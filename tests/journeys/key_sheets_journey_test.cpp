// The key sheets as a technician uses them on the fixture file: the keys of the first digital
// keyset (218, 24 keys) and of the first keyset template open without a message; a key named
// and given a station, typed into the grid and saved, stands in the file.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QComboBox>

namespace {

constexpr int kNameCol = 1;
constexpr int kValueCol = 2;

class KeySheetsJourney : public JourneyTest {
protected:
    static void typeInto(frmChild& sheet, int row, int col, const QString& text)
    {
        clickCell(sheet, row, col);
        type(text);
        press(Qt::Key_Return);
    }
    // Key number, kind and value of the records of a query, read past the program.
    std::vector<QStringList> storedKeys(const QString& sql)
    {
        auto file = db::Database::open(fixturePath_, true);
        std::vector<QStringList> keys;
        for (auto rows = file->openRecordset(sql); !rows->eof(); rows->moveNext())
            keys.push_back({rows->field("key_no").toText(), rows->field("kind").toText(), rows->field("value").toText()});
        return keys;
    }
};

TEST_F(KeySheetsJourney, AStationKeyTypedAndSavedStandsInTheFile)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(722);
    EXPECT_EQ(sheet.cboGroupBox()->currentText(), "218");
    ASSERT_EQ(sheet.grdForm().Rows(), 25) << "a digital keyset has 24 keys";

    typeInto(sheet, 1, kNameCol, "DND");
    typeInto(sheet, 2, kNameCol, "DSS");
    typeInto(sheet, 2, kValueCol, "219");
    EXPECT_EQ(cell(sheet, 2, kValueCol), "219");
    screenshot(window_, "mmc722_keyset_24_keys");
    save();
    EXPECT_TRUE(unexpected.prompts().empty());

    const std::vector<QStringList> keys = storedKeys("SELECT * FROM 722 WHERE port_no = 18 ORDER BY key_no");
    ASSERT_EQ(keys.size(), 24u);
    EXPECT_EQ(keys[0], (QStringList{"0", "1", "-32768"}));
    EXPECT_EQ(keys[1], (QStringList{"1", "17", "19"}));
    EXPECT_EQ(keys[2], (QStringList{"2", "255", "-32768"}));
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(722);
    EXPECT_EQ(cell(again, 2, kNameCol), "DSS");
    EXPECT_EQ(cell(again, 2, kValueCol), "219");
    closeSheet(again);
}

TEST_F(KeySheetsJourney, AKeysetKeySavedStandsInTheTemplate)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(723);
    EXPECT_EQ(sheet.cboGroupBox()->currentText(), "Keyset 24");
    ASSERT_EQ(sheet.grdForm().Rows(), 25);
    typeInto(sheet, 3, kNameCol, "HOLD");
    typeInto(sheet, 4, kNameCol, "RING");
    typeInto(sheet, 4, kValueCol, "*");
    EXPECT_EQ(cell(sheet, 4, kValueCol), "*");
    screenshot(window_, "mmc723_keyset");
    save();
    EXPECT_TRUE(unexpected.prompts().empty());
    const std::vector<QStringList> keys = storedKeys("SELECT * FROM 723 WHERE keyset = 0 ORDER BY key_no");
    ASSERT_EQ(keys.size(), 24u);
    EXPECT_EQ(keys[2], (QStringList{"2", "4", "-32768"}));
    EXPECT_EQ(keys[3], (QStringList{"3", "27", "10"}));
    closeSheet(sheet);
}

}  // namespace
