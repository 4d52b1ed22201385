#pragma once
// The program-file exchange with the switching system: the messages the PC sends, the
// replies it reads, when a LAN reply is complete, and the time limits. Plain C++ without Qt,
// so the fuzz target builds it on its own. Every reader takes what arrived and its length
// and reads nothing beyond it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progfile {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t MSG_CLASS_PROGRAM = 0xFA;
constexpr std::uint8_t MSG_FILE_LIST = 18;
constexpr std::uint8_t MSG_FILE_DATA = 19;
constexpr std::uint8_t MSG_WRITE_STATUS = 20;
constexpr std::uint8_t MSG_FILE_DELETE = 21;
constexpr std::uint8_t MSG_LOGIN_REPLY = 254;
constexpr std::uint8_t MSG_NONE = 255;

constexpr std::uint8_t KIND_NONE = 0xFF;
constexpr std::uint8_t CODE_ACK = 0xE1;
constexpr std::uint8_t CODE_ACK_SHORT = 0x01;
constexpr std::uint8_t CODE_LAST = 0xEF;
constexpr std::uint8_t CODE_MORE = 0xFF;

constexpr std::uint8_t FILE_KIND_MPP = 0;
constexpr std::uint8_t FILE_KIND_LAN = 1;
constexpr std::uint8_t FILE_KIND_SPP = 2;
constexpr std::uint8_t FILE_KIND_PRI = 3;

constexpr std::uint8_t PF_UPLOAD_AND_RESTART = 1;
constexpr std::uint8_t PF_UPLOAD_ONLY = 2;
constexpr std::uint8_t PF_RESTART_ONLY = 3;

constexpr std::size_t PF_CHUNK_LAN = 1024;
constexpr std::size_t PF_CHUNK_SERIAL = 240;
constexpr std::size_t PROGRAM_HEADER_SIZE = 8;
constexpr std::size_t PROGRAM_START_SIZE = 48;
constexpr std::size_t PROGRAM_DELETE_SIZE = 20;
constexpr std::size_t PROGRAM_LIST_RECORD_SIZE = 172;
constexpr std::size_t FILE_LIST_ENTRY_SIZE = 36;
constexpr std::size_t FILE_LIST_ENTRIES_PER_RECORD = 4;
constexpr std::size_t WRITE_STATUS_SIZE = 12;
constexpr std::size_t ACKNOWLEDGEMENT_SIZE = 8;
constexpr std::size_t SESSION_MESSAGE_SIZE = 80;
constexpr std::size_t PROGRAM_FILE_HEAD_SIZE = 512;   // the part of a program file read at the choice
constexpr std::size_t PROGRAM_FILE_NAME_MAX = 12;
constexpr std::uint8_t SYSTEM_TYPE_CODE_THIS = 147;
// The piece counter is a signed 16-bit field.
constexpr std::int64_t MAX_PIECES = 32767;

// Time limits, in milliseconds before the clock scale of the waits.
constexpr int CONNECT_TIMEOUT_MS = 10000;       // connection, and the login reply
constexpr int REPLY_TIMEOUT_MS = 60000;         // list, acknowledgements; one tick of the status wait
constexpr int WRITE_STATUS_TICKS = 5;           // ticks of the reply time-out for one status report
constexpr int CONNECT_PAUSE_MS = 500;
constexpr int PIECE_PAUSE_MS = 50;

// ---- messages the PC sends ----

// FA 12 FF FF 00 01 FF EF.
Bytes FileListRequest();

// The start message of an upload. `head` is the first PROGRAM_FILE_HEAD_SIZE bytes of the file
// (zeros behind a shorter file); `name` the file's name in the ANSI code page.
Bytes ProgramFileHeader(const std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE>& head, std::string_view name,
                        std::uint32_t fileSize, std::uint8_t fileKind, std::uint8_t restartOption);
// Byte 3 of the start message: the restart option.
constexpr std::size_t START_RESTART_BYTE = 3;

// One serial chunk: the 8-byte header (0xFF for a full chunk, 0xEF for a shorter one) and the data.
Bytes SerialDataChunk(std::uint8_t fileKind, std::uint16_t sequence, const std::uint8_t* data, std::size_t count);

// The delete message: the name's first 12 bytes in bytes 8-19, spaces after its end.
Bytes DeleteMessage(std::uint8_t fileKind, std::string_view name);

// Login on the session port and logout of the configuration connection: 80 bytes, 0x00 filler.
Bytes LoginMessage();
Bytes LogoutMessage();

// Pieces a file of `size` bytes needs at `chunkSize` bytes a piece.
std::int64_t PieceCount(std::uint64_t size, std::size_t chunkSize);

// ---- replies of the system ----

struct TFileListEntry {
    std::string name;       // 0xFF as a space, without leading and trailing spaces
    std::uint32_t size = 0;
    std::string text;       // 20 bytes, 0xFF as a space
};

struct TFileList {
    std::uint32_t totalSize = 0;
    std::uint32_t usedSize = 0;
    std::vector<TFileListEntry> entries;
};

// The sizes of the first record and the entries of every whole record. A record's
// DataLength counts only within its own 172 bytes: at most four entries each.
TFileList ReadFileList(const std::uint8_t* bytes, std::size_t count);

// A serial list frame as one record: a longer payload is cut at 172 bytes, a shorter one
// gets zeros behind it.
Bytes ListRecordOfFrame(const std::uint8_t* payload, std::size_t count);

struct TWriteStatus {
    std::uint8_t code = 0;
    std::uint32_t bytesWritten = 0;
};
enum class WriteOutcome { InProgress, Finished, Failed };
std::optional<TWriteStatus> ReadWriteStatus(const std::uint8_t* bytes, std::size_t count);
WriteOutcome OutcomeOf(const TWriteStatus& status);

// Accepted (0xE1 or 0x01) or refused; nothing before 8 bytes.
std::optional<bool> ReadAcknowledgement(const std::uint8_t* bytes, std::size_t count);

struct TLoginReply {
    std::uint8_t systemType = 0;
    std::array<char, 4> passcode{};
};
std::optional<TLoginReply> ReadLoginReply(const std::uint8_t* bytes, std::size_t count);

// The length of the awaited reply at the front of the LAN bytes gathered; 0 while it is not
// complete. Bytes behind it belong to the next reply (the system may send several in one go).
std::size_t ReplyLength(std::uint8_t awaitedId, const std::uint8_t* bytes, std::size_t count);
// The size of one reply message of this id (one record of a list); 0 for an id of no reply.
std::size_t ReplyMessageSize(std::uint8_t msgId);
// Whether bytes arriving while this id is awaited are kept at all.
bool ReplyAwaited(std::uint8_t awaitedId);

// ---- program files on the PC ----

struct TProgramFileTexts {
    std::string name;      // bytes 0-13
    std::string version;   // bytes 16-25
    std::string date;      // bytes 32-41
};
// The three header texts: their non-zero bytes, without leading and trailing spaces.
TProgramFileTexts ReadProgramFileTexts(const std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE>& head);

enum class NameCheck { Accepted, WrongPrefix, TooLong };
// The rules of a file name chosen for upload; the prefix is looked at before the length.
NameCheck CheckProgramFileName(std::string_view upperName);

} // namespace progfile
