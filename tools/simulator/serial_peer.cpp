#include "serial_peer.h"

#include "simulator.h"

#include "core/wait.h"

#include <QSocketNotifier>

#include <algorithm>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kEnq = 0x05;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr int kAckInterval = 24;
constexpr std::uint8_t kProgramClass = 0xFA;
constexpr int kMaxResends = 12;
constexpr int kLargestFrame = 4096;
constexpr std::size_t kReadSize = 4096;
constexpr int kOverlongLength = 512;
constexpr int kDialStepMs = 100;
// Longer than two of the program's 5 s handshake steps.
constexpr int kDeadLineMs = 12000;
// Noise that is none of the control bytes.
const QByteArray kNoise("\x00\x41\x7E\xFE\x30\x99", 6);

QByteArray frameBytes(const QByteArray& payload, bool corrupt)
{
    QByteArray frame;
    frame.append(char(kStx));
    frame.append(char((payload.size() >> 8) & 0xFF));
    frame.append(char(payload.size() & 0xFF));
    frame.append(payload);
    std::uint8_t sum = 0;
    for (qsizetype i = 1; i < frame.size(); ++i)
        sum ^= std::uint8_t(frame[i]);
    frame.append(char(corrupt ? sum ^ 0x5A : sum));
    frame.append(char(kEtx));
    return frame;
}

QByteArray payloadOf(const Message& message)
{
    return QByteArray(reinterpret_cast<const char*>(message.data()), int(message.size()));
}

// The system's logout or another PC's notice.
bool endsSession(const Message& message)
{
    const auto frame = parseMessage(message);
    return frame && frame->msgId == kSessionId
           && ((frame->subIndex == 0 && frame->code == kCodeLast) || frame->code == kCodeOtherUser);
}

} // namespace

SerialPeer::SerialPeer(Simulator& simulator)
    : simulator_(simulator)
{
    escapeTimer_.setSingleShot(true);
    connect(&escapeTimer_, &QTimer::timeout, this, [this] { escapeGuardOver(); });
}

SerialPeer::~SerialPeer()
{
    delete readNotifier_;
    delete writeNotifier_;
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool SerialPeer::open()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return false;
    char name[256] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return false;
    path_ = QString::fromLocal8Bit(name);
    // Held open so the terminal keeps its raw settings and the master never reads EIO
    // while the program has the port closed.
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return false;
    termios settings{};
    ::tcgetattr(slave_, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(slave_, TCSANOW, &settings);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, [this] { onReadable(); });
    writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, [this] { onWritable(); });
    return true;
}

void SerialPeer::setModem(bool modem)
{
    modem_ = modem;
    mode_ = modem ? LineMode::Command : LineMode::Data;
    callActive_ = false;
}

void SerialPeer::onReadable()
{
    // A read short of the buffer took all there was: the notifier tells of what comes next,
    // without one more read that finds the line empty at every byte of a handshake.
    while (readOnce() == kReadSize) {
    }
}

// The number of bytes read, 0 when the line had none.
std::size_t SerialPeer::readOnce()
{
    char buffer[kReadSize];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0)
        return 0;
    if (deadUntil_.hasExpired() && !lost_)
        take(buffer, std::size_t(count));
    return std::size_t(count);
}

// What the bytes of one read call for goes out in one write once they are taken, as a UART
// sends the bytes back to back (an ACK and the ENQ of the answer behind it).
void SerialPeer::take(const char* bytes, std::size_t count)
{
    takingBytes_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = std::uint8_t(bytes[i]);
        if (!modem_)
            linkByte(byte);
        else if (mode_ == LineMode::Data)
            dataByte(byte);
        else
            commandByte(byte);
    }
    takingBytes_ = false;
    onWritable();
}

void SerialPeer::send(const QByteArray& bytes)
{
    if (lost_)
        return;
    pendingWrite_.append(bytes);
    if (takingBytes_)
        return;
    onWritable();
}

void SerialPeer::onWritable()
{
    while (!pendingWrite_.isEmpty()) {
        const ssize_t written = ::write(master_, pendingWrite_.constData(), size_t(pendingWrite_.size()));
        if (written <= 0)
            break;
        pendingWrite_.remove(0, written);
    }
    writeNotifier_->setEnabled(!pendingWrite_.isEmpty());
}

// ---- the modem ----

void SerialPeer::commandByte(std::uint8_t byte)
{
    if (byte == '\r' || byte == '\n') {
        if (!lineBuffer_.isEmpty())
            commandLine(QString::fromLatin1(lineBuffer_));
        lineBuffer_.clear();
    } else if (byte >= 0x20 && byte < 0x7F) {
        lineBuffer_.append(char(byte));
    }
}

