// Which MMCs a conversion takes, which source table serves each, and the port block table.

#include "conversion_fixture.h"

#include "dbtools/database_conversion.h"
#include "dbtools/frmConvDb.h"
#include "shellstate/shell_globals.h"

#include <QFile>

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The MMC numbers whose System mask has "1" at the position, counted past the program.
std::vector<std::int16_t> mmcsWithSystemFlag(db::Database& definitions, int position)
{
    // The set puts the numbers in ascending order and drops repeats, as the list under test has
    // to.
    std::set<std::int16_t> mmcs;
    const auto rows = definitions.openRecordset("SELECT * FROM TREE_TEXT");
    for (; !rows->eof(); rows->moveNext()) {
        // Positions count from 1 and mid() from 0, so position 10 reads index 9. A mask too short
        // for the position gives an empty text and the row is not taken.
        if (rows->field("System").textOr().mid(position - 1, 1) == "1")
            mmcs.insert(std::int16_t(rows->field("mmc_no").toLong()));
    }
    return {mmcs.begin(), mmcs.end()};
}

TEST_F(ConversionTest, TheListTakesTheRowsFlaggedOnePositionPastTheSystemId)
{
    gnSystemId = 9;
    const std::vector<std::int16_t> list = BuildConversionList(*gdbSheetInfo);
    EXPECT_EQ(list, mmcsWithSystemFlag(*gdbSheetInfo, 10));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    // Fixed numbers beside the comparison, so that an error shared by the helper and the list
    // would still be noticed.
    for (const std::int16_t mmc : {100, 300, 724, 806, 8061})
        EXPECT_NE(std::find(list.begin(), list.end(), mmc), list.end()) << mmc;
    for (const std::int16_t mmc : {990, 431})
        EXPECT_EQ(std::find(list.begin(), list.end(), mmc), list.end()) << mmc;

    gnSystemId = 38;
    EXPECT_THAT(BuildConversionList(*gdbSheetInfo), ElementsAreArray(mmcsWithSystemFlag(*gdbSheetInfo, 39)))
        << "the tree's own position is read by system id 38 only";
    // No row has a flag at position 18, and the result is then an empty list.
    gnSystemId = 17;
    EXPECT_TRUE(BuildConversionList(*gdbSheetInfo).empty());
}

TEST_F(ConversionTest, TheListSkipsACountryWhoseFlagIsOffAndTakesARepeatedMmcOnce)
{
    // Closes the shared read-only definitions before the same file is opened for changes.
    gdbSheetInfo.reset();
    const auto definitions = db::Database::open(pathOf("DB_100D/SheetInfo.mdb"));
    // A second row for 724 with its flag at position 10, the one that system id 9 reads.
    definitions->execute("INSERT INTO TREE_TEXT (msg_id, mmc_no, country, System, Version) VALUES "
                         "(900, 724, '1111', '000000000100000000', '0010000175')");
    // The country mask is also read one position past the number: in 1101 country 2 meets the 0 in
    // third place and country 1 the 1 in second place.
    definitions->execute("UPDATE TREE_TEXT SET country = '1101' WHERE mmc_no = 300");
    gnSystemId = 9;
    gnCountry = 2;
    const std::vector<std::int16_t> list = BuildConversionList(*definitions);
    EXPECT_EQ(std::count(list.begin(), list.end(), 724), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), 300), 0);
    gnCountry = 1;
    const std::vector<std::int16_t> another = BuildConversionList(*definitions);
    EXPECT_EQ(std::count(another.begin(), another.end(), 300), 1);
}

TEST(SourceTables, ATableServesTheMmcItsLeadingDigitsName)
{
    const QStringList tables = {"file_info", "7240", "724abc", "724", "999", "9991", "99999999999999", "x300"};
    // 724abc wins over 724 because it comes first, while 7240 is a number of its own. 806 and 8061
    // are served by 999 and 9991, and x300 does not begin with a digit, so 300 gets an empty name.
    const std::map<std::int16_t, QString> expected = {
        {724, "724abc"}, {806, "999"}, {8061, "9991"}, {999, "999"}, {7240, "7240"}, {300, ""}};
    for (const auto& [mmc, table] : expected)
        EXPECT_EQ(SourceTableOf(tables, mmc), table) << mmc;
    EXPECT_EQ(SourceTableOf({"806", "999"}, 806), "806") << "the first in the file's order";
    EXPECT_EQ(SourceTableOf({"8061"}, 8061), "8061");
    // Too large for the number type, and so treated like a name without a number.
    EXPECT_EQ(LeadingNumber("99999999999999"), 0);
    EXPECT_EQ(LeadingNumber("\u0661\u0662"), 0) << "digits of other scripts name no table";
}

