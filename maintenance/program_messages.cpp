/*
 * Turns list, upload, delete and session requests into byte messages and picks the fields out of
 * the system's replies, keeping no state between calls. An outgoing message starts from its row of
 * one layout table: build() fills the eight header bytes and zeroes the rest, and the public
 * builders then write their own fields over that. For LAN replies, ReplyLength decides whether the
 * gathered bytes hold a whole reply, and the readers then take fields from fixed offsets after
 * checking the count themselves. Sizes are big-endian in both directions.
 */
#include "maintenance/program_messages.h"

#include <algorithm>

namespace progfile {
namespace {

// The eight header bytes of every message the PC sends. kFromKind / kFromRestart / kFromCode
// take the value of the message being built.
constexpr int kFromKind = -1;
constexpr int kFromRestart = -2;
constexpr int kFromCode = -3;
// The markers are negative so that none can be taken for a real header byte of 0 to 255. This one
// stands in both sequence bytes, and build() picks the half by position.
constexpr int kFromSequence = -4;

struct SentLayout {
    std::size_t size;
    int bytes[PROGRAM_HEADER_SIZE];   // bytes 0-7; bytes 4-5 the sequence
};

// Each value is the index of its row in kSent, so the two lists must keep the same order.
enum Sent { kListRequest, kStart, kSerialChunk, kDelete, kLogin, kLogout };

constexpr SentLayout kSent[] = {
    /* kListRequest */ {PROGRAM_HEADER_SIZE, {MSG_CLASS_PROGRAM, MSG_FILE_LIST, 0xFF, KIND_NONE, 0x00, 0x01, 0xFF, CODE_LAST}},
    /* kStart       */ {PROGRAM_START_SIZE, {MSG_CLASS_PROGRAM, MSG_FILE_DATA, kFromKind, kFromRestart, 0x00, 0x00, 0xFF, CODE_MORE}},
    /* kSerialChunk */ {PROGRAM_HEADER_SIZE, {MSG_CLASS_PROGRAM, MSG_FILE_DATA, kFromKind, KIND_NONE, kFromSequence, kFromSequence, 0xFF, kFromCode}},
    /* kDelete      */ {PROGRAM_DELETE_SIZE, {MSG_CLASS_PROGRAM, MSG_FILE_DELETE, kFromKind, KIND_NONE, 0x00, 0x01, 0xFF, CODE_LAST}},
    /* kLogin       */ {SESSION_MESSAGE_SIZE, {0x01, 0xFE, 0x01, 0xF0, 0x00, 0x01, 0x00, CODE_LAST}},
    /* kLogout      */ {SESSION_MESSAGE_SIZE, {0x01, 0xFE, 0x00, 0xF0, 0x00, 0x01, 0x00, CODE_LAST}},
};

// The builders fill this by position (kind, restart, code, sequence), so reordering the fields
// would swap values without a compile error. A value the row has no marker for is ignored.
struct HeaderValues {
    std::uint8_t kind = 0;
    std::uint8_t restart = 0;
    std::uint8_t code = 0;
    std::uint16_t sequence = 0;
};

// The message in its full size, zeroed behind the header.
Bytes build(Sent sent, const HeaderValues& values = {})
{
    const SentLayout& layout = kSent[sent];
    Bytes message(layout.size, 0x00);
    for (std::size_t i = 0; i < PROGRAM_HEADER_SIZE; ++i) {
        switch (layout.bytes[i]) {
        case kFromKind: message[i] = values.kind; break;
        case kFromRestart: message[i] = values.restart; break;
        case kFromCode: message[i] = values.code; break;
        // High byte first: sequence 0x0102 puts 01 into byte 4 and 02 into byte 5.
        case kFromSequence: message[i] = std::uint8_t(i == 4 ? values.sequence >> 8 : values.sequence & 0xFF); break;
        default: message[i] = std::uint8_t(layout.bytes[i]); break;
        }
    }
    return message;
}

// Text bytes into a field of the message, spaces after the text's end; a 0x00 counts as a space.
void putText(Bytes& message, std::size_t offset, std::size_t width, const std::uint8_t* text, std::size_t length)
{
    // The whole width is written, so longer text is cut and shorter text padded: "PR1" in a
    // 14-byte field becomes three letters and eleven spaces. The caller must pick an offset and
    // width that lie inside the message, as nothing is checked here.
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint8_t byte = i < length ? text[i] : 0x20;
        message[offset + i] = byte == 0x00 ? 0x20 : byte;
    }
}

void putText(Bytes& message, std::size_t offset, std::size_t width, std::string_view text)
{
    putText(message, offset, width, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    // Each byte is widened before its shift; a plain int would overflow for a top byte of 0x80 or
    // more.
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(' ');
    // Text of spaces alone, or none, ends here; substr would throw on a start of npos.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Received text bytes: 0xFF stands for a space.
std::string receivedText(const std::uint8_t* bytes, std::size_t length)
{
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(bytes[i] == 0xFF ? ' ' : char(bytes[i]));
    return text;
}

// A header text of a program file: its non-zero bytes.
std::string headText(const std::uint8_t* bytes, std::size_t length)
{
    std::string text;
    // A zero byte is skipped rather than ending the text, so 'A', 0x00, 'B' reads as "AB".
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != 0x00)
            text.push_back(char(bytes[i]));
    }
    return trimmed(std::move(text));
}

// Header fields of a program file.
constexpr std::size_t kHeadName = 0, kHeadNameLength = 14;
constexpr std::size_t kHeadVersion = 16, kHeadVersionLength = 10;
constexpr std::size_t kHeadDate = 32, kHeadDateLength = 10;
constexpr std::size_t kHeadWord = 64;

// Fields of the start message.
constexpr std::size_t kStartWord = 8;
// The start fields follow each other without gaps and fill the message: 10 + 14 = 24, 24 + 4 = 28,
// 28 + 10 = 38, and 38 + 10 = 48, which is PROGRAM_START_SIZE. Changing one width moves all fields
// behind it.
constexpr std::size_t kStartName = 10, kStartNameLength = 14;
constexpr std::size_t kStartSize = 24;
constexpr std::size_t kStartVersion = 28;
constexpr std::size_t kStartDate = 38;

// Fields of the replies.
constexpr std::size_t kListTotal = 8;
constexpr std::size_t kListUsed = 12;
constexpr std::size_t kListEntries = 28;
constexpr std::size_t kListHeaderBytes = 20;   // DataLength counts these before the entries
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kEntryText = 16, kEntryTextLength = 20;
constexpr std::size_t kLoginSystemType = 8;
constexpr std::size_t kLoginPasscode = 12;
constexpr std::size_t kCodeByte = 7;
constexpr std::size_t kDataLengthByte = 6;

constexpr std::string_view kProgramPrefixes[] = {"CV100", "DO100", "PR", "BTCV100", "STARTUP"};

void readRecordEntries(const std::uint8_t* record, std::vector<TFileListEntry>& entries)
{
    // Four entries give 20 + 4 * 36 = 164 here. The byte itself can say up to 255, enough for six
    // entries, so the loop is also capped at four: 28 + 144 = 172 is exactly the record's end, and
    // a wrong length can't lead the reading past it.
    const std::size_t dataLength = record[kDataLengthByte];
    if (dataLength <= kListHeaderBytes)
        return;
    const std::size_t used = dataLength - kListHeaderBytes;
    for (std::size_t n = 0; n < FILE_LIST_ENTRIES_PER_RECORD; ++n) {
        const std::size_t offset = n * FILE_LIST_ENTRY_SIZE;
        // An entry counted only in part is dropped: a length of 100 leaves 80 bytes, which is two
        // entries and 8 bytes ignored.
        if (offset + FILE_LIST_ENTRY_SIZE > used)
            break;
        const std::uint8_t* entry = record + kListEntries + offset;
        entries.push_back({trimmed(receivedText(entry, kEntrySize)), bigEndian32(entry + kEntrySize),
                           receivedText(entry + kEntryText, kEntryTextLength)});
    }
}

} // namespace

