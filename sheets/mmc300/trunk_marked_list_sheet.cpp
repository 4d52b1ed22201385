// MMC 407: the marked trunks. Table 407 holds one record per marked port; the sheet lists the
// records whose port has a station number for the tenant, each unmarked (code 0), and a save
// keeps exactly the listed rows marked with code 1. Records of ports the sheet does not list
// keep their place.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"

namespace {

constexpr int kMarkColumn = 2;
constexpr int kUnmarked = 0;
constexpr int kMarked = 1;

void FillMarkedTrunks(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    if (call.table.eof())
        return;
    for (call.table.moveFirst(); !call.table.eof(); call.table.moveNext()) {
        const db::Value port = call.table.field(0);
        const QString station = StationOfPort(port, call.tenant);
        if (station.isEmpty())
            continue;
        grid.setRows(grid.Rows() + 1);
        const int row = grid.Rows() - 1;
        grid.setTextMatrix(row, 0, port.toText());
        grid.setTextMatrix(row, 1, station);
        grid.setTextMatrix(row, kMarkColumn, call.CodeText(kUnmarked));
    }
}

void SaveMarkedTrunks(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const QString marked = SavedCodeText(kMarked);
    ClearListedPorts(call);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (TrimmedCell(grid, row, kMarkColumn) != marked)
            continue;
        AppendRecord(call.table, [&](db::Recordset& record) { record.setField(0, CellNumber(grid, row, 0)); });
    }
}

const SheetCaseRegistration mmc407(407, FillMarkedTrunks, SaveMarkedTrunks);

}  // namespace
