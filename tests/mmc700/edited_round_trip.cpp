/*
 * Runs one table case per test; the second opening reads back what the save wrote, so both the
 * stored and the shown form are checked.
 */
#include "edited_round_trip.h"

#include <algorithm>

std::vector<Texts> EditedRoundTripTest::firstRows(std::size_t count)
{
    std::vector<Texts> rows = dataRows();
    // Cuts but never pads, so a sheet with too few rows fails the comparison.
    rows.resize(std::min(rows.size(), count));
    return rows;
}

TEST_P(EditedRoundTripTest, FillEditSaveFillAgain)
{
    const EditedRoundTrip& c = GetParam();
    store(c.stored);
    openSheet(c.mmc, c.tenant, c.group);
    EXPECT_EQ(firstRows(c.shown.size()), c.shown);
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    openSheet(c.mmc, c.tenant, c.group);
    EXPECT_EQ(firstRows(c.refilled.size()), c.refilled);
    EXPECT_TRUE(script_->prompts().empty());
}

std::string EditedRoundTripName(const ::testing::TestParamInfo<EditedRoundTrip>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}