TEST(PortBlocks, EachGroupRunsWithoutGapsOverItsPorts)
{
    const TPortBlockTable table = BuildPortBlockTable();
    struct Span {
        int group;
        int rows;
        int oldFirst, newFirst, oldLast, newLast;
    };
    // Old and new first port, then old and new last port: the slot ports 0 to 117 spread to 0 to
    // 141, and the number ports follow directly, from 118 and 142.
    for (const Span& span : {Span{kSlotBlocks, 10, 0, 0, 117, 141}, Span{kNumberBlocks, 15, 118, 142, 380, 644}}) {
        SCOPED_TRACE(span.group);
        int oldNext = span.oldFirst;
        int newNext = span.newFirst;
        for (int row = 0; row < span.rows; ++row) {
            const TPortBlock& block = table[span.group][row];
            // Each block has to begin where the counts of the blocks before it end, in both
            // numberings.
            EXPECT_EQ(block.OldFirstPort, oldNext) << row;
            EXPECT_EQ(block.NewFirstPort, newNext) << row;
            EXPECT_LE(block.OldCount, block.NewCount) << row;
            oldNext += block.OldCount;
            newNext += block.NewCount;
        }
        // After the loop the running values stand one past the last port, hence the minus one.
        EXPECT_EQ(oldNext - 1, span.oldLast);
        EXPECT_EQ(newNext - 1, span.newLast);
    }
    // The slot group fills only ten rows; the rest have to stay at zero so that they cover no
    // port.
    for (int row = 10; row < kPortBlockRows; ++row)
        EXPECT_EQ(table[kSlotBlocks][row].NewCount, 0);
    const std::vector<int> devices = {255, 34, 5, 65, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210};
    for (int row = 0; row < kPortBlockRows; ++row)
        EXPECT_EQ(table[kNumberBlocks][row].DeviceCode, devices[row]) << row;
}

TEST_F(ConversionTest, EveryListedMmcWithASourceTableIsConvertedOnceAndFailuresAreCollected)
{
    // The letters after the number must not keep the table from serving MMC 300.
    db::Database::open(source_)->renameTable("300", "300abc");
    gnSystemId = 9;
    const QString target = pathOf("DB_USER/target.dpl");
    ASSERT_TRUE(QFile::copy(pathOf("DB_100D/D100pInit_org.mdb"), target));
    TConversionSource source;
    source.Path = source_;
    source.SlotCards.fill(255);
    source.SlotCards[2] = 45;
    std::vector<std::int16_t> converted;
    std::vector<int> progress;
    // Packs both progress numbers into one: step 3 of 50 becomes 3050.
    const auto failed = ConvertDatabaseTables(
        target, source, [&](int done, int total) { progress.push_back(done * 1000 + total); },
        [&](const TConversionState& state, std::int16_t mmc) {
            EXPECT_TRUE(state.Source && state.Target);
            EXPECT_EQ(state.SlotCards[2], 45);
            EXPECT_EQ(state.PortBlocks[kNumberBlocks][13].NewFirstPort, 387);
            converted.push_back(mmc);
            // False reports a failure for 606; the run still has to go on with 724 and the rest.
            return mmc != 606;
        });
    // MMC 100 is in the list but has no table in the source, so the converter is not called for
    // it.
    EXPECT_THAT(converted, ElementsAre(102, 300, 606, 724, 727, 736, 806, 822, 831, 832, 834, 835, 836, 8061));
    EXPECT_THAT(failed.Failed, ElementsAre(606));
    const int total = int(BuildConversionList(*gdbSheetInfo).size());
    // Progress counts every listed MMC, including those without a source table.
    ASSERT_EQ(int(progress.size()), total);
    EXPECT_EQ(progress.back(), total * 1000 + total);
}

} // namespace
