/*
 * Simulates the system's store of program files: it lists and deletes them and takes uploads, with
 * answers that can be set to refuse, hold or stay silent. onMessage sorts the requests. An upload
 * begins with startUpload, its chunks pass through takeChunk to onData, and takeLaterReplies
 * yields the closing answer and reports once enough bytes are in. Held acknowledgements wait in a
 * list until releaseHeld. The counters and flags describe one upload at a time, and a new start
 * resets them.
 */
#include "program_files.h"

#include <QFile>

#include <algorithm>

namespace sim {
namespace {

constexpr std::uint8_t kClassProgram = 0xFA;
constexpr std::uint8_t kIdList = 18;
constexpr std::uint8_t kIdData = 19;
constexpr std::uint8_t kIdStatus = 20;
constexpr std::uint8_t kIdDelete = 21;
constexpr std::uint8_t kAck = 0xE1;
constexpr std::uint8_t kRefused = 0xE2;
constexpr std::uint8_t kLast = 0xEF;
constexpr std::uint8_t kMore = 0xFF;
constexpr int kHeader = 8;
constexpr int kRecordSize = 172;
constexpr int kEntrySize = 36;
constexpr int kEntriesPerRecord = 4;

// Start message and chunks share an id; a sequence other than 0 in bytes 4 and 5 marks a chunk.
bool isDataChunk(const QByteArray& message)
{
    return message.size() >= kHeader && std::uint8_t(message[0]) == kClassProgram && std::uint8_t(message[1]) == kIdData
           && (message[4] != 0 || message[5] != 0);
}

int sequenceOf(const QByteArray& chunk)
{
    return std::uint8_t(chunk[4]) << 8 | std::uint8_t(chunk[5]);
}

QByteArray header(std::uint8_t id, std::uint8_t sub, std::uint8_t length, std::uint8_t code)
{
    QByteArray bytes(kHeader, char(0));
    bytes[0] = char(kClassProgram);
    bytes[1] = char(id);
    bytes[2] = char(sub);
    bytes[3] = char(0xF0);
    bytes[5] = 1;
    bytes[6] = char(length);
    bytes[7] = char(code);
    return bytes;
}

void putBigEndian(QByteArray& bytes, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

std::uint32_t bigEndian(const QByteArray& bytes, int offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | std::uint8_t(bytes[offset + i]);
    return value;
}

// A text field of a list entry: the bytes, 0xFF for a space behind them.
QByteArray field(const QByteArray& text, int width)
{
    QByteArray bytes = text.left(width);
    bytes.append(QByteArray(width - bytes.size(), char(0xFF)));
    return bytes;
}

// The parts add up to kEntrySize: 12 bytes of name, 4 of size and 20 of text.
QByteArray entryBytes(const StoredProgramFile& file)
{
    QByteArray entry = field(file.name, 12);
    entry.append(QByteArray(4, char(0)));
    putBigEndian(entry, 12, file.size);
    entry.append(field(file.text, 20));
    return entry;
}

QByteArray reportBytes(const WriteReport& report)
{
    QByteArray bytes = header(kIdStatus, 0, 4, report.code);
    bytes.append(QByteArray(4, char(0)));
    putBigEndian(bytes, kHeader, report.bytesWritten);
    return bytes;
}

} // namespace

// Needs at least two bytes of the message. A result of 0 means the id has no size known here.
int ProgramFiles::messageSize(const QByteArray& head)
{
    switch (std::uint8_t(head[1])) {
    case kIdList: return kHeader;
    case kIdData: return 48;
    case kIdDelete: return 20;
    default: return 0;
    }
}

std::vector<QByteArray> ProgramFiles::listRecords() const
{
    std::vector<QByteArray> records;
    std::size_t next = 0;
    // The body runs once even without files, so an empty store still answers with one record,
    // marked as last.
    do {
        const std::size_t count = std::min<std::size_t>(kEntriesPerRecord, files.size() - next);
        const bool last = next + count == files.size();
        // Five files give two records: four entries with length 20 + 144 = 164 and kMore, then one
        // entry with length 56 and kLast. Four is the limit, as 28 + 4 * 36 fills the 172 bytes.
        QByteArray record = header(kIdList, 0xFF, std::uint8_t(20 + kEntrySize * count), last ? kLast : kMore);
        record.append(QByteArray(kRecordSize - kHeader, char(0)));
        putBigEndian(record, 8, totalSize);
        putBigEndian(record, 12, usedSize);
        for (std::size_t i = 0; i < count; ++i)
            record.replace(28 + int(i) * kEntrySize, kEntrySize, entryBytes(files[next + i]));
        records.push_back(record);
        next += count;
    } while (next < files.size());
    return records;
}

std::vector<QByteArray> ProgramFiles::acknowledge(const QByteArray& message, ProgramAnswer answer)
{
    if (answer == ProgramAnswer::Silence)
        return {};
    // The reply repeats bytes 1 and 2 of the request, so the sender can match it.
    const QByteArray ack = header(std::uint8_t(message[1]), std::uint8_t(message[2]), 0,
                                  answer == ProgramAnswer::Refuse ? kRefused : kAck);
    if (answer == ProgramAnswer::Held) {
        held.push_back(ack);
        return {};
    }
    return {ack};
}

void ProgramFiles::releaseHeld()
{
    std::vector<QByteArray> replies;
    // The list is emptied before the callback runs, so an acknowledgement held during the call is
    // kept for the next release.
    replies.swap(held);
    if (sendHeld && !replies.empty())
        sendHeld(replies);
}

std::vector<QByteArray> ProgramFiles::deleteFile(const QByteArray& message)
{
    // A held delete removes the file now and delays just the acknowledgement. An unknown name is
    // acknowledged like a known one.
    if (deleteAnswer == ProgramAnswer::Accept || deleteAnswer == ProgramAnswer::Held) {
        const QByteArray name = message.mid(kHeader, 12).trimmed();
        const auto stored = std::find_if(files.begin(), files.end(),
                                         [&name](const StoredProgramFile& file) { return file.name == name; });
        if (stored != files.end()) {
            // The min stops the used size at 0 instead of letting the subtraction wrap around.
            usedSize -= std::min(usedSize, stored->size);
            files.erase(stored);
        }
    }
    return acknowledge(message, deleteAnswer);
}

std::vector<QByteArray> ProgramFiles::startUpload(const QByteArray& message)
{
    startMessage = message;
    dataReceived = 0;
    dataPieces = 0;
    chunkCodes.clear();
    chunkSequences.clear();
    lastSequence_ = 0;
    dataArrivals.clear();
    expected_ = bigEndian(message, 24);
    uploading_ = startAnswer == ProgramAnswer::Accept;
    if (uploading_ && !dataPath.isEmpty()) {
        // Empties the file of an earlier upload, since onData only appends.
        QFile data(dataPath);
        data.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    // Checked before any data, so a notice set for 0 bytes comes at the start.
    noticeIfDue();
    return acknowledge(message, startAnswer);
}

void ProgramFiles::noticeIfDue()
{
    if (noticeAtData && dataReceived >= *noticeAtData && notice) {
        // Reset before the call, so the notice comes once even if the callback leads back here.
        noticeAtData.reset();
        notice();
    }
}

std::vector<QByteArray> ProgramFiles::onMessage(const QByteArray& message)
{
    if (message.size() < kHeader || std::uint8_t(message[0]) != kClassProgram)
        return {};
    if (isDataChunk(message)) {
        takeChunk(message);
        return {};
    }
    const std::uint8_t id = std::uint8_t(message[1]);
    received.push_back(message);
    switch (id) {
    case kIdList:
        if (listAnswer == ProgramAnswer::Silence)
            return {};
        return listRecords();
    case kIdDelete: return deleteFile(message);
    case kIdData: return startUpload(message);
    default: return {};
    }
}

// Chunks come in order: one whose sequence was taken already is that piece sent again (its ACK
// did not reach the PC).
void ProgramFiles::takeChunk(const QByteArray& chunk)
{
    const int sequence = sequenceOf(chunk);
    // Every arrival is recorded, repeats included. Sequences 1, 2, 2, 3 leave four entries here
    // but three codes, and the repeated data are not stored again.
    chunkSequences.push_back(sequence);
    if (sequence <= lastSequence_)
        return;
    lastSequence_ = sequence;
    chunkCodes.push_back(std::uint8_t(chunk[7]));
    onData(chunk.mid(kHeader));
}

bool ProgramFiles::loseAckOf(const QByteArray& frame)
{
    if (!chunkAckLost || !isDataChunk(frame) || sequenceOf(frame) != *chunkAckLost)
        return false;
    // Works once, so the same chunk sent again is not affected.
    chunkAckLost.reset();
    return true;
}

bool ProgramFiles::lineDiesAt(const QByteArray& frame)
{
    if (!lineDeadAtChunk || !isDataChunk(frame) || sequenceOf(frame) != *lineDeadAtChunk)
        return false;
    lineDeadAtChunk.reset();
    return true;
}

void ProgramFiles::onData(const QByteArray& bytes)
{
    if (!uploading_)
        return;
    dataReceived += bytes.size();
    ++dataPieces;
    dataArrivals.push_back(std::chrono::steady_clock::now());
    noticeIfDue();
    if (dataPath.isEmpty())
        return;
    QFile data(dataPath);
    if (data.open(QIODevice::Append))
        data.write(bytes);
}

std::optional<std::vector<QByteArray>> ProgramFiles::takeLaterReplies()
{
    // Full chunks may overshoot the announced size: with 40 data bytes each, 100 expected bytes
    // are complete at 120.
    if (!uploading_ || dataReceived < expected_)
        return std::nullopt;
    // Makes the closing answer come once. Silence then gives an empty list, which differs from
    // nullopt, meaning nothing is due yet.
    uploading_ = false;
    std::vector<QByteArray> replies = acknowledge(startMessage, fileAnswer);
    if (fileAnswer != ProgramAnswer::Accept)
        return replies;
    for (const WriteReport& report : reports)
        replies.push_back(reportBytes(report));
    return replies;
}

} // namespace sim
