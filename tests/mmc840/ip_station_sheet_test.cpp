// MMC 840 over the built definitions: the IP station ports of the tenant as rows, each column's
// item as it is shown and stored (addresses, the MAC address, texts, the version, coded options
// stored by their last digit, the flags, two-byte numbers), a port without a record, and the
// cells the save refuses.

#include "../mmc830/item_sheets_fixture.h"

#include "core/dialogs.h"
#include "../common/prompt_matchers.h"
#include "grid/grid_model.h"
#include "shellstate/text_lookup.h"
#include "sheetdef/fill_dispatch.h"

#include <gmock/gmock.h>

namespace {

constexpr int kIpStation = 65;
const QString kPort176 = QStringLiteral("SELECT * FROM 840 WHERE port_no = 176");
const QString kPort177 = QStringLiteral("SELECT * FROM 840 WHERE port_no = 177");

// Two IP stations (rows 1 and 2) and a keyset, which the sheet does not list.
const std::vector<PlanRow> kIpPlan = {
    {176, kIpStation, "230"},
    {177, kIpStation, "231"},
    {18, kKeyset, "201"},
};

class IpStationSheetTest : public ItemSheetsTest {
protected:
    void SetUp() override
    {
        ItemSheetsTest::SetUp();
        setPlan(kIpPlan);
    }
};

class IpStationCaseTest : public IpStationSheetTest, public ::testing::WithParamInterface<ItemSheetCase> {};

TEST_P(IpStationCaseTest, FillEditSave)
{
    runCase(GetParam());
}

const ItemSheetCase kCases[] = {
    {"a port without a record shows the column defaults and the save adds its record", 840,
     {{"840", {{0, "176"}}}},
     {{2, "0.0.0.0", 2}, {2, "FF:FF:FF:FF:FF:FF", 3}, {2, "Disconnect", 6}, {2, "Auto", 7}, {2, "00000000", 11},
      {2, "5060", 12}, {2, "Keyset", 15}},
     {},
     {{kPort177, {{0, "177 0 0 0 0 255 255 255 255 255 255"}, {11, "\"\" \"\""},
                  {13, "0 0 0 0 1 0 19 196 117 48 255 255 0 0 1 0 0 0 0 0 0 0 0"}}}},
     {{"SELECT * FROM 840", 2}}},

    {"versions show V and the digits; Disconnect and a text without a point store 255 and 255", 840,
     {{"840", {{0, "176"}, {18, "129"}, {23, "1 35"}}}, {"840", {{0, "177"}, {23, "0 5"}}}},
     {{1, "V1.23", 6}, {2, "V0.05", 6}, {1, "10000001", 11}},
     {{1, 6, "Disconnect"}, {2, 6, "V123"}, {1, 11, "101"}},
     {{kPort176, {{18, "160"}, {23, "255 255"}}}, {kPort177, {{23, "255 255"}}}}},

    {"a version keeps its hexadecimal letters; one unset byte leaves the default", 840,
     {{"840", {{0, "176"}, {23, "255 35"}}}},
     {{1, "Disconnect", 6}},
     {{1, 6, "V1.23"}, {2, 6, "V1.A5"}},
     {{kPort176, {{23, "1 35"}}}, {kPort177, {{23, "1 165"}}}}},

    {"two-byte numbers, texts not in the lists and emptied addresses", 840,
     {{"840", {{0, "176 10 0 0 1 0 17 34 51 68 85 Lobby"}, {19, "3 ~"}}}},
     {{1, "10.0.0.1", 2}, {1, "00:11:22:33:44:55", 3}, {1, "Lobby", 4}, {1, "768", 12}},
     {{1, 12, "1000"}, {1, 15, "Bogus"}, {1, 7, "Bogus"}, {1, 3, ""}, {1, 2, ""}},
     {{kPort176, {{1, "0 0 0 0 255 255 255 255 255 255 Lobby"}, {14, "5"}, {19, "3 232"}, {25, "155"}}}}},
};

INSTANTIATE_TEST_SUITE_P(Mmc840, IpStationCaseTest, ::testing::ValuesIn(kCases), ItemCaseName);

TEST_F(IpStationSheetTest, EmptiedAddressesShowWhatTheyStored)
{
    openSheet(840);
    edit({{1, 2, ""}, {1, 3, ""}});
    ASSERT_TRUE(save());
    openSheet(840);
    EXPECT_EQ(grid().TextMatrix(1, 2), "0.0.0.0");
    EXPECT_EQ(grid().TextMatrix(1, 3), "FF:FF:FF:FF:FF:FF");
}

// A cell whose value does not fit its fields fails the save: nothing is stored that the cell
// does not show.
class UnstorableStationCellTest : public IpStationSheetTest, public ::testing::WithParamInterface<CellEdit> {};

TEST_P(UnstorableStationCellTest, FailsTheSaveAndKeepsTheRecords)
{
    storeRecords({{"840", {{0, "176"}, {23, "1 35"}}}});
    const std::vector<QStringList> before = records("SELECT * FROM 840");
    openSheet(840);
    edit({{2, 4, "Hall"}, GetParam()});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_THAT(script_->prompts(), ::testing::ElementsAre(IsMessage({.text = LoadTitleString(kTextSaveFailed)})));
    EXPECT_EQ(records("SELECT * FROM 840"), before);
}

INSTANTIATE_TEST_SUITE_P(Mmc840, UnstorableStationCellTest,
                         ::testing::Values(CellEdit{1, 6, "V80.00"}, CellEdit{1, 12, "70000"},
                                           CellEdit{1, 11, "99999999"}, CellEdit{1, 2, "10.0.1"},
                                           CellEdit{1, 3, "00:11"}));

}  // namespace
