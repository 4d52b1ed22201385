// Serial framing and handshakes on the direct cable and the modem line.

#include "core/wait.h"
#include "link/comm_log.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "link/link_reader.h"
#include "shellstate/shell_globals.h"

#include <chrono>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using namespace linkimpl;

namespace {

constexpr int kTimedOut = -1;
constexpr int kOutputDrainMs = 5000;
// The other side answers a handshake within a character time or two. Its answer is watched for
// on the port itself this long before the event loop takes over the wait: a pass of the loop
// for every handshake byte took longer than the line's own turnaround, and a paint that came
// due in it held up the answer. The user interface waits no longer than this for its turn.
constexpr int kQuickAnswerMs = 1;
// The first part of that watch keeps the core awake: a core gone idle can take as long to wake
// for each handshake byte as the other side takes to answer. The spin gives way to any other thread ready to run on the core (the driver's own hand-over).
constexpr std::chrono::microseconds kAnswerSpin{300};

int gStepTimeouts = 0;
std::optional<FrameAnswer> gUnconfirmedBy;

QSerialPort& port()
{
    return Link().sioSocket;
}

// Each step waits 5 s, counted anew from the last byte received.
void startStepTimer()
{
    restartTimer(Link().tmrSioLink);
    gbSerialTimeout = false;
}

// Bytes the driver holds for the program, not yet read; -1 when it cannot tell.
int bytesWaiting([[maybe_unused]] QSerialPort& sio)
{
#ifdef Q_OS_UNIX
    int waiting = 0;
    if (::ioctl(int(sio.handle()), FIONREAD, &waiting) != 0)
        return -1;
    return waiting;
#else
    return -1;
#endif
}

// The driver is flushed only when bytes wait: its flush took 15-20 us on a pseudo-terminal,
// ahead of the first byte of every frame the program sends.
void discardInput()
{
    QSerialPort& sio = port();
    if (sio.bytesAvailable() > 0 || bytesWaiting(sio) != 0)
        sio.clear(QSerialPort::Input);
}

// Bytes already handed to the driver count as sent: on a pseudo-terminal a driver flush
// would throw away what the other side simply has not read yet.
void discardOutput()
{
    if (port().bytesToWrite() > 0)
        port().clear(QSerialPort::Output);
}

// A received frame's ACK held back to go out in one write with the ENQ the program sends right
// behind it: a UART sends the two back to back, and the system wakes once for them.
bool gAckHeld = false;

// Bytes go straight to the driver when nothing of the port's own waits before them: its buffer
// would watch the line for room and stop watching again, two wake-ups of the event loop for
// every handshake byte. What the driver does not take at once goes through the buffer.
void writeToPort(const std::uint8_t* bytes, std::size_t count)
{
    QSerialPort& sio = port();
    const char* data = reinterpret_cast<const char*>(bytes);
#ifdef Q_OS_UNIX
    if (sio.isOpen() && sio.bytesToWrite() == 0) {
        const ssize_t written = ::write(int(sio.handle()), data, count);
        if (written > 0) {
            data += written;
            count -= std::size_t(written);
        }
    }
#endif
    if (count == 0)
        return;
    sio.write(data, qint64(count));
    sio.flush();
}

void writeBytes(const std::uint8_t* bytes, std::size_t count)
{
    if (!std::exchange(gAckHeld, false)) {
        writeToPort(bytes, count);
        return;
    }
    std::vector<std::uint8_t> joined{ACK};
    joined.insert(joined.end(), bytes, bytes + count);
    writeToPort(joined.data(), joined.size());
}

void sendHeldAck()
{
    if (std::exchange(gAckHeld, false))
        writeToPort(&ACK, 1);
}

// Logged now, where it stands on the line.
void holdAck()
{
    gAckHeld = true;
    LogFrame(kLogSent, &ACK, 1);
}

void sendControl(std::uint8_t byte)
{
    discardOutput();
    writeBytes(&byte, 1);
    LogFrame(kLogSent, &byte, 1);
}

// Returns once bytes wait to be read, the port fails or the spin is over. The count of bytes
// waiting is read, not the port polled: a poll sleeps until the driver has handed over the bytes
// under way, and the core goes idle meanwhile.
void spinForAnswer(QSerialPort& sio)
{
    const auto end = std::chrono::steady_clock::now() + kAnswerSpin;
    do {
        if (bytesWaiting(sio) != 0)
            return;
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < end);
}

// What a wait of the line is for: the other side's answer to what the program just sent, or the
// rest of a frame under way (on a slow line, bytes that come one by one).
enum class LineWait { Answer, Rest };

// Whether received bytes wait to be read; false when the step timer fired (or the port closed)
// first. Bytes already there are taken without a pass of the event loop, and so is an answer
// that comes at once. A held ACK goes out before any wait for the other side.
bool waitReceived(LineWait awaited)
{
    sendHeldAck();
    QSerialPort& sio = port();
    const auto received = [&sio] { return sio.isOpen() && sio.bytesAvailable() > 0; };
    if (!received() && awaited == LineWait::Answer && sio.isOpen()) {
        spinForAnswer(sio);
        sio.waitForReadyRead(kQuickAnswerMs);
    }
    if (!received())
        yieldUntil([&received] { return gbSerialTimeout || !LinkUp() || received(); });
    if (received())
        return true;
    Link().tmrSioLink.setEnabled(false);
    if (gbSerialTimeout)
        ++gStepTimeouts;
    return false;
}

// The next received byte, or kTimedOut when the step timer fired (or the port closed).
int waitByte()
{
    char byte = 0;
    if (!waitReceived(LineWait::Answer) || !port().getChar(&byte))
        return kTimedOut;
    Link().tmrSioLink.setEnabled(false);
    return std::uint8_t(byte);
}

// Feeds the bytes received so far to the frame, up to its end: what follows it stays for the
// next step.
SerialFrameReceiver::Step feedReceived(SerialFrameReceiver& receiver)
{
    QSerialPort& sio = port();
    SerialFrameReceiver::Step step = SerialFrameReceiver::Step::Waiting;
    char byte = 0;
    while (step == SerialFrameReceiver::Step::Waiting && sio.bytesAvailable() > 0 && sio.getChar(&byte))
        step = receiver.feed(std::uint8_t(byte));
    return step;
}

int waitLoggedByte()
{
    const int byte = waitByte();
    if (byte != kTimedOut) {
        const std::uint8_t received = std::uint8_t(byte);
        LogFrame(kLogReceived, &received, 1);
    }
    return byte;
}

// Whether a frame met by `answer` in place of its ACK goes again: a NAK took nothing; after silence
// or the system's announcement the system may hold it, and `unconfirmed` decides.
bool goesAgain(FrameAnswer answer, FrameUnconfirmed unconfirmed)
{
    if (answer == FrameAnswer::Refused || unconfirmed == FrameUnconfirmed::SendAgain)
        return true;
    return unconfirmed == FrameUnconfirmed::GiveUpWhenAnnounced && answer == FrameAnswer::Silent;
}

} // namespace

