#pragma once
// A simulated Corvanta 100 switching system for tests and for trying the program without
// the hardware. It listens on loopback TCP (the configuration port and the take-over port)
// and on a pseudo-terminal pair (a direct cable, or a modem that answers AT commands),
// speaks the message protocol from the system's side, and keeps its configuration in a
// database of its own. A Script makes it answer with any outcome of the link.

#include "program_files.h"
#include "sim_protocol.h"
#include "sim_store.h"
#include "sim_tables.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <map>
#include <tuple>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sim {

class LanPeer;
class ProgramPort;
class SerialPeer;

enum class Transport { Lan, Serial };

// Which next message of an id a frame of the system's own goes ahead of the answer to.
enum class AheadOf {
    AnyMessage,          // any message of the configuration link
    UploadMessage,       // an upload message (not a read of the table)
    UploadStart,         // an upload's first message only
    ProgramFileMessage,  // a message of the program-file exchange on the serial line
};

class Simulator : public QObject {
public:
    // Opens (or creates) the simulator's database at dbPath.
    explicit Simulator(const QString& dbPath, QObject* parent = nullptr);
    ~Simulator() override;

    // Listens on 127.0.0.1 at the ports of the settings (0 picks a free port) and opens the
    // pseudo-terminal. False when a port or the terminal cannot be opened.
    bool start();

    std::uint16_t sessionPort() const;
    std::uint16_t takeoverPort() const;
    // The program-file port (setting "program_port", 5003 by default); 0 when it could not be
    // opened, which leaves the configuration link working.
    std::uint16_t programPort() const;
    QString serialDevice() const;   // the terminal the program opens as its serial port

    Store& store() { return *store_; }
    // The program memory: its stored files, the scripted answers and what the PC sent.
    ProgramFiles& programFiles() { return programFiles_; }
    // Replies after an upload's data come this long apart (real milliseconds, setting
    // "program_reply_gap_ms").
    int programReplyGap() const;
    Script& script() { return script_; }

    // The definitions database whose message map says which table a message carries; kept in
    // the settings for the next run. Without it only the raw replies of the store are served.
    void setMessageMap(const QString& definitionsPath);
    // Loads the configuration tables from a configuration database (a template).
    void loadConfiguration(const QString& path) { store_->loadConfiguration(path); }
    // Works out the reply to every message of the map now, as the system answers from its
    // memory; a change to the store drops them again.
    void prepareReplies();

