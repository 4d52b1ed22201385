#pragma once
// The system's program memory as the program-file exchange sees it: the stored files with
// the memory's total and used sizes, the answers to the list, delete and start messages,
// the uploaded data kept in a file, its acknowledgement and the writing-status reports.
// The same logic serves the program-file TCP port and the serial line.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sim {

struct StoredProgramFile {
    QByteArray name;   // up to 12 bytes
    std::uint32_t size = 0;
    QByteArray text;   // up to 20 bytes
};

// One writing-status report: its code (0xEF finished, 0-7 failed, else in progress) and the
// bytes written.
struct WriteReport {
    std::uint8_t code = 0;
    std::uint32_t bytesWritten = 0;
};

// Held: accepted, the acknowledgement kept back until the test releases it (a late answer).
enum class ProgramAnswer { Accept, Refuse, Silence, Held };

class ProgramFiles {
public:
    std::uint32_t totalSize = 4 * 1024 * 1024;
    std::uint32_t usedSize = 0;
    std::vector<StoredProgramFile> files;

    ProgramAnswer listAnswer = ProgramAnswer::Accept;
    ProgramAnswer deleteAnswer = ProgramAnswer::Accept;
    ProgramAnswer startAnswer = ProgramAnswer::Accept;
    ProgramAnswer fileAnswer = ProgramAnswer::Accept;
    // Sent one by one after the whole file is acknowledged; none: the system stays silent.
    std::vector<WriteReport> reports = {{0x10, 0}, {CODE_FINISHED, 0}};
    // The acknowledgements kept back by a Held answer, and how the port that took the message
    // sends them; releaseHeld() sends them now.
    std::vector<QByteArray> held;
    std::function<void(const std::vector<QByteArray>&)> sendHeld;
    void releaseHeld();
    // Where the data of an upload is written (nothing kept when empty).
    QString dataPath;
    // Another PC's notice once an upload's data has reached this many bytes (0: as its start
    // message comes), sent by `notice`; once.
    std::optional<std::int64_t> noticeAtData;
    std::function<void()> notice;

    static constexpr std::uint8_t CODE_FINISHED = 0xEF;

    // What the PC sent: every message but the file data, in order.
    // Serial: the line loses the handshake ACK of the data chunk of this sequence (from 1), the
    // first time it comes; the system has taken the chunk. Once.
    std::optional<int> chunkAckLost;
    // Serial: the line goes dead as the system takes the data chunk of this sequence, before its
    // handshake ACK goes; nothing passes either way after it. Once.
    std::optional<int> lineDeadAtChunk;

    std::vector<QByteArray> received;
    QByteArray startMessage;        // the last start message
    std::int64_t dataReceived = 0;  // bytes of the current upload's data, each piece once
    int dataPieces = 0;             // LAN writes or serial chunks of it, each piece once
    std::vector<std::uint8_t> chunkCodes;   // byte 7 of each serial chunk taken
    // The sequence of every serial chunk that came, a chunk sent again included: the system
    // takes a sequence it already holds as the same piece, not as more data.
    std::vector<int> chunkSequences;
    // When each part of the current upload's data arrived: the pauses a PC keeps between pieces.
    std::vector<std::chrono::steady_clock::time_point> dataArrivals;

    // The size of the message whose first bytes are `head` (8 at least); 0 for an unknown one.
    static int messageSize(const QByteArray& head);

    // A whole message from the PC (on a serial line a data chunk too); the replies to send at once.
    std::vector<QByteArray> onMessage(const QByteArray& message);
    // Plain data bytes of an upload over the LAN.
    void onData(const QByteArray& bytes);
    // Whether the handshake ACK of this frame is lost on the line (chunkAckLost).
    bool loseAckOf(const QByteArray& frame);
    // Whether the line goes dead as the system takes this frame (lineDeadAtChunk).
    bool lineDiesAt(const QByteArray& frame);
    // The connection that brought an upload closed before its data was whole: the upload is given up.
    void dropUpload() { uploading_ = false; }
    // Whether the current upload expects more file data.
    bool awaitingData() const { return uploading_ && expected_ > dataReceived; }
    std::int64_t dataRemaining() const { return expected_ - dataReceived; }
    // Once, when an upload's data is complete: its acknowledgement, then the reports, each to
    // be sent a little after the one before.
    std::optional<std::vector<QByteArray>> takeLaterReplies();

    // The list records of the stored files.
    std::vector<QByteArray> listRecords() const;

private:
    std::vector<QByteArray> acknowledge(const QByteArray& message, ProgramAnswer answer);
    std::vector<QByteArray> deleteFile(const QByteArray& message);
    std::vector<QByteArray> startUpload(const QByteArray& message);
    void noticeIfDue();
    void takeChunk(const QByteArray& chunk);

    std::int64_t expected_ = 0;
    int lastSequence_ = 0;   // of the last serial chunk taken
    bool uploading_ = false;
};

} // namespace sim
