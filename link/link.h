#pragma once
// The system link: serial framing and handshakes, connecting, login and logout, requests
// with reply collection, idle timers. Every routine works on LinkController::current();
// an exchange returns how it ended to its caller (a link state, link_globals.h).

#include "link/link_globals.h"
#include "link/frame_reading.h"
#include "link/link_message.h"
#include "link/link_reader.h"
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
// How the system answered a frame written to it: its ACK, its NAK, silence, or its own ENQ in
// place of the ACK (its frame announced, the ENQ read).
enum class FrameAnswer { Taken, Refused, Silent, Announced };
// What becomes of a frame met by silence or by the system's announcement in place of its ACK (the
// system may have taken it): it goes again; it never goes again alone (an upload message); or it
// goes again after silence only, the announced frame read first (a program-file piece).
enum class FrameUnconfirmed { SendAgain, GiveUp, GiveUpWhenAnnounced };
// Announces and sends a frame, again after a NAK; after silence or the system's announcement in
// place of its ACK, again only where `unconfirmed` says so.
bool SendSerialFrame(const std::vector<std::uint8_t>& message,
                     FrameUnconfirmed unconfirmed = FrameUnconfirmed::SendAgain);
// Where the last SendSerialFrame that did not go through wrote its frame, what last met it in
// place of its ACK (the system may have taken the frame): silence, or the system's announcement
// (where GiveUp or GiveUpWhenAnnounced gave up at it, the caller reads the announced frame:
// TakeAnnouncedFrame with enqRead, or its own reader). None where the system cannot have taken it.
std::optional<FrameAnswer> SerialFrameUnconfirmedBy();
bool SendEnqWaitAck();
FrameAnswer SendFrameWaitAck(const std::vector<std::uint8_t>& frame);
bool WaitEnqSendAck();
// Whether the program sends a frame of its own (SendSerialFrame) right behind a received one.
using AnsweredAtOnce = std::function<bool(const std::vector<std::uint8_t>& received)>;
// True with the payload followed by five zero bytes in `message` when a good frame arrived.
// When answeredAtOnce holds for it, its ACK goes out in one write with the ENQ that follows.
bool ReceiveSerialFrame(std::vector<std::uint8_t>& message, int maxPayload = MAX_FRAME_PAYLOAD,
                        const AnsweredAtOnce& answeredAtOnce = {});
// How one frame the system announces on a serial line is read.
struct SerialFrameRead {
    bool enqRead = false;            // both sides announced at once: the system's ENQ was read
    int maxPayload = MSG_SIZE;
    AnsweredAtOnce answeredAtOnce;   // as ReceiveSerialFrame
    // A frame the caller takes itself (the program-file exchange's own), handed to no reader.
    std::function<bool(const std::vector<std::uint8_t>& received)> keep;
};
struct SerialFrameTaken {
    bool announced = false;          // an ENQ came within a step
    std::optional<FrameWent> went;   // none when no frame came whole; Answer when `keep` took it
};
// The one serial "read a frame and deliver it": the frame the system announces, acknowledged,
// received and handed to the link's one reader (DeliverFrame).
SerialFrameTaken TakeAnnouncedFrame(const SerialFrameRead& how = {});
// How many handshake steps so far ended at the step time-out: the line was silent longer than
// a step, long enough for the system to give up what it was gathering.
int SerialStepTimeouts();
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
// The login's outcome from its answer: the system's information stored, or why not.
std::uint8_t HandleLoginReply(const FrameRead& answer);
void CloseLink();
// Dials the modem site of gtComm.PhoneNumber: true once connected. A dial that fails is told, and
// closes the link and the communication log.
bool DialRemoteModem();

// A reply that could not be stored in the configuration database (LINK_NOT_STORED), and the
// same when the disk is full.
constexpr std::int16_t kTextReplyNotStored = 9927;
constexpr std::int16_t kTextReplyNotStoredDiskFull = 9956;
// The text of why the last reply was not stored; the store that failed sets it.
std::int16_t ReplyNotStoredText();
void SetReplyNotStoredText(std::int16_t textId);

// Requests and reply collection.
// Sends a request and collects its reply into the file; returns the outcome (a link state). A
// failure the link met itself (a lost link, silence, a reply the file did not take) is told.
std::uint8_t RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text);
// A table read back from the system: its reply as the system sent it, never stored; a failure is
// the caller's to tell.
struct ReadReply {
    std::uint8_t state = LINK_FAILED;
    std::vector<std::uint8_t> bytes;
};
ReadReply RequestTableBack(std::int16_t msgId);
// Waits after a LAN send until `answered` holds (LINK_OK), the wait's time-out passes
// (LINK_FAILED) or the socket closes (LINK_LOST). Every arrival restarts the time-out; the frames
// that come meanwhile go to the reader under way or to the session.
std::uint8_t WaitLanAnswer(const std::function<bool()>& answered);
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
// Whether the link can still carry anything: the LAN socket connected, or the serial port open
// with its device there.
bool LinkUp();

// Idle timers: off before and on after every exchange while on-line; nothing on a LAN link, and
// never off-line.
void EnableIdleTimers(bool enabled);
