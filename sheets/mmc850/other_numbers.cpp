// The fill and save procedures of every MMC number outside the named ranges
// (FillDataOfOtherMmc and SaveDataOfOtherMmc): the frame of the ranges, with the cases of MMC
// 902 (here) and 997 (fault_log.cpp). Any other number opens and closes its table and changes
// nothing.
//
// MMC 902: the maintenance settings, one record whose field r - 1 is grid row r. An empty value
// stands for 0, in row 9 for 5.

#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

constexpr int kRetryRow = 9;
constexpr int kValueColumn = 1;

QString EmptyValueOfRow(int row)
{
    return row == kRetryRow ? QStringLiteral("5") : QStringLiteral("0");
}

void FillMaintenance(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    AlignLeft(grid, 1, 0, grid.Rows() - 1, 0);
    const bool found = !(call.table.eof() && call.table.bof());
    if (found)
        call.table.moveFirst();
    for (int row = 1; row < grid.Rows(); ++row) {
        const db::Value value = found ? call.table.field(row - 1) : db::Value();
        grid.setTextMatrix(row, kValueColumn, value.isNull() ? EmptyValueOfRow(row) : value.toText());
    }
}

void SaveMaintenance(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        add.Append([&](db::Recordset& record) {
            for (int row = 1; row < grid.Rows(); ++row) {
                const bool empty = TrimmedCell(grid, row, kValueColumn).isEmpty();
                record.setField(row - 1, empty ? EmptyValueOfRow(row).toInt() : CellNumber(grid, row, kValueColumn));
            }
        });
    });
}

const SheetRangeRegistration otherNumbers(SheetRange::Other, FillDataOfRange, SaveDataOfRange);
const SheetCaseRegistration mmc902(902, FillMaintenance, SaveMaintenance);

}  // namespace
