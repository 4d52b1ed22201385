#pragma once
// Pieces of a bulk transfer that need no window: whether a table has data to send, the
// clock of the elapsed times, the ordered query of a table and the lines of the verification
// report.

#include "db/db.h"
#include "shellstate/whole_file.h"

#include <QString>

#include <cstdint>
#include <functional>

// The pause after each position of a bulk run that went through, in ms.
constexpr int TRANSFER_PAUSE = 20;

// Whether the table that the message map gives for msgId holds a record in gdbWork. A
// message without an applicable map row, or a table the file lacks, has no data.
bool TableHasData(std::int16_t msgId);

// Milliseconds of a monotonic clock; tests install their own (nullptr: the real one back).
std::int64_t TransferClockMs();
void SetTransferClock(std::function<std::int64_t()> clock);

// Whole minutes and the seconds left over of an elapsed time: "2 : 5" for 125 s.
QString ElapsedText(std::int64_t milliseconds);

// "SELECT * from n ORDER BY " and the names of the first fields_cnt fields of table n in
// gdbWork (at most 128), by the first applicable db_info row of MMC n; empty when there is no
// such row or the table cannot be read.
QString MakeSQL(std::int16_t table);

// The verification report's lines.
namespace verify_report {
QString Rule();   // 77 dashes
QString Labelled(const QString& label, const QString& value);   // "Label   ...  [value]", 20 wide
// "[Msg ID : 007" (short) or "[Msg ID : 007][MMC No : 0724" (mmc > 0).
QString Prefix(std::int16_t msgId, std::int16_t mmc);

// The report's file, put in the earlier report's place once whole by close(); a verification
// that ends midway leaves the earlier one.
class File {
public:
    // Throws when the report cannot be written at `path`.
    explicit File(const QString& path);
    void line(const QString& text = {});   // in the ANSI code page, CR LF ended
    void close();

private:
    WholeWriteTarget file_;
};
} // namespace verify_report
