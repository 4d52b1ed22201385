// MMC 219: the tenant's automatic night service, one record per tenant in one grid row. Column
// 0 is the mode (a code); a time of day is kept as four digits "hhmm" and typed as hour and
// minute in two cells (the daily time in columns 1-2, the six timetable times in columns 4-15);
// column 3 is a number of minutes kept as two digits. A part typed with one digit is kept with
// a leading zero; a time with a part left empty is not kept (Null).

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kModeColumn = 0;
constexpr int kModeField = 1;
constexpr int kMinutesColumn = 3;
constexpr int kMinutesField = 3;

// A time field and the column of its hour; the minute is the next column.
struct TimeCells {
    int field;
    int hourColumn;
};

const TimeCells kTimes[] = {{2, 1}, {4, 4}, {5, 6}, {6, 8}, {7, 10}, {8, 12}, {9, 14}};

struct TimeParts {
    QString hour;
    QString minute;
};

// "0930" -> 09 30; "930" -> 9 30; anything shorter than three characters -> nothing.
TimeParts SplitTime(const QString& stored)
{
    if (stored.size() < 3)
        return {};
    if (stored.size() == 4)
        return {stored.left(2), stored.mid(2, 2)};
    return {stored.left(1), stored.mid(1, 2)};
}

QString TwoDigits(const QString& part)
{
    return part.size() == 1 ? "0" + part : part;
}

// 9 and 5 -> "0905"; a part left empty -> Null. Parts longer than two stay as typed.
db::Value JoinTime(const QString& hour, const QString& minute)
{
    if (hour.isEmpty() || minute.isEmpty())
        return {};
    if (hour.size() > 2 || minute.size() > 2)
        return hour + minute;
    return TwoDigits(hour) + TwoDigits(minute);
}

void FillSchedule(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const int row = grid.FixedRows();
    if (!FindRecord(call.table, TenantCriteria(call.tenant))) {
        grid.setTextMatrix(row, kModeColumn, call.CodeText(0));
        for (int col = kModeColumn + 1; col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, QString());
        return;
    }
    const RecordValues record = ValuesOf(call.table);
    const db::Value& mode = FieldOf(record, kModeField);
    grid.setTextMatrix(row, kModeColumn, call.CodeText(IsUnsetCode(mode) ? 0 : int(mode.toLong())));
    for (const TimeCells& time : kTimes) {
        const TimeParts parts = SplitTime(TrimmedText(FieldOf(record, time.field)));
        grid.setTextMatrix(row, time.hourColumn, parts.hour);
        grid.setTextMatrix(row, time.hourColumn + 1, parts.minute);
    }
    grid.setTextMatrix(row, kMinutesColumn, TrimmedText(FieldOf(record, kMinutesField)));
}

void StoreSchedule(const SheetCall& call, int row, db::Recordset& record)
{
    const grid::GridModel& grid = call.grid;
    record.setField(0, call.tenant);
    const QString mode = TrimmedCell(grid, row, kModeColumn);
    record.setField(kModeField, mode.isEmpty() ? 0 : CodeOfText(mode, 0));
    for (const TimeCells& time : kTimes)
        record.setField(time.field, JoinTime(TrimmedCell(grid, row, time.hourColumn),
                                             TrimmedCell(grid, row, time.hourColumn + 1)));
    const QString minutes = TrimmedCell(grid, row, kMinutesColumn);
    record.setField(kMinutesField, minutes.isEmpty() ? db::Value() : db::Value(TwoDigits(minutes)));
}

// The tenant's record is replaced.
void SaveSchedule(SheetCall& call)
{
    gsSql = "SELECT * FROM 219 WHERE tenant_no =" + QString::number(call.tenant);
    const auto records = gdbWork->openRecordset(gsSql);
    ClearKey(*records, "DELETE * FROM 219 WHERE tenant_no =" + QString::number(call.tenant));
    AppendRecord(*records, [&](db::Recordset& record) { StoreSchedule(call, call.grid.FixedRows(), record); });
}

const SheetCaseRegistration mmc219(219, FillSchedule, SaveSchedule);

}  // namespace
