// MMC 801 and 802: who gets into the system. 801 is the system passcode, one record, never
// shown; 802 the access code of each MMC of one hundred, one record per MMC number (kept as
// text), field t + 1 for tenant index t. Code 1 in tenant1 is what opens an MMC to ADMIN users.

#include "grid/grid_model.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/sheet_host.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/default_passcode.h"
#include "sheets/common/masked_cell.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <map>

namespace {

// MMC 801: the passcode cell and its field.
constexpr int kPasscodeRow = 1;
constexpr int kPasscodeCol = 0;
constexpr int kPasscodeField = 0;

void FillSystemPasscode(SheetCall& call)
{
    const bool stored = !call.table.eof() && !TrimmedText(call.table.field(kPasscodeField)).isEmpty();
    const bool edited = gobjSheetHost->Kind() == SheetHostKind::SheetWindow;
    ShowMaskedCell(call.grid, kPasscodeRow, kPasscodeCol, stored, edited);
}

// The mask keeps the stored passcode untouched; anything else replaces the table by one record,
// an emptied cell by the default passcode.
void SaveSystemPasscode(SheetCall& call)
{
    const MaskedCellEntry entry = ReadMaskedCell(call.grid, kPasscodeRow, kPasscodeCol);
    if (entry.keepsStored)
        return;
    const QString passcode = entry.text.isEmpty() ? DefaultSystemPasscode() : entry.text;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) { record.setField(kPasscodeField, passcode); });
    });
}

const SheetCaseRegistration mmc801(801, FillSystemPasscode, SaveSystemPasscode);

// MMC 802: column 0 the MMC number, column 1 the access code's text.
constexpr int kMmcCol = 0;
constexpr int kAccessCol = 1;
constexpr int kMmcField = 0;
constexpr int kNoAccessCode = 0;

int AccessField(std::int16_t tenant)
{
    return tenant + 1;
}

// Group g lists the MMC numbers (g + 1) * 100 to (g + 1) * 100 + 99.
bool InHundred(std::int16_t mmc, std::int16_t group)
{
    const int first = (group + 1) * 100;
    return mmc >= first && mmc <= first + 99;
}

// The tenant's access code of each MMC number that has a record (the first record of a
// number), read in one pass.
std::map<QString, db::Value> StoredAccessCodes(db::Recordset& table, std::int16_t tenant)
{
    std::map<QString, db::Value> codes;
    for (; !table.eof(); table.moveNext())
        codes.try_emplace(table.field(kMmcField).textOr(), table.field(AccessField(tenant)));
    return codes;
}

// A missing record and an empty field both show the text of code 0.
void FillMmcAccess(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const std::map<QString, db::Value> stored = StoredAccessCodes(call.table, call.tenant);
    grid.setRows(grid.FixedRows());
    for (const TMenuItem& item : gaMenuItems) {
        if (!InHundred(item.MmcNo, call.group))
            continue;
        const QString number = QString::number(item.MmcNo);
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, kMmcCol, number);
        const auto found = stored.find(number);
        const bool unset = found == stored.end() || found->second.isNull();
        grid.setTextMatrix(row, kAccessCol, call.CodeText(unset ? kNoAccessCode : int(found->second.toLong())));
    }
}

// Row upsert by the number's text; an empty cell stores code 0, a text not in the list 255.
void SaveMmcAccess(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const QString number = TrimmedCell(grid, row, kMmcCol);
        const QString access = TrimmedCell(grid, row, kAccessCol);
        const std::int16_t code = access.isEmpty() ? std::int16_t(kNoAccessCode) : CodeOfText(access, 0);
        UpsertRecord(call.table, "mmc_no = " + db::quote(number), {{kMmcField, number}},
                     [&](db::Recordset& record) { record.setField(AccessField(call.tenant), code); });
    }
}

const SheetCaseRegistration mmc802(802, FillMmcAccess, SaveMmcAccess);

}  // namespace