int SerialStepTimeouts()
{
    return gStepTimeouts;
}

std::optional<FrameAnswer> SerialFrameUnconfirmedBy()
{
    return gUnconfirmedBy;
}

bool SendEnqWaitAck()
{
    for (int attempt = 0; attempt < LINK_TRIES; ++attempt) {
        startStepTimer();
        sendControl(ENQ);
        for (;;) {
            const int byte = waitLoggedByte();
            if (byte == ACK)
                return true;
            if (byte == ENQ) {
                // Both sides announced a frame at once: the system's goes first, to the reader
                // under way (an upload's answer to an earlier message) or to the session.
                TakeAnnouncedFrame({.enqRead = true});
                // Another PC's notice or the system's logout came first: nothing more goes.
                if (SendingBarredBy() != LINK_OK)
                    return false;
            }
            if (byte == kTimedOut || byte == NAK || byte == ENQ)
                break;
            startStepTimer();
        }
        if (!LinkUp())
            return false;
        yieldOnce();
    }
    return false;
}

FrameAnswer SendFrameWaitAck(const std::vector<std::uint8_t>& frame)
{
    QSerialPort& sio = port();
    discardOutput();
    writeBytes(frame.data(), frame.size());
    waitUntil([&sio] { return !sio.isOpen() || sio.bytesToWrite() == 0; }, kOutputDrainMs);
    LogFrame(kLogSent, frame.data(), frame.size());
    startStepTimer();
    for (;;) {
        const int byte = waitLoggedByte();
        if (byte == ACK)
            return FrameAnswer::Taken;
        if (byte == NAK)
            return FrameAnswer::Refused;
        if (byte == ENQ)
            return FrameAnswer::Announced;
        if (byte == kTimedOut)
            return FrameAnswer::Silent;
        startStepTimer();
    }
}