void SerialPeer::commandLine(const QString& line)
{
    commands_ << line;
    const QString command = line.trimmed().toUpper();
    if (!command.startsWith(QLatin1String("AT")))
        return;
    if (command.startsWith(QLatin1String("ATD"))) {
        dial(command.mid(3));
        return;
    }
    if (command == QLatin1String("ATZ") || command.startsWith(QLatin1String("ATH"))) {
        if (callActive_) {
            ++hangups_;
            callActive_ = false;
        }
    }
    send("\r\nOK\r\n");
}

void SerialPeer::dial(const QString&)
{
    const QStringList pieces = dialAnswer_;
    const bool connects = pieces.join(QString()).contains(QLatin1String("CONNECT"));
    for (int i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        QTimer::singleShot(timing::scaled(kDialStepMs * (i + 1)), this, [this, piece = pieces[i], last, connects] {
            send(piece.toLatin1());
            if (last && connects)
                callConnected();
        });
    }
}

// A frame the system announced as the last call ended (its notice that crossed the program's
// logout) stays announced: the program's first ENQ of the new call meets it, ahead of the
// login's answer, and it goes once. It is never held back until after the login's answer, where
// it would read as an event of the new session.
void SerialPeer::callConnected()
{
    mode_ = LineMode::Data;
    callActive_ = true;
    state_ = outgoing_.empty() ? State::Idle : State::AwaitingEnqAck;
    sinceLastByte_.restart();
}

// In a call: "+++" with a guard time of silence on both sides returns to command mode.
void SerialPeer::dataByte(std::uint8_t byte)
{
    const qint64 gap = sinceLastByte_.isValid() ? sinceLastByte_.elapsed() : LLONG_MAX;
    sinceLastByte_.restart();
    const int halfGuard = std::max(1, timing::scaled(guardMs_) / 2);
    if (byte == '+' && escape_.size() < 3 && (!escape_.isEmpty() || gap >= halfGuard)) {
        escape_.append('+');
        if (escape_.size() == 3)
            escapeTimer_.start(halfGuard);
        return;
    }
    if (!escape_.isEmpty()) {
        escapeTimer_.stop();
        const QByteArray held = escape_;
        escape_.clear();
        for (char c : held)
            linkByte(std::uint8_t(c));
    }
    linkByte(byte);
}

void SerialPeer::escapeGuardOver()
{
    if (escape_.size() != 3)
        return;
    escape_.clear();
    mode_ = LineMode::Command;
    send("\r\nOK\r\n");
}

void SerialPeer::dropCall()
{
    outgoing_.clear();
    state_ = State::Idle;
    if (!modem_)
        return;
    send("\r\nNO CARRIER\r\n");
    mode_ = LineMode::Command;
    callActive_ = false;
}

// ---- the framing ----

void SerialPeer::linkByte(std::uint8_t byte)
{
    switch (state_) {
    case State::Idle:
    case State::AwaitingManagerAck:
        if (byte == kEnq && state_ == State::Idle && !crossing_.empty()) {
            // Our ENQ crossed the program's: it gives way, and announces its frame again after ours.
            for (const Message& frame : std::exchange(crossing_, {}))
                outgoing_.push_back(Outgoing{frame, false, {}, true});
            outcome_ = Outcome::Accept;
            resends_ = 0;
            sendEnq();
        } else if (byte == kEnq) {
            if (state_ == State::Idle)
                simulator_.noteAnnouncement();
            send(QByteArray(1, char(kAck)));
            frameBuffer_.clear();
            state_ = State::ReceivingFrame;
        }
        return;
    case State::ReceivingFrame:
        frameByte(byte);
        return;
    case State::AwaitingEnqAck:
    case State::AwaitingFrameAck:
        if (byte == kEnq && state_ == State::AwaitingEnqAck && !outgoing_.empty() && outgoing_.front().unasked) {
            // Both sides announce a frame: the system's own notice goes first.
            send(QByteArray(1, char(kEnq)));
        } else if (byte == kEnq) {
            // The program has given up on our frame and announces one of its own.
            keepUnasked();
            outgoing_.clear();
            send(QByteArray(1, char(kAck)));
            frameBuffer_.clear();
            state_ = State::ReceivingFrame;
        } else if (byte == kAck) {
            if (state_ == State::AwaitingEnqAck)
                sendFrame();
            else
                frameDelivered();
        } else if (byte == kNak) {
            if (++resends_ > kMaxResends) {
                outgoing_.clear();
                state_ = State::Idle;
            } else {
                sendEnq();
            }
        }
        return;
    }
}

