/*
 * Shows and stores one record per tenant, spread over listed grid rows. Fill and save find the
 * record by the tenant index of the call and walk the same row list, so one TenantRecord describes
 * both directions.
 */
#include "sheets/common/tenant_record.h"

#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

TenantRecord VerticalRecord(int tenantField, int firstRow, int lastRow,
                            const std::function<FieldColumn(int row)>& cellOfRow)
{
    TenantRecord record{tenantField, {}};
    // Both ends are included; a lastRow below firstRow gives a record without rows.
    for (int row = firstRow; row <= lastRow; ++row)
        record.rows.push_back({row, {cellOfRow(row)}});
    return record;
}

void FillTenantRecord(SheetCall& call, const TenantRecord& record)
{
    RecordValues values;
    const bool found = FindRecord(call.table, TenantCriteria(call.tenant));
    if (found)
        values = ValuesOf(call.table);
    // Without a record each row gets nullptr, so ShowColumns can tell a missing record from one
    // with empty fields.
    for (const TenantRecordRow& row : record.rows)
        ShowColumns(call, row.row, found ? &values : nullptr, row.columns);
}

void SaveTenantRecord(SheetCall& call, const TenantRecord& record)
{
    UpsertRecord(call.table, TenantCriteria(call.tenant), {{record.tenantField, call.tenant}},
                 [&](db::Recordset& fields) {
                     // All rows are written within one edit, so the record is updated once.
                     for (const TenantRecordRow& row : record.rows)
                         StoreColumns(call, row.row, fields, row.columns);
                 });
}
