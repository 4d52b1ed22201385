/*
 * Keeps a conversion's text log through the one RunLog inside openLog(), so a single log is open
 * at a time. OpenConversionLog ends the previous log, builds the whole header as one string and
 * starts the file with it; WriteConversionLog and CloseConversionLog then act on that same object.
 * gnConversionLogFile rises only when a start succeeds.
 */
#include "dbtools/conversion_log.h"

#include "core/ansi.h"
#include "core/paths.h"
#include "shellstate/run_log.h"
#include "shellstate/text_lookup.h"

#include <QDateTime>
#include <QDir>

#include <array>

std::int16_t gnConversionLogFile = 0;

namespace {

constexpr int kRuleLength = 89;
constexpr int kLabelWidth = 16;
const QString kLineEnd = QStringLiteral("\r\n");

RunLog& openLog()
{
    static RunLog log;
    return log;
}

QString ruleLine()
{
    return QString(kRuleLength, u'-') + kLineEnd;
}

// A label longer than the column stands whole, followed by one blank.
QString headerLine(int number, const QString& label, const QString& value)
{
    // The test is strict, so a label of exactly 16 characters also gets a blank; one of 15 is
    // padded to 16.
    const QString padded = label.size() < kLabelWidth ? label.leftJustified(kLabelWidth) : label + u' ';
    // Label and value go in through one arg call, so a %3 inside a label stays as it is.
    return QStringLiteral("%1, %2[%3]").arg(number).arg(padded, value) + kLineEnd;
}

// Built in full before anything is written, so a header is either whole or absent.
std::array<QString, 4> headerLines(const TConversionLogHeader& header)
{
    // One clock reading serves both parts, so date and time cannot fall on either side of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("    ")
                         + now.toString(QStringLiteral("HH-mm-ss"));
    return {headerLine(1, LoadTitleString(221), header.SystemName),
            headerLine(2, LoadTitleString(8164), header.CountryName),
            headerLine(3, LoadTitleString(9204), header.Version),
            headerLine(4, QStringLiteral("Conversion Date"), date)};
}

} // namespace

QString ConversionLogPath()
{
    return QDir(programDir()).filePath(QStringLiteral("Conversion_100D.log"));
}

QString HeaderVersionText(std::int16_t version)
{
    return QStringLiteral("V%1.%2").arg(version / 100).arg(version % 100, 2, 10, QChar(u'0'));
}

bool OpenConversionLog(const TConversionLogHeader& header)
{
    CloseConversionLog();
    QString text = ruleLine();
    for (const QString& line : headerLines(header))
        text += line;
    text += ruleLine() + kLineEnd;
    if (!openLog().start(ConversionLogPath(), ansi::encode(text)))
        return false;
    ++gnConversionLogFile;
    return true;
}

void WriteConversionLog(const QString& text)
{
    openLog().append(ansi::encode(text));
}

bool CloseConversionLog()
{
    return openLog().close();
}