Bytes FileListRequest()
{
    return build(kListRequest);
}

Bytes ProgramFileHeader(const std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE>& head, std::string_view name,
                        std::uint32_t fileSize, std::uint8_t fileKind, std::uint8_t restartOption)
{
    Bytes message = build(kStart, {fileKind, restartOption, 0, 0});
    // The two bytes are copied in file order, with no conversion as a number.
    message[kStartWord] = head[kHeadWord];
    message[kStartWord + 1] = head[kHeadWord + 1];
    putText(message, kStartName, kStartNameLength, name);
    for (std::size_t i = 0; i < 4; ++i)
        message[kStartSize + i] = std::uint8_t(fileSize >> (24 - 8 * i));
    // Version and date come straight from the file's head; putText turns their zero bytes into
    // spaces.
    putText(message, kStartVersion, kHeadVersionLength, head.data() + kHeadVersion, kHeadVersionLength);
    putText(message, kStartDate, kHeadDateLength, head.data() + kHeadDate, kHeadDateLength);
    return message;
}

Bytes SerialDataChunk(std::uint8_t fileKind, std::uint16_t sequence, const std::uint8_t* data, std::size_t count)
{
    // The code depends on the length of this piece alone: 240 bytes give CODE_MORE, 239 give
    // CODE_LAST.
    const std::uint8_t code = count >= PF_CHUNK_SERIAL ? CODE_MORE : CODE_LAST;
    Bytes message = build(kSerialChunk, {fileKind, 0, code, sequence});
    message.insert(message.end(), data, data + count);
    return message;
}

