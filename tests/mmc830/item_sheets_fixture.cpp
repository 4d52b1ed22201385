/*
 * Runs one sheet case from stored records to saved fields. A case writes field values as text
 * parted by blanks, and valuesOf splits that text both when records are stored and when they are
 * compared, so input and expectation share one notation. runCase keeps a fixed order: global
 * settings and records first, because the sheet is opened on them, then the shown cells, the
 * edits, the save and the stored result.
 */
#include "item_sheets_fixture.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

#include <QStringList>

namespace {

// Two quote marks stand for the empty text, since valuesOf skips empty parts: a bare empty value
// would vanish and shift the later ones.
const QString kEmptyText = QStringLiteral("\"\"");

QStringList valuesOf(const StoredFields& run)
{
    return run.values.split(u' ', Qt::SkipEmptyParts);
}

db::Value valueOf(const QString& text)
{
    if (text == "~")
        return {};
    return text == kEmptyText ? db::Value(QString()) : db::Value(text);
}

}  // namespace

void ItemSheetsTest::storeRecords(const std::vector<PositionalRecord>& records)
{
    for (const PositionalRecord& record : records) {
        auto rows = gdbWork->openRecordset("SELECT * FROM " + record.table);
        rows->addNew();
        for (const StoredFields& run : record.fields) {
            const QStringList values = valuesOf(run);
            // Positions count up from the run's first: {22, "19 136"} sets field 22 to 19 and
            // field 23 to 136.
            for (int i = 0; i < values.size(); ++i)
                rows->setField(run.first + i, valueOf(values[i]));
        }
        rows->update();
    }
}

QStringList ItemSheetsTest::fieldsOf(const QString& query, const StoredFields& run)
{
    auto rows = gdbWork->openRecordset(query);
    QStringList values;
    // An empty list differs from any non-empty run, so a missing record fails the comparison.
    if (rows->eof())
        return values;
    for (int i = 0; i < valuesOf(run).size(); ++i) {
        const QString text = rows->field(run.first + i).textOr("~");
        values << (text.isEmpty() ? kEmptyText : text);
    }
    return values;
}

int ItemSheetsTest::countOf(const QString& query)
{
    int count = 0;
    for (auto rows = gdbWork->openRecordset(query); !rows->eof(); rows->moveNext())
        ++count;
    return count;
}

std::vector<int> ItemSheetsTest::hiddenRows()
{
    std::vector<int> hidden;
    for (int row = grid().FixedRows(); row < grid().Rows(); ++row) {
        if (grid().shownRowHeight(row) == 0)
            hidden.push_back(row);
    }
    return hidden;
}

void ItemSheetsTest::expectShown(const std::vector<ShownCell>& shown)
{
    for (const ShownCell& cell : shown)
        EXPECT_EQ(grid().TextMatrix(cell.row, cell.col), cell.text) << "row " << cell.row;
}

void ItemSheetsTest::expectSaved(const std::vector<ExpectedRecord>& saved)
{
    for (const ExpectedRecord& record : saved) {
        for (const StoredFields& run : record.fields)
            EXPECT_EQ(fieldsOf(record.query, run), valuesOf(run))
                << record.query.toStdString() << ", fields from " << run.first;
    }
}

void ItemSheetsTest::runCase(const ItemSheetCase& c)
{
    gnDbVersion = std::int16_t(c.version);
    gnCountry = std::uint8_t(c.country);
    gbOnLine = c.online ? -1 : 0;
    storeRecords(c.stored);
    openSheet(c.mmc, 0, c.group);
    expectShown(c.shown);
    editThroughRules(c.edits);
    // A refused save ends the case here, before the table is compared.
    ASSERT_TRUE(save());
    expectSaved(c.saved);
    for (const auto& [query, count] : c.counts)
        EXPECT_EQ(countOf(query), count) << query.toStdString();
    // A message from the fill, the edits or the save fails the case.
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_P(ItemSheetCaseTest, FillEditSave)
{
    runCase(GetParam());
}

std::string ItemCaseName(const ::testing::TestParamInfo<ItemSheetCase>& info)
{
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}
