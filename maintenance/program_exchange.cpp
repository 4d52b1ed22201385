#include "maintenance/program_exchange.h"

#include "core/regular_file.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "link/link_reader.h"
#include "shellstate/shell_globals.h"
#include "link/serial_frame.h"
#include "link/session_events.h"

#include <QFile>

#include <climits>

using namespace progfile;

namespace {

// The timers end every wait; the bound only keeps a wait from running for ever.
void waitFor(const std::function<bool()>& done)
{
    while (!waitUntil(done, INT_MAX)) {
    }
}

// Another PC's notice has ended the session the exchange runs in: nothing more goes to the system.
// Off-line the exchange logs in on its own, in no session of the program's.
bool otherPcHolds()
{
    return gbOnLine == -1 && SendingBarredBy() == LINK_OTHER_USER;
}

// The system's logout came on the serial link (read while a frame was announced or awaited).
bool systemLoggedOut()
{
    return SessionExchange::logoutPending() || SessionLoggedOutBySystem();
}

// A message of the configuration link, not of the program-file exchange: the session's.
bool isConfigurationMessage(const std::vector<std::uint8_t>& frame)
{
    return frame.size() >= SESSION_MESSAGE_SIZE && frame[0] == MSG_CLASS_CONFIG;
}

// Bytes of the system on the serial configuration link that no one has read yet.
bool serialInputWaiting()
{
    QSerialPort& sio = LinkController::current()->sioSocket;
    return sio.isOpen() && (sio.bytesAvailable() > 0 || sio.waitForReadyRead(0));
}

} // namespace

ProgramExchange::ProgramExchange(QObject* parent)
    : QObject(parent)
{
    tmrConnect.setInterval(CONNECT_TIMEOUT_MS);
    tmrWait.setInterval(REPLY_TIMEOUT_MS);
    tmrConnect.setOnTimeout([this] {
        tmrConnect.setEnabled(false);
        timeOut();
    });
    tmrWait.setOnTimeout([this] { onWaitTick(); });
    connect(&sckProgram, &QTcpSocket::connected, this, [this] {
        tmrConnect.setEnabled(false);
        finish(true);
    });
    connect(&sckProgram, &QTcpSocket::readyRead, this, [this] { onArrival(); });
}

bool ProgramExchange::connectTo(const QString& address, std::uint16_t port)
{
    close();
    Arrived.clear();
    pause(CONNECT_PAUSE_MS);
    ExchangeOk = true;
    ExchangeDone = false;
    tmrConnect.setEnabled(false);
    tmrConnect.setEnabled(true);
    sckProgram.connectToHost(address, port);
    waitFor([this] { return ExchangeDone; });
    if (!ExchangeOk)
        sckProgram.abort();
    return ExchangeOk;
}

bool ProgramExchange::connected() const
{
    return sckProgram.state() == QAbstractSocket::ConnectedState;
}

void ProgramExchange::close()
{
    if (sckProgram.state() == QAbstractSocket::UnconnectedState)
        return;
    sckProgram.disconnectFromHost();
    if (sckProgram.state() != QAbstractSocket::UnconnectedState)
        sckProgram.abort();
}

void ProgramExchange::SetInitialValue(std::uint8_t msgId)
{
    ReplyBuffer.clear();
    AwaitedMsgId = msgId;
    tmrWait.setEnabled(false);
    tmrWait.setEnabled(true);
    ExchangeOk = true;
    ExchangeDone = false;
    TimedOut = false;
    TimeOutDue = false;
    EndedBySession = false;
    StoppedByOtherPc = false;
    WaitTicks = 0;
    takeAwaitedReply();
}

void ProgramExchange::beginRequest(std::uint8_t msgId)
{
    if (connected())
        sckProgram.readAll();
    Arrived.clear();
    PieceInDoubt = 0;
    SetInitialValue(msgId);
}

void ProgramExchange::awaitLoginReply()
{
    AwaitedMsgId = MSG_LOGIN_REPLY;
    ReplyBuffer.clear();
    ExchangeOk = true;
    ExchangeDone = false;
    TimedOut = false;
    tmrConnect.setEnabled(false);
    tmrConnect.setEnabled(true);
}

bool ProgramExchange::sendLanAndWait(const Bytes& message)
{
    if (stopForOtherPc())
        return false;
    if (!connected()) {
        tmrWait.setEnabled(false);
        tmrConnect.setEnabled(false);
        finish(false);
        return false;
    }
    sckProgram.write(reinterpret_cast<const char*>(message.data()), qint64(message.size()));
    sckProgram.flush();
    waitLan();
    return ExchangeOk;
}

void ProgramExchange::waitLan()
{
    waitFor([this] { return ExchangeDone || otherPcHolds(); });
    stopForOtherPc();
}