void SerialPeer::frameByte(std::uint8_t byte)
{
    if (frameBuffer_.isEmpty()) {
        if (byte == kStx)
            frameBuffer_.append(char(byte));
        else if (byte == kEnq)
            send(QByteArray(1, char(kAck)));
        return;
    }
    frameBuffer_.append(char(byte));
    if (frameBuffer_.size() < 3)
        return;
    const int length = std::uint8_t(frameBuffer_[1]) * 256 + std::uint8_t(frameBuffer_[2]);
    if (length > kLargestFrame) {
        frameBuffer_.clear();
        state_ = State::Idle;
        return;
    }
    if (frameBuffer_.size() < length + 5)
        return;
    const QByteArray frame = frameBuffer_;
    frameBuffer_.clear();
    state_ = State::Idle;
    const QByteArray payload = frame.mid(3, length);
    if (std::uint8_t(frame.back()) != kEtx || frameBytes(payload, false) != frame) {
        send(QByteArray(1, char(kNak)));
        return;
    }
    frameReceived(payload);
}

// A frame taken whole: its handshake ACK goes first, unless the line loses it (the system took the
// frame either way).
void SerialPeer::frameReceived(const QByteArray& payload)
{
    const auto ack = [this] { send(QByteArray(1, char(kAck))); };
    ProgramFiles& files = simulator_.programFiles();
    if (!payload.isEmpty() && std::uint8_t(payload[0]) == kProgramClass) {
        const bool lineDies = files.lineDiesAt(payload);
        const bool ackLost = lineDies || files.loseAckOf(payload);
        if (!ackLost)
            ack();
        if (lineDies)
            loseLine();
        programFrame(payload, ackLost);
        return;
    }
    const auto received = payload.size() < int(std::tuple_size_v<Message>)
                              ? std::nullopt
                              : parseMessage(fromBytes(reinterpret_cast<const std::uint8_t*>(payload.constData())));
    if (!received || (received->kind == 0xF0 && received->code == kCodeAck))
        ack();
    if (!received)
        return;
    if (received->kind == 0xF0 && received->code == kCodeAck) {
        simulator_.noteAcknowledgement(*received, framesSent_);
        if (!outgoing_.empty())
            sendEnq();
        else
            answerOver();
        return;
    }
    const Answer answer = simulator_.answer(*received, Transport::Serial, false);
    if (!answer.ackLost)
        ack();
    startAnswer(answer);
}

void SerialPeer::programFrame(const QByteArray& payload, bool ackLost)
{
    ProgramFiles& files = simulator_.programFiles();
    std::vector<QByteArray> replies = files.onMessage(payload);
    if (const auto ahead = payload.size() > 1 ? simulator_.takeAheadOfProgramReply(std::uint8_t(payload[1])) : std::nullopt)
        replies.insert(replies.begin(), payloadOf(*ahead));
    queueProgramReplies(replies);
    const auto later = files.takeLaterReplies();
    if (!later)
        return;
    // Where the line lost the ACK of the file's last piece, the acknowledgement of the file is
    // announced at once, in its place; the reports follow a little after each other.
    const int gap = simulator_.programReplyGap();
    for (std::size_t i = 0; i < later->size(); ++i) {
        const int ms = ackLost ? gap * int(i) : gap * int(i + 1);
        if (ms == 0)
            queueProgramReplies({(*later)[i]});
        else
            QTimer::singleShot(ms, this, [this, reply = (*later)[i]] { queueProgramReplies({reply}); });
    }
}

void SerialPeer::queueProgramReplies(const std::vector<QByteArray>& replies)
{
    const bool idle = outgoing_.empty() && (state_ == State::Idle || state_ == State::AwaitingManagerAck);
    for (const QByteArray& reply : replies)
        outgoing_.push_back(Outgoing{Message{}, false, reply});
    if (idle && !outgoing_.empty()) {
        outcome_ = Outcome::Accept;
        resends_ = 0;
        sendEnq();
    }
}

