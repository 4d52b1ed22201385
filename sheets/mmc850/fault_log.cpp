// MMC 997: the restart and software exception logs, one log a group (field `item` is the group
// index). Each entry shows its number, a choice, date and time (question marks for parts not
// set), its cause, a value and a dump of 128 data bytes, eight a column, each byte as four
// characters ("0A05" for 0xA5). The save changes only the choice of the entries shown.

#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

namespace {

constexpr int kChoiceField = 1;
constexpr int kIndexField = 3;
constexpr int kSecondField = 4;
constexpr int kMinuteField = 5;
constexpr int kHourField = 6;
constexpr int kDayField = 7;
constexpr int kMonthField = 8;
constexpr int kYearField = 9;
constexpr int kCauseField = 10;
constexpr int kValueField = 11;
constexpr int kFirstDataField = 12;
constexpr int kDumpColumns = 16;
constexpr int kBytesPerColumn = 8;
constexpr int kFirstDumpColumn = 6;
constexpr int kCauseOffset = 10;
constexpr std::int16_t kTextNone = 10000;

QString LogQuery(std::int16_t group)
{
    return "SELECT * FROM 997 WHERE item = " + QString::number(group);
}

// A two-digit part followed by its separator; question marks when not set.
QString ClockPart(const db::Value& value, const QString& separator)
{
    if (IsUnsetCode(value))
        return "??" + separator;
    return QString::number(value.toLong()).rightJustified(2, u'0') + separator;
}

QString DateText(const db::Recordset& entry)
{
    const db::Value year = entry.field(kYearField);
    const QString yearText = IsUnsetCode(year) ? QStringLiteral("?\?\?\?-") : QString::number(year.toLong() + 2000) + "-";
    return yearText + ClockPart(entry.field(kMonthField), "-") + ClockPart(entry.field(kDayField), {});
}

QString TimeText(const db::Recordset& entry)
{
    return ClockPart(entry.field(kHourField), ":") + ClockPart(entry.field(kMinuteField), ":")
           + ClockPart(entry.field(kSecondField), {});
}

// Each nibble as "0" and its hexadecimal digit: 0xA5 gives "0A05".
QString DumpText(const db::Recordset& entry, int column)
{
    static const QLatin1String digits("0123456789ABCDEF");
    QString text;
    for (int i = 0; i < kBytesPerColumn; ++i) {
        const int byte = int(entry.field(kFirstDataField + kBytesPerColumn * column + i).longOr(0));
        text += QLatin1Char('0');
        text += digits.at((byte & 0xF0) >> 4);
        text += QLatin1Char('0');
        text += digits.at(byte & 0x0F);
    }
    return text;
}

void ShowEntry(SheetCall& call, int row, const db::Recordset& entry)
{
    grid::GridModel& grid = call.grid;
    grid.setTextMatrix(row, 0, QString::number(entry.field(kIndexField).toLong() + 1));
    grid.setTextMatrix(row, 1, call.CodeText(0));
    grid.setTextMatrix(row, 2, DateText(entry));
    grid.setTextMatrix(row, 3, TimeText(entry));
    const db::Value cause = entry.field(kCauseField);
    grid.setTextMatrix(row, 4, IsEmptyPort(cause) ? QString() : call.CodeText(int(cause.toLong()) + kCauseOffset));
    const db::Value value = entry.field(kValueField);
    grid.setTextMatrix(row, 5, IsUnsetCode(value) ? LoadTitleString(kTextNone) : value.toText());
    for (int column = 0; column < kDumpColumns; ++column)
        grid.setTextMatrix(row, kFirstDumpColumn + column, DumpText(entry, column));
}

QString LogInOrder(std::int16_t group)
{
    return LogQuery(group) + " ORDER BY index";
}

void FillFaultLog(SheetCall& call)
{
    gsSql = LogInOrder(call.group);
    const auto entries = gdbWork->openRecordset(gsSql);
    grid::GridModel& grid = call.grid;
    const int count = CountRecords(*entries);
    grid.setRows(grid.FixedRows() + count);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row, entries->moveNext())
        ShowEntry(call, row, *entries);
}

void SaveFaultLog(SheetCall& call)
{
    gsSql = LogQuery(call.group);
    const auto entries = gdbWork->openRecordset(gsSql);
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (!FindRecord(*entries, "index = " + QString::number(CellNumber(grid, row, 0) - 1)))
            continue;
        entries->edit();
        entries->setField(kChoiceField, CodeOfText(TrimmedCell(grid, row, 1), 0));
        entries->update();
    }
}

const SheetCaseRegistration mmc997(997, FillFaultLog, SaveFaultLog);
const ReadAheadRegistration mmc997Selections([] { return QStringList{LogInOrder(0)}; });   // it opens at the first log

}  // namespace
