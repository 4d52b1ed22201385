// The frame of the sheets of MMC 300-739: numbers without a case, the shared cell conventions
// (one-based numbers, dial digits, cut text, the station text of port 2000), flag rows with
// the all choice, the storage styles that delete before they append, the print-to-file host and
// a save that fails half-way. Sheets of their own (397, 398: numbers no sheet uses) show the
// shared routines through FillSheet and SaveSheet.

#include "../mmc100/sheet_cases.h"

#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/flag_rows.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

// The lowest 16-bit integer. In the tests below an empty dial-digit or station cell is stored as
// this number, and a record that holds it shows an empty cell.
constexpr int kNone = -32768;

// A table that exists already is left with its own fields and records, and the fields passed here
// are ignored. A caller that needs an empty table must clear it, and the tests that lay out 396 in
// two ways each need a database where 396 does not exist yet.
void CreateTable(const QString& name, const std::vector<db::FieldDef>& fields)
{
    if (gdbWork->hasTable(name))
        return;
    db::TableDef table;
    table.name = name;
    table.fields = fields;
    gdbWork->createTable(table);
}

// ---- numbers without a case ---------------------------------------------------------------------

std::vector<int> Span(int first, int last)
{
    std::vector<int> numbers;
    for (int mmc = first; mmc <= last; ++mmc)
        numbers.push_back(mmc);
    return numbers;
}

// The single numbers come first, then the ranges with both ends included, so {322, 325} adds 322,
// 323, 324 and 325. The range up to 399 takes in 397 and 398 as well. They count as numbers
// without a case only because the fixtures that register cases for them take these back in
// TearDown.
std::vector<int> NumbersWithoutACase()
{
    std::vector<int> numbers = {307, 311, 313, 423, 509, 602, 613, 700, 706, 720, 721, 738, 739};
    for (const auto& [first, last] : std::vector<std::pair<int, int>>{
             {322, 325}, {327, 399}, {438, 499}, {516, 599}, {617, 699}}) {
        const std::vector<int> span = Span(first, last);
        numbers.insert(numbers.end(), span.begin(), span.end());
    }
    return numbers;
}

using FrameTest = SheetsTest;

// Each number gets a table of its own name with one record. The fill has to open that table, which
// the statement left in gsSql shows, yet leave the cell alone; the save has to report success and
// leave the record as it was.
TEST_F(FrameTest, ANumberWithoutACaseOpensItsTableAndChangesNothing)
{
    grid().setFixedRows(1);
    grid().setFixedCols(1);
    grid().setRows(2);
    grid().setCols(2);
    for (const int mmc : NumbersWithoutACase()) {
        const QString table = QString::number(mmc);
        CreateTable(table, {{"port_no", db::FieldType::Integer}});
        // CreateTable keeps the records of a table it finds, so they are cleared here. Otherwise
        // the single 7 expected after the save could have company.
        gdbWork->execute("DELETE * FROM " + table);
        store({{table, {{"port_no", 7}}}});
        // Laid out anew for each number, because the pass before left "edited" in this cell.
        grid().setTextMatrix(1, 1, "as laid out");

        FillSheet(std::int16_t(mmc), 0, 0);
        EXPECT_EQ(grid().TextMatrix(1, 1), "as laid out") << mmc;
        EXPECT_EQ(gsSql, "SELECT * FROM " + table) << mmc;
        grid().setTextMatrix(1, 1, "edited");
        EXPECT_TRUE(SaveSheet(std::int16_t(mmc), 0, 0)) << mmc;
        EXPECT_EQ(records("SELECT * FROM " + table), std::vector<Texts>({{"7"}})) << mmc;
    }
    EXPECT_TRUE(script_->prompts().empty());
}