bool WaitEnqSendAck()
{
    startStepTimer();
    for (;;) {
        const int byte = waitLoggedByte();
        if (byte == kTimedOut)
            return false;
        if (byte == ENQ) {
            sendControl(ACK);
            return true;
        }
        startStepTimer();
    }
}

// The step timer counts anew after every read of the bytes that came, not after each byte.
bool ReceiveSerialFrame(std::vector<std::uint8_t>& message, int maxPayload, const AnsweredAtOnce& answeredAtOnce)
{
    startStepTimer();
    SerialFrameReceiver receiver(maxPayload);
    SerialFrameReceiver::Step step = SerialFrameReceiver::Step::Waiting;
    LineWait awaited = LineWait::Answer;
    while (step == SerialFrameReceiver::Step::Waiting && waitReceived(awaited)) {
        awaited = LineWait::Rest;
        step = feedReceived(receiver);
        if (step == SerialFrameReceiver::Step::Waiting)
            startStepTimer();
    }
    Link().tmrSioLink.setEnabled(false);
    if (step == SerialFrameReceiver::Step::Good || step == SerialFrameReceiver::Step::BadChecksum)
        LogFrame(kLogReceived, receiver.frame().data(), receiver.frame().size());
    if (step != SerialFrameReceiver::Step::Good) {
        sendControl(NAK);
        return false;
    }
    message = receiver.payload();
    message.resize(message.size() + FRAME_OVERHEAD, 0);
    if (answeredAtOnce && answeredAtOnce(message))
        holdAck();
    else
        sendControl(ACK);
    return true;
}

SerialFrameTaken TakeAnnouncedFrame(const SerialFrameRead& how)
{
    if (how.enqRead)
        sendControl(ACK);
    else if (!WaitEnqSendAck())
        return {};
    std::vector<std::uint8_t> received;
    if (!ReceiveSerialFrame(received, how.maxPayload, how.answeredAtOnce))
        return {true, std::nullopt};
    if (how.keep && how.keep(received))
        return {true, FrameWent::Answer};
    return {true, DeliverFrame(ReadFrame(toMessage(received), true))};
}

bool SendSerialFrame(const std::vector<std::uint8_t>& message, FrameUnconfirmed unconfirmed)
{
    const std::vector<std::uint8_t> frame = BuildSerialFrame(message.data(), message.size());
    gUnconfirmedBy.reset();
    for (int attempt = 0; attempt < LINK_TRIES; ++attempt) {
        discardInput();
        if (!SendEnqWaitAck())
            break;
        const FrameAnswer answer = SendFrameWaitAck(frame);
        if (answer == FrameAnswer::Taken)
            return true;
        if (answer != FrameAnswer::Refused)
            gUnconfirmedBy = answer;
        if (!goesAgain(answer, unconfirmed))
            return false;
    }
    // A logout counts as sent even on a dead line: the connection ends either way.
    return message.size() > 2 && message[1] == 0xFE && message[2] == SUB_LOGOUT;
}
