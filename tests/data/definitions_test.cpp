// The delivered definitions of the sheets listed below agree with their layouts and with the
// templates: one rule digit per column (per row where the rules run over the rows), lengths for
// every typed cell, choice ranges and station keys that exist, code texts that give back their
// own code, every text in the five languages, line types for the station sheets, and template
// tables whose fields the message map carries.
#include "core/vb.h"
#include "db/db.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

const QString kDbDir = QStringLiteral(CORV_PROGRAM_DIR "/DB_100D/");

// The MMC numbers checked, and every one of them that has a layout.
const QString kCheckedNumbers = QStringLiteral(
    "((mmc_no >= 100 AND mmc_no <= 422) OR (mmc_no >= 424 AND mmc_no <= 437) OR mmc_no = 4251 OR "
    "(mmc_no >= 500 AND mmc_no <= 515) OR (mmc_no >= 600 AND mmc_no <= 616) OR "
    "(mmc_no >= 707 AND mmc_no <= 719) OR mmc_no = 7091 OR mmc_no = 7092 OR mmc_no = 722 OR mmc_no = 723 OR "
    "mmc_no = 750 OR mmc_no = 754 OR mmc_no = 755 OR mmc_no = 756 OR mmc_no = 757 OR mmc_no = 759 OR mmc_no = 807 OR "
    "(mmc_no >= 740 AND mmc_no <= 749) OR "
    "mmc_no = 801 OR mmc_no = 802 OR mmc_no = 806 OR mmc_no = 8061 OR mmc_no = 830 OR mmc_no = 834 OR mmc_no = 837 OR "
    "(mmc_no >= 831 AND mmc_no <= 833) OR mmc_no = 835 OR mmc_no = 836 OR mmc_no = 838 OR mmc_no = 8391 OR "
    "(mmc_no >= 850 AND mmc_no <= 860) OR "
    "mmc_no = 751 OR mmc_no = 752 OR mmc_no = 753 OR mmc_no = 803 OR mmc_no = 808 OR mmc_no = 809 OR "
    "mmc_no = 810 OR mmc_no = 821 OR mmc_no = 822 OR "
    "mmc_no = 804 OR mmc_no = 805 OR mmc_no = 811 OR mmc_no = 812 OR mmc_no = 816 OR mmc_no = 820 OR "
    "(mmc_no >= 823 AND mmc_no <= 826) OR mmc_no = 829 OR "
    "(mmc_no >= 760 AND mmc_no <= 765) OR mmc_no = 7511 OR mmc_no = 7531 OR "
    "mmc_no = 840 OR mmc_no = 841 OR mmc_no = 8411 OR mmc_no = 845 OR mmc_no = 847 OR "
    "mmc_no = 842 OR mmc_no = 844 OR mmc_no = 846 OR mmc_no = 848 OR mmc_no = 849 OR "
    "mmc_no = 862 OR mmc_no = 863 OR mmc_no = 867 OR mmc_no = 889 OR mmc_no = 890 OR mmc_no = 8511 OR "
    "mmc_no = 902 OR mmc_no = 997 OR "
    "(mmc_no >= 701 AND mmc_no <= 705) OR mmc_no = 725 OR mmc_no = 726 OR (mmc_no >= 728 AND mmc_no <= 735))");
