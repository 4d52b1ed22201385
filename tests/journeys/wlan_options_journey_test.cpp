// The WLAN sheets as a technician uses them on mkfixture's file, off-line: the WLAN page of
// MMC 845 typed into and chosen in, a basic WBS page chosen in the group list, the WBS type
// changed (the sheet opens again on the pages of the new type), and the WBS list of MMC 847.

#include "journey.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QComboBox>

namespace {

// Column 2 holds the values on every page of the 845 sheet used here; the 847 test gives its
// columns by number.
constexpr int kValue = 2;

class WlanOptionsJourney : public JourneyTest {
protected:
    // Both globals outlive a sheet and a test. Changing the WBS type leaves gnWbsType at 1, so
    // without the reset the next test would start on the wrong type.
    void TearDown() override
    {
        gnWbsType = 0;
        gbResetRequired = 0;
        JourneyTest::TearDown();
    }

    // Reads `count` neighbouring fields of the first record from the zero-based position `first`,
    // joined by blanks: fields(sql, 46, 2) gives fields 46 and 47. A query without a record gives
    // a text that no expectation matches, so the failure names its cause.
    static QString fields(const QString& sql, int first, int count)
    {
        auto rows = gdbWork->openRecordset(sql);
        if (rows->eof())
            return QStringLiteral("<no record>");
        QStringList values;
        for (int f = first; f < first + count; ++f)
            values << rows->field(f).textOr("~");
        return values.join(u' ');
    }

    // The position in this list is the number chooseGroupEntry takes: "BASIC WBS 1" stands third
    // and is chosen with 2.
    static QStringList groupEntries(frmChild& sheet)
    {
        QStringList entries;
        QComboBox* groups = sheet.cboGroupBox();
        for (int i = 0; i < groups->count(); ++i)
            entries << groups->itemText(i);
        return entries;
    }

