// The delivered definitions of MMC 200-225 agree with their sheets and tables: one rule digit
// per column (per row where the rule runs over the rows), lengths for every typed cell, choice
// ranges and station keys that exist, code texts that give back their own code, every text in
// the five languages, line types for the station sheets, and template tables whose fields the
// message map carries.

#include "../mmc100/sheets_fixture.h"

#include "app/shell_globals.h"
#include "core/vb.h"

#include <map>

namespace {

const int kSheetMmcs[] = {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,
                          213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225};
// These are also the names of the fields that hold the texts, so the tests read a field by its
// language.
const char* const kLanguages[] = {"english", "korea", "italy", "spanish", "russian"};

using Mmc200DefinitionsTest = SheetsTest;

// The leading space lets the criteria follow a table name directly. Anything HasRow adds after
// them has to begin with " AND".
QString MmcCriteria(int mmc)
{
    return " WHERE mmc_no = " + QString::number(mmc);
}

bool HasRow(const QString& table, int mmc, const QString& extra = {})
{
    return !gdbSheetInfo->openRecordset("SELECT * FROM " + table + MmcCriteria(mmc) + extra)->eof();
}

// Columns and rows of the widest layout of the MMC.
std::pair<int, int> LayoutSize(int mmc)
{
    // An MMC without a layout returns -1 for both, which the rule test catches before it compares
    // lengths. The two maxima are taken separately and may come from different layouts.
    int cols = -1;
    int rows = -1;
    auto layouts = gdbSheetInfo->openRecordset("SELECT * FROM sheet_draw" + MmcCriteria(mmc));
    for (; !layouts->eof(); layouts->moveNext()) {
        cols = std::max(cols, int(layouts->field("col_count").toLong()));
        rows = std::max(rows, int(layouts->field("row_count").toLong()));
    }
    return {cols, rows};
}

// The meaning of a kind depends on the table: kind 2 asks for a six-character range in BeforeEdit
// and for eight characters in AfterEdit. Kind 1 in either table names the MMC whose line types
// apply, with 222 exempt from the lookup.
void CheckRuleCell(const QString& table, int mmc, int index, int kind, const db::Value& param)
{
    const std::string where = table.toStdString() + " " + std::to_string(mmc) + " position " + std::to_string(index);
    if (table == "KeyPressEdit" && kind > 0)
        EXPECT_GT(vb::Val(param.textOr()), 0) << where;
    if (table == "BeforeEdit" && (kind == 2 || kind == 3)) {
        const QString range = param.textOr();
        // A failure leaves only this helper, so a range of the wrong length is not taken apart
        // below and the caller goes on to the next position.
        ASSERT_EQ(range.size(), 6) << where;
        if (kind == 3) {
            // The range is two three-digit codes: "001004" asks for a choice text for each of the
            // codes 1 to 4.
            for (int id = range.left(3).toInt(); id <= range.mid(3).toInt(); ++id)
                EXPECT_TRUE(HasRow("item_select", mmc, " AND text_id = " + QString::number(id))) << where << " code " << id;
        }
    }
    if ((table == "BeforeEdit" || table == "AfterEdit") && kind == 1 && vb::Val(param.textOr()) != 222)
        EXPECT_TRUE(HasRow("LineType", int(vb::Val(param.textOr())))) << where;
    if (table == "AfterEdit" && kind == 2)
        EXPECT_EQ(param.textOr().size(), 8) << where;
}

// Field 1 tells whether the rule runs over rows or columns, field 2 holds one digit for each of
// them, and the parameters follow from field 3. With the digits "030", position 1 has kind 3 and
// its parameter is in field 4.
TEST_F(Mmc200DefinitionsTest, RuleRowsHaveADigitForEveryColumnOrRowAndValidParameters)
{
    for (const int mmc : kSheetMmcs) {
        const auto [columns, rows] = LayoutSize(mmc);
        ASSERT_GT(columns, 0) << mmc;
        for (const QString table : {"BeforeEdit", "KeyPressEdit", "AfterEdit"}) {
            auto rules = gdbSheetInfo->openRecordset("SELECT * FROM " + table + MmcCriteria(mmc));
            for (; !rules->eof(); rules->moveNext()) {
                const bool byRow = rules->field(1).toLong() != 0;
                const QString kinds = rules->field(2).toText();
                EXPECT_EQ(kinds.size(), byRow ? rows : columns) << table.toStdString() << " " << mmc;
                for (int index = 0; index < kinds.size(); ++index)
                    CheckRuleCell(table, mmc, index, kinds[index].digitValue(), rules->field(index + 3));
            }
        }
    }
}

TEST_F(Mmc200DefinitionsTest, EveryCodeTextGivesBackItsOwnCode)
{
    for (const int mmc : kSheetMmcs) {
        for (const char* language : kLanguages) {
            // The map starts anew for each MMC and language, since a text has to be unique only
            // within one sheet's list in one language.
            std::map<QString, int> codes;
            auto items = gdbSheetInfo->openRecordset("SELECT * FROM item_select" + MmcCriteria(mmc));
            for (; !items->eof(); items->moveNext()) {
                const QString text = vb::Trim(items->field(language).toText());
                const int code = int(items->field("text_id").toLong());
                // emplace keeps the first entry when the text is already there, so the message can
                // name both codes. A text listed twice fails even under the same code.
                const auto [it, added] = codes.emplace(text, code);
                EXPECT_TRUE(added) << mmc << " " << language << " \"" << text.toStdString() << "\" codes "
                                   << it->second << " and " << code;
            }
        }
    }
}

// The texts are trimmed first, so one made of blanks alone counts as missing. The message names
// the table, MMC, text id and language to look for.
TEST_F(Mmc200DefinitionsTest, EveryTextIsWrittenInTheFiveLanguages)
{
    for (const int mmc : kSheetMmcs) {
        for (const QString table : {"mmc_text", "item_select", "item_default"}) {
            auto rows = gdbSheetInfo->openRecordset("SELECT * FROM " + table + MmcCriteria(mmc));
            for (; !rows->eof(); rows->moveNext()) {
                for (const char* language : kLanguages)
                    EXPECT_FALSE(vb::Trim(rows->field(language).textOr()).isEmpty())
                        << table.toStdString() << " " << mmc << " id " << rows->field("text_id").toLong() << " "
                        << language;
            }
        }
    }
}

TEST_F(Mmc200DefinitionsTest, StationSheetsListTheirLineTypes)
{
    for (const int mmc : {204, 205, 207, 208, 209, 211, 212, 217, 221, 223, 225})
        EXPECT_TRUE(HasRow("LineType", mmc)) << mmc;
}

// Each row of db_info names a table by its MMC number and gives its field count. The query runs to
// 299, beyond the sheets listed above.
TEST_F(Mmc200DefinitionsTest, TemplateTablesHaveTheFieldsTheMessageMapCarries)
{
    auto messages = gdbSheetInfo->openRecordset("SELECT * FROM db_info WHERE mmc_no >= 200 AND mmc_no <= 299");
    int checked = 0;
    for (; !messages->eof(); messages->moveNext()) {
        const QString table = messages->field("mmc_no").toText();
        auto records = gdbWork->openRecordset("SELECT * FROM " + table);
        EXPECT_EQ(records->fieldCount(), messages->field("fields_cnt").toLong()) << table.toStdString();
        ++checked;
    }
    // Without this count the test would pass when the query finds no rows at all.
    EXPECT_GT(checked, 0);
}

// The older template is copied under a name of its own and opened beside the working database.
// Only the number of fields is compared, not their names or types.
TEST_F(Mmc200DefinitionsTest, BothTemplatesHoldEveryTableOfTheRange)
{
    auto oldest = db::Database::open(copyBuiltFile("D100pInit_org.mdb", "oldest.dpl"));
    for (const int mmc : kSheetMmcs) {
        const QString table = QString::number(mmc);
        EXPECT_EQ(gdbWork->openRecordset("SELECT * FROM " + table)->fieldCount(),
                  oldest->openRecordset("SELECT * FROM " + table)->fieldCount())
            << mmc;
    }
}

}  // namespace