// A finder given the leading key values holds, of the records that start with them, the first
// of each key, as a finder of the whole table finds it; keys that start otherwise are not found.
TEST_F(FrameTest, AFinderOfLeadingKeysFindsTheFirstRecordOfEachKeyThatStartsWithThem)
{
    // Three key fields and a value. The values run from 1 in the order of storing, so the value
    // found tells which record it came from, and 0 is free to mean not found.
    CreateTable("396", {{"tenant_no", db::FieldType::Integer},
                        {"group_no", db::FieldType::Integer},
                        {"entry", db::FieldType::Integer},
                        {"value", db::FieldType::Integer}});
    // The keys are passed as db::Value so that a record can hold Null in one of them.
    const auto record = [](db::Value tenant, db::Value group, db::Value entry, int value) {
        return StoredRecord{"396", {{"tenant_no", tenant}, {"group_no", group}, {"entry", entry}, {"value", value}}};
    };
    // Records 2 and 3 share the key 0, 4, 0, and the first one has to win. Records 6 and 7 have
    // Null in a leading key and the same entry as record 9; a finder that let Null match would
    // return one of them for 0, 4, 2 instead of 9.
    store({record(1, 4, 0, 1), record(0, 4, 0, 2), record(0, 4, 0, 3), record(0, 3, 1, 4), record(0, 4, 1, 5),
           record(db::Value(), 4, 2, 6), record(0, db::Value(), 2, 7), record(0, 4, db::Value(), 8), record(0, 4, 2, 9)});
    const RecordFinder whole(*gdbWork->openRecordset("SELECT * FROM 396"), {0, 1, 2});
    // The last argument fixes the first two keys at 0 and 4. Find still takes the full key of
    // three values.
    const RecordFinder leading(*gdbWork->openRecordset("SELECT * FROM 396"), {0, 1, 2}, {0, 4});
    struct Case {
        std::vector<double> key;
        int value;   // 0: not found
    };
    const Case cases[] = {
        {{0, 4, 0}, 2}, {{0, 4, 1}, 5}, {{0, 4, 2}, 9}, {{0, 4, 3}, 0},   // the first of a key
        {{1, 4, 0}, 0}, {{0, 3, 1}, 0},                                          // other leading values
    };
    for (const Case& c : cases) {
        const RecordValues* found = leading.Find(c.key);
        EXPECT_EQ(found ? int(FieldOf(*found, 3).toLong()) : 0, c.value) << c.key[0] << c.key[1] << c.key[2];
        // Only keys that start with 0, 4 are compared. The records 1, 4, 0 and 0, 3, 1 are in the
        // table, so the whole finder knows them while the leading one must not. A key that neither
        // finds compares as two empty records.
        if (c.key[0] == 0 && c.key[1] == 4)
            EXPECT_EQ(found ? *found : RecordValues(), whole.Find(c.key) ? *whole.Find(c.key) : RecordValues());
    }
}

// ---- cell conventions --------------------------------------------------------------------------

// MMC 398: rows keyed by their number in column 0, the columns below.
constexpr std::int16_t kValuesSheet = 398;

// Field 0 is the key and has no entry here. The one-based column shows a stored 4 as 5; its unset
// form is the text 1, and an emptied cell goes back to 0. The text column keeps at most four
// bytes, so "abcdefg" is stored as "abcd".
const FieldColumns kValueColumns = {
    {.column = 1, .field = 1, .kind = CellKind::DialDigits},
    {.column = 2, .field = 2, .kind = CellKind::CutText, .bytes = 4},
    OneBasedColumn(3, 3, ShownText::Fixed("1"), 0),
    {.column = 4, .field = 4, .kind = CellKind::ShownStation},
};

// The table is read once into a finder on field 0, and each row then asks for the record with its
// own number. With one fixed row the first data row is 1, which is also the first key. A row that
// has no record hands a null pointer to ShowColumns, which then writes the unset forms.
void FillValueRows(SheetCall& call)
{
    RecordFinder finder(call.table, {0});
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        call.grid.setTextMatrix(row, 0, QString::number(row));
        ShowColumns(call, row, finder.Find({double(row)}), kValueColumns);
    }
}

// Rows are written one after the other, so a cell that fails in row 2 does so when row 1 is
// already in the table. Nothing is undone here; the routine relies on SaveSheet for that, as the
// test of the half-way failure shows.
void SaveValueRows(SheetCall& call)
{
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        const std::int16_t key = PortOfRow(call.grid, row);
        // The pair {0, key} supplies the key field, which kValueColumns does not cover. Without it
        // a record added for a new row would have no number.
        UpsertRecord(call.table, PortCriteria(key), {{0, key}},
                     [&](db::Recordset& record) { StoreColumns(call, row, record, kValueColumns); });
    }
}

