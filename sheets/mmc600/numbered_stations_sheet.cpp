// MMC 600: a short numbered list of the tenant's stations, one record per tenant (tenant_no is
// field 6): data row r shows its number in column 0 and the station of field r - 1 in
// column 1. Only the six fields before the key are rows of the sheet.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/tenant_record.h"

#include <algorithm>

namespace {

constexpr int kTenantField = 6;

TenantRecord RecordOfGrid(const grid::GridModel& grid)
{
    const int lastRow = std::min(grid.Rows() - 1, kTenantField);
    return VerticalRecord(kTenantField, grid.FixedRows(), lastRow, [](int row) {
        return FieldColumn{.column = 1, .field = row - 1, .kind = CellKind::Station, .unset = ShownText::Empty(),
                           .emptyStores = kEmptyPort};
    });
}

void FillNumberedStations(SheetCall& call)
{
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row)
        call.grid.setTextMatrix(row, 0, QString::number(row));
    FillTenantRecord(call, RecordOfGrid(call.grid));
}

void SaveNumberedStations(SheetCall& call)
{
    SaveTenantRecord(call, RecordOfGrid(call.grid));
}

const SheetCaseRegistration mmc600(600, FillNumberedStations, SaveNumberedStations);

}  // namespace
