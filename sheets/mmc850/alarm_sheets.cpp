// MMC 852, 853 and 854: the alarm sheets that are edited and saved.
// 852 lists alarm pairs (two coded cells and two texts a record); its save replaces the table.
// 853 shows one group of alarm records a page: the station groups by port, the others by
// entry; records in state 2 are the system's own, never shown and never deleted by a save.
// 854 is a table of fixed size, one record per grid row.

#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <array>

namespace {

// ---- MMC 852 ----------------------------------------------------------------------------------

constexpr std::array<int, 2> kCodeColumns852 = {1, 2};
// A column number here is also the field number in the record, so fill and save index grid and
// table with the same value; changing one means changing the stored layout.
constexpr std::array<int, 2> kTextColumns852 = {3, 4};
constexpr int kNameColumn852 = 4;

// Writes one row per record below the heading row. With no records it returns before setRows, so
// the grid keeps the rows it had.
void FillAlarmPairs(SheetCall& call)
{
    const int count = CountRecords(call.table);
    if (count == 0)
        return;
    grid::GridModel& grid = call.grid;
    grid.setRows(count + 1);
    // Has to follow setRows, because the aligned range ends at the last row of the new size.
    AlignLeft(grid, 1, kNameColumn852, grid.Rows() - 1, kNameColumn852);
    for (int row = 1; row < grid.Rows(); ++row, call.table.moveNext()) {
        // Record numbers are stored from 0 and shown from 1: a stored 4 appears as 5, and
        // SaveAlarmPairs subtracts the 1 again.
        grid.setTextMatrix(row, 0, QString::number(call.table.field(0).toLong() + 1));
        for (const int col : kCodeColumns852) {
            // An unset code is shown as item 0, so the next save stores what that text stands for
            // and not the unset value.
            const db::Value code = call.table.field(col);
            grid.setTextMatrix(row, col, call.CodeText(IsUnsetCode(code) ? 0 : int(code.toLong())));
        }
        for (const int col : kTextColumns852)
            grid.setTextMatrix(row, col, TrimmedText(call.table.field(col)).isEmpty() ? QString()
                                                                                     : call.table.field(col).toText());
    }
}

// Turns each grid row from row 1 on into one record, taking its number from column 0 and not from
// the row's position.
void SaveAlarmPairs(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        for (int row = 1; row < grid.Rows(); ++row) {
            add.Append([&](db::Recordset& record) {
                record.setField(0, CellNumber(grid, row, 0) - 1);
                for (const int col : kCodeColumns852)
                    record.setField(col, CodeOfText(TrimmedCell(grid, row, col), 0));
                for (const int col : kTextColumns852)
                    record.setField(col, TrimmedCell(grid, row, col));
            });
        }
    });
}

// ---- MMC 853 ----------------------------------------------------------------------------------

constexpr int kStateOffset = 20;
constexpr int kStateOfSystem = 2;   // the system's own records: never shown, never deleted
// Headings of column 1; the choice between them follows IsStationGroup, as does the content of the
// cells below.
constexpr std::int16_t kTextStationHeading = 8351;
constexpr std::int16_t kTextEntryHeading = 8277;

// Tells how field 0 of a group's records is to be read: as a port for groups 0 to 3 and 8,
// otherwise as an entry number counted from 0.
bool IsStationGroup(std::int16_t group)
{
    return (group >= 0 && group <= 3) || group == 8;
}

// The leading space lets it follow a table name directly, and more conditions can be added behind
// it: group 3 gives " WHERE type =3". Fill and save share it, so a save deletes within the group
// shown.
QString GroupCondition(std::int16_t group)
{
    return " WHERE type =" + QString::number(group);
}

// Null is tested before the number is read; only 0 and 1 pass.
bool IsShownState(const db::Value& state)
{
    return !state.isNull() && (state.toLong() == 0 || state.toLong() == 1);
}

