// Every sheet of MMC 100-125 opens on a configuration file without a message, titled in the
// five languages, with rows to show.

#include "sheets_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"

namespace {

// What one sheet must look like once opened in English. The caption also tells whether the group
// selector is visible.
struct OpenedSheet {
    int mmc;
    Texts titles;               // the title row (row 0)
    QString groupCaption;       // empty: the group selector is hidden
};

// The line break inside the two-line titles of MMC 110.
const QString kCrLf = QStringLiteral("\r\n");

// One row for each sheet, read by both loops below. Where a title covers several columns it is
// repeated for each of them, as with "Alarm 1" four times in 112. No title may be an empty text,
// because the language test looks at the first character of each.
const OpenedSheet kSheets[] = {
    {100, {"Port", "Station", "Station Type", "Ring Pattern"}, {}},
    {101, {"Port", "Station", "Passcode Reset"}, {}},
    {102, {"Port", "Station", "Forward Type", "All Calls", "Outside No.", "Busy", "Outside No.", "No Answer",
           "Outside No.", "Do Not Disturb", "Outside No.", "Follow Me"}, {}},
    {103, {"Port", "Station", "Station Lock"}, {}},
    {104, {"Port", "Station", "Name"}, {}},
    {105, {"No.", "Name", "Station", "Number"}, "Station"},
    {108, {"Station", "Cab.", "Slot", "Circuit", "Device", "Tenant", "Name", "Lock"}, "View"},
    {109, {"Port", "Station", "Intercom Answer", "Answer Device", "Off-Hook Alarm"}, {}},
    {110, {"Port" + kCrLf + "No.", "Station" + kCrLf + "No.", "Call" + kCrLf + "Waiting", "Do Not" + kCrLf + "Disturb",
           "Ring" + kCrLf + "Volume", "Auto" + kCrLf + "Redial", "Call" + kCrLf + "Pickup", "Camp" + kCrLf + "On",
           "Barge-In" + kCrLf + "Protect", "Paging" + kCrLf + "Receive"}, {}},
    {111, {"Port", "Station", "Ring Volume"}, {}},
    {112, {"Port", "Station", "Alarm 1", "Alarm 1", "Alarm 1", "Alarm 1", "Alarm 2", "Alarm 2", "Alarm 2",
           "Alarm 2", "Alarm 3", "Alarm 3", "Alarm 3", "Alarm 3"}, {}},
    {114, {"Port", "Station", "Speaker Level", "Handset Level", "Headset Level", "Receive Gain", "Transmit Gain",
           "Sidetone Gain"}, {}},
    {115, {"Port", "Station", "Program Message", "Program Message"}, {}},
    {117, {"No.", "Message"}, "Station"},
    {118, {"Group", "Name", "Member 1", "Outside No.", "Member 2", "Outside No.", "Member 3", "Outside No.",
           "Member 4", "Outside No."}, "Station"},
    {119, {"Port", "Station", "Ring Tone", "Caller ID Tone", "Distinctive Ring", "Call Waiting Tone",
           "Confirm Tone", "Page Alert"}, {}},
    {120, {"Port", "Station", "Language", "Date Format", "Time Format", "Backlight", "Key Click", "Display Time",
           "Idle Display", "Call Timer"}, {}},
    {121, {"Port", "Station", "Ring Device"}, {}},
    {122, {"Port", "Station", "Delayed Ring"}, {}},
    {125, {"Port", "Station", "Presence", "Visibility", "Display Name", "Note"}, {}},
};

// Adds the few records without which some sheets would have no rows to show.
class OpenSheetsTest : public SheetsTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base has to be called, and before any
        // record is stored.
        SheetsTest::SetUp();
        // Port 10 gets one block for 105, the features that list it in 117 and 118, an entry in
        // 303, from which 125 takes its ports, and a device record in 108. Without the block, 105
        // would open with a message and no rows, and the check for no prompts would fail.
        store({{"606", {{"port_no", 10}, {"blocks", 1}}},
               {"611", {{"port_no", 10}, {"status", 1}}},
               {"612", {{"port_no", 10}, {"status", 1}}},
               {"303", {{"port_no", 10}}},
               {"108", {{"port_no", 10}, {"device", 20}}}});
    }
};

// The sheets are opened one after another in one test, so each also has to replace the titles, the
// selector and the button state left by the sheet before it. The MMC added to each check tells
// which sheet failed.
TEST_F(OpenSheetsTest, EverySheetOpensWithItsTitlesAndRows)
{
    for (const OpenedSheet& sheet : kSheets) {
        open(sheet.mmc);
        EXPECT_EQ(row(0), sheet.titles) << sheet.mmc;
        // Rows counts the title rows too, so a sheet with nothing to show has Rows equal to
        // FixedRows.
        EXPECT_GT(grid().Rows(), grid().FixedRows()) << sheet.mmc;
        EXPECT_EQ(window().lblTenant().Caption(), "Tenant") << sheet.mmc;
        EXPECT_EQ(window().cboGroup().Visible(), !sheet.groupCaption.isEmpty()) << sheet.mmc;
        if (!sheet.groupCaption.isEmpty())
            EXPECT_EQ(window().lblGroup().Caption(), sheet.groupCaption) << sheet.mmc;
        // 108 is the one sheet of the table that opens with the save button disabled.
        EXPECT_EQ(window().tbrChild().ButtonEnabled(HostToolbar::kSaveButton), sheet.mmc != 108) << sheet.mmc;
    }
    // Checked once after the loop, so a message from any of the sheets fails the test.
    EXPECT_TRUE(script_->prompts().empty());
}

// In 112 and 115 row 0 names a group of columns and row 1 the single column. For 112 that is port
// and station, then type, hour, minute and message for each of three alarms: 2 + 3 * 4 = 14
// columns.
TEST_F(OpenSheetsTest, SecondTitleRowsNameTheColumns)
{
    open(112);
    EXPECT_EQ(row(1), Texts({"Port", "Station", "Type", "Hour", "Min.", "Message", "Type", "Hour", "Min.",
                             "Message", "Type", "Hour", "Min.", "Message"}));
    open(115);
    EXPECT_EQ(row(1), Texts({"Port", "Station", "Number", "Text"}));
}

// English is covered by the table itself; here the other four languages must give each column a
// title, and one that differs from the English.
TEST_F(OpenSheetsTest, EveryLanguageTitlesEverySheet)
{
    for (const int language : {1, 7, 8, 10}) {
        // The language is set before the sheets are opened, since the titles are read again at
        // each open.
        gnLanguage = std::uint8_t(language);
        for (const OpenedSheet& sheet : kSheets) {
            open(sheet.mmc);
            // Runs over the columns of the grid and not of the table, so a column the table does
            // not list is still checked for a title.
            for (int col = 0; col < grid().Cols(); ++col) {
                const QString title = grid().TextMatrix(0, col);
                EXPECT_FALSE(title.isEmpty()) << sheet.mmc << " column " << col << " language " << language;
                // An equal text means that the title was left in English. 108 is only asked for
                // titles that are not empty, and the size check keeps the index within the table's
                // titles.
                if (sheet.mmc != 108 && col < sheet.titles.size() && sheet.titles[col].front().isLetter())
                    EXPECT_NE(title, sheet.titles[col]) << sheet.mmc << " column " << col << " language " << language
                                                        << " reads as in English";
            }
        }
    }
    EXPECT_TRUE(script_->prompts().empty());
}

}  // namespace
