// MMC 501, 506 and 510: one grid row per item of the sheet's item definitions (laid out with
// the group list: column 0 the item's number, column 1 its name, column 2 its default text),
// one record per item (501 per tenant and timer). What the item never had set shows the
// default of column 2, and an emptied cell stores it. 506's default is a cadence code digit
// and four times of three digits ("1010020030040"), 510's four times of two ("04020408").

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

constexpr int kItemColumn = 0;
constexpr int kDefaultColumn = 2;

std::int16_t ItemOfRow(const grid::GridModel& grid, int row)
{
    return vb::CInt(CellNumber(grid, row, kItemColumn));
}

QString NumberText(double value)
{
    return QString::number(qint64(value));
}

// The number in `length` characters of the row's default text from `position` (counted from 1).
double DefaultSlice(const grid::GridModel& grid, int row, int position, int length)
{
    return vb::Val(vb::Trim(vb::Mid(TrimmedCell(grid, row, kDefaultColumn), position, length)));
}

// ---- MMC 501: the tenant's timers -------------------------------------------------------------

constexpr int kTimerColumn = 3;
constexpr int kTimerField = 2;

// A stored 255 shows as it is: only a missing record or a Null value shows the default.
void FillTimers(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder timers(call.table, {0, 1});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordValues* timer = timers.Find({double(call.tenant), double(ItemOfRow(grid, row))});
        const db::Value value = timer ? FieldOf(*timer, kTimerField) : db::Value();
        grid.setTextMatrix(row, kTimerColumn,
                           value.isNull() ? grid.TextMatrix(row, kDefaultColumn) : NumberText(value.toDouble()));
    }
}

void SaveTimers(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t timer = ItemOfRow(grid, row);
        const QString criteria = TenantCriteria(call.tenant) + " and timer_no = " + QString::number(timer);
        UpsertRecord(call.table, criteria, {{0, call.tenant}, {1, timer}}, [&](db::Recordset& record) {
            const QString text = TrimmedCell(grid, row, kTimerColumn);
            record.setField(kTimerField, text.isEmpty() ? CellNumber(grid, row, kDefaultColumn) : vb::Val(text));
        });
    }
}

// ---- MMC 506: tone cadences -------------------------------------------------------------------

constexpr int kCadenceColumn = 3;
constexpr int kCadenceField = 1;
constexpr int kFirstToneTimeColumn = 4;
constexpr int kToneTimes = 4;
constexpr int kToneTimeDigits = 3;

int DefaultCadence(const grid::GridModel& grid, int row)
{
    return int(DefaultSlice(grid, row, 1, 1));
}

double DefaultToneTime(const grid::GridModel& grid, int row, int time)
{
    return DefaultSlice(grid, row, 2 + kToneTimeDigits * time, kToneTimeDigits);
}

void FillTones(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder tones(call.table, {0});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordValues* tone = tones.Find({double(ItemOfRow(grid, row))});
        const db::Value code = tone ? FieldOf(*tone, kCadenceField) : db::Value();
        grid.setTextMatrix(row, kCadenceColumn,
                           call.CodeText(IsUnsetCode(code) ? DefaultCadence(grid, row) : vb::CInt(code.toDouble())));
        for (int time = 0; time < kToneTimes; ++time) {
            QString text = NumberText(DefaultToneTime(grid, row, time));
            if (tone) {
                const db::Value& value = FieldOf(*tone, kCadenceField + 1 + time);
                text = IsUnsetCode(value) ? QString() : NumberText(value.toDouble());
            }
            grid.setTextMatrix(row, kFirstToneTimeColumn + time, text);
        }
    }
}

// Only an exactly empty cell takes the default: a cell of blanks stores 0 (a time) or 255 (a
// cadence that is no code).
void SaveTones(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t tone = ItemOfRow(grid, row);
        UpsertRecord(call.table, "tone_no = " + QString::number(tone), {{0, tone}}, [&](db::Recordset& record) {
            const QString cadence = grid.TextMatrix(row, kCadenceColumn);
            record.setField(kCadenceField, cadence.isEmpty() ? std::int16_t(0) : CodeOfText(vb::Trim(cadence), 0));
            for (int time = 0; time < kToneTimes; ++time) {
                const QString text = grid.TextMatrix(row, kFirstToneTimeColumn + time);
                record.setField(kCadenceField + 1 + time,
                                text.isEmpty() ? DefaultToneTime(grid, row, time) : vb::Val(text));
            }
        });
    }
}

// ---- MMC 510: ring cadences -------------------------------------------------------------------

constexpr int kFirstRingTimeColumn = 3;
constexpr int kFirstRingTimeField = 1;
constexpr int kRingTimes = 4;
constexpr int kRingTimeDigits = 2;

double DefaultRingTime(const grid::GridModel& grid, int row, int time)
{
    return DefaultSlice(grid, row, 1 + kRingTimeDigits * time, kRingTimeDigits);
}

void FillRings(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder rings(call.table, {0});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordValues* ring = rings.Find({double(ItemOfRow(grid, row))});
        for (int time = 0; time < kRingTimes; ++time) {
            const db::Value value = ring ? FieldOf(*ring, kFirstRingTimeField + time) : db::Value();
            const double shown = IsUnsetCode(value) ? DefaultRingTime(grid, row, time) : value.toDouble();
            grid.setTextMatrix(row, kFirstRingTimeColumn + time, NumberText(shown));
        }
    }
}

void SaveRings(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t ring = ItemOfRow(grid, row);
        UpsertRecord(call.table, "ring_no=" + QString::number(ring), {{0, ring}}, [&](db::Recordset& record) {
            for (int time = 0; time < kRingTimes; ++time) {
                const QString text = TrimmedCell(grid, row, kFirstRingTimeColumn + time);
                record.setField(kFirstRingTimeField + time,
                                text.isEmpty() ? DefaultRingTime(grid, row, time) : vb::Val(text));
            }
        });
    }
}

const SheetCaseRegistration mmc501(501, FillTimers, SaveTimers);
const SheetCaseRegistration mmc506(506, FillTones, SaveTones);
const SheetCaseRegistration mmc510(510, FillRings, SaveRings);

}  // namespace