    // Another PC holds the system: connections to the session port are told its address
    // until a logout on the take-over port takes the system over. Empty: nobody else.
    void setOtherUser(const QString& address);
    QString otherUser() const { return otherUser_; }
    // Whether the take-over port accepts connections.
    void setTakeoverListening(bool listening);
    // The next LAN bytes go out in pieces of these sizes, one write each.
    void setLanPieces(std::vector<int> sizes);
    // How long after the answer a notice of OtherUserAfter or LogoutAfter goes on the LAN, in real
    // milliseconds (1 by default).
    void setLanNoticeGap(int ms);
    // The serial line is a modem (AT commands, dialling, escape) or a direct cable.
    void setModem(bool modem);
    // What the modem answers to a dial command, piece by piece; empty: no answer.
    void setDialAnswer(const QStringList& pieces);
    // How long after an upload message its late acknowledgement (LateAck, LateAnswer) goes, in
    // real milliseconds (setting "late_answer_ms"). By default 2.5 s after the program's wait
    // for it is over (15 s on the LAN, a 5 s step on a serial line), on the current time scale.
    void setLateAnswerDelay(int ms);
    // Every answer to an upload message goes this long after the message (real ms; 0, the
    // default: at once), as a system slower than the program's pause.
    void setUploadAnswerDelay(int ms) { uploadAnswerDelay_ = ms; }
    // How long after the first answer the second goes (real ms, 1 by default): the refusal of
    // RefusedAfterAck, the repeated acknowledgement of AckTwice, the repeated reply of ReplyTwice.
    // Later than the program's pause, a repeated acknowledgement of a table's last message comes
    // in the read-back's wait.
    void setStrayDelay(int ms) { strayDelay_ = ms; }
    // Each answer to an upload message of msgId is followed `ms` (real) after the message by
    // `frame`, as an event of its own: another table's late answer, in the program's pause.
    void sendAfterEachAnswer(int msgId, const Message& frame, int ms) { afterEachAnswer_ = {msgId, frame, ms}; }
    // Answers sent later (late, slow, behind an acknowledgement) whose time has not yet come.
    int answersDue() const { return answersDue_; }
    void noteAnswerDue(int change) { answersDue_ += change; }
    // Serial result codes as 0x00-0x03 in place of 0xE0-0xE3.
    void setSerialShortCodes(bool shortCodes) { serialShortCodes_ = shortCodes; }
    bool serialShortCodes() const { return serialShortCodes_; }
    // A table's reply gives its records in the reverse of the order they came in, as a system that
    // keeps a table by its own key answers a table uploaded in another order.
    void setRepliesReversed(bool reversed);
    // Sends the logout notice on the newest LAN connection.
    void sendForcedLogout();
    // Sends another PC's notice (the address of setOtherUser, or a default) on the newest LAN connection.
    void sendOtherUserNotice();
    // The same on the serial line: announced at once when the line is idle, else when the answer
    // under way is over; the program reads them when it next talks.
    void announceForcedLogout();
    void announceOtherUserNotice();
    // A refusal (0xE2) of msgId unasked, as a slow system sends one for an upload it acknowledged
    // earlier: on the newest LAN connection, or announced on the serial line as a notice is.
    void sendRefusal(int msgId);
    void announceRefusal(int msgId);
    // The system's own frame (a refusal of an earlier table, another PC's notice, its logout, an
    // acknowledgement again) goes on the line right ahead of its answer to the next message msgId
    // of the kind `which` says; a silent answer leaves the frame to go at once as the system's own
    // event. One frame waits per message id: a new one replaces it.
    void sendAheadOfAnswer(int msgId, const Message& frame, AheadOf which = AheadOf::AnyMessage);
    // The frame due ahead of the answer to the program-file message msgId, taken.
    std::optional<Message> takeAheadOfProgramReply(int msgId);
    // Another PC's notice as the program-file upload's data reaches `bytes` (0: as its start
    // message comes), on the newest LAN connection or announced on the serial line.
    void noticeAtProgramData(std::int64_t bytes, Transport transport);
    // Sends the answers held by Outcome::Held.
    void releaseHeldAnswers();
    // Ends every LAN connection at once, as a pulled cable or a switched-off system does.
    void dropLanConnections();
    // The system ends the session at the nth message of msgId from now (1: the next; every try
    // counted): an upload message, or a read of the table (`read`: a request, as the read-back
    // after an upload). One end is planned at a time: a new plan replaces the last.
    void endSessionAt(int msgId, int nth, Ending end, EndAt at, bool read = false);
    // The same at the first message of the table's next pass: the first upload message of msgId
    // that comes after its last message has come (a pass sent again after a time-out).
    void endSessionInTheNextPass(int msgId, Ending end, EndAt at);
    // The planned end and the frames held ahead of answers that no message has met are dropped.
    void forgetPlans()
    {
        plannedEnd_.reset();
        aheadOfAnswer_.clear();
    }
    // The system ends the session `ms` real milliseconds after the next upload message of msgId
    // comes, whatever is under way then (a serial line announces a notice once the frame under way
    // is over). Counted in answersDue() until it has gone.
    void endSessionAfter(int msgId, int ms, Ending end);
    // received().size() at each end of a session the system put on the line (a notice, its
    // logout, the line lost), in order: what the program sent after it came after that index.
    const std::vector<std::size_t>& endsSent() const { return endsSent_; }
    void noteEndSent() { endsSent_.push_back(received_.size()); }
    // received().size() as each late or slow answer went (written on the LAN, announced on the
    // serial line), in order: what the program sent after it could have read it.
    const std::vector<std::size_t>& laterAnswersSent() const { return laterAnswersSent_; }
    void noteLaterAnswerSent() { laterAnswersSent_.push_back(received_.size()); }
    // The serial line, lost by Ending::LineLost, carries bytes again.
    void reviveLine();
    // The serial line dead now, between the program's exchanges, until reviveLine.
    void loseSerialLine() { endNow(Ending::LineLost, Transport::Serial); }
    // Ends every connection of the program-file port at once.
    void dropProgramConnections();

    // What the program sent, in order, but for its acknowledgements of reply frames; each with
    // the time the system received it (Received::atNs).
    const std::vector<Received>& received() const { return received_; }
    int receivedCount(int msgId, int subIndex = -1) const;
    // For each acknowledgement of a reply to msgId: the frames sent when it arrived.
    std::vector<int> ackPoints(int msgId) const;
    // Whether the program has begun its next table's message after the table `previous` (its
    // last message from received()[from] on): over the LAN the message came, over the cable
    // its ENQ was answered. Tests time faults by it, as the line shows them.
    bool nextTableBegun(int previous, std::size_t from) const;
    // The message id of every upload message acknowledged with CODE_ACK, in order.
    const std::vector<int>& acknowledged() const { return acknowledged_; }
    // The message ids whose whole upload went into the configuration, in order.
    std::vector<int> storedUploads() const;
    // The data bytes of each upload of msgId that went into the configuration, in order.
    std::vector<int> storedSizes(int msgId) const;
    // The message ids whose data reply went out whole (LAN: its last frame written; serial: its
    // last frame taken by the program's ACK), in order.
    const std::vector<int>& repliesDelivered() const { return repliesDelivered_; }
    void noteReplyDelivered(const Message& lastFrame);
    // Serial: the program announced a message of its own (not an acknowledgement of ours).
    void noteAnnouncement() { announcements_.push_back(received_.size()); }
    int takeovers() const { return takeovers_; }
    int hangups() const;
    QStringList modemCommands() const;

