/*
 * Runs the case tables of the other tests through one sequence: store the records, open the sheet,
 * type the edits, save, and read the records back by query. A round trip compares both the cells
 * shown and the records saved. The kept-records and failed-save tests read their queries once
 * before the edits and again after the save, and expect the same result. The name functions build
 * each test's suffix from its case, so cases of one suite must differ in it.
 */
#include "sheet_cases.h"

#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"

TEST_P(RoundTripTest, FillEditSave)
{
    const RoundTrip& c = GetParam();
    // The plan has to be in place before the open, because the station numbers in the cells come
    // from it.
    if (c.plan)
        setPlan(*c.plan);
    store(c.stored);
    open(c.mmc, c.tenant);
    EXPECT_EQ(dataRows(), c.shown);
    edit(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_P(KeptRecordsTest, SaveLeavesWhatTheSheetDoesNotShow)
{
    const KeptRecords& c = GetParam();
    store(c.stored);
    open(c.mmc, c.tenant, c.group);
    std::vector<std::vector<Texts>> before;
    for (const QString& query : c.unseen) {
        before.push_back(records(query));
        // An empty result would equal itself after the save and prove nothing, so each query must
        // find a record first.
        ASSERT_FALSE(before.back().empty()) << query.toStdString();
    }
    edit(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.edited), c.saved);
    for (std::size_t i = 0; i < c.unseen.size(); ++i)
        EXPECT_EQ(records(c.unseen[i]), before[i]) << c.unseen[i].toStdString();
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_P(FailedSaveTest, LosesNothing)
{
    const FailedSave& c = GetParam();
    store(c.stored);
    open(c.mmc);
    std::vector<std::vector<Texts>> before;
    for (const QString& query : c.queries)
        before.push_back(records(query));
    edit(c.edits);
    // Queued before the save, which reports its failure in a message and waits for the answer.
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    for (std::size_t i = 0; i < c.queries.size(); ++i)
        EXPECT_EQ(records(c.queries[i]), before[i]) << c.queries[i].toStdString();
    // Exactly one message: a failed save reports once and does not go on to further cells.
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_TRUE(script_->prompts()[0].text.startsWith(LoadTitleString(kTextSaveFailed)))
        << "the failure, with the cell named where one was out of range";
}

std::string RoundTripName(const ::testing::TestParamInfo<RoundTrip>& info)
{
    const std::string name = "Mmc" + std::to_string(info.param.mmc);
    // The index counts from 0 and the name from 1, so index 1 reads Tenant2.
    return info.param.tenant == 0 ? name : name + "Tenant" + std::to_string(info.param.tenant + 1);
}

std::string FailedSaveName(const ::testing::TestParamInfo<FailedSave>& info)
{
    return "Mmc" + std::to_string(info.param.mmc);
}

std::string KeptRecordsName(const ::testing::TestParamInfo<KeptRecords>& info)
{
    return "Mmc" + std::to_string(info.param.mmc);
}