const std::set<int> kSheetMmcs = {
    100, 101, 102, 103, 104, 105, 108, 109, 110, 111, 112, 114, 115, 117, 118, 119, 120, 121, 122, 125,
    200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,
    213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225,
    300, 301, 302, 303, 304, 305, 306, 308, 309, 310, 312, 314, 315, 316, 317, 318, 319, 320, 321, 326,
    400, 401, 402, 403, 404, 405, 406, 407, 408, 409,
    410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420, 421, 422, 424, 425, 426, 427, 428, 429, 4251,
    430, 431, 432, 433, 434, 435, 436, 437,
    500, 501, 502, 503, 504, 505, 506, 507, 508, 510, 511, 512, 513, 514, 515,
    600, 601, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 614, 615, 616,
    707, 708, 709, 7091, 7092, 710, 711, 712, 713, 714, 715, 716, 717, 718, 719, 722, 723,
    740, 741, 743, 744, 745, 746, 747, 748, 749,
    801, 802, 806, 830, 834, 837,
    831, 832, 833, 835, 836, 838, 8391,
    850, 851, 852, 853, 854, 856, 859, 860,
    751, 752, 753, 803, 808, 809, 810, 821, 822,
    804, 805, 811, 812, 816, 820,
    750, 754, 755, 756, 757, 759, 807,
    823, 824, 825, 826, 829,
    760, 761, 762, 763, 764, 765, 7511, 7531,
    840, 841, 8411, 845, 847,
    842, 844, 846, 848, 849,
    862, 863, 867, 889, 890, 8511, 902, 997,
    701, 702, 703, 704, 705, 725, 726, 728, 729, 730, 731, 732, 733, 734, 735};

// Sheets whose fill lays each page out itself, wider than the drawn layout: the columns of the
// widest page, which the rule rows cover (716: its network code and PIN pages have three).
const std::map<int, int> kColumnsOfTheWidestPage = {{716, 3}};

// Sheets whose rules run over the rows of the layout instead of its columns.
const std::set<int> kRulesOverRows = {224, 420, 504, 505, 508, 511, 7092, 805, 830, 834, 837, 860,
                                      835, 825, 829, 902,
                                      725, 726};

// Rule rows over the first rows only of a layout too tall for a digit per row: the list of
// MMC 615's mode row, the settings of 601 and 603; their member rows are judged by the member
// rule of the sheet window.
const std::map<std::pair<int, QString>, int> kRulesOverFirstRows = {
    {{615, "BeforeEdit"}, 2},   {{601, "BeforeEdit"}, 13}, {{601, "KeyPressEdit"}, 13},
    {{601, "AfterEdit"}, 13},   {{603, "BeforeEdit"}, 3},  {{603, "KeyPressEdit"}, 3}};

// Station lists of a rule (MMC, key) whose entries are not checked against a LineType row:
// the secretaries of MMC 222 are checked against those of MMC 221 (plan kind 222), the
// destinations of MMC 718 are the tenant's station groups of MMC 601 (plan kind 718).
const std::set<std::pair<int, int>> kStationListsOfOtherTables = {{222, 222}, {718, 718}};

// Sheets whose rows are the stations (400-406, 408, 430 and 434-436: the trunks; 425-427 and 4251:
// trunk port pairs) of their own LineType row. 108, 117, 118 and 125 list
// stations too but take their rows from tables of their own or of other sheets; the others keep
// a record per tenant, per item or per row of the layout.
const std::set<int> kStationSheets = {100, 101, 102, 103, 104, 105, 109, 110, 111, 112, 114, 115, 119, 120, 121, 122,
                                      204, 205, 207, 208, 209, 211, 212, 217, 221, 223, 225,
                                      300, 301, 302, 303, 305, 306, 308, 309, 310, 312, 316, 317, 318, 319, 320, 321, 326,
                                      400, 401, 402, 403, 404, 405, 406, 408,
                                      410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 421, 422, 425, 426, 427, 428, 4251,
                                      430, 434, 435, 436,
                                      502, 503, 601, 603, 606, 608, 609, 611, 612, 616, 716, 722,
                                      741, 743, 749, 7511, 840, 842, 846, 849, 867, 890,
                                      735};

// LineType rows under an MMC's number that are not its sheet's rows: keys 200 and 420 are the
// plan kinds of trunk access and park orbits, key 224 the stations that MMC 224's overflow may
// go to, key 315 the stations that MMC 315 may pair, key 514 the stations a tone of MMC 514 may
// come from, keys 712 and 7092 the stations a route zone or the emergency codes may go to,
// key 759 the stations and station groups a named entry may go to, key 763 the stations a
// route may name.
const std::set<int> kLineTypeKeysOfOtherUse = {200, 224, 315, 420, 514, 600, 605, 607, 712, 714, 7092,
                                               759, 763,
                                               705, 732, 733};

