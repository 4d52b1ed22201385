// MMC 740, 745 and 746: sheets of one cell over a table of at most one record, rewritten whole
// by every save. 740 and 746 are commands: they always open on code 0, and the save leaves the
// chosen command for the upload to carry (740 a record only for code 1, 746 the code with the
// tenant). 745 is one station of the whole system, kept as its port and shown in the numbering
// of the selected tenant. The saves run in SaveSheet's transaction: a failing append brings the
// deleted record back.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

constexpr int kDataRow = 1;
constexpr int kDataCol = 0;

constexpr int kRestingCode = 0;
constexpr int kCommandCode = 1;
constexpr int kCommandStored = 1;

QString DataCell(const SheetCall& call)
{
    return TrimmedCell(call.grid, kDataRow, kDataCol);
}

void ShowRestingCommand(SheetCall& call)
{
    call.grid.setTextMatrix(kDataRow, kDataCol, call.CodeText(kRestingCode));
}

// Only the text of code 1 orders the command; an empty cell never does, even where the list
// has no text for code 1.
void SaveSystemCommand(SheetCall& call)
{
    const QString chosen = DataCell(call);
    const bool ordered = !chosen.isEmpty() && chosen == SavedCodeText(kCommandCode);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        if (ordered)
            records.Append([](db::Recordset& record) { record.setField(0, kCommandStored); });
    });
}

void SaveTenantCommand(SheetCall& call)
{
    const std::int16_t code = CodeOfText(DataCell(call), 0);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) {
            record.setField(0, call.tenant);
            record.setField(1, code);
        });
    });
}

// The port is shown for whichever tenant is selected; the text shown for port 2000 keeps it.
void FillSystemStation(SheetCall& call)
{
    const bool stored = !call.table.eof();
    const QString station = stored ? StationOfPort(call.table.field(0), call.tenant) : QString();
    call.grid.setTextMatrix(kDataRow, kDataCol, station);
}

void SaveSystemStation(SheetCall& call)
{
    const std::int16_t port = PortOfShownStation(DataCell(call), call.tenant);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) { record.setField(0, port); });
    });
}

const SheetCaseRegistration mmc740(740, ShowRestingCommand, SaveSystemCommand);
const SheetCaseRegistration mmc745(745, FillSystemStation, SaveSystemStation);
const SheetCaseRegistration mmc746(746, ShowRestingCommand, SaveTenantCommand);

}  // namespace
