// MMC 835 and 836 over the built definitions: the media gateway record with its two blocks
// (codes with their offsets, numbers, signed words, bit masks, the two-byte port), the rows each
// card type and version shows and the fixed fields every save writes; the two pages of the
// gatekeeper sheet, each saving only its own records.

#include "item_sheets_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/headless_host.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <set>

namespace {

// These strings are built at run time, in the order they stand here, and the case tables below
// copy them while they are built themselves. They must stay above the tables in this file.
const QString k835 = QStringLiteral("SELECT * FROM 835");
// Field 0 of 836 is the item: 0 marks the options record, 1 to 4 the number records.
const QString kOptions = QStringLiteral("SELECT * FROM 836 WHERE item = 0");
const QString kNumbers1 = QStringLiteral("SELECT * FROM 836 WHERE item = 1");
const QString kNumbers4 = QStringLiteral("SELECT * FROM 836 WHERE item = 4");
// Used for counting records, so that a save that adds or drops a record of the other page shows
// up.
const QString kAll836 = QStringLiteral("SELECT * FROM 836");

// Gives the value the stated number of times with single blanks between, the form of the
// stored-field texts: "32" three times gives "32 32 32". Zero times gives an empty text.
QString Repeated(const QString& value, int times)
{
    QStringList values;
    for (int i = 0; i < times; ++i)
        values << value;
    return values.join(u' ');
}

// The 38 values of fields 0 to 37, by position. The value 15 in field 24, for example, is the mask
// that row 20 shows as 00001111.
const QString kVgc3Defaults =
    "0 0 1 2 3 20 60 1 4 64 16384 16385 4000 0 8 4 4 46 1 1 18 16 1 1 15 0 0 30 150 30 150 101 1 1 1 1 4 0";
// The 31 values of fields 38 to 68, which follow the first block without a gap. Fields 58 and 59
// hold 19 and 136, the port 19 * 256 + 136 = 5000 of row 44.
const QString kVgc6Defaults = "0 1 2 3 20 60 1 4 64 16384 16385 4000 0 16 4 4 46 15 101 1 19 136 184 4 0 0 80 2 60 5 0";
// Each entry is a first field and the values from there on, so {20, "18 16 1 1"} covers fields 20
// to 23. Fields 19, 24 and 31 lie between the runs and are not fixed. The values agree with those
// in kVgc3Defaults; change both together.
const StoredFields kFixedFields[4] = {{18, "1"}, {20, "18 16 1 1"}, {25, "0 0 30 150 30 150"}, {32, "1 1 1 1"}};

// A case gives the stored records, the cells shown, the cells edited, the fields expected after
// the save and the record counts; ~ stands for Null. Rows of both blocks are checked on one open
// sheet, because a hidden row still holds its text and is saved. The sign rule for words above
// 32767 is 32767 less the value, not two's complement: 40000 is stored as -7233. An unknown code
// gives 255 less the row's offset, so 155 in field 7 means an offset of 100.
const ItemSheetCase kCases835[] = {
    {"an empty table shows the defaults; the save writes both blocks from them and the fixed fields", 835, {},
     {{1, "Standard"}, {8, "RFC 2833"}, {20, "00001111"}, {30, "RFC 2833 Event"}, {44, "5000"}, {53, "Auto"}},
     {},
     {{k835, {{0, kVgc3Defaults}, {38, kVgc6Defaults}}}},
     {{k835, 1}}},

    {"a bit mask shows its bits, 255 shows eight ones, Null keeps the default; an edited mask is stored", 835,
     {{"835", {{24, "5"}, {55, "255"}}}},
     {{20, "00000101"}, {41, "11111111"}},
     {{20, 1, "10000001"}},
     {{k835, {{24, "129"}, {55, "255"}}}}},

    {"a Null bit mask keeps the default text", 835,
     {{"835", {{0, "1"}}}},
     {{1, "Extended"}, {20, "00001111"}},
     {},
     {{k835, {{0, "1"}, {24, "15"}}}}},

    {"the two-byte port: 19 and 136 show 5000 and an emptied cell stores 255 255", 835,
     {{"835", {{58, "19 136"}}}},
     {{44, "5000"}},
     {{44, 1, ""}},
     {{k835, {{58, "255 255"}}}}},

    {"the two-byte port: a Null low byte counts 0, an unset high byte shows an empty cell", 835,
     {{"835", {{58, "1 ~"}}}},
     {{44, "256"}},
     {},
     {{k835, {{58, "1 0"}}}}},

    {"a signed word above 32767 is stored under the sign rule and shown as typed", 835,
     {{"835", {{11, "-7233"}, {47, "255"}}}},
     {{12, "40000"}, {33, "16384"}},
     {{11, 1, "40000"}},
     {{k835, {{10, "-7233 -7233"}, {47, "16384"}}}}},

    {"codes not in their lists store 255 less the offset; below the offset (row 53) 255", 835,
     {{"835", {{7, "2"}, {44, "3"}, {68, "1"}}}},
     {{8, "H.245 Alpha"}, {30, "H.245 Signal"}, {53, "100 Mbit/s Full"}},
     {{8, 1, "Bogus"}, {30, 1, "Bogus"}, {53, 1, "Bogus"}, {2, 1, "G.729"}},
     {{k835, {{1, "2"}, {7, "155"}, {44, "55"}, {68, "255"}}}}},

    {"row 51 keeps its default for -32768; an emptied number of 255 stores 255", 835,
     {{"835", {{66, "-32768"}, {62, "9"}}}},
     {{51, "60"}, {47, "9"}},
     {{47, 1, ""}},
     {{k835, {{62, "255"}, {66, "60"}}}}},

    {"every save writes the fixed fields over what the record held", 835,
     {{"835", {{18, "9 9 9 9 9 9"}, {25, "9 9 9 9 9 9"}, {32, "9 9 9 9"}}}},
     {},
     {},
     {{k835, {kFixedFields[0], kFixedFields[1], kFixedFields[2], kFixedFields[3]}}},
     {{k835, 1}}},
};

// Row 10 is split over fields 100 and 101, high byte first: 999 is 3 * 256 + 231. In a text, 255
// becomes a blank and Null is skipped, so 65 255 66 ~ 67 reads "A BC" and is saved closed up and
// padded with 32. The numbers page has 32 rows, 19 to 50: four records of eight numbers, 16 fields
// each from field 2, so row 27 is the first number of item 2. Field 1 becomes 255 only in a new
// record.
const ItemSheetCase kCases836[] = {
    {"an empty table, options page: the record of item 0 from the defaults; no number record", 836, {},
     {{1, "Disable"}, {5, "0.0.0.0"}, {10, "300"}, {15, "3"}, {17, "Off"}},
     {},
     {{kOptions, {{0, "0 255 0 2 1 0 0 0 0 0"}, {10, Repeated("32", 34)}, {44, "0 0 0 0"}, {48, Repeated("32", 34)},
                  {82, Repeated("32", 18)}, {100, "1 44 0 0 0 0 3 0 0 0"}}}},
     {{kOptions, 1}, {kAll836, 1}}},

    {"an empty table, numbers page: the four number records of blanks; no options record", 836, {},
     {{19, ""}, {50, ""}},
     {},
     {{kNumbers1, {{0, "1 255"}, {2, Repeated("32", 128)}}}, {kNumbers4, {{0, "4 255"}, {2, Repeated("32", 128)}}}},
     {{kAll836, 4}, {kOptions, 0}},
     175, 1, false, 1},

    {"row 10: 3 and 232 show 1000, 999 stores 3 and 231; texts join their codes and 255 shows a blank", 836,
     {{"836", {{0, "0 7"}, {10, "65 255 66 ~ 67"}, {100, "3 232"}}}},
     {{6, "A BC"}, {10, "1000"}},
     {{10, 1, "999"}, {8, 1, "GK-2"}},
     {{kOptions, {{1, "7"}, {10, "65 32 66 67 32"}, {48, "71 75 45 50 32"}, {100, "3 231"}}}}},

    {"row 10 counts a Null byte as 0", 836,
     {{"836", {{0, "0"}, {100, "~ 7"}}}},
     {{10, "7"}},
     {},
     {{kOptions, {{100, "0 7"}}}}},

    {"row 17 below version 1.08 shows code 1 as Enable and stores it with offset 0", 836,
     {{"836", {{0, "0"}, {108, "1"}}}},
     {{17, "Enable"}},
     {},
     {{kOptions, {{108, "1"}}}},
     {},
     107},

    {"row 17 from version 1.08 shows code 1 as On and stores it with offset 40", 836,
     {{"836", {{0, "0"}, {108, "1"}}}},
     {{17, "On"}},
     {{17, 1, "Automatic"}},
     {{kOptions, {{108, "2"}}}},
     {},
     108},

    {"a cleared address stores no value; an address with a Null octet shows an empty cell", 836,
     {{"836", {{0, "0"}, {6, "10 0 0 1"}, {44, "10 ~ 0 2"}}}},
     {{5, "10.0.0.1"}, {7, ""}},
     {{5, 1, ""}},
     {{kOptions, {{6, "~ ~ ~ ~"}, {44, "~ ~ ~ ~"}}}}},

    {"the options page leaves the number records alone", 836,
     {{"836", {{0, "1 9"}, {2, "49 50"}}}},
     {},
     {{15, 1, "42"}},
     {{kOptions, {{106, "42"}}}, {kNumbers1, {{0, "1 9 49 50"}}}},
     {{kAll836, 2}}},

    {"the numbers page leaves the options record alone and keeps an existing field 1", 836,
     {{"836", {{0, "0 7 1"}}}, {"836", {{0, "2 9"}, {2, "49 255 50"}}}},
     {{27, "1 2"}, {28, ""}},
     {{19, 1, "*12#"}},
     {{kOptions, {{0, "0 7 1"}}}, {kNumbers1, {{0, "1 255 42 49 50 35 32"}}},
      {QStringLiteral("SELECT * FROM 836 WHERE item = 2"), {{0, "2 9 49 32 50 32"}}}},
     {{kAll836, 5}},
     175, 1, false, 1},
};

// Both tables run through the same test body of ItemSheetCaseTest, so the prefixes must differ to
// keep the test names apart.
INSTANTIATE_TEST_SUITE_P(Mmc835, ItemSheetCaseTest, ::testing::ValuesIn(kCases835), ItemCaseName);
INSTANTIATE_TEST_SUITE_P(Mmc836, ItemSheetCaseTest, ::testing::ValuesIn(kCases836), ItemCaseName);

// The rows of the block shown, by configuration version and card type.
struct ShownBlock {
    int version;
    // The index of the card type passed to openSheet: 0 for the first block, 1 for the second.
    int group;
    std::set<int> shown;
};

// Both ends of a span count, and a single row is written as a span onto itself: {{2, 4}, {7, 7}}
// gives 2, 3, 4 and 7. A span whose last row is below its first adds nothing.
std::set<int> Rows(std::initializer_list<std::pair<int, int>> spans)
{
    std::set<int> rows;
    for (const auto& [first, last] : spans)
        for (int row = first; row <= last; ++row)
            rows.insert(row);
    return rows;
}

class GatewayBlocks : public ItemSheetsTest, public ::testing::WithParamInterface<ShownBlock> {};

TEST_P(GatewayBlocks, ShowExactlyTheRowsOfTheCardTypeAndVersion)
{
    // Set before the sheet is opened, since the rows to hide are chosen for the version in force
    // at that moment.
    gnDbVersion = std::int16_t(GetParam().version);
    openSheet(835, 0, GetParam().group);
    const std::vector<int> hidden = hiddenRows();
    std::set<int> shown;
    // Starts after the fixed rows, so the heading is never counted as a shown row.
    for (int row = grid().FixedRows(); row < grid().Rows(); ++row) {
        if (std::find(hidden.begin(), hidden.end(), row) == hidden.end())
            shown.insert(row);
    }
    // Comparing whole sets fails both for a row wrongly hidden and for one wrongly shown.
    EXPECT_EQ(shown, GetParam().shown);
}

// The gaps are rows of this block that stay hidden in both versions tested: 9, 13, 14 and 16.
const std::set<int> kVgc3Rows = Rows({{2, 8}, {10, 12}, {15, 15}, {17, 21}});
// The rows version 108 shows; later versions only add to them. Rows 31, 35, 36 and 38 stay hidden
// throughout.
const std::set<int> kVgc6Rows = Rows({{24, 30}, {32, 34}, {37, 37}, {39, 43}});

// Takes the first set by value, so the shared constant is left unchanged for the other cases.
std::set<int> Joined(std::set<int> rows, const std::set<int>& more)
{
    rows.insert(more.begin(), more.end());
    return rows;
}

// The first block is tested at 107 and 175 to show that the version does not alter it. The second
// starts at 108, the first version to offer its card type, and each step to 111 adds rows: 44 and
// 45, then 46 to 52, then 53.
INSTANTIATE_TEST_SUITE_P(Mmc835, GatewayBlocks,
                         ::testing::Values(ShownBlock{107, 0, kVgc3Rows}, ShownBlock{175, 0, kVgc3Rows},
                                           ShownBlock{108, 1, kVgc6Rows},
                                           ShownBlock{109, 1, Joined(kVgc6Rows, Rows({{44, 45}}))},
                                           ShownBlock{110, 1, Joined(kVgc6Rows, Rows({{44, 52}}))},
                                           ShownBlock{111, 1, Joined(kVgc6Rows, Rows({{44, 53}}))}));

TEST_F(ItemSheetsTest, TheCardTypesOfMmc835AreVgc3AloneBeforeVersion108)
{
    // The two versions on either side of the change. The sheet is opened anew for each, so the
    // list must be rebuilt and not added to.
    for (const auto& [version, types] : {std::pair{107, 1}, std::pair{108, 2}}) {
        gnDbVersion = std::int16_t(version);
        openSheet(835);
        EXPECT_EQ(window().cboGroup().ListCount(), types) << version;
    }
}

// Row 10 and row 15 of MMC 836 store what their default texts stand for when emptied.
TEST_F(ItemSheetsTest, EmptiedNumberRowsOfMmc836StoreTheirDefaults)
{
    openSheet(836);
    // Row 15 gets a blank instead of an empty text, so a cell of blanks must count as emptied too.
    edit({{10, 1, ""}, {15, 1, " "}});
    ASSERT_TRUE(save());
    // The text in the request only sets how many fields are read, here 100 and 101. The result 1
    // and 44 is 1 * 256 + 44 = 300, the default of row 10.
    EXPECT_EQ(fieldsOf(kOptions, {100, "1 44"}), QStringList({"1", "44"}));
    EXPECT_EQ(fieldsOf(kOptions, {106, "3"}), QStringList({"3"}));
}

// A number longer than its block of 16 is cut at the block, never written into the next one.
TEST_F(ItemSheetsTest, ANumberLongerThanItsBlockIsCutAtTheBlock)
{
    // The last argument picks the numbers page; rows 19 and 20 are the first two numbers of item
    // 1.
    openSheet(836, 0, 1);
    // Seventeen digits, one more than fit, with a different digit in the next row to mark where
    // its block begins.
    edit({{19, 1, "12345678901234567"}, {20, 1, "9"}});
    ASSERT_TRUE(save());
    // Reads fields 2 to 18: the 16 of the first block and the first of the second. The first 16
    // digits end in 6 (54), the seventeenth digit 7 (55) is gone, and 57 is the 9 of row 20.
    EXPECT_EQ(fieldsOf(kNumbers1, {2, Repeated("x", 17)}).join(u' '),
              "49 50 51 52 53 54 55 56 57 48 49 50 51 52 53 54 57");
}

}  // namespace