// Tables that come with a later configuration version: the oldest template has none.
const std::set<int> kTablesFromLaterVersions = {8411, 863, 890};

// Tables that gain fields with the configuration version: the oldest template holds fewer.
const std::set<int> kTablesGrowingWithVersion = {419, 425, 430, 436, 717, 820, 830, 841, 860, 4251,
                                                 835, 8391, 763, 764, 601, 607, 867, 889};

// MMC 119, 837 and 840 store only a code's last digit, 841 and 8411 its remainder by 20: their
// lists may give one text to codes that end alike.
const std::set<int> kCodesByLastDigit = {119, 837, 840, 841, 8411};

// Words a save reads before it looks the code list up, so that several codes may show them:
// the number type and the numbering plan of MMC 425 and 430 both read "UNKNOWN" (0) and "EXTEN" (6).
const std::set<std::pair<int, QString>> kWordsKnownBeforeTheList = {{425, "UNKNOWN"}, {425, "EXTEN"},
                                                                    {430, "UNKNOWN"}, {430, "EXTEN"}};

// Tables that hold more than their message carries: 830 keeps its MAC address as a text too
// from version 1.02.
const std::set<int> kTablesWiderThanTheirMessage = {830};

const char* const kLanguages[] = {"english", "korea", "italy", "spanish", "russian"};

std::shared_ptr<db::Database> openBuilt(const QString& file)
{
    return db::Database::open(kDbDir + file, true);
}

class DefinitionsTest : public ::testing::Test {
protected:
    std::unique_ptr<db::Recordset> rowsOf(const QString& table, int mmc, const QString& extra = {}) const
    {
        return definitions_->openRecordset("SELECT * FROM " + table + " WHERE mmc_no = " + QString::number(mmc) +
                                           extra);
    }

    bool hasRow(const QString& table, int mmc, const QString& extra = {}) const
    {
        return !rowsOf(table, mmc, extra)->eof();
    }

    // Columns and rows of the widest layout of the MMC; -1 without a layout.
    std::pair<int, int> layoutSize(int mmc) const
    {
        int cols = -1;
        int rows = -1;
        for (auto layouts = rowsOf("sheet_draw", mmc); !layouts->eof(); layouts->moveNext()) {
            cols = std::max(cols, int(layouts->field("col_count").toLong()));
            rows = std::max(rows, int(layouts->field("row_count").toLong()));
        }
        return {cols, rows};
    }

    // One position of a rule row: its kind digit and its parameter.
    void checkRuleCell(const QString& table, int mmc, int index, int kind, const db::Value& param) const
    {
        const std::string where = table.toStdString() + " " + std::to_string(mmc) + " position " + std::to_string(index);
        const int key = int(vb::Val(param.textOr()));
        if (table == "KeyPressEdit" && kind > 0)
            EXPECT_GT(key, 0) << where;
        if (table == "BeforeEdit" && (kind == 2 || kind == 3)) {
            const QString range = param.textOr();
            ASSERT_EQ(range.size(), 6) << where;
            if (kind == 3) {
                for (int id = range.left(3).toInt(); id <= range.mid(3).toInt(); ++id)
                    EXPECT_TRUE(hasRow("item_select", mmc, " AND text_id = " + QString::number(id)))
                        << where << " code " << id;
            }
        }
        const bool stationList = (table == "BeforeEdit" || table == "AfterEdit") && kind == 1;
        if (stationList && !kStationListsOfOtherTables.count({mmc, key}))
            EXPECT_TRUE(hasRow("LineType", key)) << where;
        if (table == "AfterEdit" && kind == 2)
            EXPECT_EQ(param.textOr().size(), 8) << where;
    }