bool ProgramExchange::stopForOtherPc()
{
    if (!otherPcHolds())
        return false;
    tmrWait.setEnabled(false);
    EndedBySession = true;
    StoppedByOtherPc = true;
    finish(false);
    return true;
}

void ProgramExchange::serialSendFailed()
{
    // Another PC's notice read as the frame was announced: nothing went, nothing more goes.
    if (stopForOtherPc())
        return;
    tmrWait.setEnabled(false);
    EndedBySession = systemLoggedOut();
    // A line that took nothing more is silent, not a refusal.
    TimedOut = !EndedBySession;
    finish(false);
}

// A notice read as the frame was announced ends the exchange once the frame has gone.
bool ProgramExchange::sendSerialAndReceive(const Bytes& message)
{
    if (stopForOtherPc())
        return false;
    if (!SendSerialFrame(message)) {
        serialSendFailed();
        return false;
    }
    if (stopForOtherPc())
        return false;
    RecvDataFromSystemForProgram();
    return ExchangeOk;
}

// The time-out ends the wait only when nothing of the system is waiting on the line or being
// read: a frame that arrived before it was handled is the answer.
void ProgramExchange::RecvDataFromSystemForProgram()
{
    if (stopForOtherPc())
        return;
    while (!ExchangeDone) {
        waitFor([this] { return ExchangeDone || TimeOutDue || serialInputWaiting(); });
        if (ExchangeDone)
            break;
        if (!serialInputWaiting()) {
            timeOut();
            break;
        }
        takeAnnouncedFrame(false);
    }
}

// The exchange's own frames stay here; a configuration message goes to the session.
void ProgramExchange::takeAnnouncedFrame(bool enqRead)
{
    SerialReading = true;
    std::vector<std::uint8_t> own;
    const auto keep = [&own](const std::vector<std::uint8_t>& frame) {
        if (!isConfigurationMessage(frame))
            own = frame;
        return !own.empty();
    };
    const SerialFrameTaken taken = TakeAnnouncedFrame({.enqRead = enqRead, .maxPayload = MAX_FRAME_PAYLOAD, .keep = keep});
    SerialReading = false;
    if (taken.went && own.empty())
        takeSessionFrame(*taken.went);
    if (!own.empty()) {
        own.resize(own.size() - FRAME_OVERHEAD);
        takeSerialReply(own);
    }
}

// A piece met by silence in place of its ACK goes again: the system keeps a piece by its sequence.
// Met by the system's own frame, that frame is read first: after the last piece, the answer to
// the whole file says the piece was taken; an end of the session stops the file; else the piece
// goes again.
bool ProgramExchange::sendPiece(const Bytes& chunk, std::uint64_t count, bool last)
{
    PieceInDoubt = 0;
    for (int tries = 0; tries < LINK_TRIES; ++tries) {
        if (SendSerialFrame(chunk, FrameUnconfirmed::GiveUpWhenAnnounced))
            return true;
        const std::optional<FrameAnswer> unconfirmed = SerialFrameUnconfirmedBy();
        if (unconfirmed)
            PieceInDoubt = count;
        if (unconfirmed != FrameAnswer::Announced)
            return false;
        takeAnnouncedFrame(true);
        if (EndedBySession)
            return false;
        if (last && ExchangeDone)
            return true;
    }
    return false;
}

// The session's frame, with its whole id: its logout or another PC's notice ends the exchange;
// anything else leaves the wait going on.
void ProgramExchange::takeSessionFrame(FrameWent went)
{
    if (went != FrameWent::SessionEnd || stopForOtherPc())
        return;
    tmrWait.setEnabled(false);
    EndedBySession = true;
    finish(false);
}

void ProgramExchange::takeSerialReply(const Bytes& payload)
{
    // A reply to another request (a late one of an exchange that ended) is no answer to this one.
    if (payload.size() < PROGRAM_HEADER_SIZE || payload[1] != AwaitedMsgId)
        return;
    switch (AwaitedMsgId) {
    case MSG_FILE_LIST: {
        const Bytes record = ListRecordOfFrame(payload.data(), payload.size());
        ReplyBuffer.insert(ReplyBuffer.end(), record.begin(), record.end());
        if (record[7] == progfile::CODE_LAST) {
            tmrWait.setEnabled(false);
            finish(true);
        }
        return;
    }
    case MSG_WRITE_STATUS:
        if (payload.size() < WRITE_STATUS_SIZE)
            return;
        ReplyBuffer = payload;
        tmrWait.setEnabled(false);
        finish(true);
        return;
    case MSG_FILE_DATA:
    case MSG_FILE_DELETE: {
        // A refusal is an answer as on the LAN: the wait ends when it comes, and it is told as a
        // refusal, not as a silence.
        const std::optional<bool> acknowledged = ReadAcknowledgement(payload.data(), payload.size());
        if (!acknowledged)
            return;
        ReplyBuffer = payload;
        tmrWait.setEnabled(false);
        finish(*acknowledged);
        return;
    }
    default:
        return;
    }
}