void SerialPeer::startAnswer(const Answer& answer)
{
    keepUnasked();
    outgoing_.clear();
    framesSent_ = 0;
    resends_ = 0;
    outcome_ = answer.outcome;
    if (answer.outcome == Outcome::DeadLine)
        deadUntil_.setRemainingTime(timing::scaled(kDeadLineMs));
    corruptNext_ = answer.outcome == Outcome::BadChecksumOnce;
    dropPending_ = answer.outcome == Outcome::DropMidReply;
    if (answer.noticeAfter)
        noticesDue_.push_back(*answer.noticeAfter);
    noticeBehind_ = answer.noticeBehind;
    std::size_t count = answer.frames.size();
    lineLostAfter_ = answer.lineLost;
    if (lineLostAfter_ && count == 0) {
        loseLine();
        return;
    }
    if (answer.outcome == Outcome::DropMidReply && count == 0) {
        dropCall();
        return;
    }
    if (answer.outcome == Outcome::DropMidReply)
        count = std::max<std::size_t>(1, count / 2);
    if (answer.outcome == Outcome::OverlongFrame)
        count = std::min<std::size_t>(1, count);
    // A late or slow answer is announced when its time comes, as the system's own event.
    for (const Answer::Later& later : answer.later) {
        simulator_.noteAnswerDue(1);
        QTimer::singleShot(later.ms, this, [this, frame = later.frame] {
            simulator_.noteAnswerDue(-1);
            Message sent = frame;
            if (simulator_.serialShortCodes())
                sent[7] = shortCode(sent[7]);
            announce(sent);
            simulator_.noteLaterAnswerSent();
        });
    }
    for (std::size_t i = 0; i < count; ++i) {
        Outgoing frame{answer.frames[i], false};
        if (simulator_.serialShortCodes())
            frame.message[7] = shortCode(frame.message[7]);
        const int sequence = frame.message[4] * 256 + frame.message[5];
        frame.managerAcks = answer.isDataReply && int(i) >= answer.framesAhead
                            && (sequence % kAckInterval == 0 || frame.message[7] == kCodeLast);
        outgoing_.push_back(frame);
    }
    if (answer.outcome == Outcome::GarbageThenSilence)
        send(kNoise);
    if (outgoing_.empty())
        state_ = State::Idle;
    else
        sendEnq();
}

void SerialPeer::sendEnq()
{
    if (outcome_ == Outcome::Garbage)
        send(kNoise);
    send(QByteArray(1, char(kEnq)));
    state_ = State::AwaitingEnqAck;
}

void SerialPeer::sendFrame()
{
    if (outcome_ == Outcome::Garbage)
        send(kNoise);
    if (outcome_ == Outcome::OverlongFrame) {
        send(frameBytes(QByteArray(kOverlongLength, char(0xFF)), false));
    } else {
        const Outgoing& frame = outgoing_.front();
        const QByteArray payload = frame.payload.isEmpty() ? payloadOf(frame.message) : frame.payload;
        send(frameBytes(payload, outcome_ == Outcome::BadChecksum || corruptNext_));
        corruptNext_ = false;
    }
    state_ = State::AwaitingFrameAck;
}

void SerialPeer::frameDelivered()
{
    const Outgoing delivered = outgoing_.front();
    outgoing_.pop_front();
    ++framesSent_;
    resends_ = 0;
    if (delivered.managerAcks && delivered.message[7] == kCodeLast)
        simulator_.noteReplyDelivered(delivered.message);
    if (delivered.payload.isEmpty() && endsSession(delivered.message))
        simulator_.noteEndSent();
    if (lineLostAfter_ && outgoing_.empty()) {
        loseLine();
        return;
    }
    if (dropPending_ && outgoing_.empty()) {
        dropCall();
        return;
    }
    if (noticeBehind_ && outgoing_.empty() && !noticesDue_.empty()) {
        // The notice is announced at once: the program's acknowledgement of the last frame meets it.
        noticeBehind_ = false;
        answerOver();
        return;
    }
    if (delivered.managerAcks) {
        state_ = State::AwaitingManagerAck;
        return;
    }
    if (outgoing_.empty()) {
        state_ = State::Idle;
        answerOver();
    } else {
        sendEnq();
    }
}

// What was written before (the ACK of the program's last frame) has gone.
void SerialPeer::loseLine()
{
    lineLostAfter_ = false;
    lost_ = true;
    outgoing_.clear();
    noticesDue_.clear();
    frameBuffer_.clear();
    state_ = State::Idle;
    simulator_.noteEndSent();
}

void SerialPeer::revive()
{
    lost_ = false;
}

void SerialPeer::announce(const Message& notice)
{
    noticesDue_.push_back(notice);
    if (state_ == State::Idle && outgoing_.empty())
        answerOver();
}

void SerialPeer::answerOver()
{
    if (noticesDue_.empty())
        return;
    for (const Message& due : std::exchange(noticesDue_, {})) {
        Outgoing notice{due, false};
        notice.unasked = true;
        outgoing_.push_back(notice);
    }
    outcome_ = Outcome::Accept;
    resends_ = 0;
    sendEnq();
}

void SerialPeer::keepUnasked()
{
    for (auto frame = outgoing_.rbegin(); frame != outgoing_.rend(); ++frame) {
        if (frame->unasked)
            noticesDue_.push_front(frame->message);
    }
}

} // namespace sim
