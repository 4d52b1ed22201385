// MMC 500 and 508: numbers of one tenant, one record per tenant shown down column 1. 500 keeps
// grid row r in field r and shows the default text r for a value never set; 508 keeps row 1 in
// its 16-bit field 2 and row 2 in field 1, "100" when never set, and replaces the tenant's
// record on save.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/common/tenant_record.h"

namespace {

constexpr int kValueColumn = 1;

// MMC 500: row r is field r; an emptied cell stores 255, so the default shows again.
TenantRecord TenantValues(const grid::GridModel& grid)
{
    return VerticalRecord(0, grid.FixedRows(), grid.Rows() - 1, [](int row) {
        return FieldColumn{.column = kValueColumn, .field = row, .kind = CellKind::Number,
                           .unset = ShownText::Default(row), .emptyStores = kUnsetCode};
    });
}

void FillTenantValues(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
    FillTenantRecord(call, TenantValues(grid));
}

void SaveTenantValues(SheetCall& call)
{
    SaveTenantRecord(call, TenantValues(call.grid));
}

// MMC 508.
const TenantRecord kTenantLimits = {
    .tenantField = 0,
    .rows = {{1, {{.column = kValueColumn, .field = 2, .kind = CellKind::WideNumber,
                   .unset = ShownText::Fixed("100"), .emptyStores = 100}}},
             {2, {{.column = kValueColumn, .field = 1, .kind = CellKind::Number,
                   .unset = ShownText::Fixed("100"), .emptyStores = 100}}}},
};

void FillTenantLimits(SheetCall& call)
{
    FillTenantRecord(call, kTenantLimits);
}

void SaveTenantLimits(SheetCall& call)
{
    DeleteByKeyAndAppend(call.table, call.mmc, {"tenant_no", 0, call.tenant}, [&](RecordAppender& add) {
        add.Append([&](db::Recordset& record) {
            for (const TenantRecordRow& row : kTenantLimits.rows)
                StoreColumns(call, row.row, record, row.columns);
        });
    });
}

const SheetCaseRegistration mmc500(500, FillTenantValues, SaveTenantValues);
const SheetCaseRegistration mmc508(508, FillTenantLimits, SaveTenantLimits);

}  // namespace