Bytes DeleteMessage(std::uint8_t fileKind, std::string_view name)
{
    Bytes message = build(kDelete, {fileKind, 0, 0, 0});
    putText(message, PROGRAM_HEADER_SIZE, PROGRAM_DELETE_SIZE - PROGRAM_HEADER_SIZE,
            name.substr(0, PROGRAM_FILE_NAME_MAX));
    return message;
}

Bytes LoginMessage()
{
    return build(kLogin);
}

Bytes LogoutMessage()
{
    return build(kLogout);
}

std::int64_t PieceCount(std::uint64_t size, std::size_t chunkSize)
{
    // Rounds up: at 240 bytes a piece, 480 bytes need 2 pieces and 481 need 3, while an empty file
    // needs none. chunkSize must not be zero.
    return std::int64_t((size + chunkSize - 1) / chunkSize);
}

TFileList ReadFileList(const std::uint8_t* bytes, std::size_t count)
{
    TFileList list;
    if (count < PROGRAM_LIST_RECORD_SIZE)
        return list;
    list.totalSize = bigEndian32(bytes + kListTotal);
    list.usedSize = bigEndian32(bytes + kListUsed);
    // Only whole records are read: of 400 bytes, two records (344 bytes) count and the last 56 are
    // left alone.
    for (std::size_t record = 0; record + PROGRAM_LIST_RECORD_SIZE <= count; record += PROGRAM_LIST_RECORD_SIZE)
        readRecordEntries(bytes + record, list.entries);
    return list;
}

Bytes ListRecordOfFrame(const std::uint8_t* payload, std::size_t count)
{
    // The result has the full 172 bytes that ReadFileList requires, so even a short frame passes
    // its size check.
    Bytes record(PROGRAM_LIST_RECORD_SIZE, 0x00);
    std::copy_n(payload, std::min(count, PROGRAM_LIST_RECORD_SIZE), record.begin());
    return record;
}

std::optional<TWriteStatus> ReadWriteStatus(const std::uint8_t* bytes, std::size_t count)
{
    if (count < WRITE_STATUS_SIZE)
        return std::nullopt;
    return TWriteStatus{bytes[kCodeByte], bigEndian32(bytes + PROGRAM_HEADER_SIZE)};
}

WriteOutcome OutcomeOf(const TWriteStatus& status)
{
    // Must be tested first: CODE_LAST is 239 and would otherwise count as InProgress, like every
    // other code above 7.
    if (status.code == CODE_LAST)
        return WriteOutcome::Finished;
    return status.code <= 7 ? WriteOutcome::Failed : WriteOutcome::InProgress;
}

