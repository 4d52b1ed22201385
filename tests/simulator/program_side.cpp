/*
 * Plays the program's end of the connection to the simulated system, over TCP or a serial line.
 * Both links turn incoming bytes into parsed messages in heard_ through their own pump(), and the
 * shared waitFor() keeps calling it until a condition holds or the time is up. Nothing is read
 * between such calls, so a caller has to wait or settle to hear anything. The serial link also
 * negotiates each frame, which makes its send() a waiting call that reads while it writes.
 */
#include "program_side.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace programside {
namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kEnq = 0x05;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr int kSize = int(std::tuple_size_v<sim::Message>);
// A handshake byte the system does not give within this long is not coming.
constexpr int kHandshakeMs = 300;

QByteArray bytesOf(const sim::Message& message)
{
    return QByteArray(reinterpret_cast<const char*>(message.data()), kSize);
}

// The caller must provide at least kSize bytes. A message that does not parse is dropped without a
// trace in heard_.
void take(std::vector<sim::Received>& heard, const char* bytes)
{
    if (const auto frame = sim::parseMessage(sim::fromBytes(reinterpret_cast<const std::uint8_t*>(bytes))))
        heard.push_back(*frame);
}

class LanLink : public Link {
public:
    explicit LanLink(std::uint16_t port)
    {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        // A connection that does not come in time is not reported here; send() then returns false.
        waitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }

    bool send(const sim::Message& message) override
    {
        if (socket_.state() != QAbstractSocket::ConnectedState)
            return false;
        socket_.write(bytesOf(message));
        socket_.flush();
        return true;
    }

    bool closed() const override { return socket_.state() == QAbstractSocket::UnconnectedState; }

private:
    void pump() override
    {
        inbox_ += socket_.readAll();
        // TCP delivers a stream without message borders: one and a half messages yield one here,
        // and the half stays in inbox_ for the next call.
        while (inbox_.size() >= kSize) {
            take(heard_, inbox_.constData());
            inbox_.remove(0, kSize);
        }
    }

    QTcpSocket socket_;
    QByteArray inbox_;
};

// The framing of a serial line: STX, two length bytes, the payload, an XOR of the length and
// payload bytes, ETX; each frame announced by ENQ and taken with ACK.
class SerialLink : public Link {
public:
    explicit SerialLink(const QString& device)
    {
        // Without O_NONBLOCK the read in pump() would hang on a silent line, and waitFor() could
        // not keep its bound.
        fd_ = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Raw mode keeps the terminal driver from acting on control bytes; ETX, for one, is the
        // usual interrupt character.
        termios settings{};
        ::tcgetattr(fd_, &settings);
        ::cfmakeraw(&settings);
        ::tcsetattr(fd_, TCSANOW, &settings);
    }
    ~SerialLink() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool send(const sim::Message& message) override
    {
        // The waits in sendFrame() run pump(), which must not start an acknowledgement in the
        // middle of this frame. One that falls due stays in ackDue_ until a later pump().
        sending_ = true;
        const bool sent = sendFrame(bytesOf(message));
        sending_ = false;
        return sent;
    }

    bool closed() const override { return false; }

private:
    // A NAK or a frame of the system's costs one of the ten tries; a handshake that times out ends
    // the send at once.
    bool sendFrame(const QByteArray& payload)
    {
        for (int tries = 0; tries < 10; ++tries) {
            // The system's own frame announced as ours was goes first; ours is announced again,
            // unless the system's was its logout or another PC's notice: nothing more goes.
            const std::size_t heardBefore = heard_.size();
            // The counters only rise, so progress is measured against this value: from 4, the
            // count 5 means the ENQ was answered and 6 that the frame was taken.
            const int acksBefore = acks_;
            write(QByteArray(1, char(kEnq)));
            if (!waitFor([&] { return acks_ > acksBefore || (heard_.size() > heardBefore && !receiving_); },
                         kHandshakeMs))
                return false;
            // No ACK came, so the wait ended because the system's own frame was heard.
            if (acks_ == acksBefore) {
                if (std::any_of(heard_.begin() + std::ptrdiff_t(heardBefore), heard_.end(),
                                [](const sim::Received& frame) { return isLogout(frame) || isOtherPcNotice(frame); }))
                    return false;
                continue;
            }
            // Taken after the announcement, so that just a NAK for this frame leads to another
            // try.
            const int naksBefore = naks_;
            write(frameOf(payload));
            if (!waitFor([&] { return acks_ > acksBefore + 1 || naks_ > naksBefore; }, kHandshakeMs))
                return false;
            if (acks_ > acksBefore + 1)
                return true;
        }
        return false;
    }

    // The payload 01 02 becomes 02 00 02 01 02 01 03: the length goes high byte first, and the
    // check is 00 ^ 02 ^ 01 ^ 02 = 01.
    static QByteArray frameOf(const QByteArray& payload)
    {
        QByteArray frame;
        frame.append(char(kStx));
        frame.append(char((payload.size() >> 8) & 0xFF));
        frame.append(char(payload.size() & 0xFF));
        frame.append(payload);
        std::uint8_t check = 0;
        // Starts at 1 because STX is not part of the check.
        for (qsizetype i = 1; i < frame.size(); ++i)
            check ^= std::uint8_t(frame[i]);
        frame.append(char(check));
        frame.append(char(kEtx));
        return frame;
    }