void ProgramExchange::onArrival()
{
    const QByteArray bytes = sckProgram.readAll();
    Arrived.insert(Arrived.end(), bytes.begin(), bytes.end());
    takeAwaitedReply();
}

// The awaited reply from the front of what arrived; what came behind it (a writing report right
// behind the acknowledgement of the file) waits for the reply awaited next.
void ProgramExchange::takeAwaitedReply()
{
    if (ExchangeDone || !ReplyAwaited(AwaitedMsgId))
        return;
    dropOtherReplies();
    const std::size_t length = ReplyLength(AwaitedMsgId, Arrived.data(), Arrived.size());
    if (length == 0)
        return;
    ReplyBuffer.assign(Arrived.begin(), Arrived.begin() + std::ptrdiff_t(length));
    Arrived.erase(Arrived.begin(), Arrived.begin() + std::ptrdiff_t(length));
    if (AwaitedMsgId == MSG_LOGIN_REPLY) {
        tmrConnect.setEnabled(false);
        finish(true);
        return;
    }
    tmrWait.setEnabled(false);
    if (AwaitedMsgId == MSG_FILE_DATA || AwaitedMsgId == MSG_FILE_DELETE)
        finish(ReadAcknowledgement(ReplyBuffer.data(), ReplyBuffer.size()).value_or(false));
    else
        finish(true);
}

// What stands before the awaited reply answers another request (a late reply of an exchange
// that ended): it is dropped, never taken for this one. Bytes of no known reply go whole.
void ProgramExchange::dropOtherReplies()
{
    while (Arrived.size() > 1 && Arrived[1] != AwaitedMsgId) {
        const std::size_t length = ReplyMessageSize(Arrived[1]);
        if (length == 0) {
            Arrived.clear();
            return;
        }
        if (Arrived.size() < length)
            return;
        Arrived.erase(Arrived.begin(), Arrived.begin() + std::ptrdiff_t(length));
    }
}

void ProgramExchange::onWaitTick()
{
    // What the system sent before the time-out was handled is its answer, not silence: a busy
    // machine handles both in one pass.
    if (connected())
        sckProgram.waitForReadyRead(0);
    if (ExchangeDone) {
        tmrWait.setEnabled(false);
        return;
    }
    if (AwaitedMsgId == MSG_WRITE_STATUS && ++WaitTicks < WRITE_STATUS_TICKS)
        return;
    tmrWait.setEnabled(false);
    if (SerialReading || serialInputWaiting()) {
        TimeOutDue = true;
        return;
    }
    timeOut();
}

void ProgramExchange::finish(bool ok)
{
    ExchangeOk = ok;
    ExchangeDone = true;
}

void ProgramExchange::timeOut()
{
    TimedOut = true;
    finish(false);
}

void ProgramExchange::clearReply()
{
    std::fill(ReplyBuffer.begin(), ReplyBuffer.end(), 0);
    ReplyBuffer.clear();
}

bool ProgramExchange::sendFilePieces(const QString& path, std::uint64_t size, bool lan, std::uint8_t fileKind,
                                     const std::function<void(std::uint64_t sent)>& progress)
{
    QFile file;
    if (!OpenRegularFile(file, path)) {
        ExchangeOk = false;
        return false;
    }
    const std::size_t chunkSize = lan ? PF_CHUNK_LAN : PF_CHUNK_SERIAL;
    std::uint64_t sent = 0;
    std::uint16_t sequence = 1;
    while (sent < size) {
        if (stopForOtherPc())
            return false;
        const std::size_t count = std::size_t(std::min<std::uint64_t>(chunkSize, size - sent));
        const QByteArray piece = file.read(qint64(count));
        if (piece.size() != qsizetype(count)) {
            ExchangeOk = false;
            return false;
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(piece.constData());
        if (sent + count == size)
            beginRequest(MSG_FILE_DATA);
        if (lan) {
            if (!connected()) {
                ExchangeOk = false;
                return false;
            }
            sckProgram.write(piece);
        } else if (!sendPiece(SerialDataChunk(fileKind, sequence, data, count), count, sent + count == size)) {
            serialSendFailed();
            return false;
        }
        sent += count;
        progress(sent);
        ++sequence;
        pauseUnless(otherPcHolds, PIECE_PAUSE_MS);
    }
    if (size == 0)
        SetInitialValue(MSG_FILE_DATA);
    return true;
}

void LeaveOnLineMode()
{
    // The logout has gone: nothing more goes to the system.
    EndSession(SessionEnd::LineDead);
}