// Callers must tell an empty result (too few bytes yet) from one that holds false (a refusal,
// which is any other code). Testing the optional alone only says that a reply was there.
std::optional<bool> ReadAcknowledgement(const std::uint8_t* bytes, std::size_t count)
{
    if (count < ACKNOWLEDGEMENT_SIZE)
        return std::nullopt;
    return bytes[kCodeByte] == CODE_ACK || bytes[kCodeByte] == CODE_ACK_SHORT;
}

std::optional<TLoginReply> ReadLoginReply(const std::uint8_t* bytes, std::size_t count)
{
    if (count < SESSION_MESSAGE_SIZE)
        return std::nullopt;
    TLoginReply reply;
    reply.systemType = bytes[kLoginSystemType];
    std::copy_n(bytes + kLoginPasscode, reply.passcode.size(), reply.passcode.begin());
    return reply;
}

std::size_t ReplyLength(std::uint8_t awaitedId, const std::uint8_t* bytes, std::size_t count)
{
    const auto whole = [count](std::size_t size) { return count >= size ? size : 0; };
    switch (awaitedId) {
    case MSG_FILE_LIST:
        // A list may span several records, and the first one marked CODE_LAST closes it. With 400
        // bytes gathered and the mark in the second record, the result is 344 and 56 bytes stay
        // for the next reply. Without a mark the answer remains 0, however many records have come.
        for (std::size_t end = PROGRAM_LIST_RECORD_SIZE; end <= count; end += PROGRAM_LIST_RECORD_SIZE) {
            if (bytes[end - PROGRAM_LIST_RECORD_SIZE + kCodeByte] == CODE_LAST)
                return end;
        }
        return 0;
    case MSG_FILE_DATA:
    case MSG_FILE_DELETE:
        return whole(ACKNOWLEDGEMENT_SIZE);
    case MSG_WRITE_STATUS:
        return whole(WRITE_STATUS_SIZE);
    case MSG_LOGIN_REPLY:
        return whole(SESSION_MESSAGE_SIZE);
    default:
        return 0;
    }
}

std::size_t ReplyMessageSize(std::uint8_t msgId)
{
    switch (msgId) {
    case MSG_FILE_LIST: return PROGRAM_LIST_RECORD_SIZE;
    case MSG_FILE_DATA:
    case MSG_FILE_DELETE: return ACKNOWLEDGEMENT_SIZE;
    case MSG_WRITE_STATUS: return WRITE_STATUS_SIZE;
    case MSG_LOGIN_REPLY: return SESSION_MESSAGE_SIZE;
    default: return 0;
    }
}

bool ReplyAwaited(std::uint8_t awaitedId)
{
    // The range relies on the ids 18 to 21 being consecutive; it takes in MSG_WRITE_STATUS as
    // well.
    return (awaitedId >= MSG_FILE_LIST && awaitedId <= MSG_FILE_DELETE) || awaitedId == MSG_LOGIN_REPLY;
}

TProgramFileTexts ReadProgramFileTexts(const std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE>& head)
{
    return {headText(head.data() + kHeadName, kHeadNameLength), headText(head.data() + kHeadVersion, kHeadVersionLength),
            headText(head.data() + kHeadDate, kHeadDateLength)};
}

// The comparison is case-sensitive, so the caller must pass the name in upper case. The length
// includes any extension: 12 bytes pass, 13 are too long.
NameCheck CheckProgramFileName(std::string_view upperName)
{
    const bool knownPrefix = std::any_of(std::begin(kProgramPrefixes), std::end(kProgramPrefixes),
                                         [upperName](std::string_view prefix) { return upperName.starts_with(prefix); });
    if (!knownPrefix)
        return NameCheck::WrongPrefix;
    return upperName.size() > PROGRAM_FILE_NAME_MAX ? NameCheck::TooLong : NameCheck::Accepted;
}

} // namespace progfile
