// MMC 507 and 513: times kept as pairs of cells (hour and minute), each pair in two fields of
// the tenant's record; a pair with either cell empty stores 255 in both fields. 507 is the
// week table of a tenant and a day (the group selector): its data cells, row after row, show
// the fields from 2 on, and column 0 numbers the rows from 0. 513 holds three pairs in rows
// 1-3, fields (1, 2), (3, 4) and (5, 6); a pair with a field never set shows empty.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

QString ShownNumber(const db::Value& value)
{
    return IsUnsetCode(value) ? QString() : QString::number(qint64(value.toDouble()));
}

// Cells (row, col) and (row, col + 1) into fields `field` and `field` + 1.
void StorePair(const grid::GridModel& grid, int row, int col, db::Recordset& record, int field)
{
    const QString first = TrimmedCell(grid, row, col);
    const QString second = TrimmedCell(grid, row, col + 1);
    const bool complete = !first.isEmpty() && !second.isEmpty();
    record.setField(field, complete ? vb::Val(first) : double(kUnsetCode));
    record.setField(field + 1, complete ? vb::Val(second) : double(kUnsetCode));
}

// ---- MMC 507 ---------------------------------------------------------------------------------

constexpr int kFirstWeekField = 2;

QString WeekCriteria(const SheetCall& call)
{
    return TenantCriteria(call.tenant) + " and week_no = " + QString::number(call.group);
}

void FillWeek(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    RecordValues week;
    const bool found = FindRecord(call.table, WeekCriteria(call));
    if (found)
        week = ValuesOf(call.table);
    int field = kFirstWeekField;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row - 1));
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, found ? ShownNumber(FieldOf(week, field++)) : QString());
    }
}

void SaveWeek(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    UpsertRecord(call.table, WeekCriteria(call), {{0, call.tenant}, {1, call.group}}, [&](db::Recordset& record) {
        int field = kFirstWeekField;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            for (int col = grid.FixedCols(); col < grid.Cols(); col += 2, field += 2)
                StorePair(grid, row, col, record, field);
        }
    });
}

// ---- MMC 513 ---------------------------------------------------------------------------------

constexpr int kPairs = 3;
constexpr int kFirstPairColumn = 1;

void FillTimePairs(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    RecordValues pairs;
    const bool found = FindRecord(call.table, TenantCriteria(call.tenant));
    if (found)
        pairs = ValuesOf(call.table);
    for (int pair = 0; pair < kPairs; ++pair) {
        const int row = pair + 1;
        const db::Value first = found ? FieldOf(pairs, 2 * pair + 1) : db::Value();
        const db::Value second = found ? FieldOf(pairs, 2 * pair + 2) : db::Value();
        const bool shown = !IsUnsetCode(first) && !IsUnsetCode(second);
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, QString());
        if (shown) {
            grid.setTextMatrix(row, kFirstPairColumn, ShownNumber(first));
            grid.setTextMatrix(row, kFirstPairColumn + 1, ShownNumber(second));
        }
    }
}

void SaveTimePairs(SheetCall& call)
{
    UpsertRecord(call.table, TenantCriteria(call.tenant), {{0, call.tenant}}, [&](db::Recordset& record) {
        for (int pair = 0; pair < kPairs; ++pair)
            StorePair(call.grid, pair + 1, kFirstPairColumn, record, 2 * pair + 1);
    });
}

const SheetCaseRegistration mmc507(507, FillWeek, SaveWeek);
const SheetCaseRegistration mmc513(513, FillTimePairs, SaveTimePairs);

}  // namespace
