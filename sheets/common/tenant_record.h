#pragma once
// Tenant sheets: one record per tenant (tenant_no at a position of the sheet's table), each
// listed cell of the sheet one field of it, down a column or across a row. The fill shows the
// record of the sheet's tenant; the save edits it, or adds it holding the tenant index. The
// other tenant's record is never touched.

#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SheetCall;

// The cells of one grid row.
struct TenantRecordRow {
    int row = 0;
    FieldColumns columns;
};

struct TenantRecord {
    int tenantField = 0;   // the position of tenant_no
    std::vector<TenantRecordRow> rows;
};

// A record shown down the rows firstRow to lastRow, one cell each: cellOfRow(r).
TenantRecord VerticalRecord(int tenantField, int firstRow, int lastRow,
                            const std::function<FieldColumn(int row)>& cellOfRow);

void FillTenantRecord(SheetCall& call, const TenantRecord& record);
void SaveTenantRecord(SheetCall& call, const TenantRecord& record);

// A tenant sheet that is all table: FillTenantRecord and SaveTenantRecord with this record
// serve the MMC.
using TenantSheetRegistration = TableSheetRegistration<TenantRecord, FillTenantRecord, SaveTenantRecord>;
