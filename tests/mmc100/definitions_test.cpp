// The delivered definitions of MMC 100-125 agree with their sheets: one rule digit per column,
// lengths for every typed cell, choice ranges and station keys that exist, code texts that give
// back their own code, and every text in the five languages.

#include "sheets_fixture.h"

#include "app/shell_globals.h"
#include "core/vb.h"

#include <map>
#include <set>

namespace {

// Walks the sheet database once per listed MMC number and checks that its tables fit together. The
// helpers build the query for one MMC, and the tests use them to compare rule rows with the column
// count, and parameters with the choice and line type rows they point to. The queries only read,
// so the tests do not depend on each other's order.
const int kSheetMmcs[] = {100, 101, 102, 103, 104, 105, 108, 109, 110, 111,
                          112, 114, 115, 117, 118, 119, 120, 121, 122, 125};
const char* const kLanguages[] = {"english", "korea", "italy", "spanish", "russian"};

using DefinitionsTest = SheetsTest;

// The clause starts with a space and ends after the number, so it can follow a table name directly
// and a caller can append a further " AND" condition.
QString MmcCriteria(int mmc)
{
    return " WHERE mmc_no = " + QString::number(mmc);
}

int ColumnCount(int mmc)
{
    auto layout = gdbSheetInfo->openRecordset("SELECT * FROM sheet_draw" + MmcCriteria(mmc));
    // An MMC without a layout row gives -1, which the caller's check for more than zero reports
    // along with a zero count.
    return layout->eof() ? -1 : int(layout->field("col_count").toLong());
}

bool HasRow(const QString& table, int mmc, const QString& extra = {})
{
    return !gdbSheetInfo->openRecordset("SELECT * FROM " + table + MmcCriteria(mmc) + extra)->eof();
}

TEST_F(DefinitionsTest, RuleRowsHaveADigitForEveryColumnAndValidParameters)
{
    for (const int mmc : kSheetMmcs) {
        const int columns = ColumnCount(mmc);
        ASSERT_GT(columns, 0) << mmc;
        for (const QString table : {"BeforeEdit", "KeyPressEdit", "AfterEdit"}) {
            auto rules = gdbSheetInfo->openRecordset("SELECT * FROM " + table + MmcCriteria(mmc));
            for (; !rules->eof(); rules->moveNext()) {
                // Field 2 holds one character per column. The parameters start at field 3, so
                // column 0 reads field 3 and column 4 reads field 7.
                const QString kinds = rules->field(2).toText();
                EXPECT_EQ(rules->field(1).toLong(), 0) << table.toStdString() << " " << mmc;
                EXPECT_EQ(kinds.size(), columns) << table.toStdString() << " " << mmc;
                for (int col = 0; col < kinds.size(); ++col) {
                    const int kind = kinds[col].digitValue();
                    const db::Value param = rules->field(col + 3);
                    const std::string where = table.toStdString() + " " + std::to_string(mmc) + " column " +
                                              std::to_string(col);
                    if (table == "KeyPressEdit" && kind > 0)
                        EXPECT_GT(vb::Val(param.textOr()), 0) << where;
                    // Both kinds carry a six-character range, but only kind 3 has its codes looked
                    // up in item_select.
                    if (table == "BeforeEdit" && (kind == 2 || kind == 3)) {
                        const QString range = param.textOr();
                        // This has to hold before the text is split into two halves of three; a
                        // failure ends the whole test, not just this column.
                        ASSERT_EQ(range.size(), 6) << where;
                        if (kind == 3) {
                            // A parameter of 101105 splits into 101 and 105, and each code from
                            // 101 to 105, both ends included, needs its own row for this MMC.
                            for (int id = range.left(3).toInt(); id <= range.mid(3).toInt(); ++id)
                                EXPECT_TRUE(HasRow("item_select", mmc, " AND text_id = " + QString::number(id)))
                                    << where << " code " << id;
                        }
                    }
                    // For kind 1 the parameter is itself an MMC number, possibly another sheet's,
                    // and that MMC must have LineType rows.
                    const bool stationList = (table == "BeforeEdit" || table == "AfterEdit") && kind == 1;
                    if (stationList)
                        EXPECT_TRUE(HasRow("LineType", int(vb::Val(param.textOr())))) << where;
                    if (table == "AfterEdit" && kind == 2)
                        EXPECT_EQ(param.textOr().size(), 8) << where;
                }
            }
        }
    }
}

TEST_F(DefinitionsTest, EveryCodeTextGivesBackItsOwnCode)
{
    for (const int mmc : kSheetMmcs) {
        for (const char* language : kLanguages) {
            // A new map for each language lets two languages share a word; only a repeat within
            // one language of one MMC counts.
            std::map<QString, int> codes;
            auto items = gdbSheetInfo->openRecordset("SELECT * FROM item_select" + MmcCriteria(mmc));
            for (; !items->eof(); items->moveNext()) {
                // Trimming first makes texts that differ only in outer spaces count as the same
                // text.
                const QString text = vb::Trim(items->field(language).toText());
                const int code = int(items->field("text_id").toLong());
                // When the text is already present, emplace leaves the first code in place and it
                // points to that entry. For MMC 119, codes 103 and 113 could share a text because
                // both end in 3, while 103 and 114 could not.
                const auto [it, added] = codes.emplace(text, code);
                // MMC 119 stores only a code's last digit: its lists may share a text.
                EXPECT_TRUE(added || (mmc == 119 && it->second % 10 == code % 10))
                    << mmc << " " << language << " \"" << text.toStdString() << "\" codes " << it->second << " and "
                    << code;
            }
        }
    }
}

TEST_F(DefinitionsTest, EveryTextIsWrittenInTheFiveLanguages)
{
    for (const int mmc : kSheetMmcs) {
        for (const QString table : {"mmc_text", "item_select", "item_default"}) {
            auto rows = gdbSheetInfo->openRecordset("SELECT * FROM " + table + MmcCriteria(mmc));
            for (; !rows->eof(); rows->moveNext()) {
                // A text made of spaces alone is trimmed to nothing and counts as not written.
                for (const char* language : kLanguages)
                    EXPECT_FALSE(vb::Trim(rows->field(language).textOr()).isEmpty())
                        << table.toStdString() << " " << mmc << " id " << rows->field("text_id").toLong() << " "
                        << language;
            }
        }
    }
}

TEST_F(DefinitionsTest, StationSheetsListTheirLineTypes)
{
    // 108, 117, 118 and 125 take their rows from tables of their own or of other sheets.
    const std::set<int> otherRows = {108, 117, 118, 125};
    // The comparison works both ways: a listed exception that gains LineType rows fails just as an
    // ordinary sheet without them does.
    for (const int mmc : kSheetMmcs)
        EXPECT_EQ(HasRow("LineType", mmc), !otherRows.count(mmc)) << mmc;
}

}  // namespace