    const std::shared_ptr<db::Database> definitions_ = openBuilt("SheetInfo.mdb");
};

TEST_F(DefinitionsTest, TheSheetsCheckedAreEveryLayoutOfTheirNumbers)
{
    std::set<int> laidOut;
    auto layouts = definitions_->openRecordset("SELECT * FROM sheet_draw WHERE " + kCheckedNumbers);
    for (; !layouts->eof(); layouts->moveNext())
        laidOut.insert(int(layouts->field("mmc_no").toLong()));
    EXPECT_EQ(laidOut, kSheetMmcs);
}

TEST_F(DefinitionsTest, RuleRowsHaveADigitForEveryColumnOrRowAndValidParameters)
{
    for (const int mmc : kSheetMmcs) {
        const auto [drawnColumns, rows] = layoutSize(mmc);
        ASSERT_GT(drawnColumns, 0) << mmc;
        const auto widestPage = kColumnsOfTheWidestPage.find(mmc);
        const int columns = widestPage == kColumnsOfTheWidestPage.end() ? drawnColumns : widestPage->second;
        const bool overRows = kRulesOverRows.count(mmc);
        for (const QString table : {"BeforeEdit", "KeyPressEdit", "AfterEdit"}) {
            for (auto rules = rowsOf(table, mmc); !rules->eof(); rules->moveNext()) {
                const QString kinds = rules->field(2).toText();
                const auto firstRows = kRulesOverFirstRows.find({mmc, table});
                const bool partly = firstRows != kRulesOverFirstRows.end();
                EXPECT_EQ(rules->field(1).toLong() != 0, overRows || partly) << table.toStdString() << " " << mmc;
                EXPECT_EQ(kinds.size(), partly ? firstRows->second : overRows ? rows : columns)
                    << table.toStdString() << " " << mmc;
                for (int index = 0; index < kinds.size(); ++index)
                    checkRuleCell(table, mmc, index, kinds[index].digitValue(), rules->field(index + 3));
            }
        }
    }
}

