#pragma once
// The switching system's side of the 80-byte message protocol: what it answers to each
// message of the configuration manager, and the script that makes it answer otherwise.
// Written independently of the program's own link code, so each checks the other.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim {

using Message = std::array<std::uint8_t, 80>;

constexpr int kAnyMessage = -1;

// How the system answers a message.
enum class Outcome {
    Accept,           // the normal answer: data, login reply, acknowledgement
    Ack,              // a bare acknowledgement (0xE1)
    AckKeepTable,     // an upload acknowledged, but the system keeps its old table
    NotAccepted,      // 0xE2
    NoSuchMmc,        // 0xE0
    Retry,            // 0xE3
    OtherUser,        // 0xEA with the other PC's address (in place of any answer)
    NoData,           // a login reply without system information
    ForcedLogout,     // the logout notice in place of the answer (an upload is not stored)
    // (An upload's notice after or behind the answer comes with its table's last message.)
    OtherUserAfter,   // the normal answer, then the other-user notice unasked
    LogoutAfter,      // the normal answer, then the logout notice unasked (serial: announced
                      // while the program announces its next message)
    OtherUserBehind,  // the normal answer with the other-user notice right behind it: LAN in
                      // one write; serial announced as soon as the last frame is delivered, before
                      // the program acknowledges it
    LogoutBehind,     // the same with the logout notice
    OtherUserAmid,    // a data reply with the other-user notice after its first frame (a reply
                      // of one frame: behind it)
    LogoutAmid,       // a data reply broken off by the logout notice after its first frame
    OtherUserAmidBreaksOff, // a data reply with the other-user notice after its first frame, and
                            // nothing more of it
    RefusedLogoutBehind,    // an upload message refused (0xE2) with the logout notice right behind it
    OtherUserThenAck, // LAN upload: the other-user notice first, the acknowledgement just after
    SessionFrameFirst, // a message 254 that is no notice (sub-index 2), then the normal answer
    Held,             // LAN: the normal answer, held until the test releases it
    LateAck,          // an upload: its table's last message taken (the table stored), the
                      // acknowledgement sent late, as an event of its own (Simulator::setLateAnswerDelay)
    LateAnswer,       // an upload message taken, its acknowledgement sent late as LateAck's
    RefusedAfterAck,  // an upload message acknowledged at once and then refused (0xE2) a moment
                      // later (Simulator::setStrayDelay): the system did not take it
    AckTwice,         // an upload message taken and acknowledged, and acknowledged again a moment
                      // later (Simulator::setStrayDelay)
    AckAgainAtAnnouncement, // serial: an upload message taken and acknowledged, its acknowledgement
                            // announced again as the program announces its next message (both sides
                            // at once, ours first), and that next message not taken (no answer)
    AckAgainAtNext,   // an upload message taken and acknowledged, and acknowledged again just before
                      // the answer to the table's next message (read in that message's wait); the last
                      // message's again before the answer to the next message of its id, whatever it
                      // is (the read-back's request)
    HandshakeLost,    // serial: an upload message taken and acknowledged, the handshake ACK of its
                      // frame lost on the line: the acknowledgement is announced in its place
    LateReply,        // a read (a request of a table): its reply sent late, as an event of its own
                      // (Simulator::setLateAnswerDelay)
    ReplyTwice,       // a read: its reply, and the whole reply again a moment later (Simulator::setStrayDelay)
    Silence,          // no answer at all
    DeadLine,         // serial: the line goes dead for longer than a step (nothing passes either
                      // way), and the system drops the upload it was gathering
    Garbage,          // noise bytes around the normal answer
    GarbageThenSilence, // noise bytes, then no answer at all
    BadChecksum,      // serial: every frame of the answer with a wrong check byte
    BadChecksumOnce,  // serial: the first frame sent once with a wrong check byte
    OverlongFrame,    // a frame longer than a message (serial) or a DataLength beyond 72 (LAN)
    DropMidReply,     // half the reply, then the connection drops (LAN) or the carrier is lost
};

// How the system ends a session in the middle of an exchange.
enum class Ending {
    Logout,     // its logout notice
    OtherPc,    // another PC's notice: another PC holds the system
    LineLost,   // LAN: the connection drops; serial: the line goes dead, nothing passes either way
};

