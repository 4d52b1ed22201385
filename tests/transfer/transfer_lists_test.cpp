// The transfer lists of a bulk upload and download: the heads, the tables that chosen MMCs
// bring along once, the WLAN block by the WBS types, and the MMCs that stay out.

#include "transfer/transfer_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int16_t>;

// Lists are compared whole, so the order within a head matters as much as its members.
const Ids kUploadHead = {154, 145, 144, 118, 141, 18};
const Ids kDownloadHead = {145, 144, 118, 130, 141, 18};

// An entry of the transfer window: MMC number, its message id, chosen unless told.
TMenuItem entry(int mmc, int msgId, std::uint8_t group = 1, bool chosen = true)
{
    TMenuItem item;
    item.MmcNo = std::int16_t(mmc);
    item.MsgId = std::int16_t(msgId);
    item.MmcGroup = group;
    item.Text = QStringLiteral("%1 : MMC").arg(mmc);
    item.Checked = chosen ? 255 : 0;
    return item;
}

Ids concat(const Ids& head, const Ids& tail)
{
    Ids all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

// Passes system type 0 and an empty WbsCheck, so it suits only entries without a chosen 845. A
// refused build is reported, but the list is still returned.
Ids upload(const std::vector<TMenuItem>& entries, std::int16_t option5 = -1)
{
    Ids list;
    EXPECT_TRUE(BuildUploadList(entries, option5, 0, {}, list));
    return list;
}

// The same entries go through both builders. The tails hold only what follows the head, and
// PrintTo makes a failure show the case's name.
struct ListCase {
    const char* name;
    std::vector<TMenuItem> entries;
    Ids uploadTail;
    Ids downloadTail;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class TransferLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(TransferLists, AppendToTheHeadInListOrder)
{
    const ListCase& c = GetParam();
    EXPECT_EQ(upload(c.entries), concat(kUploadHead, c.uploadTail));
    EXPECT_EQ(BuildDownloadList(c.entries, -1, 0), concat(kDownloadHead, c.downloadTail));
}

// Ids already in the head may come again: 806 uploads 145 and 144 a second time. Companions shared
// by several entries come once: 105 and 705 give 111, 6, 173. In downloads, an extra table is held
// back only by an entry earlier in the list. So 416 followed by 411 gives 65, 57 and then 411's
// own 57, while 411 followed by 416 gives just 57, 65.
INSTANTIATE_TEST_SUITE_P(
    Rules, TransferLists,
    ::testing::Values(
        ListCase{"NothingChosen", {entry(100, 1, 1, false), entry(102, 3, 1, false)}, {}, {}},
        ListCase{"CardsBringThePortsAlong", {entry(806, 144)}, {145, 144}, {144}},
        ListCase{"OneCommonTableFor105And705", {entry(105, 6), entry(705, 173)}, {111, 6, 173}, {6, 173}},
        ListCase{"OneCommonPairFor308To408", {entry(308, 50), entry(309, 51), entry(408, 60)},
                 {122, 189, 50, 51, 60}, {50, 51, 60}},
        ListCase{"Companions", {entry(425, 80), entry(722, 41), entry(750, 82), entry(840, 150)},
                 {71, 80, 117, 41, 241, 82, 150}, {80, 41, 241, 82, 154, 150}},
        ListCase{"OneMore18AfterTheFirstOf301And310", {entry(301, 30), entry(310, 31)}, {30, 31}, {30, 18, 31}},
        ListCase{"AnEarlier217Keeps18FromComing", {entry(217, 18), entry(301, 30), entry(310, 31)},
                 {18, 30, 31}, {18, 30, 31}},
        ListCase{"OneMore57After416Unless411", {entry(416, 65), entry(411, 57)}, {65, 57}, {65, 57, 57}},
        ListCase{"AnEarlier411Keeps57FromComing", {entry(411, 57), entry(416, 65)}, {57, 65}, {57, 65}},
        ListCase{"OneMore163AfterTheFirstOf607And741", {entry(607, 70), entry(741, 90)}, {70, 90}, {70, 163, 90}},
        ListCase{"AnEarlier601Keeps163FromComing", {entry(601, 163), entry(741, 90)}, {163, 90}, {163, 90}}),
    [](const auto& info) { return std::string(info.param.name); });

// With option5 at 0 the group 7 entry drops out of both lists, and the download also lacks the 154
// that 840 otherwise brings along. With -1 its 150 is uploaded again.
TEST(TransferListRules, GroupSevenStaysOutWithoutOption5)
{
    const std::vector<TMenuItem> entries = {entry(100, 1), entry(840, 150, 7)};
    EXPECT_EQ(upload(entries, 0), concat(kUploadHead, {1}));
    EXPECT_EQ(BuildDownloadList(entries, 0, 0), concat(kDownloadHead, {1}));
    EXPECT_EQ(upload(entries, -1), concat(kUploadHead, {1, 150}));
}

// The single entry 845 expands to a whole block. System type 2 leaves 157 out of it, type 1 keeps
// it.
TEST(TransferListRules, DownloadOfTheWlanBlockFollowsTheSystemsWbsType)
{
    const std::vector<TMenuItem> entries = {entry(845, 155)};
    EXPECT_EQ(BuildDownloadList(entries, -1, 2), concat(kDownloadHead, {155, 156, 158, 159}));
    EXPECT_EQ(BuildDownloadList(entries, -1, 1), concat(kDownloadHead, {155, 156, 157, 158, 159}));
}

// A fileType of -1 stands for a file without a record. The tail is compared only where goesOn is
// true.
struct WbsCase {
    int fileType;
    int systemType;
    int answer;   // 0: not asked
    bool goesOn;
    Ids tail;
};

// The question comes up only when the file has a record and its type differs from the system's.
// For {1, 2, 6} it is asked once, the answer 6 lets the build go on, and the 845 block is left
// out, so only 1 follows the head. With 7 the build returns false.
TEST(TransferListRules, UploadOfTheWlanBlockByTheWbsTypes)
{
    const WbsCase cases[] = {
        {2, 2, 0, true, {155, 156, 158, 159, 1}},
        {1, 1, 0, true, {155, 156, 157, 158, 159, 1}},
        {0, 0, 0, true, {155, 156, 157, 158, 159, 1}},
        {-1, 2, 0, true, {1}},   // no record of the file: nothing of 845
        {1, 2, 6, true, {1}},    // Yes: everything else
        {1, 2, 7, false, {}},    // No: nothing at all
    };
    for (const WbsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileType << " " << c.systemType << " " << c.answer);
        int asked = 0;
        // The first callback supplies the file's type, the second plays the user and counts the
        // questions.
        const WbsCheck wbs{[&c] { return c.fileType; },
                           [&c, &asked] {
                               ++asked;
                               return c.answer == 6;
                           }};
        Ids list;
        EXPECT_EQ(BuildUploadList({entry(845, 155), entry(100, 1)}, -1, std::uint8_t(c.systemType), wbs, list),
                  c.goesOn);
        // Also catches a question asked twice, or one asked when the types agree.
        EXPECT_EQ(asked, c.answer == 0 ? 0 : 1);
        // After a No only the return value counts; the list's content is left unchecked.
        if (c.goesOn)
            EXPECT_EQ(list, concat(kUploadHead, c.tail));
    }
}

// 845 is in the list but not chosen, so its presence alone must not trigger the read. The question
// callback stays empty because nothing is to be asked.
TEST(TransferListRules, TheFileIsReadOnlyWhen845IsChosen)
{
    bool read = false;
    const WbsCheck wbs{[&read] {
                           read = true;
                           return 2;
                       },
                       {}};
    Ids list;
    EXPECT_TRUE(BuildUploadList({entry(845, 155, 1, false), entry(100, 1)}, -1, 2, wbs, list));
    EXPECT_FALSE(read);
}

// "4251" is cut to 425, so longer numbers share the key of their first three digits. In "99 :
// short" the third character is a space, which does no harm. Text without a number, and empty
// text, give 0.
TEST(TransferListRules, GroupKeysAreTheNumberOfTheFirstThreeCharacters)
{
    EXPECT_EQ(GroupKeyOf("4251 : Trunk Group"), 425);
    EXPECT_EQ(GroupKeyOf("845 : WLAN Options (845~849)"), 845);
    EXPECT_EQ(GroupKeyOf("99 : short"), 99);
    EXPECT_EQ(GroupKeyOf("Station"), 0);
    EXPECT_EQ(GroupKeyOf(""), 0);
}

} // namespace
