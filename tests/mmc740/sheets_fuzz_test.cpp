// A randomized run over the sheets of MMC 740-829: configuration files whose tables (the
// sheets' own, the cards 806, the ports 8061 and the plan 724) hold random values of their
// field types, with the values that mean something stressed (Null, 255, -32768, cards and
// devices no definition knows, codes past the lists), each sheet filled for a random tenant and
// group, on-line or off-line, and saved. Every fill and save must end, as a sheet or as a
// message; nothing may crash. The seed and the number of files are fixed, so a failure repeats;
// CORV_FUZZ_FILES sets a longer run.

#include "../mmc100/sheets_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "shellstate/shell_globals.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

constexpr int kDefaultFiles = 5;

int FileCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("CORV_FUZZ_FILES", &ok);
    return ok && count > 0 ? count : kDefaultFiles;
}

class RandomValues {
public:
    explicit RandomValues(unsigned seed) : engine_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    bool chance(int percent) { return below(100) < percent; }

    db::Value valueOf(const db::FieldDef& field)
    {
        if (chance(15))
            return {};
        switch (field.type) {
        case db::FieldType::Boolean: return chance(50);
        case db::FieldType::Byte: return pick({0, 1, 2, 3, 9, 10, 13, 15, 19, 45, 199, 254, 255, below(256)});
        case db::FieldType::Integer:
            return pick({-32768, -1, 0, 1, 17, 32, 47, 112, 141, 142, 143, 644, 2000, 32767, below(700)});
        case db::FieldType::Long:
        case db::FieldType::Single:
        case db::FieldType::Double: return pick({-32768, -1, 0, 255, 65535, below(1000)});
        case db::FieldType::Text:
        case db::FieldType::Memo: return text(field.size);
        }
        return {};
    }

private:
    int pick(std::initializer_list<int> values) { return *(values.begin() + below(int(values.size()))); }

    QString text(int size)
    {
        static const QStringList samples = {"", "  ", "****", "700", "7'0", "5817", "MCP", "16SLI", "None",
                                            "Admin", "Keep", "Replace", "x"};
        QString value = samples[below(int(samples.size()))];
        if (chance(20))
            value = QString::number(below(10000));
        return size > 0 ? value.left(size) : value;
    }

    std::mt19937 engine_;
};

class SheetsFuzz : public SheetsTest {
protected:
    // The sheets of the range that have a layout.
    static std::vector<int> laidOutSheets()
    {
        std::set<int> sheets;
        auto layouts = gdbSheetInfo->openRecordset(
            "SELECT * FROM sheet_draw WHERE (mmc_no >= 740 AND mmc_no <= 829) OR mmc_no = 7511 OR mmc_no = 7531");
        for (; !layouts->eof(); layouts->moveNext())
            sheets.insert(int(layouts->field("mmc_no").toLong()));
        return {sheets.begin(), sheets.end()};
    }

    // Replaces the table's records by up to `most` random ones.
    void randomize(const QString& table, int most, RandomValues& random)
    {
        if (!gdbWork->hasTable(table))
            return;
        gdbWork->execute("DELETE * FROM " + table);
        const db::TableDef def = gdbWork->tableDef(table);
        auto records = gdbWork->openRecordset("SELECT * FROM " + table);
        const int count = random.below(most + 1);
        for (int i = 0; i < count; ++i) {
            records->addNew();
            for (const db::FieldDef& field : def.fields) {
                if (!field.autoIncrement)
                    records->setField(field.name, random.valueOf(field));
            }
            try {
                records->update();
            } catch (const db::Error&) {
                records->cancelUpdate();   // a required field left Null, a key twice
            }
        }
    }
};

TEST_F(SheetsFuzz, RandomConfigurationsFillAndSaveEverySheetOfTheRange)
{
    const std::vector<int> sheets = laidOutSheets();
    ASSERT_FALSE(sheets.empty());
    RandomValues random(7411);
    const int files = FileCount();
    for (int file = 0; file < files; ++file) {
        for (const QString& table : {"724", "806", "8061"})
            randomize(table, 160, random);
        for (const int mmc : sheets)
            randomize(QString::number(mmc), 12, random);
        gbOnLine = random.chance(50) ? -1 : 0;
        gnDbVersion = std::int16_t(random.chance(30) ? 100 + random.below(6) : 175);
        for (const int mmc : sheets) {
            SCOPED_TRACE("file " + std::to_string(file) + ", MMC " + std::to_string(mmc));
            dialogs::Script user;   // every message is answered; it may come or not
            for (int i = 0; i < 8; ++i)
                user.answer(dialogs::OK);
            open(mmc, std::int16_t(random.below(3)), std::int16_t(random.below(12)));
            const int rows = grid().Rows();
            if (rows > grid().FixedRows() && grid().Cols() > 0)
                grid().setTextMatrix(rows - 1, grid().Cols() - 1, random.chance(50) ? "255" : "Bogus");
            save();
        }
    }
}

}  // namespace