    // Called by the transports.
    Answer answer(const Received& message, Transport transport, bool onTakeoverPort);
    void noteAcknowledgement(const Received& acknowledgement, int framesSent);
    void noteTakeover() { ++takeovers_; }
    int frameDataSize() const;

private:
    Answer answerMessage(const Received& message, Transport transport, bool onTakeoverPort);
    Answer answerScripted(const Received& message, Outcome scripted, Transport transport, bool onTakeoverPort);
    Message otherUserNotice() const;
    // The notice an outcome sends unasked after the normal answer.
    std::optional<Message> noticeOf(Outcome outcome) const;
    Answer answerLogin(Outcome outcome);
    Answer answerUpload(const Received& message, Outcome outcome);
    // Moves the answer to a timed event of its own, `ms` after the message.
    static Answer sentLater(Answer answer, int ms);
    int lateAnswerDelay(Transport transport) const;
    Answer answerRequest(const Received& message, Outcome outcome);
    // The reply data of a message: a raw reply of the store, else the records of its table.
    std::optional<QByteArray> replyData(int msgId);
    std::optional<TableMap> tableMap(int msgId);
    std::optional<std::vector<Message>> keptReplyFrames(int msgId);
    std::vector<int> mappedMessageIds();
    // After a login, the replies a change to the store dropped are worked out again between
    // messages, one per turn of the event loop, while nothing changes the store meanwhile.
    void prepareRepliesBetweenMessages();
    void prepareNextReply();
    // Gathers the parts of an upload; false when a complete upload could not be stored.
    bool takeUploadPart(const Received& message);
    MapIdentity identity() const;
    // The frame due ahead of the answer to a message of msgId, taken when its turn has come: a
    // message of the configuration link (`message`), or of the program-file exchange (null).
    std::optional<Message> takeAheadOfAnswer(int msgId, const Received* message);
    // Whether the planned end comes at this message (counted down when it is of its kind).
    bool plannedEndMeets(const Received& message);
    Answer answerEnding(const Received& message, Transport transport, bool onTakeoverPort);
    Message endFrame(Ending end) const;
    // The planned timed end starts counting at the first upload message of its id.
    void startTimedEnd(const Received& message, Transport transport);
    void endNow(Ending end, Transport transport);

    std::unique_ptr<Store> store_;
    std::shared_ptr<db::Database> definitions_;
    // The message map's rows as found, by message id and identity: the definitions do not change.
    std::map<std::tuple<int, int, int, int>, std::optional<TableMap>> foundMaps_;
    std::map<int, std::optional<std::vector<Message>>> keptReplies_;   // as of keptRepliesMark_
    QByteArray keptRepliesMark_;
    std::vector<int> repliesToPrepare_;
    QTimer replyPreparation_;
    std::map<int, std::map<int, QByteArray>> uploadParts_;   // message id -> sequence -> data
    Script script_;
    struct Ahead {
        AheadOf which;
        Message frame;
    };
    std::map<std::pair<bool, int>, Ahead> aheadOfAnswer_;   // (program file, message id) -> frame
    std::unique_ptr<LanPeer> lan_;
    ProgramFiles programFiles_;
    std::unique_ptr<ProgramPort> programPort_;
    std::unique_ptr<SerialPeer> serial_;
    QString otherUser_;
    bool serialShortCodes_ = false;
    bool repliesReversed_ = false;
    int lateAnswerDelay_ = -1;   // by the transport
    int uploadAnswerDelay_ = 0;
    int strayDelay_ = 1;
    int answersDue_ = 0;
    std::vector<Received> received_;
    std::vector<std::size_t> laterAnswersSent_;
    QElapsedTimer clock_;
    struct AfterEachAnswer {
        int msgId;
        Message frame;
        int ms;
    };
    std::optional<AfterEachAnswer> afterEachAnswer_;
    std::vector<std::size_t> announcements_;   // serial: received_.size() at each announcement
    std::vector<std::pair<int, int>> acknowledgements_;   // message id, frames sent
    std::vector<int> acknowledged_;
    struct StoredUpload {
        int msgId;
        int bytes;
    };
    std::vector<StoredUpload> storedUploads_;
    std::vector<int> repliesDelivered_;
    int takeovers_ = 0;
    struct PlannedEnd {
        int msgId;
        int nth;
        Ending end;
        EndAt at;
        bool read;
        bool inTheNextPass = false;
        bool lastCame = false;
    };
    std::optional<PlannedEnd> plannedEnd_;
    struct TimedEnd {
        int msgId;
        int ms;
        Ending end;
    };
    std::optional<TimedEnd> timedEnd_;
    std::vector<std::size_t> endsSent_;
};

// The other PC's address as the four bytes of the notice.
QByteArray addressBytes(const QString& address);

} // namespace sim
