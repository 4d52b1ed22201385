#pragma once
// The simulated system on a pseudo-terminal: the serial framing with its ENQ / ACK / NAK
// handshakes, behind a direct cable or behind a modem that answers AT commands.

#include "sim_protocol.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <optional>

class QSocketNotifier;

namespace sim {

class Simulator;

class SerialPeer : public QObject {
public:
    explicit SerialPeer(Simulator& simulator);
    ~SerialPeer() override;

    // Opens the pseudo-terminal pair; the program opens devicePath().
    bool open();
    QString devicePath() const { return path_; }

    void setModem(bool modem);
    void setDialAnswer(const QStringList& pieces) { dialAnswer_ = pieces; }
    void setGuardMs(int ms) { guardMs_ = ms; }
    int hangups() const { return hangups_; }
    // A notice of the system's own (a logout, another PC's notice): announced now when the line
    // is idle, else once the answer under way is over; the program reads it when it next
    // talks.
    void announce(const Message& notice);
    // A frame of the system's own announced as the program next announces one: both sides at
    // once, the system's goes first.
    void crossNextAnnouncement(const Message& frame) { crossing_.push_back(frame); }
    QStringList commands() const { return commands_; }
    // The line goes dead until revive(): nothing passes either way.
    void loseLine();
    void revive();

private:
    enum class LineMode { Command, Data };
    enum class State { Idle, ReceivingFrame, AwaitingEnqAck, AwaitingFrameAck, AwaitingManagerAck };

    struct Outgoing {
        Message message;
        bool managerAcks = false;   // the program acknowledges this frame with a message
        QByteArray payload;         // a program-file reply: sent in place of the message
        bool unasked = false;       // a notice of the system's own: it insists on sending it
    };

    void onReadable();
    std::size_t readOnce();
    void take(const char* bytes, std::size_t count);
    void onWritable();
    void send(const QByteArray& bytes);

    void commandByte(std::uint8_t byte);
    void commandLine(const QString& line);
    void dial(const QString& number);
    // The call is up: the line is in data mode.
    void callConnected();
    void dataByte(std::uint8_t byte);
    void escapeGuardOver();

    void linkByte(std::uint8_t byte);
    void frameByte(std::uint8_t byte);
    void frameReceived(const QByteArray& payload);
    void startAnswer(const Answer& answer);
    // ackLost: the line lost the handshake ACK of the frame.
    void programFrame(const QByteArray& payload, bool ackLost);
    void queueProgramReplies(const std::vector<QByteArray>& replies);
    void sendEnq();
    void sendFrame();
    void frameDelivered();
    // The answer is over: the notices held for this moment are announced now.
    void answerOver();
    // Frames of the system's own not yet delivered go back to be announced again.
    void keepUnasked();
    void dropCall();

    Simulator& simulator_;
    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray pendingWrite_;
    bool takingBytes_ = false;   // sends wait until the bytes read are taken

    bool modem_ = false;
    LineMode mode_ = LineMode::Data;
    bool callActive_ = false;
    QStringList dialAnswer_ = {QStringLiteral("\r\nCONNECT 19200\r\n")};
    QByteArray lineBuffer_;
    QStringList commands_;
    int hangups_ = 0;
    int guardMs_ = 1000;
    QElapsedTimer sinceLastByte_;
    QByteArray escape_;
    QTimer escapeTimer_;

    State state_ = State::Idle;
    QByteArray frameBuffer_;
    std::deque<Outgoing> outgoing_;
    Outcome outcome_ = Outcome::Accept;
    int framesSent_ = 0;
    int resends_ = 0;
    bool corruptNext_ = false;
    bool dropPending_ = false;
    // Frames of the system's own due to be announced (notices, late and slow answers), in order.
    std::deque<Message> noticesDue_;
    std::deque<Message> crossing_;   // announced as the program's next ENQ comes
    QDeadlineTimer deadUntil_;   // a dead line: what the program sends meanwhile is lost
    bool noticeBehind_ = false;
    bool lineLostAfter_ = false;   // the line is lost once the answer under way is delivered
    bool lost_ = false;            // lost: nothing passes either way
};

} // namespace sim
