// MMC 7511 and 7531, sub-codes of MMC 751 and 753. 7511 keeps two options of each station of
// the tenant: the first code as listed, the second listed from code 10. 7531 lists the flag
// masks the system keeps, one row per record: two numbers shown from 1, the enable flag and
// eight flags.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"
#include "shellstate/text_lookup.h"

namespace {

// ---- MMC 7511

constexpr int kSecondCodeOffset = 10;

FieldColumns StationOptionColumns()
{
    return {
        {.column = 2, .field = 1, .kind = CellKind::Code, .unset = ShownText::Code(1), .emptyStores = kUnsetCode},
        {.column = 3, .field = 2, .kind = CellKind::Code, .offset = kSecondCodeOffset,
         .unset = ShownText::Code(kSecondCodeOffset), .emptyStores = kUnsetCode},
    };
}

void FillStationOptions(SheetCall& call)
{
    FillStationSheet(call, OneRecordPerPort(StationOptionColumns()));
}

// Only the listed ports are replaced: a port that only the other tenant numbers keeps its record.
void SaveStationOptions(SheetCall& call)
{
    ReplaceStationRecords(call, StationOptionColumns());
}

const SheetCaseRegistration mmc7511(7511, FillStationOptions, SaveStationOptions);

// ---- MMC 7531: fields 0 and 1 the numbers (255 none); field 2 the mask, bit b the flag of
// column b + 3, 0 for a row that is off; field 3 whether every row was enabled; field 4 the
// row's enable flag; field 5 the mask again.

constexpr int kNumberFields = 2;
constexpr int kMaskField = 2;
constexpr int kAllEnabledField = 3;
constexpr int kEnabledField = 4;
constexpr int kMaskCopyField = 5;
constexpr int kEnableCol = 2;
constexpr int kFirstFlagCol = 3;
constexpr int kFlags = 8;

// A set flag reads "Yes" in the language of the sheet, the text its choice list offers.
constexpr std::int16_t kTextFlagSet = 294;

void ShowFlags(SheetCall& call, int row, int mask, const QString& setText, const QString& offText)
{
    grid::GridModel& grid = call.grid;
    if (mask == 0) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, offText);
        return;
    }
    grid.setTextMatrix(row, kEnableCol, setText);
    for (int bit = 0; bit < kFlags; ++bit)
        grid.setTextMatrix(row, kFirstFlagCol + bit, (mask & (1 << bit)) ? setText : offText);
}

void FillFlagMasks(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    std::vector<RecordValues> records;
    for (; !call.table.eof(); call.table.moveNext())
        records.push_back(ValuesOf(call.table));
    grid.setRows(grid.FixedRows() + int(records.size()));
    const QString setText = LoadTitleString(kTextFlagSet);
    const QString offText = LoadTitleString(kTextNoCard);
    int row = grid.FixedRows();
    for (const RecordValues& record : records) {
        for (int col = 0; col < kNumberFields; ++col) {
            const db::Value& number = FieldOf(record, col);
            grid.setTextMatrix(row, col, IsUnsetCode(number) ? QString() : QString::number(number.toLong() + 1));
        }
        ShowFlags(call, row, int(FieldOf(record, kMaskField).longOr(0)), setText, offText);
        ++row;
    }
}

int MaskOfRow(const grid::GridModel& grid, int row, const QString& setText)
{
    int mask = 0;
    for (int bit = 0; bit < kFlags; ++bit) {
        if (TrimmedCell(grid, row, kFirstFlagCol + bit) == setText)
            mask |= 1 << bit;
    }
    return mask;
}

bool EveryRowEnabled(const grid::GridModel& grid, const QString& setText)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (TrimmedCell(grid, row, kEnableCol) != setText)
            return false;
    }
    return true;
}

void SaveFlagMasks(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const QString setText = vb::Trim(LoadTitleString(kTextFlagSet));
    const int allEnabled = EveryRowEnabled(grid, setText) ? 1 : 0;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const int mask = MaskOfRow(grid, row, setText);
            records.Append([&](db::Recordset& record) {
                for (int col = 0; col < kNumberFields; ++col) {
                    const QString number = TrimmedCell(grid, row, col);
                    record.setField(col, number.isEmpty() ? double(kUnsetCode) : vb::Val(number) - 1);
                }
                record.setField(kMaskField, mask);
                record.setField(kAllEnabledField, allEnabled);
                record.setField(kEnabledField, TrimmedCell(grid, row, kEnableCol) == setText ? 1 : 0);
                record.setField(kMaskCopyField, mask);
            });
        }
    });
}

const SheetCaseRegistration mmc7531(7531, FillFlagMasks, SaveFlagMasks);

}  // namespace
