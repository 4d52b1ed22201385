// MMC 889, 890 and 8511: sheets that bring little of their table back to the screen.
// 889 lists the event records of the system; its save writes only when the group selector
// shows Clear All (item 1): the list is emptied down to a marker record the list never shows.
// 890 opens every station row on item 0 (the table is not read) and stores one record per
// station; 8511 opens both rows on item 1 and stores the two choices in one record.

#include "range_grid.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

// ---- MMC 889 ----------------------------------------------------------------------------------

constexpr int kMarkerField = 7;
constexpr int kMarker = 1;
constexpr int kClearAllItem = 1;

// Columns 1 and 2 show codes of their offset; 3-6 the values.
QString EventCell(SheetCall& call, int col, const db::Value& value)
{
    switch (col) {
    case 0: return QString::number(value.toLong() + 1);
    case 1: return call.CodeText(int(value.toLong()) + 10);
    case 2: return call.CodeText(int(value.toLong()) + 20);
    default: return value.toText();
    }
}

const QString kEventsInOrder = QStringLiteral("SELECT * FROM 889 ORDER BY entry_no");

void FillEventList(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    gsSql = kEventsInOrder;
    const auto events = gdbWork->openRecordset(gsSql);
    const int count = CountRecords(*events);
    for (int visited = 0; visited < count; ++visited, events->moveNext()) {
        const db::Value marker = events->field(kMarkerField);
        if (marker.isNull() || marker.toLong() == kMarker)
            continue;
        const int row = AddRowAtBottom(grid);
        for (int col = 0; col < kMarkerField; ++col) {
            const db::Value value = events->field(col);
            if (!IsUnsetCode(value))
                grid.setTextMatrix(row, col, EventCell(call, col, value));
        }
    }
}

void SaveEventList(SheetCall& call)
{
    if (vb::Trim(call.groupList.Text()) != SavedCodeText(kClearAllItem))
        return;
    gdbWork->execute(QStringLiteral("DELETE * FROM 889"));
    AppendRecord(call.table, [](db::Recordset& record) {
        record.setField(0, 0);
        for (int field = 1; field < kMarkerField; ++field)
            record.setField(field, kUnsetCode);
        record.setField(kMarkerField, kMarker);
    });
}

// ---- MMC 890 ----------------------------------------------------------------------------------

constexpr int kPortActionColumn = 2;

void FillPortClear(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, kPortActionColumn, call.CodeText(0));
}

void SavePortClear(SheetCall& call)
{
    ClearStationRecords(call);
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        AppendRecord(call.table, [&](db::Recordset& record) {
            record.setField(0, CellNumber(grid, row, 0));
            record.setField(1, CodeOfText(TrimmedCell(grid, row, kPortActionColumn), 0));
        });
    }
}

// ---- MMC 8511 ---------------------------------------------------------------------------------

constexpr int kSwitchRows = 2;
constexpr int kSwitchColumn = 1;

void FillAlarmSwitches(SheetCall& call)
{
    for (int row = 1; row <= kSwitchRows; ++row)
        call.grid.setTextMatrix(row, kSwitchColumn, call.CodeText(1));
}

void SaveAlarmSwitches(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        add.Append([&](db::Recordset& record) {
            for (int row = 1; row <= kSwitchRows; ++row)
                record.setField(row - 1, CodeOfText(TrimmedCell(grid, row, kSwitchColumn), 0));
        });
    });
}

const SheetCaseRegistration mmc889(889, FillEventList, SaveEventList);
const ReadAheadRegistration mmc889Selections([] { return QStringList{kEventsInOrder}; });
const SheetCaseRegistration mmc890(890, FillPortClear, SavePortClear);
const SheetCaseRegistration mmc8511(8511, FillAlarmSwitches, SaveAlarmSwitches);

}  // namespace
