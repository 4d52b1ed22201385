#include "link/comm_log.h"

#include "core/ansi.h"
#include "core/paths.h"
#include "link/link_message.h"
#include "link/serial_frame.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "shellstate/run_log.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int kBytesPerLine = 32;
// An entry's first line starts with its stamp "(mm:ss)" and its direction "S : " or "R : ".
constexpr int kStampWidth = 7;
constexpr int kPrefixWidth = 11;
// Tables whose messages carry passcodes: the tenant passcodes and the system passcode.
constexpr int kPasscodeTables[] = {201, 801};
// The passcode in the data of the login reply.
constexpr int kLoginPasscodeOffset = 4;
constexpr int kLoginPasscodeLength = 4;

// The local time, looked up once a second: a lookup of the time zone for every entry would
// cost more than the entry's write.
QDateTime localTime()
{
    static qint64 second = -1;
    static QDateTime local;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        second = now;
        local = QDateTime::fromSecsSinceEpoch(now);
    }
    return local;
}

struct CommLog {
    RunLog file;
    QSet<int> secretMessages;
    std::function<QDateTime()> clock = localTime;
};

CommLog& commLog()
{
    static CommLog log;
    return log;
}

QByteArray lineOf(const QString& text)
{
    return ansi::encode(text) + "\r\n";
}

// "(mm:ss)" of the time the entry is logged.
std::array<char, kStampWidth> stampOf(const CommLog& log)
{
    const QTime now = log.clock().time();
    const auto digit = [](int value) { return char('0' + value % 10); };
    return {'(', digit(now.minute() / 10), digit(now.minute()), ':', digit(now.second() / 10), digit(now.second()), ')'};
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

// Which bytes of a logged frame hide a passcode: a span of its data and its check byte, which
// is the XOR of the passcode with known bytes.
struct SecretBytes {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::optional<std::size_t> checkByte;

    bool hides(std::size_t i) const { return (i >= begin && i < end) || i == checkByte; }
};

SecretBytes secretBytes(const std::uint8_t* bytes, std::size_t count)
{
    constexpr std::size_t kPayloadOffset = 3;
    if (count < kPayloadOffset + MSG_HEADER_SIZE + 2 || bytes[0] != STX)
        return {};
    const std::size_t payloadLength = std::size_t(bytes[1] * 256 + bytes[2]);
    if (payloadLength + FRAME_OVERHEAD != count || bytes[kPayloadOffset] != MSG_CLASS_CONFIG)
        return {};
    const auto message = ParseLinkMessage(bytes + kPayloadOffset, payloadLength);
    if (!message)
        return {};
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
        return {};
    const std::size_t dataStart = kPayloadOffset + MSG_HEADER_SIZE + first;
    return {dataStart, dataStart + length, count - 2};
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
    const QString rule(77, QLatin1Char('-'));
    const QByteArray header = lineOf(rule) + lineOf(linkLine())
                              + lineOf(QStringLiteral("2, Date ==> ") + log.clock().date().toString(QStringLiteral("yyyy-MM-dd")))
                              + lineOf(rule) + lineOf(QString());
    if (log.file.start(CommLogPath(), header))
        log.secretMessages = secretMessageIds();
}

// The entry's lines, 32 bytes under one prefix, go to the file in one write: a kill leaves
// it whole or absent.
void LogFrame(int direction, const std::uint8_t* bytes, std::size_t count)
{
    CommLog& log = commLog();
    if (!gbCommLog || !log.file.isOpen() || count == 0)
        return;
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    const SecretBytes secret = secretBytes(bytes, count);
    std::array<char, kPrefixWidth + 3 * kBytesPerLine + 2> line;
    QByteArray entry;
    std::copy_n(stampOf(log).begin(), kStampWidth, line.begin());
    std::copy_n(direction == kLogSent ? "S : " : "R : ", kPrefixWidth - kStampWidth, line.begin() + kStampWidth);
    for (std::size_t start = 0; start < count; start += kBytesPerLine) {
        if (start > 0)
            std::fill_n(line.begin(), kPrefixWidth, ' ');
        char* end = line.data() + kPrefixWidth;
        for (std::size_t i = start; i < std::min(count, start + kBytesPerLine); ++i) {
            const bool hidden = secret.hides(i);
            *end++ = hidden ? '*' : kHexDigits[bytes[i] >> 4];
            *end++ = hidden ? '*' : kHexDigits[bytes[i] & 0x0F];
            *end++ = ' ';
        }
        *end++ = '\r';
        *end++ = '\n';
        entry.append(line.data(), end - line.data());
    }
    log.file.append(entry);
}

void LogNote(const QString& note)
{
    CommLog& log = commLog();
    if (!gbCommLog || !log.file.isOpen())
        return;
    const std::array<char, kStampWidth> stamp = stampOf(log);
    log.file.append(QByteArray(stamp.data(), kStampWidth) + lineOf(QStringLiteral("N : ") + note));
}

bool CloseCommLog()
{
    return commLog().file.close();
}
