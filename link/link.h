#pragma once
// The system link: serial framing and handshakes, connecting, login and logout, requests
// with reply collection, idle timers. Every routine works on LinkController::current();
// an exchange returns how it ended to its caller (a link state, link_globals.h).

#include "link/link_globals.h"
#include "link/link_message.h"
#include "link/serial_frame.h"
#include "link/session_events.h"

#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Serial framing and handshakes. None of them shows a message.
// What a frame whose own ACK did not come within a step means: the other side may have taken it.
enum class FrameUnconfirmed { SendAgain, GiveUp };
// Announces and sends a frame, again after a NAK; after a frame met silence, again only where
// `unconfirmed` says so (an upload message the system may have taken is never sent again alone).
bool SendSerialFrame(const std::vector<std::uint8_t>& message,
                     FrameUnconfirmed unconfirmed = FrameUnconfirmed::SendAgain);
// Whether the last SendSerialFrame gave up on a frame that met silence (FrameUnconfirmed::GiveUp).
bool SerialFrameUnconfirmed();
bool SendEnqWaitAck();
bool SendFrameWaitAck(const std::vector<std::uint8_t>& frame);
bool WaitEnqSendAck();
// Whether the program sends a frame of its own (SendSerialFrame) right behind a received one.
using AnsweredAtOnce = std::function<bool(const std::vector<std::uint8_t>& received)>;
// True with the payload followed by five zero bytes in `message` when a good frame arrived.
// When answeredAtOnce holds for it, its ACK goes out in one write with the ENQ that follows.
bool ReceiveSerialFrame(std::vector<std::uint8_t>& message, int maxPayload = MAX_FRAME_PAYLOAD,
                        const AnsweredAtOnce& answeredAtOnce = {});
// How many handshake steps so far ended at the step time-out: the line was silent longer than
// a step, long enough for the system to give up what it was gathering.
int SerialStepTimeouts();
// A received serial frame (its payload and the five zero bytes behind it) that is a session
// message, handed to the session (TakeFrameOutsideExchange): true when it was one of its events
// (another PC's notice, the system's logout).
bool TakeSerialSessionFrame(const std::vector<std::uint8_t>& received);

// Opening, login, take-over, logout and closing.
// How a connection ended: on-line, or the link state of the login or of the first read that
// did not go through.
struct LoginOutcome {
    bool onLine = false;
    std::uint8_t state = LINK_OK;
    // A first read after the login did not go through: silent (the link closed); the command
    // that called ConnectAndLogin tells it through RequestWentThrough.
    bool firstReadEnded = false;
    explicit operator bool() const { return onLine; }
};
// Connects and logs in, then makes the first reads; the session goes on-line when they went
// through.
LoginOutcome ConnectAndLogin();
bool OpenLink();
// A session message of the system (the login reply, its logout) taken by the link: LINK_LOGGED_OUT
// for the system's logout while on-line, the login's outcome for a login reply, LINK_OK for a
// frame that is neither.
std::uint8_t HandleLoginReply(const TLinkMessage& message);
void CloseLink();
bool DialRemoteModem();

// A reply that could not be stored in the configuration database (LINK_NOT_STORED), and the
// same when the disk is full.
constexpr std::int16_t kTextReplyNotStored = 9927;
constexpr std::int16_t kTextReplyNotStoredDiskFull = 9956;
// The text of why the last reply was not stored; the store that failed sets it.
std::int16_t ReplyNotStoredText();
void SetReplyNotStoredText(std::int16_t textId);

// Requests and reply collection.
// Sends a request and collects its reply; returns the outcome (a link state).
std::uint8_t RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text);
// The link state a result code of a received frame stands for (ResultCodeOf: on a serial line
// also 0x00-0x03); none for a data frame.
std::optional<std::uint8_t> ResultStateOf(std::uint8_t code, bool serial);

// While one lives, a request that fails is not told by the link: its caller tells what the
// failure means to it (an upload's read-back). An end of the session meanwhile stays the session's.
class RequestEndToldByCaller {
public:
    RequestEndToldByCaller();
    ~RequestEndToldByCaller();
    static bool active();
    RequestEndToldByCaller(const RequestEndToldByCaller&) = delete;
    RequestEndToldByCaller& operator=(const RequestEndToldByCaller&) = delete;
};
// Whether the LAN socket is connected (the only state in which it sends).
bool LanSocketOpen();
// What a LAN send awaits. Another user's notice before any frame of a reply is its answer
// (LINK_OTHER_USER); one in an upload message's wait ends that wait (LINK_OTHER_USER): another PC
// holds the system and nothing more goes to it.
enum class LanWait { None, Reply, Acknowledgement };
// Waits for the LAN event a send awaits (reply, acknowledgement, time-out); a socket that
// closes meanwhile ends the wait with LINK_LOST. Used after every LAN send that expects an answer.
// Once a request's wait is over, nothing more of its reply is taken. Returns how the wait
// ended: the request's outcome, or for an acknowledgement LINK_OK (the answer itself is taken
// from LanUploadAnswers), LINK_FAILED at the time-out, LINK_LOST, LINK_LOGGED_OUT,
// LINK_OTHER_USER.
std::uint8_t WaitLanAnswer(LanWait answer);
// The answers to the upload of one table on the LAN: every result code that comes for its id,
// whenever it comes (inside the wait of a message, in the pause after one, after a time-out),
// kept in order for the upload to take; one inside a wait ends that wait. One lives while the
// table goes.
class LanUploadAnswers {
public:
    explicit LanUploadAnswers(std::int16_t msgId);
    ~LanUploadAnswers();
    // The oldest answer not yet taken, as a link state (LINK_OK for an acknowledgement).
    std::optional<std::uint8_t> take();
    bool empty() const { return states_.empty(); }
    // How many came so far.
    int arrivals() const { return arrivals_; }
    // The current upload's answers, when message msgId is what it sends.
    static LanUploadAnswers* forMessage(std::int16_t msgId);
    void add(std::uint8_t state);
    LanUploadAnswers(const LanUploadAnswers&) = delete;
    LanUploadAnswers& operator=(const LanUploadAnswers&) = delete;

private:
    std::int16_t msgId_;
    std::deque<std::uint8_t> states_;
    int arrivals_ = 0;
    LanUploadAnswers* previous_;
};
// Adds received LAN bytes to the reassembly buffer; returns the messages of a completed batch.
std::vector<TLinkMessage> GatherLanBytes(const std::uint8_t* bytes, std::size_t count);

// Losing the link while on-line ends the on-line mode once the running routine is over.
// ReportLinkLost shows the lost-link message of an exchange (text 2227, 9191; title 2228);
// NoteLinkLost notes a loss the user has been told of already, or not yet (then the end of
// the on-line mode tells it).
void ReportLinkLost();
void NoteLinkLost(bool reportedToUser);
// Whether a serial port's error means its device is gone.
bool IsSerialDeviceGone(QSerialPort::SerialPortError error);

// Idle timers: off before and on after every exchange while on-line; nothing on a LAN link, and
// never off-line.
void EnableIdleTimers(bool enabled);