class ValuesSheetTest : public SheetsTest {
protected:
    void SetUp() override
    {
        SheetsTest::SetUp();
        CreateTable("398", {{"port_no", db::FieldType::Integer},
                            {"digits", db::FieldType::Integer},
                            {"text", db::FieldType::Text, 10},
                            {"number", db::FieldType::Byte},
                            {"port", db::FieldType::Integer}});
        // The case is registered for the length of one test. TearDown sets both routines back to
        // null before the base is torn down, so that 398 is again a number without a case.
        RegisterSheetCase(kValuesSheet, FillValueRows, SaveValueRows);
        grid().setFixedRows(1);
        grid().setFixedCols(1);
        grid().setRows(3);
        grid().setCols(5);
    }
    void TearDown() override
    {
        RegisterSheetCase(kValuesSheet, nullptr, nullptr);
        SheetsTest::TearDown();
    }
};

// Row 1 holds ordinary values and row 2 the unset or special ones: no digits, Null text, 255 for a
// number and port 2000. The fill shows the number 255 as 1 and port 2000 as the title of the
// special destination.
TEST_F(ValuesSheetTest, EachConventionShowsAndStoresItsForm)
{
    setPlan({{10, kKeyset, "201"}});
    store({{"398", {{"port_no", 1}, {"digits", DigitStringToWord("12*#")}, {"text", " ab "}, {"number", 4}, {"port", 10}}},
           {"398", {{"port_no", 2}, {"digits", kNone}, {"text", db::Value()}, {"number", 255}, {"port", 2000}}}});
    FillSheet(kValuesSheet, 0, 0);
    EXPECT_EQ(dataRows(), std::vector<Texts>({{"1", "12*#", "ab", "5", "201"},
                                              {"2", "", "", "1", LoadTitleString(kTextSpecialDestination)}}));

    // In row 1 the emptied number becomes 0, and 998, which is no station of the plan, becomes
    // -32768. In row 2 the 20 is stored as 19, and the untouched title in the last column turns
    // back into port 2000. The empty text is expected as an empty string and not as Null, which
    // records() writes as "~".
    edit({{1, 1, "9"}, {1, 2, "abcdefg"}, {1, 3, ""}, {1, 4, "998"}, {2, 1, ""}, {2, 3, "20"}});
    ASSERT_TRUE(SaveSheet(kValuesSheet, 0, 0));
    const QString nine = QString::number(DigitStringToWord("9"));
    EXPECT_EQ(records("SELECT * FROM 398 ORDER BY port_no"),
              std::vector<Texts>({{"1", nine, "abcd", "0", "-32768"}, {"2", "-32768", "", "19", "2000"}}));
    EXPECT_TRUE(script_->prompts().empty());
}

// The save does not skip a row that had no record. It adds one with the unset forms: -32768 for
// digits and station, an empty text, and 0 for the number shown as 1.
TEST_F(ValuesSheetTest, ARowWithoutARecordShowsTheUnsetFormsAndSavesThem)
{
    FillSheet(kValuesSheet, 0, 0);
    EXPECT_EQ(row(1), Texts({"1", "", "", "1", ""}));
    ASSERT_TRUE(SaveSheet(kValuesSheet, 0, 0));
    EXPECT_EQ(records("SELECT * FROM 398 WHERE port_no = 1"), std::vector<Texts>({{"1", "-32768", "", "0", "-32768"}}));
}