    void write(const QByteArray& bytes)
    {
        for (qsizetype at = 0; at < bytes.size();) {
            // A non-blocking write may take just part of the bytes, so the loop goes on from where
            // it stopped.
            const ssize_t written = ::write(fd_, bytes.constData() + at, size_t(bytes.size() - at));
            if (written > 0)
                at += written;
            else
                QThread::msleep(1);
        }
    }

    void pump() override
    {
        char buffer[4096];
        for (ssize_t count; (count = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t i = 0; i < count; ++i)
                byte(std::uint8_t(buffer[i]));
        }
        // A reply's last frame is acknowledged with a message of the program's.
        if (ackDue_ && !sending_ && !receiving_) {
            const sim::Received frame = *ackDue_;
            // Cleared before the send, since reading during the send may store a newer frame here
            // that a later reset would lose.
            ackDue_.reset();
            send(acknowledgementOf(frame));
        }
    }

    void byte(std::uint8_t value)
    {
        // Inside a frame the values of ENQ, ACK and NAK are plain data and must not reach the
        // handshake below.
        if (receiving_) {
            frameByte(value);
            return;
        }
        if (value == kEnq) {
            // Answered even while a send of ours waits for its own ACK; this is how the system's
            // frame gets ahead.
            write(QByteArray(1, char(kAck)));
            receiving_ = true;
            frame_.clear();
        } else if (value == kAck) {
            ++acks_;
        } else if (value == kNak) {
            ++naks_;
        }
    }

    void frameByte(std::uint8_t value)
    {
        // Bytes before STX are skipped, so frame_ begins with STX once it holds anything.
        if (frame_.isEmpty() && value != kStx)
            return;
        frame_.append(char(value));
        if (frame_.size() < 3)
            return;
        const int length = std::uint8_t(frame_[1]) * 256 + std::uint8_t(frame_[2]);
        // Five bytes surround the payload: STX, two for the length, the check and ETX. A payload
        // of 2 is complete at 7 bytes.
        if (frame_.size() < length + 5)
            return;
        receiving_ = false;
        const QByteArray payload = frame_.mid(3, length);
        // Rebuilding the frame tests the check byte and ETX in one comparison. After a NAK the
        // system has to announce again with ENQ.
        if (frameOf(payload) != frame_) {
            write(QByteArray(1, char(kNak)));
            return;
        }
        write(QByteArray(1, char(kAck)));
        // A payload too short for a message has already been acknowledged as a frame, but is not
        // passed on.
        if (payload.size() < kSize)
            return;
        take(heard_, payload.constData());
        const sim::Received& frame = heard_.back();
        // Frames without data get no acknowledgement message, nor do those of the session.
        if (frame.code == sim::kCodeLast && frame.msgId != sim::kSessionId && frame.data.size() > 0)
            ackDue_ = frame;
    }

    int fd_ = -1;
    bool receiving_ = false;
    bool sending_ = false;
    QByteArray frame_;
    // Never reset; sendFrame() compares them with the values it noted before.
    int acks_ = 0;
    int naks_ = 0;
    std::optional<sim::Received> ackDue_;
};

} // namespace

sim::Message readOf(int msgId)
{
    return sim::makeMessage(msgId, 0xFF, 1, sim::kCodeLast);
}

sim::Message uploadOf(int msgId, int sequence, bool last, const QByteArray& data)
{
    sim::Message message = sim::makeMessage(msgId, 0xFF, sequence, last ? sim::kCodeLast : sim::kCodeMore, data);
    // The kind of upload travels in byte 3, which is written once the message is built.
    message[3] = kUploadSheet;
    return message;
}

// Repeats the frame's message number and sequence and carries no data.
sim::Message acknowledgementOf(const sim::Received& frame)
{
    return sim::makeMessage(frame.msgId, 0xFF, frame.sequence, sim::kCodeAck);
}

bool isLogout(const sim::Received& frame)
{
    return frame.msgId == sim::kSessionId && frame.subIndex == 0 && frame.code == sim::kCodeLast;
}

bool isOtherPcNotice(const sim::Received& frame)
{
    return frame.msgId == sim::kSessionId && frame.code == sim::kCodeOtherUser;
}

bool Link::waitFor(const std::function<bool()>& done, int boundMs)
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        // Input is read before the condition is tested, and the condition before the clock, so
        // bytes that have already arrived count even with a bound of 0.
        pump();
        if (done())
            return true;
        if (since.elapsed() > boundMs)
            return false;
        // The TCP socket makes progress through Qt's event loop, which does not run by itself
        // while this loop holds the thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

void Link::settle(int ms)
{
    // The condition never holds, so the whole time passes while input is read and due serial
    // acknowledgements go out.
    waitFor([] { return false; }, ms);
}

std::unique_ptr<Link> connectLan(std::uint16_t port)
{
    return std::make_unique<LanLink>(port);
}

std::unique_ptr<Link> openSerial(const QString& device)
{
    return std::make_unique<SerialLink>(device);
}

} // namespace programside