// Where in the exchange of one message the system ends the session.
enum class EndAt {
    InPlaceOfAnswer,   // the message is not taken; the end comes in place of its answer
    BehindAnswer,      // the answer, the end right behind it (LAN: in the same write; serial:
                       // announced as the answer's last frame is delivered)
    AfterAnswer,       // the answer, the end a moment later as an event of its own (LAN: the
                       // notice gap, inside the program's pause; serial: as behind)
    AmidReply,         // a read's reply: the end after its first data frame (another PC's notice
                       // with the rest of the reply behind it; a logout or a lost line breaks it off)
};

// Rules consumed in order; a rule for one message id or for any message.
class Script {
public:
    // times 0: the rule stays for every later message.
    void add(int msgId, Outcome outcome, int times = 1);
    // A rule that only a read of msgId meets (a request of its table, as the read-back after an
    // upload): the upload messages of the id pass over it.
    void addRead(int msgId, Outcome outcome, int times = 1);
    void clear();
    // The next rule for msgId. A request (!upload) passes over the rules only an upload can meet
    // (a late or repeated acknowledgement, a refusal behind one): a read-back after an upload is
    // answered as any request. An upload message passes over the rules only a read can meet.
    Outcome take(int msgId, bool upload = true);
    // The same by a rule that names msgId only: rules for any message are left to the requests.
    Outcome takeNamed(int msgId);
    // A rule taken too early goes back to the front.
    void putBack(int msgId, Outcome outcome);

private:
    Outcome takeFirst(int msgId, bool anyMessage, bool upload = true);

    struct Rule {
        int msgId;
        Outcome outcome;
        int times;
        bool readsOnly = false;
    };
    std::deque<Rule> rules_;
};

// A received message as the system reads it.
struct Received {
    std::int64_t atNs = 0;       // when the system received it, on the simulator's own clock
    bool refused = false;        // an upload message the system refused: it took nothing of it
    int msgId = 0;
    std::uint8_t subIndex = 0;   // byte 2 as received
    std::uint8_t kind = 0;
    int sequence = 0;
    std::uint8_t code = 0;
    QByteArray data;
};

std::optional<Received> parseMessage(const Message& message);
Message fromBytes(const std::uint8_t* bytes);

// A message from the system: kind 0xF0, sub-index as given.
Message makeMessage(int msgId, std::uint8_t subIndex, int sequence, std::uint8_t code, const QByteArray& data = {});

// The data frames of a reply: frameDataSize bytes each, 0xFF on all but the last (0xEF).
std::vector<Message> replyFrames(int msgId, const QByteArray& data, int frameDataSize);

// Result codes as a serial line may send them (0x00-0x03 in place of 0xE0-0xE3).
std::uint8_t shortCode(std::uint8_t code);

constexpr std::uint8_t kCodeNoSuchMmc = 0xE0;
constexpr std::uint8_t kCodeAck = 0xE1;
constexpr std::uint8_t kCodeNotAccepted = 0xE2;
constexpr std::uint8_t kCodeRetry = 0xE3;
constexpr std::uint8_t kCodeOtherUser = 0xEA;
constexpr std::uint8_t kCodeLast = 0xEF;
constexpr std::uint8_t kCodeMore = 0xFF;
constexpr int kSessionId = 254;
constexpr int kKeepAliveId = 255;

// The answer the system gives to one message, before the transport adds its effects.
struct Answer {
    Outcome outcome = Outcome::Accept;
    std::vector<Message> frames;   // empty: nothing to send
    bool isDataReply = false;      // frames the manager acknowledges (every 24th and the last)
    int framesAhead = 0;           // leading frames of the system's own, not of the answer
    // Each sent as an event of its own, its time (real ms) after the message: a late or slow
    // answer, or a result code that follows the answer.
    struct Later {
        Message frame;
        int ms;
    };
    std::vector<Later> later;
    std::optional<Message> noticeAfter;   // sent unasked once the answer is over
    bool noticeBehind = false;            // the notice goes right behind the last frame
    bool lineLost = false;                // the line is lost once the answer is over, at the moment
                                          // a notice would go (noticeBehind)
    bool ackLost = false;                 // serial: the line loses the handshake ACK of the message
};

} // namespace sim
