#include "dbtools/conversion_log.h"

#include "core/ansi.h"
#include "core/paths.h"
#include "shellstate/text_lookup.h"
#include "shellstate/whole_file.h"

#include <QDateTime>
#include <QDir>

#include <array>
#include <memory>
#include <optional>

std::int16_t gnConversionLogFile = 0;

namespace {

constexpr int kRuleLength = 89;
constexpr int kLabelWidth = 16;
const QString kLineEnd = QStringLiteral("\r\n");

std::unique_ptr<WholeWriteTarget>& openLog()
{
    static std::unique_ptr<WholeWriteTarget> file;
    return file;
}

QString ruleLine()
{
    return QString(kRuleLength, u'-') + kLineEnd;
}

// A label longer than the column stands whole, followed by one blank.
QString headerLine(int number, const QString& label, const QString& value)
{
    const QString padded = label.size() < kLabelWidth ? label.leftJustified(kLabelWidth) : label + u' ';
    return QStringLiteral("%1, %2[%3]").arg(number).arg(padded, value) + kLineEnd;
}

// Built in full before anything is written, so a header is either whole or absent.
std::array<QString, 4> headerLines(const TConversionLogHeader& header)
{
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
    auto file = std::make_unique<WholeWriteTarget>();
    std::optional<std::int16_t> refusal;
    if (!file->open(ConversionLogPath(), refusal)) {
        TellNotWritten(ConversionLogPath(), refusal);
        return false;
    }
    openLog() = std::move(file);
    ++gnConversionLogFile;
    WriteConversionLog(ruleLine());
    const std::array<QString, 4> lines = headerLines(header);
    for (const QString& line : lines)
        WriteConversionLog(line);
    WriteConversionLog(ruleLine() + kLineEnd);
    return true;
}

void WriteConversionLog(const QString& text)
{
    if (openLog())
        openLog()->file().write(ansi::encode(text));
}

bool CloseConversionLog()
{
    const std::unique_ptr<WholeWriteTarget> log = std::move(openLog());
    return !log || PlaceOrTell(*log, ConversionLogPath());
}
