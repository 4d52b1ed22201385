/*
 * Numbers the data rows of an entry list and pairs each with its record.
 */
#include "sheets/common/entry_rows.h"

#include "grid/grid_model.h"
#include "sheets/common/sheet_frame.h"

namespace {
constexpr int kEntryField = 0;
constexpr int kTenantField = 1;
} // namespace

void FillEntryRows(SheetCall& call, const std::function<void(int row, const RecordValues* entry)>& fillRow)
{
    grid::GridModel& grid = call.grid;
    // One finder serves all rows; Find must give its keys in this order, tenant before entry.
    const RecordFinder entries(call.table, {kTenantField, kEntryField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        fillRow(row, entries.Find({double(call.tenant), double(row - 1)}));
    }
}
