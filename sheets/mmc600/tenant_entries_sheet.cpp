// MMC 610: the numbered entries of a tenant, data row r for entry r - 1, each a text and a
// number (255: none). The save rewrites every entry the sheet shows, a blank row as an entry
// without text and number; entries of the other tenant, and any beyond the shown rows, stay.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kTextField = 2;
constexpr int kNumberField = 3;
constexpr int kTextColumn = 1;
constexpr int kNumberColumn = 2;

QString ShownNumber(const db::Value& value)
{
    return IsUnsetCode(value) ? QString() : QString::number(qint64(value.toDouble()));
}

void FillTenantEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder entries(call.table, {0, 1});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        const RecordValues* entry = entries.Find({double(call.tenant), double(row - 1)});
        grid.setTextMatrix(row, kTextColumn, entry ? TrimmedText(FieldOf(*entry, kTextField)) : QString());
        grid.setTextMatrix(row, kNumberColumn, entry ? ShownNumber(FieldOf(*entry, kNumberField)) : QString());
    }
}

void SaveTenantEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const QString shown = QStringLiteral(" WHERE tenant_no = %1 and entry_no <= %2").arg(call.tenant).arg(grid.Rows() - 2);
    gsSql = "SELECT * FROM 610" + shown;
    const auto shownEntries = gdbWork->openRecordset(gsSql);
    ClearKey(*shownEntries, "DELETE * FROM 610" + shown);

    RecordAppender add(call.table, {{0, call.tenant}});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString number = TrimmedCell(grid, row, kNumberColumn);
        add.Append([&](db::Recordset& record) {
            record.setField(1, row - 1);
            record.setField(kTextField, TrimmedCell(grid, row, kTextColumn));
            record.setField(kNumberField, number.isEmpty() ? db::Value(kUnsetCode) : db::Value(CellNumber(grid, row, kNumberColumn)));
        });
    }
}

const SheetCaseRegistration mmc610(610, FillTenantEntries, SaveTenantEntries);

}  // namespace
