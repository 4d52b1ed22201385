/*
 * Answers whether a message's table holds records, keeps the clock of the elapsed times, builds a
 * table's ordered query and formats the lines of the verification report. The table functions read
 * the shared databases gdbWork and gdbSheetInfo and leave their last lookup query in the global
 * gsSql. Failures of a table read become false or an empty string, while a report that cannot be
 * opened throws.
 */
#include "transfer/bulk_compare.h"

#include "core/ansi.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "transfer/message_map.h"

#include <QElapsedTimer>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kMostOrderFields = 128;

std::function<std::int64_t()>& clockSlot()
{
    // Built on first use, so a clock can be installed at any point of the program's start.
    static std::function<std::int64_t()> clock;
    return clock;
}

std::int64_t realClockMs()
{
    // Counting starts at the first call, so only the difference of two readings means anything.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

bool TableHasData(std::int16_t msgId)
{
    const std::optional<MessageMap> map = FindMessageMap(msgId);
    if (!map || !gdbWork)
        return false;
    try {
        gsSql = QStringLiteral("SELECT * FROM %1").arg(map->table);
        auto rows = gdbWork->openRecordset(gsSql);
        const bool any = !rows->eof();
        rows->close();
        return any;
    } catch (const std::exception&) {
        return false;   // a table the file lacks holds nothing to send
    }
}

std::int64_t TransferClockMs()
{
    return clockSlot() ? clockSlot()() : realClockMs();
}

void SetTransferClock(std::function<std::int64_t()> clock)
{
    clockSlot() = std::move(clock);
}

QString ElapsedText(std::int64_t milliseconds)
{
    // Negative times count as zero and part seconds are cut off: 59999 ms gives "0 : 59".
    const std::int64_t seconds = std::max<std::int64_t>(0, milliseconds) / 1000;
    return QStringLiteral("%1 : %2").arg(seconds / 60).arg(seconds % 60);
}

QString MakeSQL(std::int16_t table)
{
    try {
        gsSql = QStringLiteral("SELECT * FROM db_info WHERE mmc_no = %1").arg(table);
        auto rows = gdbSheetInfo->openRecordset(gsSql);
        for (; !rows->eof(); rows->moveNext()) {
            // Rows that do not apply are passed over; the first that does decides the result, and
            // no later row is tried.
            if (!RowApplies(*rows))
                continue;
            const int fields = int(rows->field(2).toLong());
            auto sample = gdbWork->openRecordset(QStringLiteral("SELECT * FROM %1").arg(table));
            QStringList names;
            // The smallest of the three limits keeps the index inside the table: a row naming 130
            // fields of a table with 130 orders by the first 128.
            for (int i = 0; i < std::min({fields, kMostOrderFields, sample->fieldCount()}); ++i)
                names << sample->fieldName(i);
            if (fields > sample->fieldCount())
                return {};   // the table lacks fields the map names
            return QStringLiteral("SELECT * from %1 ORDER BY %2").arg(table).arg(names.join(QStringLiteral(", ")));
        }
    } catch (const std::exception&) {
    }
    return {};
}

namespace verify_report {

QString Rule()
{
    return QString(77, QLatin1Char('-'));
}

QString Labelled(const QString& label, const QString& value)
{
    // The space is added before padding, so a label of 19 characters or more still stands apart
    // from the bracket.
    return (label + QLatin1Char(' ')).leftJustified(19, QLatin1Char(' ')) + QLatin1Char('[') + value + QLatin1Char(']');
}

QString Prefix(std::int16_t msgId, std::int16_t mmc)
{
    // The last bracket is left open for the caller to close.
    QString prefix = QStringLiteral("[Msg ID : %1").arg(msgId, 3, 10, QLatin1Char('0'));
    if (mmc > 0)
        prefix += QStringLiteral("][MMC No : %1").arg(mmc, 4, 10, QLatin1Char('0'));
    return prefix;
}

File::File(const QString& path)
{
    // The refusal code is not passed on; a failed open reaches the caller as the exception alone.
    std::optional<std::int16_t> refusal;
    if (!file_.open(path, refusal))
        throw std::runtime_error("the verification report cannot be written");
}

void File::line(const QString& text)
{
    file_.file().write(ansi::encode(text) + "\r\n");
}

void File::close()
{
    std::optional<std::int16_t> refusal;
    file_.place(refusal);
}

} // namespace verify_report
