// How an encoded table is cut into upload messages.

#include "transfer/upload_sender.h"

#include <gtest/gtest.h>

namespace {

// Each case gives PlanUploadMessages a table length and a record size, then compares the part
// lengths and sub-indexes it returns as whole lists. A walk over the same parts checks that they
// join up and that only the final one is marked last.
struct PlanCase {
    const char* name;
    int length;
    int recordSize;
    std::vector<int> lengths;
    std::vector<int> subIndexes;   // 255: none
};

std::vector<int> lengthsOf(const std::vector<UploadPart>& parts)
{
    std::vector<int> lengths;
    for (const UploadPart& part : parts)
        lengths.push_back(part.length);
    return lengths;
}

std::vector<int> subIndexesOf(const std::vector<UploadPart>& parts)
{
    std::vector<int> subs;
    for (const UploadPart& part : parts)
        subs.push_back(part.subIndex);
    return subs;
}

TEST(UploadPlan, CutsWholeRecordsOrCountsDownThePartsOfLongOnes)
{
    // Two records of 30 share a message, as a third would make 90 and no part here exceeds 72: 150
    // becomes 60, 60, 30. A record of 130 is split into 72 and 58, counted down to 0, and the next
    // record starts a new part.
    const PlanCase cases[] = {
        {"one record of 40", 40, 40, {40}, {255}},
        {"five records of 30", 150, 30, {60, 60, 30}, {255, 255, 255}},
        {"four records of 30", 120, 30, {60, 60}, {255, 255}},
        {"three records of 24", 72, 24, {72}, {255}},
        {"two records of 130", 260, 130, {72, 58, 72, 58}, {1, 0, 1, 0}},
        {"one record of 220", 220, 220, {72, 72, 72, 4}, {3, 2, 1, 0}},
        {"one record of 144", 144, 144, {72, 72}, {1, 0}},
    };
    for (const PlanCase& c : cases) {
        const std::vector<UploadPart> parts = PlanUploadMessages(c.length, c.recordSize);
        EXPECT_EQ(lengthsOf(parts), c.lengths) << c.name;
        EXPECT_EQ(subIndexesOf(parts), c.subIndexes) << c.name;
        // The running sum is where the next part must start, so a gap or an overlap fails at its
        // part.
        int offset = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].offset, offset) << c.name << " part " << i;
            EXPECT_EQ(parts[i].last, i + 1 == parts.size()) << c.name << " part " << i;
            offset += parts[i].length;
        }
        EXPECT_EQ(offset, c.length) << c.name;
    }
}

TEST(UploadPlan, NothingToCutGivesNoMessage)
{
    // Either zero alone is enough for an empty plan.
    EXPECT_TRUE(PlanUploadMessages(0, 10).empty());
    EXPECT_TRUE(PlanUploadMessages(10, 0).empty());
}

} // namespace
