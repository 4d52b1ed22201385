// The row rules of the option sheets of MMC 836 and 845 at each step of an edit.

#include "rules_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/mmc_rules.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

using dialogs::No;
using dialogs::OK;
using dialogs::Yes;

// Calls the row handlers of the two sheets directly for the steps before and during typing, and
// goes through whole edits for the checks afterwards. A handler answers through the grid's
// editability, its choice list or the key it is passed, so each test sets these to a known state
// first and reads them back. What a row allows depends on its number, and for some rows also on
// gnDbVersion or gnCountry. The tests therefore run tables of rows, with neighbouring values on
// both sides of a limit.
class OptionRowsTest : public RulesTest {
protected:
    // 131 rows are the heading and the option rows 1 to 130; column 2 holds the values.
    void useOptionSheet(int mmc) { useSheet(mmc, 131, 3); }

    // Passes one step for column 2 to the handler of the sheet; an mmc other than 836 goes to the
    // handler of 845. key is passed through by reference and may come back changed.
    void handle(int mmc, std::uint8_t step, int row, int& key)
    {
        QString text = CellText(sheet_.grdForm(), row, 2);
        (mmc == 836 ? HandleMmc836Cell : HandleMmc845Cell)(sheet_, step, text, row, 2, key);
    }

    // The key left after typing it behind the editor text.
    int keyAfter(int mmc, int row, const QString& editText, char typed)
    {
        grid::GridModel& grid = sheet_.grdForm();
        grid.setEditable(grid::flexEDKbdMouse);
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(grid.beginEdit(row, 2));
        // Only the editor gets this text, and the key is not part of it yet, so the handler has to
        // judge by what stands before the key.
        grid.setEditText(editText);
        int key = typed;
        handle(mmc, kStepKey, row, key);
        // The edit is dropped, so the trial text never reaches the cell. A returned 0 means that
        // the key was swallowed.
        grid.cancelEdit();
        return key;
    }
};

TEST_F(OptionRowsTest, CellsThatNeverOpen)
{
    for (int mmc : {836, 845}) {
        useOptionSheet(mmc);
        for (int row = 1; row <= 130; ++row) {
            // Each row starts closed, so an open one proves that the handler opened it and did not
            // just leave it as it was.
            sheet_.grdForm().setEditable(grid::flexEDNone);
            int key = 0;
            handle(mmc, kStepEditability, row, key);
            const bool locked = mmc == 836 ? row == 18 : (row >= 24 && row <= 27) || row == 124 || row == 125;
            EXPECT_EQ(sheet_.grdForm().Editable(), locked ? grid::flexEDNone : grid::flexEDKbdMouse) << mmc << " " << row;
        }
    }
}

TEST_F(OptionRowsTest, KeysCountTheTextBeforeTheKey)
{
    // The limit is compared with the text before the key, so one character too many can be typed.
    // In row 6 of 836 a key after 16 characters passes and one after 17 is dropped; the check
    // after the edit then cuts the text to 16. Row 24 of 845 takes a key although its cell never
    // opens, because keyAfter opens the grid itself and the key step does not look at the lock.
    const QString bytes16(16, u'x');
    const struct {
        int mmc;
        int row;
        QString editText;
        char typed;
        bool kept;
    } cases[] = {
        {836, 6, bytes16, 'a', true},     {836, 6, bytes16 + "x", 'a', false}, {836, 5, "1", '5', true},
        {836, 5, "1", 'a', false},        {836, 10, "1234", '5', true},       {836, 10, "12345", '6', false},
        {836, 10, "", 'x', false},        {836, 19, "", '#', true},           {836, 19, "", '*', true},
        {836, 19, "", 'a', false},        {836, 51, bytes16 + "1", '1', true}, {836, 51, bytes16 + "12", '1', false},
        {836, 1, "", '0', false},         {836, 60, "", '1', false},          {845, 1, "123456", '1', true},
        {845, 1, "1234567", '1', false},  {845, 1, "", '#', true},            {845, 1, "", 'a', false},
        {845, 4, "", 'a', true},          {845, 9, "12", '3', true},          {845, 9, "123", '3', false},
        {845, 28, "", '.', true},         {845, 43, "123456", '7', true},     {845, 130, "12345678901", 'z', true},
        {845, 130, "123456789012", 'z', false}, {845, 24, "", 'z', true},     {845, 29, "", '1', false},
        {845, 60, "", '1', false},
    };
    for (const auto& c : cases) {
        useOptionSheet(c.mmc);
        EXPECT_EQ(keyAfter(c.mmc, c.row, c.editText, c.typed), c.kept ? c.typed : 0)
            << c.mmc << " row " << c.row << " '" << c.editText.toStdString() << "' + " << c.typed;
    }
}

