// MMC 504, 505 and 511: values of the whole system, one record shown down column 1 and saved
// by clearing the table and appending it again. 505 is the system's date and time: an empty
// table shows the PC's clock, and an emptied cell stores the clock's value at the save. The
// clock is read once for a fill and once for a save, so the six values never straddle a
// change of minute or day.

#include "pc_clock.h"

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <utility>
#include <vector>

namespace {

std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

constexpr int kValueColumn = 1;

struct ValueRow {
    int row;
    FieldColumn cell;
};
using SystemRecord = std::vector<ValueRow>;

// The first record of the table, or none.
void FillSystemRecord(SheetCall& call, const SystemRecord& rows)
{
    RecordValues values;
    const bool found = !call.table.eof();
    if (found) {
        call.table.moveFirst();
        values = ValuesOf(call.table);
    }
    for (const ValueRow& row : rows)
        ShowColumns(call, row.row, found ? &values : nullptr, {row.cell});
}

void SaveSystemRecord(SheetCall& call, const SystemRecord& rows)
{
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        add.Append([&](db::Recordset& record) {
            for (const ValueRow& row : rows)
                StoreColumns(call, row.row, record, {row.cell});
        });
    });
}

FieldColumn NumberCell(int field, const QString& unset, int emptyStores)
{
    return {.column = kValueColumn, .field = field, .kind = CellKind::Number, .unset = ShownText::Fixed(unset),
            .emptyStores = emptyStores};
}

FieldColumn CodeCell(int field)
{
    return {.column = kValueColumn, .field = field, .kind = CellKind::Code, .unset = ShownText::Code(0),
            .emptyStores = 0};
}

// MMC 504: a number ("33" when never set) and a code.
const SystemRecord kTimeFormat = {{1, NumberCell(0, "33", 33)}, {2, CodeCell(1)}};

// MMC 511: a code and two numbers ("10" when never set).
const SystemRecord kRingRepeat = {{1, CodeCell(0)}, {2, NumberCell(1, "10", 10)}, {3, NumberCell(2, "10", 10)}};

// MMC 505: rows 1-6 are the year (kept less 2000), month, day, weekday code (0 Sunday), hour
// and minute. An unset field shows an empty cell.
constexpr int kFirstYear = 2000;

FieldColumn ClockCell(int field, CellKind kind, int offset, ShownText clockShown, int clockValue)
{
    return {.column = kValueColumn, .field = field, .kind = kind, .offset = offset, .unset = ShownText::Empty(),
            .noRecord = std::move(clockShown), .emptyStores = clockValue};
}

SystemRecord DateAndTime(const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    const int weekday = date.dayOfWeek() % 7;   // Qt counts Monday 1 to Sunday 7
    return {
        {1, ClockCell(0, CellKind::Number, kFirstYear, ShownText::Fixed(date.toString("yyyy")), date.year() - kFirstYear)},
        {2, ClockCell(1, CellKind::Number, 0, ShownText::Fixed(date.toString("MM")), date.month())},
        {3, ClockCell(2, CellKind::Number, 0, ShownText::Fixed(date.toString("dd")), date.day())},
        {4, ClockCell(3, CellKind::Code, 0, ShownText::Code(weekday), weekday)},
        {5, ClockCell(4, CellKind::Number, 0, ShownText::Fixed(time.toString("HH")), time.hour())},
        {6, ClockCell(5, CellKind::Number, 0, ShownText::Fixed(time.toString("mm")), time.minute())},
    };
}

void FillDateAndTime(SheetCall& call)
{
    FillSystemRecord(call, DateAndTime(PcClockNow()));
}

void SaveDateAndTime(SheetCall& call)
{
    SaveSystemRecord(call, DateAndTime(PcClockNow()));
}

using SystemSheetRegistration = TableSheetRegistration<SystemRecord, FillSystemRecord, SaveSystemRecord>;

const SystemSheetRegistration mmc504(504, kTimeFormat);
const SheetCaseRegistration mmc505(505, FillDateAndTime, SaveDateAndTime);
const SystemSheetRegistration mmc511(511, kRingRepeat);

}  // namespace

void SetPcClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

QDateTime PcClockNow()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}
