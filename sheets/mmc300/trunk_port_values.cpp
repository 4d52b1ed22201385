// MMC 434-437: one value or a few settings per trunk port, a port a row. 434: the most digits
// a trunk sends; 435: its ring pattern, where the system's default (255) shows as code 4;
// 436: the settings of the DID ports while a slot holds an 8DID card (card 38); 437: the name
// of each E&M and DID line (line kinds 2 and 3 of MMC 411) that has a trunk number.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"
#include "sheetdef/station_rows.h"
#include "shellstate/shell_globals.h"

namespace {

// ---- MMC 434 ----------------------------------------------------------------------------------

const StationSheetRegistration mmc434(
    434, OneRecordPerPort({{.column = 2, .field = 1, .kind = CellKind::Number, .unset = ShownText::Empty(),
                            .emptyStores = kUnsetCode}}));

// ---- MMC 435 ----------------------------------------------------------------------------------

constexpr int kDefaultPattern = 4;
constexpr int kPatternColumn = 2;
constexpr int kPatternField = 1;

const StationRecords kPatterns = OneRecordPerPort(
    {{.column = kPatternColumn, .field = kPatternField, .kind = CellKind::Code,
      .unset = ShownText::Code(kDefaultPattern), .emptyStores = kUnsetCode}});

void FillPatterns(SheetCall& call)
{
    FillStationSheet(call, kPatterns);
}

// The default pattern is what the system keeps as 255.
void SavePatterns(SheetCall& call)
{
    const QString defaultText = SavedCodeText(kDefaultPattern);
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(call.grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{0, port}}, [&](db::Recordset& record) {
            StoreColumns(call, row, record, kPatterns.front().columns);
            if (TrimmedCell(call.grid, row, kPatternColumn) == defaultText)
                record.setField(kPatternField, kUnsetCode);
        });
    }
}

// ---- MMC 436 ----------------------------------------------------------------------------------

constexpr int kCardOfDidPorts = 38;
constexpr int kDigitsColumn = 9;
constexpr int kDigitsField = 8;
constexpr int kVariableDigits = 10;   // code; stored as 255
constexpr int kFirstDigitCount = 11;  // code of field value 0
constexpr int kDigitCounts = 4;

bool SlotHoldsDidCard()
{
    gsSql = "SELECT * FROM 806 WHERE card_id = " + QString::number(kCardOfDidPorts);
    return !gdbWork->openRecordset(gsSql)->eof();
}

int DefaultCodeOfColumn(int column)
{
    if (column == kDigitsColumn)
        return kFirstDigitCount;
    return column >= 5 && column <= 8 ? 1 : 0;
}

QString DigitsText(SheetCall& call, const db::Value& stored)
{
    const bool variable = stored.isNull() || stored.toDouble() >= kDigitCounts;
    return call.CodeText(variable ? kVariableDigits : int(stored.toDouble()) + kFirstDigitCount);
}

void ShowDidSettings(SheetCall& call, int row, const RecordValues* record)
{
    grid::GridModel& grid = call.grid;
    for (int column = grid.FixedCols(); column < grid.Cols(); ++column) {
        const db::Value* stored = record ? &FieldOf(*record, column - 1) : nullptr;
        const int code = stored && !IsUnsetCode(*stored) ? int(stored->toDouble()) : DefaultCodeOfColumn(column);
        grid.setTextMatrix(row, column, call.CodeText(code));
    }
    if (record && kDigitsColumn < grid.Cols())
        grid.setTextMatrix(row, kDigitsColumn, DigitsText(call, FieldOf(*record, kDigitsField)));
}

void FillDidSettings(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    if (!SlotHoldsDidCard())
        return;
    FillStationRows(call.mmc, call.tenant);
    RecordFinder finder(call.table, {0});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        ShowDidSettings(call, row, finder.Find({double(PortOfRow(grid, row))}));
}

void StoreDidSettings(const SheetCall& call, int row, db::Recordset& record)
{
    const grid::GridModel& grid = call.grid;
    for (int column = grid.FixedCols(); column < grid.Cols(); ++column)
        record.setField(column - 1, CodeOfText(TrimmedCell(grid, row, column), 0));
    if (kDigitsColumn >= grid.Cols())
        return;
    const int code = CodeOfText(TrimmedCell(grid, row, kDigitsColumn), 0);
    record.setField(kDigitsField, code == kVariableDigits ? kUnsetCode : code - kFirstDigitCount);
}

void SaveDidSettings(SheetCall& call)
{
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(call.grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{0, port}},
                     [&](db::Recordset& record) { StoreDidSettings(call, row, record); });
    }
}

// ---- MMC 437 ----------------------------------------------------------------------------------

const StationRecords kLineNames = OneRecordPerPort({{.column = 2, .field = 1, .kind = CellKind::Text}});

// Each fill lists the lines afresh, so a refill for the other tenant shows only its own.
void FillLineNames(SheetCall& call)
{
    ListPortsWithStations(call, QStringLiteral("SELECT * FROM 411 WHERE line = 2 or line = 3"));
    ShowStationRows(call, kLineNames);
}

void SaveLineNames(SheetCall& call)
{
    SaveStationSheet(call, kLineNames);
}

const SheetCaseRegistration mmc435(435, FillPatterns, SavePatterns);
const SheetCaseRegistration mmc436(436, FillDidSettings, SaveDidSettings);
const SheetCaseRegistration mmc437(437, FillLineNames, SaveLineNames);

}  // namespace
