/*
 * Runs a table-driven round trip: records are stored, the sheet is opened and compared, edited,
 * saved, and the table is queried. The row helpers skip the fixed rows and return lists in grid
 * order, so expected lists must be ascending.
 */
#include "range_sheets.h"

#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "shellstate/text_lookup.h"

std::vector<int> Rows(int first, int last, std::vector<int> before)
{
    for (int r = first; r <= last; ++r)
        before.push_back(r);
    return before;
}

std::vector<int> RangeSheetsTest::hiddenRows()
{
    std::vector<int> rows;
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r) {
        if (grid().RowHeight(r) == 0)
            rows.push_back(r);
    }
    return rows;
}

Texts RangeSheetsTest::column(int col)
{
    Texts texts;
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r)
        texts << grid().TextMatrix(r, col);
    return texts;
}

void RangeSheetsTest::runCase(const RangeCase& c)
{
    // The no-data message appears while the sheet is opened, so its answers are queued first; the
    // count at the end catches extra messages.
    for (int i = 0; i < c.noDataMessages; ++i)
        script_->answer(dialogs::OK);
    store(c.stored);
    openSheet(c.mmc, c.tenant, c.group);
    if (c.columns.empty()) {
        EXPECT_EQ(dataRows(), c.rows);
    }
    for (const auto& [col, texts] : c.columns)
        EXPECT_EQ(column(col), texts) << "column " << col;
    EXPECT_EQ(hiddenRows(), c.hidden);
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    EXPECT_EQ(records(c.query), c.saved);
    EXPECT_EQ(int(script_->prompts().size()), c.noDataMessages);
    for (const dialogs::Prompt& prompt : script_->prompts())
        EXPECT_THAT(prompt, IsMessage({.text = LoadTitleString(2247)}));
}

// The index keeps names unique when several cases share an MMC number.
std::string RangeCaseName(const ::testing::TestParamInfo<RangeCase>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}
