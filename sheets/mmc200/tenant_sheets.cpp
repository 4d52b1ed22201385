// MMC 201, 202, 203 and 206: settings of one tenant, one record per tenant. 201 is the tenant's
// passcode, never shown; 202 a column of texts, one field per row (row 5 kept out of sight);
// 203 one station; 206 one code. Table 203 keeps the tenant index in field 1.

#include "grid/grid_model.h"
#include "sheetdef/sheet_host.h"
#include "sheets/common/default_passcode.h"
#include "sheets/common/masked_cell.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/common/tenant_record.h"
#include "shellstate/shell_globals.h"

namespace {

// The value cell of 201, 203 and 206.
constexpr int kValueRow = 1;
constexpr int kValueCol = 0;
constexpr int kPasscodeField = 1;

void FillPasscode(SheetCall& call)
{
    const bool stored = FindRecord(call.table, TenantCriteria(call.tenant));
    const bool edited = gobjSheetHost->Kind() == SheetHostKind::SheetWindow;
    ShowMaskedCell(call.grid, kValueRow, kValueCol, stored, edited);
}

// The mask keeps the stored passcode (a new record keeps the table's default); an emptied
// cell gives the default passcode.
void SavePasscode(SheetCall& call)
{
    const MaskedCellEntry entry = ReadMaskedCell(call.grid, kValueRow, kValueCol);
    UpsertRecord(call.table, TenantCriteria(call.tenant), {{0, call.tenant}}, [&](db::Recordset& record) {
        if (!entry.keepsStored)
            record.setField(kPasscodeField, entry.text.isEmpty() ? DefaultPasscode() : entry.text);
    });
}

// MMC 202: grid row r is field r; a tenant without a record shows the default text r.
TenantRecord TenantTexts(const grid::GridModel& grid)
{
    return VerticalRecord(0, 1, grid.Rows() - 1, [](int row) {
        return FieldColumn{.column = 1, .field = row, .kind = CellKind::Text, .noRecord = ShownText::Default(row)};
    });
}

constexpr int kHiddenTextRow = 5;

void FillTenantTexts(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    grid.Select(1, 0, grid.Rows() - 1, 0);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
    FillTenantRecord(call, TenantTexts(grid));
    grid.setRowHeightMin(0);
    grid.setRowHeight(kHiddenTextRow, 0);
}

void SaveTenantTexts(SheetCall& call)
{
    SaveTenantRecord(call, TenantTexts(call.grid));
}

// MMC 203: the port in field 0, the tenant index in field 1.
const TenantRecord kTenantStation = {
    .tenantField = 1,
    .rows = {{kValueRow, {{.column = kValueCol, .field = 0, .kind = CellKind::Station}}}},
};

// MMC 206.
const TenantRecord kTenantCode = {
    .tenantField = 0,
    .rows = {{kValueRow,
              {{.column = kValueCol, .field = 1, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0}}}},
};

const SheetCaseRegistration mmc201(201, FillPasscode, SavePasscode);
const SheetCaseRegistration mmc202(202, FillTenantTexts, SaveTenantTexts);
const TenantSheetRegistration mmc203(203, kTenantStation);
const TenantSheetRegistration mmc206(206, kTenantCode);

}  // namespace