TEST_F(DefinitionsTest, EveryCodeTextGivesBackItsOwnCode)
{
    for (const int mmc : kSheetMmcs) {
        const bool byLastDigit = kCodesByLastDigit.count(mmc);
        for (const char* language : kLanguages) {
            std::map<QString, int> codes;
            for (auto items = rowsOf("item_select", mmc); !items->eof(); items->moveNext()) {
                const QString text = vb::Trim(items->field(language).toText());
                const int code = int(items->field("text_id").toLong());
                const auto [it, added] = codes.emplace(text, code);
                const bool knownWord = kWordsKnownBeforeTheList.count({mmc, text});
                EXPECT_TRUE(added || knownWord || (byLastDigit && it->second % 10 == code % 10))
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
            for (auto rows = rowsOf(table, mmc); !rows->eof(); rows->moveNext()) {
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
    for (const int mmc : kSheetMmcs) {
        if (!kLineTypeKeysOfOtherUse.count(mmc))
            EXPECT_EQ(hasRow("LineType", mmc), bool(kStationSheets.count(mmc))) << mmc;
    }
}

TEST_F(DefinitionsTest, TemplateTablesHaveTheFieldsTheMessageMapCarries)
{
    // Each message row against the template of every version its range covers.
    const std::pair<int, std::shared_ptr<db::Database>> templates[] = {{175, openBuilt("D100pInit.mdb")},
                                                                      {100, openBuilt("D100pInit_org.mdb")}};
    auto messages = definitions_->openRecordset("SELECT * FROM db_info WHERE " + kCheckedNumbers);
    int checked = 0;
    for (; !messages->eof(); messages->moveNext()) {
        const QString table = messages->field("mmc_no").toText();
        if (kTablesWiderThanTheirMessage.count(table.toInt()))
            continue;
        const QString versions = messages->field("Version").toText();
        for (const auto& [version, file] : templates) {
            if (version < versions.left(5).toInt() || version > versions.mid(5).toInt())
                continue;
            EXPECT_EQ(file->openRecordset("SELECT * FROM " + table)->fieldCount(), messages->field("fields_cnt").toLong())
                << table.toStdString() << " version " << version;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(DefinitionsTest, BothTemplatesHoldTheTableOfEverySheet)
{
    const auto newest = openBuilt("D100pInit.mdb");
    const auto oldest = openBuilt("D100pInit_org.mdb");
    for (const int mmc : kSheetMmcs) {
        const QString table = QString::number(mmc);
        ASSERT_TRUE(newest->hasTable(table)) << mmc;
        if (kTablesFromLaterVersions.count(mmc))
            continue;
        ASSERT_TRUE(oldest->hasTable(table)) << mmc;
        if (kTablesGrowingWithVersion.count(mmc))
            continue;
        EXPECT_EQ(newest->openRecordset("SELECT * FROM " + table)->fieldCount(),
                  oldest->openRecordset("SELECT * FROM " + table)->fieldCount())
            << mmc;
    }
}

// The systems a conversion runs for (the older family's ids 9 to 16) and this one.
bool holdsConvertedSystems(const QString& mask)
{
    for (int id = 9; id <= 16; ++id) {
        if (mask.mid(id - 1, 1) != "1")
            return false;
    }
    return mask.mid(38, 1) == "1";
}

TEST_F(DefinitionsTest, ConversionRowsCoverOnlyPortFieldsOfTheOldestTemplate)
{
    const auto oldest = openBuilt("D100pInit_org.mdb");
    const std::set<int> groupTables = {601, 603, 604, 615};
    const std::set<int> neverRenumbered = {304, 314, 433, 806, 822};
    std::set<int> seen;
    auto rows = definitions_->openRecordset("SELECT * FROM conv_db");
    for (; !rows->eof(); rows->moveNext()) {
        const int mmc = int(rows->field("mmc_no").toLong());
        SCOPED_TRACE(mmc);
        EXPECT_TRUE(seen.insert(mmc).second) << "only the first row of an MMC is read";
        EXPECT_FALSE(neverRenumbered.count(mmc));
        EXPECT_TRUE(holdsConvertedSystems(rows->field("System").toText()));
        ASSERT_TRUE(oldest->hasTable(QString::number(mmc)));
        const auto table = oldest->openRecordset("SELECT * FROM " + QString::number(mmc));
        const int first = int(rows->field("first_field").toLong());
        const int last = int(rows->field("last_field").toLong());
        const QString modes = rows->field("modes").toText();
        ASSERT_LE(0, first);
        ASSERT_LE(first, last);
        ASSERT_LT(last, table->fieldCount());
        EXPECT_TRUE(QRegularExpression("^[0-9]*$").match(modes).hasMatch()) << modes.toStdString();
        for (int field = first; field <= last; ++field) {
            if (groupTables.count(mmc) || modes.mid(field, 1).toInt() != 0)
                EXPECT_EQ(table->fieldType(field), db::FieldType::Integer) << "field " << field << " holds ports";
        }
    }
    for (const int mmc : {102, 108, 724, 736, 8061, 601, 615})
        EXPECT_TRUE(seen.count(mmc)) << mmc;
}

TEST_F(DefinitionsTest, TheNamedPortsFitTheirBlockAndApplyDuringAConversion)
{
    auto named = rowsOf("item_info", 724);
    int count = 0;
    for (; !named->eof(); named->moveNext(), ++count) {
        const int id = int(named->field("id").toLong());
        EXPECT_GE(id, 0);
        EXPECT_LT(id, 162) << "ports 387 to 548";
        EXPECT_TRUE(holdsConvertedSystems(named->field("System").toText())) << id;
    }
    EXPECT_EQ(count, 162);
}

}  // namespace
