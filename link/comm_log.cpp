#include "link/comm_log.h"

#include "core/ansi.h"
#include "core/paths.h"
#include "link/link_message.h"
#include "link/serial_frame.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "shellstate/whole_file.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kBytesPerLine = 32;
constexpr int kPrefixWidth = 11;
// Tables whose messages carry passcodes: the tenant passcodes and the system passcode.
constexpr int kPasscodeTables[] = {201, 801};
// The passcode in the data of the login reply.
constexpr int kLoginPasscodeOffset = 4;
constexpr int kLoginPasscodeLength = 4;

QDateTime localTime()
{
    return QDateTime::currentDateTime();
}

struct CommLog {
    std::unique_ptr<WholeWriteTarget> file;
    QSet<int> secretMessages;
    std::function<QDateTime()> clock = localTime;
};

CommLog& commLog()
{
    static CommLog log;
    return log;
}

void writeLine(const QString& line)
{
    WholeWriteTarget* log = commLog().file.get();
    if (!log)
        return;
    log->file().write(ansi::encode(line));
    log->file().write("\r\n", 2);
    log->file().flush();
}

QString linkLine()
{
    const QString start = QStringLiteral("1, Link ==> ");
    if (gtComm.LinkKind == kLinkModem)
        return start + LoadTitleString(6045) + QStringLiteral(" : ") + gtComm.PhoneNumber;
    return start + LoadTitleString(6044) + QStringLiteral(" : COM %1 - %2.8.None.1")
                                               .arg(gtComm.ComPort)
                                               .arg(gtComm.BaudRate);
}

// Message ids of the passcode tables, from the message map.
QSet<int> secretMessageIds()
{
    QSet<int> ids;
    if (!gdbSheetInfo)
        return ids;
    try {
        for (int table : kPasscodeTables) {
            auto rs = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM db_info WHERE mmc_no = %1").arg(table));
            for (; !rs->eof(); rs->moveNext())
                ids.insert(int(rs->field(QStringLiteral("msg_id")).longOr(-1)));
        }
    } catch (const std::exception&) {
        // Without a message map only the login reply is masked.
    }
    return ids;
}

// Which bytes of a logged frame hide a passcode. The checksum of such a frame is hidden
// too: it is the XOR of the passcode with known bytes.
std::vector<bool> secretBytes(const std::uint8_t* bytes, std::size_t count)
{
    std::vector<bool> secret(count, false);
    constexpr std::size_t kPayloadOffset = 3;
    if (count < kPayloadOffset + MSG_HEADER_SIZE + 2 || bytes[0] != STX)
        return secret;
    const std::size_t payloadLength = std::size_t(bytes[1] * 256 + bytes[2]);
    if (payloadLength + FRAME_OVERHEAD != count || bytes[kPayloadOffset] != MSG_CLASS_CONFIG)
        return secret;
    const auto message = ParseLinkMessage(bytes + kPayloadOffset, payloadLength);
    if (!message)
        return secret;
    std::size_t first = 0;
    std::size_t length = 0;
    if (message->msgId == MSG_SESSION && message->subIndex == SUB_LOGIN
        && message->dataLength >= kLoginPasscodeOffset + kLoginPasscodeLength) {
        first = kLoginPasscodeOffset;
        length = kLoginPasscodeLength;
    } else if (commLog().secretMessages.contains(message->msgId)) {
        length = message->dataLength;
    }
    if (length == 0)
        return secret;
    const std::size_t dataStart = kPayloadOffset + MSG_HEADER_SIZE + first;
    std::fill(secret.begin() + std::ptrdiff_t(dataStart), secret.begin() + std::ptrdiff_t(dataStart + length), true);
    secret[count - 2] = true;
    return secret;
}

} // namespace

QString CommLogPath()
{
    return programDir() + QStringLiteral("/CommLog_100D.log");
}

void SetCommLogClock(std::function<QDateTime()> clock)
{
    commLog().clock = clock ? std::move(clock) : localTime;
}

void StartCommLog()
{
    CloseCommLog();
    if (gtComm.LinkKind == kLinkLan)
        return;
    CommLog& log = commLog();
    auto file = std::make_unique<WholeWriteTarget>();
    std::optional<std::int16_t> refusal;
    if (!file->open(CommLogPath(), refusal))
        return;
    log.file = std::move(file);
    log.secretMessages = secretMessageIds();
    const QString rule(77, QLatin1Char('-'));
    writeLine(rule);
    writeLine(linkLine());
    writeLine(QStringLiteral("2, Date ==> ") + log.clock().date().toString(QStringLiteral("yyyy-MM-dd")));
    writeLine(rule);
    writeLine(QString());
}

void LogFrame(int direction, const std::uint8_t* bytes, std::size_t count)
{
    CommLog& log = commLog();
    if (!gbCommLog || !log.file)
        return;
    const std::vector<bool> secret = secretBytes(bytes, count);
    QString line = QLatin1Char('(') + log.clock().time().toString(QStringLiteral("mm:ss"))
                   + (direction == kLogSent ? QStringLiteral(")S : ") : QStringLiteral(")R : "));
    for (std::size_t i = 0; i < count; ++i) {
        line += secret[i] ? QStringLiteral("**") : QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
        line += QLatin1Char(' ');
        if ((i + 1) % kBytesPerLine == 0) {
            writeLine(line);
            line = QString(kPrefixWidth, QLatin1Char(' '));
        }
    }
    if (line.size() > kPrefixWidth)
        writeLine(line);
}

void CloseCommLog()
{
    CommLog& log = commLog();
    if (log.file) {
        std::optional<std::int16_t> refusal;
        log.file->place(refusal);
        log.file.reset();
    }
}
