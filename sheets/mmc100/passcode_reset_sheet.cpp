// MMC 101: a command sheet. Every station row opens on code 0 (leave the passcode); saving
// rewrites the entries of the listed stations in table 101 as those marked with code 1, each
// given the default passcode. The stored list is never shown back; the entries of stations the
// sheet does not list (the other tenant's) stay.

#include "grid/grid_model.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/default_passcode.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"

namespace {

constexpr int kChoiceColumn = 2;
constexpr int kLeaveCode = 0;
constexpr int kResetCode = 1;

void FillPasscodeReset(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    const QString leave = call.CodeText(kLeaveCode);
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row)
        call.grid.setTextMatrix(row, kChoiceColumn, leave);
}

void SavePasscodeReset(SheetCall& call)
{
    const QString reset = SavedCodeText(kResetCode);
    const QString passcode = DefaultPasscode();
    ClearListedPorts(call);
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        if (TrimmedCell(call.grid, row, kChoiceColumn) != reset)
            continue;
        AppendRecord(call.table, [&](db::Recordset& record) {
            record.setField(0, CellNumber(call.grid, row, 0));
            record.setField(1, passcode);
        });
    }
}

const SheetCaseRegistration mmc101(101, FillPasscodeReset, SavePasscodeReset);

}  // namespace
