// MMC 750, 756 and 757: sheets whose whole content is one record. 750 holds two texts and 21
// settings the sheet never shows but keeps at their defaults; 756 one code; 757 one code per
// row, all in the fields of its one record.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

constexpr int kValueCol = 1;

// ---- MMC 750 ---------------------------------------------------------------------------------

constexpr int kCodeCol750 = 2;
const QString kEmptyCode750 = QStringLiteral("000");

// The hidden settings of table 750 and the value each gets when it holds nothing.
struct HiddenSetting {
    int first;
    int last;
    int value;
};
constexpr HiddenSetting kHiddenSettings750[] = {{2, 17, 255}, {18, 18, 16}, {19, 19, 1}, {20, 20, 224}, {21, 22, 0}};

// Row r shows field r - 1.
int FieldOfRow(int row)
{
    return row - 1;
}

void FillTexts750(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    const bool empty = call.table.eof();
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        if (empty) {
            grid.setTextMatrix(row, kValueCol, QString());
            grid.setTextMatrix(row, kCodeCol750, kEmptyCode750);
        } else {
            grid.setTextMatrix(row, kValueCol, TrimmedText(call.table.field(FieldOfRow(row))));
        }
    }
}

// The record is edited in place (added when there is none); a hidden setting that holds a value
// keeps it.
void SaveTexts750(SheetCall& call)
{
    db::Recordset& record = call.table;
    const bool added = record.eof();
    if (added)
        record.addNew();
    else
        record.edit();
    for (const HiddenSetting& setting : kHiddenSettings750) {
        for (int field = setting.first; field <= setting.last; ++field) {
            if (added || record.field(field).isNull())
                record.setField(field, setting.value);
        }
    }
    const grid::GridModel& grid = call.grid;
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const QString text = TrimmedCell(grid, row, kValueCol);
        record.setField(FieldOfRow(row), text.isEmpty() ? db::Value() : db::Value(text));
    }
    record.update();
}

const SheetCaseRegistration mmc750(750, FillTexts750, SaveTexts750);

// ---- MMC 756 and 757 -------------------------------------------------------------------------

// The code a field shows: its own, or the sheet's code for nothing set.
int ShownCode(const db::Recordset& record, int field, int unsetCode)
{
    if (record.eof())
        return unsetCode;
    const db::Value value = record.field(field);
    return IsUnsetCode(value) ? unsetCode : int(value.toLong());
}

constexpr int kCodeRow756 = 1;
constexpr int kCodeCol756 = 0;
constexpr int kUnsetCode756 = 0;

void FillCode756(SheetCall& call)
{
    call.grid.Clear(grid::flexClearScrollable);
    call.grid.setTextMatrix(kCodeRow756, kCodeCol756, call.CodeText(ShownCode(call.table, 0, kUnsetCode756)));
}

void SaveCode756(SheetCall& call)
{
    const std::int16_t code = CodeOfText(TrimmedCell(call.grid, kCodeRow756, kCodeCol756), 0);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) { record.setField(0, code); });
    });
}

const SheetCaseRegistration mmc756(756, FillCode756, SaveCode756);

constexpr int kNumberCol757 = 0;
constexpr int kUnsetCode757 = 1;

void FillCodes757(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        grid.setTextMatrix(row, kNumberCol757, QString::number(row));
        grid.setTextMatrix(row, kValueCol, call.CodeText(ShownCode(call.table, FieldOfRow(row), kUnsetCode757)));
    }
}

void SaveCodes757(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) {
            const int rows = grid.Rows();
            for (int row = grid.FixedRows(); row < rows; ++row)
                record.setField(FieldOfRow(row), CodeOfText(TrimmedCell(grid, row, kValueCol), 0));
        });
    });
}

const SheetCaseRegistration mmc757(757, FillCodes757, SaveCodes757);

}  // namespace