TEST_F(OptionRowsTest, ChoiceListsByRow)
{
    // A leading bar gives the list an empty first entry, and an empty list means that the row is
    // typed freely or not at all. Two rows change with the version: row 17 of 836 has three
    // choices from 108 on, row 29 of 845 from 107 on.
    const struct {
        int mmc;
        int row;
        std::int16_t version;
        QString list;
    } cases[] = {
        {836, 1, 175, "Disable|Enable"},
        {836, 2, 175, "|H.323 V2|H.323 V3|H.323 V4"},
        {836, 3, 175, "Manual|Auto"},
        {836, 13, 175, "|None|Primary|Secondary"},
        {836, 16, 175, "No|Yes"},
        {836, 17, 108, "Off|On|Automatic"},
        {836, 17, 107, "Disable|Enable"},
        {836, 5, 175, ""},
        {845, 3, 175, "Disable|Enable"},
        {845, 29, 107, "Basic WBS|Combo WBS|No WBS"},
        {845, 29, 106, "Basic WBS|Combo WBS"},
        {845, 127, 175, "|Profile 1|Profile 2|Profile 3|Profile 4|Profile 5"},
        {845, 1, 175, ""},
    };
    for (const auto& c : cases) {
        gnDbVersion = c.version;
        useOptionSheet(c.mmc);
        // The leftover list shows that the handler also clears it on rows without choices, such as
        // row 5 of 836.
        sheet_.grdForm().setComboList("stale");
        int key = 0;
        handle(c.mmc, kStepList, c.row, key);
        EXPECT_EQ(sheet_.grdForm().ComboList(), c.list) << c.mmc << " row " << c.row << " version " << c.version;
    }
}

TEST_F(OptionRowsTest, Row126OffersTheChannelsInUse)
{
    useOptionSheet(845);
    // The 0 and the empty cell name no channel and are left out; 3, 5 and 11 follow the fixed
    // first entry in row order.
    setCells({{9, 2, "3"}, {10, 2, "0"}, {11, 2, ""}, {12, 2, "5"}, {14, 2, "11"}});
    int key = 0;
    handle(845, kStepList, 126, key);
    EXPECT_EQ(sheet_.grdForm().ComboList(), T(10000) + "|3|5|11");
}

// A number in braces stands for the program text of that number, and %1 takes the length the text
// is cut to.
const QString kCut = QStringLiteral("{2392} %1 {2393}\r\n{2394}");

TEST_F(OptionRowsTest, AfterEditChecksByRow)
{
    // Each case gives the cells set beforehand, the edited cell, its old and typed text, the
    // answers, the cells afterwards, acceptance and prompts. Empty input differs by row: row 32 of
    // 845 stays empty, rows 3 and 33 get the old text back and count as accepted, and row 1 of 836
    // gets it back but is refused. Channels are stored as numbers, 05 as 5, and must be unique
    // except for 0.
    const RuleCase cases[] = {
        {"845 channel twice", 845, {{9, 2, "5"}}, 10, 2, "1", "5", {OK}, {{10, 2, "1"}}, false, {"{2038}"}},
        {"845 zero twice", 845, {{9, 2, "0"}}, 10, 2, "1", "0", {}, {{10, 2, "0"}}, true, {}},
        {"845 channel as a number", 845, {}, 10, 2, "1", "05", {}, {{10, 2, "5"}}, true, {}},
        {"845 channels of country 1", 845, {}, 10, 2, "1", "12", {OK}, {{10, 2, "1"}}, false,
         {"{2025} 0 {2026} 11{2027}"}},
        {"845 row 1 cut", 845, {}, 1, 2, "1", "1234567", {Yes}, {{1, 2, "123456"}}, true, {kCut.arg(6)}},
        {"845 row 1 kept back", 845, {}, 1, 2, "1", "1234567", {No}, {{1, 2, "1"}}, false, {kCut.arg(6)}},
        {"845 row 32 may be emptied", 845, {}, 32, 2, "Enable", "", {}, {{32, 2, ""}}, true, {}},
        {"845 row 3 empty comes back", 845, {}, 3, 2, "Enable", "", {}, {{3, 2, "Enable"}}, true, {}},
        {"845 row 33 empty comes back", 845, {}, 33, 2, "7", "", {}, {{33, 2, "7"}}, true, {}},
        {"845 row 33 range", 845, {}, 33, 2, "7", "100", {OK}, {{33, 2, "7"}}, false, {"{2025} 0 {2026} 99{2027}"}},
        {"845 row 43 ports", 845, {}, 43, 2, "5060", "80", {OK}, {{43, 2, "5060"}}, false,
         {"{2025} 1024 {2026} 65535{2027}"}},
        {"845 row 5 address", 845, {}, 5, 2, "", "192.168.001.010", {}, {{5, 2, "192.168.1.10"}}, true, {}},
        {"845 other rows take anything", 845, {}, 60, 2, "x", "", {}, {{60, 2, ""}}, true, {}},
        {"836 row 6 cut to 16", 836, {}, 6, 2, "", "ABCDEFGHIJKLMNOPQ", {Yes}, {{6, 2, "ABCDEFGHIJKLMNOP"}}, true,
         {kCut.arg(16)}},
        {"836 row 1 empty refused", 836, {}, 1, 2, "Enable", "", {}, {{1, 2, "Enable"}}, false, {}},
        {"836 row 10 range", 836, {}, 10, 2, "1", "1000", {OK}, {{10, 2, "1"}}, false, {"{2025} 0 {2026} 999{2027}"}},
        {"836 row 15 range", 836, {}, 15, 2, "1", "0", {OK}, {{15, 2, "1"}}, false, {"{2025} 1 {2026} 99{2027}"}},
        {"836 number row", 836, {}, 19, 2, "", "*12#", {}, {{19, 2, "*12#"}}, true, {}},
    };
    for (const RuleCase& c : cases)
        runCase(c);

    // Outside country 1 the channel limit of 11 does not hold, so the 12 refused above is now
    // stored.
    gnCountry = 2;
    runCase({"845 channels elsewhere", 845, {}, 10, 2, "1", "12", {}, {{10, 2, "12"}}, true, {}});
}

} // namespace