// Opens its own recordset for the group instead of using call.table, then adds a row for each
// record that passes both the state and the station test.
void FillAlarmGroup(SheetCall& call)
{
    gsSql = "SELECT * FROM " + QString::number(call.mmc) + GroupCondition(call.group);
    const auto records = gdbWork->openRecordset(gsSql);
    grid::GridModel& grid = call.grid;
    const bool stations = IsStationGroup(call.group);
    grid.setTextMatrix(0, 1, LoadTitleString(stations ? kTextStationHeading : kTextEntryHeading));
    // Drops the rows of the group shown before; rows are then added one by one, since the number
    // of shown records isn't known beforehand.
    grid.setRows(grid.FixedRows());
    const int count = CountRecords(*records);
    // The step to the next record sits in the loop header, so a skipped record still advances the
    // recordset.
    for (int visited = 0; visited < count; ++visited, records->moveNext()) {
        const db::Value state = records->field(2);
        if (!IsShownState(state))
            continue;
        const db::Value key = records->field(0);
        const QString second = stations ? StationOfPort(key, call.tenant) : QString::number(key.toLong() + 1);
        if (second.isEmpty())
            continue;
        const int row = AddRowAtBottom(grid);
        // Column 0 keeps the stored key unchanged because SaveAlarmGroup reads it back from there;
        // column 1 is for display and isn't saved.
        grid.setTextMatrix(row, 0, key.toText());
        grid.setTextMatrix(row, 1, second);
        // States 0 and 1 use the texts of codes 20 and 21; the save passes the same offset to turn
        // the text back.
        grid.setTextMatrix(row, 2, call.CodeText(int(state.toLong()) + kStateOffset));
    }
}

// Replaces the group's records by the grid rows. The deletion has to come before the appending, or
// it would also remove the new records.
void SaveAlarmGroup(SheetCall& call)
{
    const QString group = GroupCondition(call.group);
    gsSql = "SELECT * FROM " + QString::number(call.mmc) + group;
    const auto records = gdbWork->openRecordset(gsSql);
    // For group 3 this reads "DELETE * FROM 853 WHERE type =3 and state <> 2". In SQL a null state
    // doesn't satisfy <>, so such records stay too.
    ClearKey(*records, "DELETE * FROM " + QString::number(call.mmc) + group + " and state <> "
                           + QString::number(kStateOfSystem));
    const grid::GridModel& grid = call.grid;
    for (int row = 1; row < grid.Rows(); ++row) {
        AppendRecord(*records, [&](db::Recordset& record) {
            record.setField(0, CellNumber(grid, row, 0));
            // Every row gets the group of the page, which makes the next fill of that group find
            // it.
            record.setField(1, call.group);
            record.setField(2, CodeOfText(TrimmedCell(grid, row, 2), kStateOffset));
        });
    }
}

// ---- MMC 854 ----------------------------------------------------------------------------------

constexpr int kUnsetPair = 255;

// Fixed columns are left alone, so the row keeps its labels.
void ClearDataCells(grid::GridModel& grid, int row)
{
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        grid.setTextMatrix(row, col, {});
}

// A table with fewer records than the sheet has rows shows the rows without a record empty.
void FillAlarmTable(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    if (!call.table.eof())
        call.table.moveFirst();
    // The grid sets the number of rows: records beyond the last row aren't shown.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (call.table.eof()) {
            ClearDataCells(grid, row);
            continue;
        }
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            // Fields lie one below their columns: column 1 shows field 0.
            const db::Value value = call.table.field(col - 1);
            grid.setTextMatrix(row, col, IsUnsetCode(value) ? QString() : value.toText());
        }
        call.table.moveNext();
    }
}

// Rows and records are matched by order alone, so each row stores a record, even an empty one;
// leaving one out would move all later rows up at the next fill.
void SaveAlarmTable(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            add.Append([&](db::Recordset& record) {
                // Columns 1 and 2 count only together: a row with 12 and a blank is stored as
                // (255, 255).
                if (TrimmedCell(grid, row, 1).isEmpty() || TrimmedCell(grid, row, 2).isEmpty()) {
                    record.setField(0, kUnsetPair);
                    record.setField(1, kUnsetPair);
                    // Leaves only the callback for this record; the loop goes on with the next
                    // row.
                    return;
                }
                for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                    record.setField(col - 1, CellNumber(grid, row, col));
            });
        }
    });
}

const SheetCaseRegistration mmc852(852, FillAlarmPairs, SaveAlarmPairs);
const SheetCaseRegistration mmc853(853, FillAlarmGroup, SaveAlarmGroup);
const SheetCaseRegistration mmc854(854, FillAlarmTable, SaveAlarmTable);

}  // namespace
