// MMC 847: one code for every WBS, 24 combo and 80 basic, and three leading rows with two numbers
// and a code each, all in the one record of table 847. Column 1 shows the stored code, column 2
// the code the save stores (it starts at code 0 on every fill); columns 3 and 4 the numbers of
// rows 1-3. The rows of the WBS type of the database are shown.
//
// Field 9 belongs to no row: the save replaces the record from its old values, so the system's
// value there travels on unchanged.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/mmc830/item_rows.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr std::int16_t kMmc = 847;
constexpr int kLabelColumn = 0;
constexpr int kStoredColumn = 1;
constexpr int kChosenColumn = 2;
constexpr int kFirstNumberColumn = 3;
constexpr int kSecondNumberColumn = 4;
constexpr int kLastLeadingRow = 3;
constexpr int kFirstComboRow = 4;
constexpr int kLastComboRow = 27;
constexpr int kLastBasicRow = 107;
constexpr int kFieldOfWbsRow = 6;       // field = row + 6, from row 4 on
constexpr int kShownComboRows = 4;
constexpr int kShownBasicRows = 40;
const QString kUnsetText = QStringLiteral("255");

// Fields of a leading row: two numbers and a code.
int FirstNumberField(int row) { return row - 1; }
int SecondNumberField(int row) { return row + 2; }
int CodeField(int row) { return row + 5; }
int WbsCodeField(int row) { return row + kFieldOfWbsRow; }

// The sheet's names of the two WBS types, each followed by the WBS's number: "Combo WBS 01" to
// "Combo WBS 24", "Basic WBS 01" to "Basic WBS 80".
constexpr std::int16_t kTextComboWbs = 320;
constexpr std::int16_t kTextBasicWbs = 321;

QString WbsLabel(const QString& comboWbs, const QString& basicWbs, int row)
{
    const bool combo = row <= kLastComboRow;
    const int number = row - (combo ? kFirstComboRow : kLastComboRow + 1) + 1;
    return QStringLiteral("%1 %2").arg(combo ? comboWbs : basicWbs).arg(number, 2, 10, QLatin1Char('0'));
}

void ShowNumber(grid::GridModel& grid, int row, int col, const db::Value& value)
{
    if (!IsUnsetCode(value))
        grid.setTextMatrix(row, col, QString::number(value.toLong()));
}

void ShowCode(SheetCall& call, int row, const db::Value& value)
{
    if (!IsUnsetCode(value))
        call.grid.setTextMatrix(row, kStoredColumn, call.CodeText(int(value.toLong())));
}

void ShowRecord(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const db::Recordset& record = call.table;
    for (int row = grid.FixedRows(); row < grid.Rows() && row <= kLastBasicRow; ++row) {
        if (row <= kLastLeadingRow) {
            ShowNumber(grid, row, kFirstNumberColumn, record.field(FirstNumberField(row)));
            ShowNumber(grid, row, kSecondNumberColumn, record.field(SecondNumberField(row)));
            ShowCode(call, row, record.field(CodeField(row)));
        } else {
            ShowCode(call, row, record.field(WbsCodeField(row)));
        }
    }
}

void ShowRowsOfType(grid::GridModel& grid)
{
    for (int row = 2; row <= kLastBasicRow && row < grid.Rows(); ++row)
        grid.setRowHidden(row, true);
    const auto show = [&grid](int first, int count) {
        for (int row = first; row < first + count && row < grid.Rows(); ++row)
            grid.setRowHidden(row, false);
    };
    if (gnWbsType == 1)
        show(kFirstComboRow, kShownComboRows);
    else if (gnWbsType == 0)
        show(kLastComboRow + 1, kShownBasicRows);
}

void FillWbsList(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const QString firstCode = call.CodeText(0);
    const QString comboWbs = SheetText(kMmc, kTextComboWbs);
    const QString basicWbs = SheetText(kMmc, kTextBasicWbs);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, kStoredColumn, firstCode);
        grid.setTextMatrix(row, kChosenColumn, firstCode);
        grid.setTextMatrix(row, kFirstNumberColumn, kUnsetText);
        grid.setTextMatrix(row, kSecondNumberColumn, kUnsetText);
        if (row >= kFirstComboRow && row <= kLastBasicRow)
            grid.setTextMatrix(row, kLabelColumn, WbsLabel(comboWbs, basicWbs, row));
    }
    if (!call.table.eof()) {
        call.table.moveFirst();
        ShowRecord(call);
    }
    ShowRowsOfType(grid);
}

void StoreRows(const grid::GridModel& grid, db::Recordset& record)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t code = CodeOfText(TrimmedCell(grid, row, kChosenColumn), 0);
        if (row <= kLastLeadingRow) {
            record.setField(FirstNumberField(row), CellNumber(grid, row, kFirstNumberColumn));
            record.setField(SecondNumberField(row), CellNumber(grid, row, kSecondNumberColumn));
            record.setField(CodeField(row), code);
        } else {
            record.setField(WbsCodeField(row), code);
        }
    }
}

void SaveWbsList(SheetCall& call)
{
    ReplaceSingleRecord(call.table, kMmc, [&call](db::Recordset& record) { StoreRows(call.grid, record); });
}

const SheetCaseRegistration mmc847(kMmc, FillWbsList, SaveWbsList);

}  // namespace
