/*
 * Prepares the ground for a sheet test and drives a sheet through it: a main window with a
 * headless sheet window as its child, and a known number plan in the working database. A test
 * stores records, opens a sheet, edits its cells, saves, and reads the tables back by SQL. open()
 * remembers the MMC, tenant and group and save() passes on the same three, so a save belongs to
 * the last open().
 */
#include "sheets_fixture.h"

#include "app/derEdevud.h"
#include "core/settings.h"
#include "grid/grid_model.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "shellstate/shell_globals.h"

const std::vector<PlanRow> kFixturePlan = {
    {10, kKeyset, "201", "301"},
    {11, kKeyset, "202"},
    {12, kKeyset, "203", "303"},
    {13, kSlt, "204", "404"},
    {14, kMusic, "299"},
    {15, kKeyset, db::Value(), "305"},
};

void SheetsTest::SetUp()
{
    SheetdefTest::SetUp();
    settings::useFile(pathOf("settings.ini"));
    ShowMainWindow();
    window_ = new HeadlessSheetWindow;
    MainWindow()->AddChildWindow(window_);
    gobjSheetHost = window_;
    setPlan(kFixturePlan);
}

void SheetsTest::TearDown()
{
    // The global host is cleared before the main window goes, so that it never points to a
    // destroyed sheet window.
    gobjSheetHost = nullptr;
    DestroyMainWindow();
    script_.reset();
    SheetdefTest::TearDown();
}

void SheetsTest::setPlan(const std::vector<PlanRow>& plan)
{
    // SetUp has already stored the default plan; without emptying the table a test's own plan
    // would be added to it.
    gdbWork->execute("DELETE * FROM 724");
    for (const PlanRow& row : plan)
        addRow(*gdbWork, "724",
               {{"port_no", row.port}, {"device", row.device}, {"tenant1_no", row.tenant1},
                {"tenant2_no", row.tenant2}});
}

void SheetsTest::store(const std::vector<StoredRecord>& records)
{
    for (const StoredRecord& record : records)
        addRow(*gdbWork, record.table, record.fields);
}

void SheetsTest::open(int mmc, int tenant, int group)
{
    mmc_ = mmc;
    tenant_ = tenant;
    group_ = group;
    DrawSheet(std::int16_t(mmc), 0, 0);
    if (tenant != 0 || group != 0)
        FillSheet(std::int16_t(mmc), std::int16_t(tenant), std::int16_t(group));
}

void SheetsTest::edit(const std::vector<CellEdit>& edits)
{
    for (const CellEdit& cell : edits)
        grid().setTextMatrix(cell.row, cell.col, cell.text);
}

bool SheetsTest::save()
{
    return SaveSheet(std::int16_t(mmc_), std::int16_t(tenant_), std::int16_t(group_));
}

QStringList SheetsTest::row(int r)
{
    QStringList texts;
    for (int c = 0; c < grid().Cols(); ++c)
        texts << grid().TextMatrix(r, c);
    return texts;
}

std::vector<QStringList> SheetsTest::dataRows()
{
    std::vector<QStringList> rows;
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r)
        rows.push_back(row(r));
    return rows;
}

std::vector<QStringList> SheetsTest::records(const QString& sql)
{
    std::vector<QStringList> result;
    auto rows = gdbWork->openRecordset(sql);
    for (; !rows->eof(); rows->moveNext()) {
        QStringList fields;
        for (int f = 0; f < rows->fieldCount(); ++f) {
            const db::Value value = rows->field(f);
            // The mark keeps a Null field apart from an empty text in the comparisons.
            fields << (value.isNull() ? QStringLiteral("~") : value.toText());
        }
        result.push_back(fields);
    }
    return result;
}