// The 9 in row 1 becomes a valid 8, while the 300 in row 2 becomes 299 and does not fit a byte.
// The comparison with the records read beforehand shows that the write of row 1 is undone too.
TEST_F(ValuesSheetTest, AFailureHalfWayLeavesTheTableAsItWasAndSaysSo)
{
    store({{"398", {{"port_no", 1}, {"number", 4}}}, {"398", {{"port_no", 2}, {"number", 6}}}});
    FillSheet(kValuesSheet, 0, 0);
    const std::vector<Texts> before = records("SELECT * FROM 398 ORDER BY port_no");
    edit({{1, 3, "9"}, {2, 3, "300"}});   // row 1 is written before row 2 overflows its byte
    // The answer has to be queued before the save, because the prompt comes up inside SaveSheet.
    script_->answer(dialogs::OK);
    EXPECT_FALSE(SaveSheet(kValuesSheet, 0, 0));
    EXPECT_EQ(records("SELECT * FROM 398 ORDER BY port_no"), before);
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_TRUE(script_->prompts()[0].text.startsWith(LoadTitleString(kTextSaveFailed)))
        << "the failure, with the cell named where one was out of range";
}

// Both grids have a cell at row 1, column 2, with different texts, so a fill that went to the
// wrong grid would show in one of the two checks.
TEST_F(ValuesSheetTest, AFillOnThePrintToFileHostLeavesTheSheetWindowAlone)
{
    store({{"398", {{"port_no", 1}, {"text", "printed"}}}});
    grid().setTextMatrix(1, 2, "on screen");
    HeadlessHost printer(SheetHostKind::PrintToFile);
    printer.grdForm().setFixedRows(1);
    printer.grdForm().setFixedCols(1);
    printer.grdForm().setRows(2);
    printer.grdForm().setCols(5);
    gobjSheetHost = &printer;
    FillSheet(kValuesSheet, 0, 0);
    // The global pointer goes back to the window right after the fill and before the checks. The
    // printer is a local object, so the pointer would dangle once the test ends.
    gobjSheetHost = &window();
    EXPECT_EQ(printer.grdForm().TextMatrix(1, 2), "printed");
    EXPECT_EQ(grid().TextMatrix(1, 2), "on screen");
}

// ---- flag rows, the all choice, delete by key and append ---------------------------------------

// MMC 397: classes 0-2 and the all choice; one byte of flags per column, as many data rows as
// the test lays out. A class without a record, and the all choice, show every flag set.
constexpr std::int16_t kFlagSheet = 397;
// Also the list index of the all choice, since the classes take 0 to 2. The criteria text in
// SaveFlags spells out this range, so the two must change together.
constexpr int kClasses = 3;

// The row flags are shared state that outlives a fill, hence the reset first. Sixteen flags make
// two sets of eight, one for each column. The all choice is tested before the search, so no record
// is looked up for it. When FindRecord succeeds, call.table stands on the record whose fields are
// unpacked.
void FillFlags(SheetCall& call)
{
    ResetRowFlags(16);
    if (call.AllChosen() || !FindRecord(call.table, PortCriteria(call.group))) {
        SetAllRowFlags();
    } else {
        UnpackFlagByte(0, 0, call.table.field(1));
        UnpackFlagByte(1, 0, call.table.field(2));
    }
    ShowRowFlags(call, 0, 1);
    ShowRowFlags(call, 1, 2);
}

// Both columns are packed before anything is deleted, so a cell text that is no code ends the save
// while the table is still whole. Rows that the layout does not have are skipped and give zero
// bits: three rows set to On pack to 7.
void SaveFlags(SheetCall& call)
{
    const std::vector<std::uint8_t> first = PackFlagRows(call.grid, 1, 1, MissingFlagRows::Skip);
    const std::vector<std::uint8_t> second = PackFlagRows(call.grid, 2, 1, MissingFlagRows::Skip);
    const SetFields flags = [&](db::Recordset& record) {
        record.setField(1, first[0]);
        record.setField(2, second[0]);
    };
    if (!call.AllChosen()) {
        // The key field is filled from the key given here, which is why the flags lambda sets only
        // fields 1 and 2.
        DeleteByKeyAndAppend(call.table, call.mmc, {"port_no", 0, call.group}, [&](RecordAppender& add) { add.Append(flags); });
        return;
    }
    const auto everyClass = [&](RecordAppender& add) {
        for (int group = 0; group < kClasses; ++group)
            add.Append([&](db::Recordset& record) {
                // ClearAndAppend knows no key, so each appended record sets its class number
                // itself.
                record.setField(0, group);
                flags(record);
            });
    };
    // The criteria limit the clearing to the classes of the sheet, so a record such as number 50
    // stays. The placeholder is left empty because three records are appended in any case.
    ClearAndAppend(call.table, call.mmc, everyClass, {}, "port_no >= 0 and port_no <= 2");
}

