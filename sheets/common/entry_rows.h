#pragma once
// Numbered entry lists of a tenant (entry_no the table's first field, tenant_no its second):
// data row n shows entry n - 1 of the sheet's tenant and the number n in its first column.

#include "sheets/common/storage.h"

#include <functional>

struct SheetCall;

// Numbers every data row and hands it the tenant's record of its entry (nullptr when none).
void FillEntryRows(SheetCall& call, const std::function<void(int row, const RecordValues* entry)>& fillRow);
