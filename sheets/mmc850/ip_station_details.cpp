// MMC 867: the IP stations of the tenant, one row per station port of the MMC's line types: a
// terminal choice, IP and MAC address, user ID (the station number until one is stored), the
// authentication code (the setting's value until one is stored) and three choices whose codes
// are kept less their column's offset (10, 20, 30).

#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/default_passcode.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <array>

namespace {

constexpr int kTerminalColumn = 2;
constexpr int kIpColumn = 3;
constexpr int kMacColumn = 4;
constexpr int kUserIdColumn = 5;
constexpr int kCodeColumn = 6;
constexpr int kIpField = 2;
constexpr int kMacField = 6;
constexpr int kUserIdField = 12;
constexpr int kCodeField = 13;

// The coded columns 7-9: field, offset of the codes and the code a station starts with.
struct OffsetChoice {
    int col;
    int field;
    int offset;
    int initial;
};

constexpr std::array<OffsetChoice, 3> kOffsetChoices = {{{7, 14, 10, 10}, {8, 15, 20, 20}, {9, 16, 30, 32}}};

void ShowDefaults(SheetCall& call, int row, const QString& code)
{
    grid::GridModel& grid = call.grid;
    grid.setTextMatrix(row, kTerminalColumn, call.CodeText(0));
    grid.setTextMatrix(row, kUserIdColumn, TrimmedCell(grid, row, 1));
    grid.setTextMatrix(row, kCodeColumn, code);
    for (const OffsetChoice& choice : kOffsetChoices)
        grid.setTextMatrix(row, choice.col, call.CodeText(choice.initial));
}

void ShowTextUnlessBlank(grid::GridModel& grid, int row, int col, const db::Value& value)
{
    if (!TrimmedText(value).isEmpty())
        grid.setTextMatrix(row, col, TrimmedText(value));
}

void ShowRecord(SheetCall& call, int row)
{
    grid::GridModel& grid = call.grid;
    const db::Recordset& record = call.table;
    const db::Value terminal = record.field(1);
    if (!IsUnsetCode(terminal))
        grid.setTextMatrix(row, kTerminalColumn, call.CodeText(int(terminal.toLong())));
    grid.setTextMatrix(row, kIpColumn, GetIpAddressText(record, kIpField));
    grid.setTextMatrix(row, kMacColumn, GetMacAddressText(record, kMacField));
    ShowTextUnlessBlank(grid, row, kUserIdColumn, record.field(kUserIdField));
    ShowTextUnlessBlank(grid, row, kCodeColumn, record.field(kCodeField));
    for (const OffsetChoice& choice : kOffsetChoices) {
        const db::Value code = record.field(choice.field);
        if (!IsUnsetCode(code))
            grid.setTextMatrix(row, choice.col, call.CodeText(int(code.toLong()) + choice.offset));
    }
}

void FillIpStationDetails(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    grid::GridModel& grid = call.grid;
    const QString code = DefaultIpStationCode();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        ShowDefaults(call, row, code);
        if (FindRecord(call.table, PortCriteria(PortOfRow(grid, row))))
            ShowRecord(call, row);
    }
}

// A text that is not in its list stores 255 (none) rather than a code of the band.
int CodeLessOffset(const QString& text)
{
    const int code = CodeOfText(text, 0);
    return code == kUnsetCode ? kUnsetCode : code % 10;
}

void StoreRow(const grid::GridModel& grid, int row, db::Recordset& record)
{
    record.setField(0, CellNumber(grid, row, 0));
    record.setField(1, CodeOfText(TrimmedCell(grid, row, kTerminalColumn), 0));
    QString ip = TrimmedCell(grid, row, kIpColumn);
    SaveIpAddress(record, kIpField, ip);
    SaveMacAddress(record, kMacField, TrimmedCell(grid, row, kMacColumn));
    record.setField(kUserIdField, TrimmedCell(grid, row, kUserIdColumn));
    record.setField(kCodeField, TrimmedCell(grid, row, kCodeColumn));
    for (const OffsetChoice& choice : kOffsetChoices)
        record.setField(choice.field, CodeLessOffset(TrimmedCell(grid, row, choice.col)));
}

void SaveIpStationDetails(SheetCall& call)
{
    ClearStationRecords(call);
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        AppendRecord(call.table, [&](db::Recordset& record) { StoreRow(grid, row, record); });
}

const SheetCaseRegistration mmc867(867, FillIpStationDetails, SaveIpStationDetails);

}  // namespace