class FlagSheetTest : public SheetsTest {
protected:
    void SetUp() override
    {
        SheetsTest::SetUp();
        CreateTable("397", {{"port_no", db::FieldType::Integer}, {"first", db::FieldType::Byte}, {"second", db::FieldType::Byte}});
        // These two texts are what the flag cells show for the codes 0 and 1, and what the save
        // turns back into bits. Any other text in a flag cell makes the save fail.
        for (const auto& [code, text] : std::vector<std::pair<int, QString>>{{0, "Off"}, {1, "On"}})
            addRow(*gdbSheetInfo, "item_select",
                   {{"mmc_no", kFlagSheet}, {"text_id", code}, {"country", allCountries()}, {"System", systemMaskFor(39)},
                    {"Version", kFullVersionRange}, {"english", text}});
        RegisterSheetCase(kFlagSheet, FillFlags, SaveFlags);
        // The entries 1 to 3 stand at the indexes 0 to 2, so the entry added after the loop gets
        // index 3, which is kAll.
        for (int group = 1; group <= kClasses; ++group)
            window().cboGroup().AddItem(QString::number(group));
        window().cboGroup().AddItem(" " + LoadTitleString(8612) + " ");
        layOut(8);
    }
    void TearDown() override
    {
        RegisterSheetCase(kFlagSheet, nullptr, nullptr);
        SheetsTest::TearDown();
    }
    // The count excludes the header row. Eight rows match one byte of flags; a test may call this
    // again for a shorter sheet.
    void layOut(int dataRows)
    {
        grid().setFixedRows(1);
        grid().setFixedCols(1);
        grid().setRows(1 + dataRows);
        grid().setCols(3);
    }
    // Remembers the class it fills, and saveFlags then saves that same class. A test therefore has
    // to call this before it saves, or class 0 is saved.
    std::vector<Texts> flagsShown(int group)
    {
        group_ = group;
        FillSheet(kFlagSheet, 0, std::int16_t(group));
        std::vector<Texts> shown;
        for (int r = 1; r < grid().Rows(); ++r)
            shown.push_back({grid().TextMatrix(r, 1), grid().TextMatrix(r, 2)});
        return shown;
    }
    bool saveFlags() { return SaveSheet(kFlagSheet, 0, std::int16_t(group_)); }
    static std::vector<Texts> Repeat(const Texts& texts, int times) { return std::vector<Texts>(std::size_t(times), texts); }

    static constexpr int kAll = kClasses;
    int group_ = 0;
};

// The 5 is binary 101, so rows 1 and 3 are On. Class 1 is stored without its second byte, which is
// therefore Null and has to show like 255.
TEST_F(FlagSheetTest, BitBOfAByteIsTheFlagOfRowBPlusOne)
{
    store({{"397", {{"port_no", 0}, {"first", 5}, {"second", 0}}}, {"397", {{"port_no", 1}, {"first", 255}}}});
    EXPECT_EQ(flagsShown(0), std::vector<Texts>({{"On", "Off"}, {"Off", "Off"}, {"On", "Off"}, {"Off", "Off"},
                                                 {"Off", "Off"}, {"Off", "Off"}, {"Off", "Off"}, {"Off", "Off"}}));
    EXPECT_EQ(flagsShown(1), Repeat({"On", "On"}, 8)) << "255 and Null set all eight";
}

// The fill of class 1 leaves all sixteen flags set; the zero bytes of class 0 must then show Off
// in every row.
TEST_F(FlagSheetTest, AFillShowsNoneOfTheFlagsOfTheFillBefore)
{
    store({{"397", {{"port_no", 0}, {"first", 0}, {"second", 0}}}, {"397", {{"port_no", 1}, {"first", 255}, {"second", 255}}}});
    flagsShown(1);
    EXPECT_EQ(flagsShown(0), Repeat({"Off", "Off"}, 8));
}

