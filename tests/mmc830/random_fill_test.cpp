// A bounded fuzz run: every laid-out sheet of MMC 830-849 (8391 and 8411 too) opened over
// tables of random field values (Null, 255, -32768, the ends of each type, any character code in
// the texts) fills without failing and without reaching outside its grid, and what it shows can
// be saved again. The seed is fixed, so a failure repeats.

#include "item_sheets_fixture.h"

#include "shellstate/shell_globals.h"

#include <algorithm>
#include <map>
#include <random>

namespace {

constexpr int kRounds = 25;
constexpr int kMostRecords = 3;

// Key fields that the first records take, so that the sheets of keyed records show them: by
// MMC, each field with its value in record 0, 1, 2. MMC 831 shows the records of the two
// gateway cards of table 806 that every run adds.
constexpr int kIpStation = 65;

const std::map<int, std::vector<std::pair<int, std::vector<int>>>> kShownKeys = {
    {831, {{0, {0, 1}}, {1, {3, 2}}}},
    {832, {{0, {0, 1, 2}}, {1, {0, 0, 0}}}},
    {833, {{0, {0, 0, 0}}, {1, {0, 1, 2}}}},
    {836, {{0, {0, 1, 2}}}},
    {838, {{0, {0, 1, 2}}}},
    {8391, {{0, {0, 1, 2}}, {1, {2, 2, 2}}}},
    // 840: the IP stations' ports; a version byte from 128 on cannot be saved (V80.00 and later).
    {840, {{0, {176, 177, 178}}, {23, {1, 0x12, 0x7F}}}},
    // 842-849: the same ports; 849's third record is the system switch, 848 the first entries.
    {842, {{0, {176, 177, 178}}}},
    {844, {{0, {176, 177, 178}}}},
    {846, {{0, {176, 177, 178}}}},
    {848, {{0, {0, 0, 0}}, {1, {0, 1, 2}}}},
    {849, {{0, {176, 177, 0}}}},
    // 845: the two records of the page WLAN and the one of the page SIP.
    {845, {{0, {0, 0, 0}}, {1, {0, 1, 2}}}},
};

std::vector<int> LaidOutSheets()
{
    std::vector<int> sheets;
    auto layouts = gdbSheetInfo->openRecordset(
        "SELECT * FROM sheet_draw WHERE (mmc_no >= 830 AND mmc_no <= 849) OR mmc_no = 8391 OR mmc_no = 8411");
    for (; !layouts->eof(); layouts->moveNext()) {
        const int mmc = int(layouts->field("mmc_no").toLong());
        if (std::find(sheets.begin(), sheets.end(), mmc) == sheets.end())
            sheets.push_back(mmc);
    }
    return sheets;
}

class RandomFill : public ItemSheetsTest {
protected:
    db::Value randomValue(db::FieldType type)
    {
        const int pick = std::uniform_int_distribution<int>(0, 5)(random_);
        if (type == db::FieldType::Text || type == db::FieldType::Memo)
            return pick == 0 ? db::Value() : db::Value(randomText());
        const db::Value picks[] = {db::Value(), 255, -32768, 0, 254};
        if (pick < 5)
            return picks[pick];
        return std::uniform_int_distribution<int>(0, 255)(random_);
    }

    QString randomText()
    {
        QString text;
        const int length = std::uniform_int_distribution<int>(0, 20)(random_);
        for (int i = 0; i < length; ++i)
            text += QChar(std::uniform_int_distribution<int>(1, 255)(random_));
        return text;
    }

    // Records of random values; a value the field's type refuses leaves the field Null.
    void fillTable(int mmc)
    {
        const QString table = QString::number(mmc);
        gdbWork->execute("DELETE * FROM " + table);
        auto rows = gdbWork->openRecordset("SELECT * FROM " + table);
        const int records = std::uniform_int_distribution<int>(0, kMostRecords)(random_);
        for (int r = 0; r < records; ++r) {
            rows->addNew();
            for (int f = 0; f < rows->fieldCount(); ++f) {
                try {
                    rows->setField(f, randomValue(rows->fieldType(f)));
                } catch (const std::exception&) {
                }
            }
            setShownKeys(*rows, mmc, r);
            rows->update();
        }
    }

    static void setShownKeys(db::Recordset& record, int mmc, int index)
    {
        const auto keys = kShownKeys.find(mmc);
        if (keys == kShownKeys.end())
            return;
        for (const auto& [field, values] : keys->second) {
            if (index < int(values.size()))
                record.setField(field, values[std::size_t(index)]);
        }
    }

    static void addGatewayCards()
    {
        storeRecords({{"806", {{0, "0 3 44"}}}, {"806", {{0, "1 2 46"}}}});
    }

    // Three IP stations, the rows of 840.
    static void addIpStations()
    {
        std::vector<PlanRow> plan = kFixturePlan;
        for (const int port : {176, 177, 178})
            plan.push_back({port, kIpStation, QString::number(port + 54)});
        setPlan(plan);
    }

    std::mt19937 random_{830};
};

TEST_F(RandomFill, EverySheetFillsAndSavesWhatItShows)
{
    const std::vector<int> sheets = LaidOutSheets();
    ASSERT_FALSE(sheets.empty());
    addGatewayCards();
    addIpStations();
    for (int round = 0; round < kRounds; ++round) {
        for (const int mmc : sheets) {
            SCOPED_TRACE("MMC " + std::to_string(mmc) + ", round " + std::to_string(round));
            fillTable(mmc);
            openSheet(mmc);
            ASSERT_TRUE(script_->prompts().empty()) << "the fill failed";
            ASSERT_TRUE(save()) << "what the fill showed could not be saved";
        }
    }
    gnWbsType = 0;   // the saves of 845 take the type its random records show
}

}  // namespace
