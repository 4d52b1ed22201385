// MMC 303: groups of five stations, each record a list of five ports without a key. The
// tenant's station rows give the grid its rows and record k fills row k; the save rewrites the
// shown records from the rows whose first station is set, so the groups close up, and keeps
// one empty group when none is left.

#include "grid/grid_model.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <vector>

namespace {

int DataRowCount(const grid::GridModel& grid)
{
    return grid.Rows() - grid.FixedRows();
}

void FillPresenceGroups(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    grid::GridModel& grid = call.grid;
    if (call.table.eof())
        return;
    int row = grid.FixedRows();
    for (call.table.moveFirst(); !call.table.eof() && row < grid.Rows(); call.table.moveNext(), ++row) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, StationOfPort(call.table.field(col - grid.FixedCols()), call.tenant));
    }
}

// The records after the shown ones: they arise when another tenant has more stations, and a
// save under this tenant must not lose them.
std::vector<RecordValues> RecordsBeyondTheRows(db::Recordset& table, int shownRows)
{
    std::vector<RecordValues> beyond;
    if (table.eof())
        return beyond;
    int index = 0;
    for (table.moveFirst(); !table.eof(); table.moveNext(), ++index)
        if (index >= shownRows)
            beyond.push_back(ValuesOf(table));
    return beyond;
}

void EmptyGroup(db::Recordset& record)
{
    for (int field = 0; field < record.fieldCount(); ++field)
        record.setField(field, kEmptyPort);
}

void SavePresenceGroups(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const std::vector<RecordValues> beyond = RecordsBeyondTheRows(call.table, DataRowCount(grid));
    const auto groupsOfTheRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (TrimmedCell(grid, row, grid.FixedCols()).isEmpty())
                continue;
            add.Append([&](db::Recordset& record) {
                for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                    record.setField(col - grid.FixedCols(), PortOfShownStation(TrimmedCell(grid, row, col), call.tenant));
            });
        }
    };
    ClearAndAppend(call.table, call.mmc, groupsOfTheRows, EmptyGroup);
    for (const RecordValues& kept : beyond)
        AppendRecordFrom(call.table, &kept, [](db::Recordset&) {});
}

const SheetCaseRegistration mmc303(303, FillPresenceGroups, SavePresenceGroups);

}  // namespace
