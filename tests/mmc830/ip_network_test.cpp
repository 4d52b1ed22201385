// MMC 830 over the built definitions: what the sheet shows for stored, unset and missing values,
// what each row stores (addresses, the coded choice, the MAC address, the reserved bytes), the
// rows each configuration version hides, and the reset question of an on-line save. 839, a
// number of the range without a sheet of its own, changes nothing.

#include "item_sheets_fixture.h"

#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

namespace {

const QString k830 = QStringLiteral("SELECT * FROM 830");
const QString kUnsetMac = QStringLiteral("255 255 255 255 255 255");

const ItemSheetCase kCases[] = {
    {"an empty table shows the row defaults and saves one record of them", 830, {},
     {{1, "0.0.0.0"}, {2, "255.255.255.0"}, {5, "Fixed"}, {16, "FFFFFFFFFFFF"}, {17, "0.0.0.0"}},
     {},
     {{k830, {{0, "0 0 0 0 255 255 255 0"}, {12, "0 0 0 0 0 0"}, {22, "255 255"}, {40, "255 255"}, {50, kUnsetMac}}}},
     {{k830, 1}}},

    {"a Null octet empties its row, which then saves 0.0.0.0; a typed address of 12 digits is dotted", 830,
     {{"830", {{0, "192 ~ 1 2"}, {4, "10 0 0 1"}, {17, "1"}}}},
     {{1, ""}, {2, "10.0.0.1"}, {3, ""}, {5, "DHCP"}},
     {{3, 1, "010001002003"}},
     {{k830, {{0, "0 0 0 0 10 0 0 1 10 1 2 3"}, {17, "1"}}}},
     {{k830, 1}}},

    {"a code of 255 shows the default; an emptied row 5 stores 0", 830, {{"830", {{17, "255"}}}},
     {{5, "Fixed"}},
     {{5, 1, ""}},
     {{k830, {{17, "0"}}}}},

    {"a text that is not in the list stores 255", 830, {{"830", {{17, "0"}}}},
     {{5, "Fixed"}},
     {{5, 1, "Bogus"}},
     {{k830, {{17, "255"}}}}},

    {"MAC bytes show as twelve upper-case digits, a Null byte as FF; typed digits of either case", 830,
     {{"830", {{50, "0 22 242 163 180 ~"}}}},
     {{16, "0016F2A3B4FF"}},
     {{16, 1, "0016f2A3b4C5"}},
     {{k830, {{50, "0 22 242 163 180 197"}}}}},

    {"a G counts 0 and missing digits too", 830, {},
     {},
     {{16, 1, "12G4"}},
     {{k830, {{50, "18 4 0 0 0 0"}}}}},

    {"an emptied MAC row stores 255 six times", 830, {{"830", {{50, "1 2 3 4 5 6"}}}},
     {{16, "010203040506"}},
     {{16, 1, ""}},
     {{k830, {{50, kUnsetMac}}}}},

    {"reserved rows store their fixed bytes; the bytes no row writes keep theirs", 830,
     {{"830", {{12, "9 9 9 9"}, {22, "9 9"}, {40, "9 9"}, {60, "7 7 7 7 7 7 7 7"}}}},
     {},
     {},
     {{k830, {{12, "0 0 0 0"}, {22, "255 255"}, {40, "255 255"}, {60, "7 7 7 7 7 7 7 7"}}}},
     {{k830, 1}}},

    {"the replaced record goes: the table holds one record after the save", 830,
     {{"830", {{0, "1 1 1 1"}}}, {"830", {{0, "2 2 2 2"}}}},
     {{1, "1.1.1.1"}},
     {},
     {{k830, {{0, "1 1 1 1"}}}},
     {{k830, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc830, ItemSheetCaseTest, ::testing::ValuesIn(kCases), ItemCaseName);

struct HiddenByVersion {
    int version;
    std::vector<int> hidden;
};

class NetworkRowsTest : public ItemSheetsTest, public ::testing::WithParamInterface<HiddenByVersion> {};

TEST_P(NetworkRowsTest, HiddenRowsFollowTheVersionAndAreStillSaved)
{
    gnDbVersion = std::int16_t(GetParam().version);
    openSheet(830);
    EXPECT_EQ(hiddenRows(), GetParam().hidden);
    grid().setTextMatrix(9, 1, "9.9.9.9");
    grid().setTextMatrix(16, 1, "010203040506");
    ASSERT_TRUE(save());
    expectSaved({{k830, {{28, "9 9 9 9"}, {50, "1 2 3 4 5 6"}}}});
}

INSTANTIATE_TEST_SUITE_P(Mmc830, NetworkRowsTest,
                         ::testing::Values(HiddenByVersion{101, {4, 7, 8, 9, 12, 13, 16}},
                                           HiddenByVersion{107, {4, 7, 8, 12, 13}},
                                           HiddenByVersion{111, {4, 7, 8, 10, 12, 13}}));

// The reset question: asked only on-line; Yes puts 1 into field 16 and asks the sheet window to
// end the connection after the upload; No and off-line leave 0 and clear an earlier request.
struct ResetCase {
    const char* what;
    bool online;
    std::optional<int> answer;
    int field16;
    int resetRequired;
};

class ResetQuestionTest : public ItemSheetsTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetQuestionTest, AnswerTravelsInFieldSixteen)
{
    const ResetCase& c = GetParam();
    gbResetRequired = -1;
    gbOnLine = c.online ? -1 : 0;
    openSheet(830);
    if (c.answer)
        script_->answer(*c.answer);
    ASSERT_TRUE(save());
    expectSaved({{k830, {{16, QString::number(c.field16)}}}});
    EXPECT_EQ(gbResetRequired, c.resetRequired);
    if (c.answer)
        EXPECT_THAT(script_->prompts(),
                    ::testing::ElementsAre(IsMessage({.text = LoadTitleString(2330), .title = LoadTitleString(2331),
                                                      .style = dialogs::YesNo | dialogs::Question})));
    else
        EXPECT_TRUE(script_->prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Mmc830, ResetQuestionTest,
                         ::testing::Values(ResetCase{"off-line", false, std::nullopt, 0, 0},
                                           ResetCase{"on-line, Yes", true, dialogs::Yes, 1, -1},
                                           ResetCase{"on-line, No", true, dialogs::No, 0, 0}),
                         [](const auto& info) { return std::to_string(info.index); });

// A number of the range without a sheet: its table is opened and closed, the grid and the
// table stay as they were.
TEST_F(ItemSheetsTest, Mmc839ChangesNothing)
{
    gdbWork->createTable({"839", {{"value0", db::FieldType::Byte}}, {}});
    storeRecords({{"839", {{0, "7"}}}});
    grid().setRows(2);
    grid().setCols(2);
    grid().setFixedRows(1);
    grid().setTextMatrix(1, 1, "laid out");
    FillSheet(839, 0, 0);
    EXPECT_EQ(grid().TextMatrix(1, 1), "laid out");
    grid().setTextMatrix(1, 1, "edited");
    EXPECT_TRUE(SaveSheet(839, 0, 0));
    EXPECT_EQ(records("SELECT * FROM 839"), std::vector<QStringList>{{"7"}});
    EXPECT_TRUE(script_->prompts().empty());
}

}  // namespace