    // All pages share one grid, and the rows of the pages not chosen have height 0, so a row
    // number means the same cell whichever page shows.
    static bool shown(frmChild& sheet, int row) { return sheet.grdForm().shownRowHeight(row) > 0; }
};

// A record of table 845 is found by item_no and wbs_no together: item 0 holds the WLAN page,
// spread over two records, and item 2 a basic WBS.
const QString kFirstWlan = QStringLiteral("SELECT * FROM 845 WHERE item_no = 0 AND wbs_no = 0");
const QString kSecondWlan = QStringLiteral("SELECT * FROM 845 WHERE item_no = 0 AND wbs_no = 1");
const QString kFirstBasicWbs = QStringLiteral("SELECT * FROM 845 WHERE item_no = 2 AND wbs_no = 0");

TEST_F(WlanOptionsJourney, TheWlanPageIsTypedIntoChosenInAndSaved)
{
    startOnFixture();
    // No answer is queued: any message box is only recorded here, and the check at the end fails
    // if there was one.
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(845);
    EXPECT_EQ(cell(sheet, 1, kValue), "*80");
    EXPECT_EQ(cell(sheet, 4, kValue), "Corvanta");
    EXPECT_EQ(QStringList({cell(sheet, 9, kValue), cell(sheet, 10, kValue), cell(sheet, 11, kValue),
                           cell(sheet, 12, kValue)}),
              QStringList({"1", "6", "11", "0"}));
    EXPECT_EQ(cell(sheet, 29, kValue), "Basic WBS");
    EXPECT_EQ(cell(sheet, 30, kValue), "Profile 2");
    EXPECT_EQ(cell(sheet, 31, 1), "WLM 2.1.04");
    EXPECT_EQ(cell(sheet, 43, kValue), "5060");
    EXPECT_FALSE(shown(sheet, 2));
    EXPECT_FALSE(shown(sheet, 81));

    typeIntoCell(sheet, 4, kValue, "Corvanta HQ");
    typeIntoCell(sheet, 12, kValue, "3");
    chooseInCell(sheet, 32, kValue, 1);
    EXPECT_EQ(cell(sheet, 32, kValue), "Enable");
    screenshot(&sheet, "mmc845_wlan");
    save();
    closeSheet(sheet);
    // Text is stored as one character code per field, filled up with blanks: "Corvanta HQ" has 11
    // characters, so the twelfth field is 32.
    EXPECT_EQ(fields(kFirstWlan, 14, 12), "67 111 114 118 97 110 116 97 32 72 81 32");
    EXPECT_EQ(fields(kFirstWlan, 46, 2), "82 16");
    // Field 56 is the WBS type, here 0 for Basic; the test that chooses Combo WBS finds 1 in it.
    EXPECT_EQ(fields(kFirstWlan, 56, 3), "0 1 1");
    // The codes spell "WLM " with its blank, the start of the text shown in row 31.
    EXPECT_EQ(fields(kSecondWlan, 42, 4), "87 76 77 32");
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(WlanOptionsJourney, ABasicWbsPageIsChosenEditedAndSaved)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(845);
    ASSERT_EQ(groupEntries(sheet).mid(0, 3), QStringList({"WLAN", "SIP", "BASIC WBS 1"}));
    // WLAN and SIP come first, which leaves twelve entries for the basic WBS pages.
    EXPECT_EQ(groupEntries(sheet).size(), 14);
    chooseGroupEntry(sheet, 2);
    EXPECT_FALSE(shown(sheet, 1));
    EXPECT_TRUE(shown(sheet, 130));
    EXPECT_EQ(cell(sheet, 121, kValue), "10.0.2.11");
    EXPECT_EQ(cell(sheet, 124, kValue), "00163E0A1B2C");
    EXPECT_EQ(cell(sheet, 125, kValue), "Lobby");
    EXPECT_EQ(cell(sheet, 126, kValue), "6");
    EXPECT_EQ(cell(sheet, 127, kValue), "Profile 2");
    EXPECT_EQ(cell(sheet, 130, kValue), "Floor 1");

    typeIntoCell(sheet, 130, kValue, "Floor 2");
    // The last argument counts steps from the entry shown, not a place in the list: one step from
    // 6 gives 11, while entry 1 would be channel 1.
    chooseInCell(sheet, 126, kValue, 1);   // None, 1, 6, 11: the channels of the WLAN page
    EXPECT_EQ(cell(sheet, 126, kValue), "11");
    screenshot(&sheet, "mmc845_basic_wbs");
    save();
    closeSheet(sheet);
    EXPECT_EQ(fields(kFirstBasicWbs, 40, 2), "11 1");
    // "Floor 2" has seven characters and is filled up to eight fields with a blank.
    EXPECT_EQ(fields(kFirstBasicWbs, 44, 8), "70 108 111 111 114 32 50 32");
    // The MAC address was not edited and must survive the save: 00163E0A1B2C is one byte per
    // field, so 16 hex is 22 and 3E is 62.
    EXPECT_EQ(fields(kFirstBasicWbs, 14, 6), "0 22 62 10 27 44");
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(WlanOptionsJourney, AChangedWbsTypeOpensTheSheetAgainOnItsPages)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(845);
    chooseInCell(sheet, 29, kValue, 1);
    ASSERT_EQ(cell(sheet, 29, kValue), "Combo WBS");
    save();
    // The save opens the sheet again, so from here on the test works with the sheet now active and
    // no longer touches `sheet`.
    frmChild* again = activeSheetShown();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->MmcNumber(), 845);
    EXPECT_EQ(groupEntries(*again),
              QStringList({"WLAN", "SIP", "COMBO WBS 1", "COMBO WBS 2", "COMBO WBS 3", "COMBO WBS 4"}));
    EXPECT_EQ(cell(*again, 29, kValue), "Combo WBS");
    // The global follows the saved type, and the group list above is already that of the new type.
    EXPECT_EQ(gnWbsType, 1);
    EXPECT_EQ(fields(kFirstWlan, 56, 1), "1");
    screenshot(again, "mmc845_combo_wbs");
    closeSheet(*again);
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(WlanOptionsJourney, TheWbsListShowsTheStoredCodeAndStoresTheChosenOne)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(847);
    EXPECT_EQ(cell(sheet, 1, 3), "10");
    EXPECT_EQ(cell(sheet, 1, 4), "20");
    EXPECT_EQ(cell(sheet, 28, 0), "Basic WBS 01");
    EXPECT_EQ(cell(sheet, 28, 1), "Enable");
    EXPECT_EQ(cell(sheet, 28, 2), "Disable");
    // Counted from row 28, row 67 is the fortieth of the list; the rows after it are hidden.
    EXPECT_TRUE(shown(sheet, 67));
    EXPECT_FALSE(shown(sheet, 68));
    EXPECT_FALSE(shown(sheet, 4));

    typeIntoCell(sheet, 1, 3, "12");
    chooseInCell(sheet, 28, 2, 1);
    chooseInCell(sheet, 29, 2, 1);
    screenshot(&sheet, "mmc847");
    save();
    closeSheet(sheet);
    // Field 0 is the 12 typed into column 3 and field 3 the 20 of column 4; the other fields must
    // come through the save as they were.
    EXPECT_EQ(fields("SELECT * FROM 847", 0, 10), "12 255 255 20 255 255 0 0 0 77");
    // The first two fields are rows 28 and 29, each moved one step on from its old choice; the
    // field after them stays 0.
    EXPECT_EQ(fields("SELECT * FROM 847", 34, 3), "1 1 0");
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