// Class 1 is stored with zero flags, yet the all choice shows On, so its record is not what is
// shown. Row 2 off in the first column gives 255 - 2 = 253, and row 8 off in the second gives 255
// - 128 = 127. Classes 0 and 2 gain records they did not have.
TEST_F(FlagSheetTest, TheAllChoiceShowsCode1AndSavesEveryClassOfTheSheet)
{
    store({{"397", {{"port_no", 1}, {"first", 0}, {"second", 0}}}, {"397", {{"port_no", 50}, {"first", 9}, {"second", 9}}}});
    EXPECT_EQ(flagsShown(kAll), Repeat({"On", "On"}, 8));
    edit({{2, 1, "Off"}, {8, 2, "Off"}});
    ASSERT_TRUE(saveFlags());
    EXPECT_EQ(records("SELECT * FROM 397 ORDER BY port_no"),
              std::vector<Texts>({{"0", "253", "127"}, {"1", "253", "127"}, {"2", "253", "127"}, {"50", "9", "9"}}));
}

// The 3 sets rows 1 and 2; with row 1 turned off the byte becomes 2. The second byte goes through
// the grid unchanged.
TEST_F(FlagSheetTest, OneClassReplacesOnlyItsOwnRecord)
{
    store({{"397", {{"port_no", 0}, {"first", 1}, {"second", 2}}}, {"397", {{"port_no", 2}, {"first", 3}, {"second", 4}}}});
    flagsShown(2);
    edit({{1, 1, "Off"}});
    ASSERT_TRUE(saveFlags());
    EXPECT_EQ(records("SELECT * FROM 397 ORDER BY port_no"), std::vector<Texts>({{"0", "1", "2"}, {"2", "2", "4"}}));
}

TEST_F(FlagSheetTest, AShortLastGroupPacksZeroBitsForTheMissingRows)
{
    layOut(3);
    EXPECT_EQ(flagsShown(1), Repeat({"On", "On"}, 3));
    ASSERT_TRUE(saveFlags());
    EXPECT_EQ(records("SELECT * FROM 397"), std::vector<Texts>({{"1", "7", "7"}}));
}

// The whole prompt is compared here, not just its start as for the number out of range: this
// failure names no cell.
TEST_F(FlagSheetTest, AFlagTextThatIsNoCodeFailsTheSaveBeforeTheTableIsTouched)
{
    store({{"397", {{"port_no", 0}, {"first", 9}, {"second", 9}}}});
    flagsShown(0);
    edit({{1, 2, "Maybe"}});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(saveFlags());
    EXPECT_EQ(records("SELECT * FROM 397"), std::vector<Texts>({{"0", "9", "9"}}));
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(kTextSaveFailed));
}

// ---- clear and append --------------------------------------------------------------------------

TEST_F(FrameTest, ClearAndAppendLeavesThePlaceholderWhenNoRowIsStored)
{
    // The value field is left out of the first placeholder and so reads as Null, written "~". The
    // second call looks for value 7, which no record has by then, and appends nothing. Its
    // placeholder sets only field 0, and the 7 comes from the key.
    CreateTable("396", {{"port_no", db::FieldType::Integer}, {"value", db::FieldType::Integer}});
    store({{"396", {{"port_no", 1}, {"value", 1}}}, {"396", {{"port_no", 2}, {"value", 2}}}});
    // The routines are called directly and not through SaveSheet, so the test begins and commits
    // the transaction itself.
    gdbWork->beginTrans();
    {
        auto table = OpenSheetTable(396);
        ClearAndAppend(*table, 396, [](RecordAppender&) {}, [](db::Recordset& record) { record.setField(0, kNone); });
    }
    {
        auto table = OpenSheetTable(396);
        DeleteByKeyAndAppend(*table, 396, {"value", 1, 7}, [](RecordAppender&) {},
                             [](db::Recordset& record) { record.setField(0, 5); });
    }
    gdbWork->commitTrans();
    EXPECT_EQ(records("SELECT * FROM 396"), std::vector<Texts>({{"-32768", "~"}, {"5", "7"}}));
}

}  // namespace
