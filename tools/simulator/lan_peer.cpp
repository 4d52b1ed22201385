/*
 * Plays the system's side of TCP on two loopback ports and paces what it sends. Received bytes
 * gather in a connection's inbox until they make whole messages; handle passes each to the
 * simulator, and startAnswer loads the resulting answer into the connection. From there pump hands
 * out frames, stopping where an acknowledgement is due, and write queues the bytes that
 * writeNextPiece sends, split if sizes are set. Timers hold raw Connection pointers, so a
 * connection may be erased only when its socket is unconnected and no piece timer runs.
 */
#include "lan_peer.h"

#include "simulator.h"

#include <QHostAddress>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {
namespace {

constexpr int kPieceGapMs = 5;
constexpr int kAckInterval = 24;
constexpr std::uint8_t kOverlongDataLength = 200;

QByteArray bytesOf(const Message& message)
{
    return QByteArray(reinterpret_cast<const char*>(message.data()), int(message.size()));
}

// A message no request ever asks for, filled with noise.
Message noiseMessage()
{
    Message noise;
    // The pattern is fixed, so the noise is the same on each run. Byte 1 comes out as 48 here, but
    // it and bytes 2 and 4 are replaced below.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::uint8_t((i * 37 + 11) & 0xFF);
    noise[1] = 0x77;
    noise[2] = 0xFF;
    noise[4] = 0x7F;
    return noise;
}

} // namespace

struct LanPeer::Connection {
    // The socket is a child of its server and would otherwise live as long as that does. It is
    // deleted later, from the event loop, because its own signals may still be running.
    ~Connection()
    {
        if (socket)
            socket->deleteLater();
    }

    QTcpSocket* socket = nullptr;
    bool takeover = false;
    QByteArray inbox;
    std::deque<Message> outgoing;
    bool dataReply = false;
    int framesSent = 0;
    bool waitingAck = false;
    // Number of frames after which the line drops. The count is at least 1 when it is compared, so
    // -1 means no drop.
    int dropAfter = -1;
    QByteArray outbox;
    // While this is set, a timer callback will use the connection without checking it, so accept
    // must not erase it.
    bool pieceTimerActive = false;
    bool closeWhenSent = false;
    // An answer held back until releaseHeld. There is one place for it, so a second held answer
    // replaces the first.
    std::optional<Answer> held;
    bool loggedOut = false;   // the system sent its logout: it takes nothing more on this connection
    std::optional<Message> noticeAfter;
    // With this set, the notice shares a write with the last frame, and a lost line ends without
    // the notice gap.
    bool noticeBehind = false;
    bool lineLost = false;   // the connection drops once the answer is over
};

LanPeer::LanPeer(Simulator& simulator)
    : simulator_(simulator)
{
    connect(&sessionServer_, &QTcpServer::newConnection, this, [this] { accept(sessionServer_, false); });
    connect(&takeoverServer_, &QTcpServer::newConnection, this, [this] { accept(takeoverServer_, true); });
}

LanPeer::~LanPeer()
{
    releaseTakeoverPort();
}

bool LanPeer::listen(std::uint16_t sessionPort, std::uint16_t takeoverPort)
{
    if (!sessionServer_.listen(QHostAddress::LocalHost, sessionPort))
        return false;
    if (!takeoverServer_.listen(QHostAddress::LocalHost, takeoverPort))
        return false;
    // The ports are read back from the servers because a requested port 0 lets the platform choose
    // one.
    sessionPort_ = sessionServer_.serverPort();
    takeoverPort_ = takeoverServer_.serverPort();
    return true;
}

void LanPeer::setTakeoverListening(bool listening)
{
    if (!listening) {
        // The listener must be closed before the port can be bound again. takeoverPort_ keeps the
        // number, as a closed server reports port 0.
        takeoverServer_.close();
        holdTakeoverPort();
    } else if (!takeoverServer_.isListening()) {
        // The holding socket has to give up the port first, or the server could not bind it.
        releaseTakeoverPort();
        takeoverServer_.listen(QHostAddress::LocalHost, takeoverPort_);
    }
}

// Bound without listening, the port refuses connections as a system that does not listen
// does, and no other program on the machine can take it and answer in its place.
void LanPeer::holdTakeoverPort()
{
    releaseTakeoverPort();
    heldTakeoverPort_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (heldTakeoverPort_ < 0)
        return;
    // Connections accepted earlier may still occupy the port after the listener is closed; without
    // this option they could make the bind fail.
    const int reuse = 1;
    ::setsockopt(heldTakeoverPort_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(takeoverPort_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(heldTakeoverPort_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        releaseTakeoverPort();
}

void LanPeer::releaseTakeoverPort()
{
    if (heldTakeoverPort_ >= 0)
        ::close(heldTakeoverPort_);
    heldTakeoverPort_ = -1;
}

void LanPeer::sendToNewest(const Message& message)
{
    // New connections are added at the end, so the search runs backwards. Both ports share the
    // list, so the newest may be a take-over connection.
    for (auto it = connections_.rbegin(); it != connections_.rend(); ++it) {
        if ((*it)->socket->state() == QAbstractSocket::ConnectedState) {
            write(**it, bytesOf(message));
            return;
        }
    }
}

void LanPeer::dropAll()
{
    // Only the sockets are ended here. The Connection objects stay in the list until a later
    // accept removes them, so pointers in pending timers stay valid.
    for (const auto& connection : connections_) {
        if (connection->socket->state() != QAbstractSocket::UnconnectedState)
            connection->socket->abort();
    }
}

void LanPeer::accept(QTcpServer& server, bool takeover)
{
    // Connections that are over and have nothing scheduled are dropped here, outside their handlers.
    std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) {
        return c->socket->state() == QAbstractSocket::UnconnectedState && !c->pieceTimerActive;
    });
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        connection->takeover = takeover;
        // Without this, small writes could be merged on the way and the pieces would not arrive as
        // cut.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The pointer stays good when the vector grows, since the vector moves the unique_ptr and
        // not the Connection it owns.
        Connection* raw = connection.get();
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { onReadable(*raw); });
        connections_.push_back(std::move(connection));
        // A session connection learns at once, before it has sent anything, that another user
        // holds the system. The take-over port stays quiet, whatever the user.
        if (!takeover && !simulator_.otherUser().isEmpty())
            write(*raw, bytesOf(makeMessage(kSessionId, 1, 1, kCodeOtherUser, addressBytes(simulator_.otherUser()))));
    }
}

void LanPeer::onReadable(Connection& connection)
{
    connection.inbox.append(connection.socket->readAll());
    constexpr int kSize = int(std::tuple_size_v<Message>);
    // TCP keeps no message borders: one read may bring half a message or several. Whole ones are
    // taken off the front and a remainder waits for the next read.
    while (connection.inbox.size() >= kSize) {
        const Message message = fromBytes(reinterpret_cast<const std::uint8_t*>(connection.inbox.constData()));
        connection.inbox.remove(0, kSize);
        handle(connection, message);
    }
}

void LanPeer::handle(Connection& connection, const Message& message)
{
    const auto received = parseMessage(message);
    if (!received)
        return;
    // An acknowledgement gets no answer of its own. It is noted even after a logout, and resumes
    // pump if a data reply was waiting; its sequence is not compared here.
    if (received->kind == 0xF0 && received->code == kCodeAck) {
        simulator_.noteAcknowledgement(*received, connection.framesSent);
        if (connection.waitingAck) {
            connection.waitingAck = false;
            pump(connection);
        }
        return;
    }
    if (connection.loggedOut)
        return;
    const Answer answer = simulator_.answer(*received, Transport::Lan, connection.takeover);
    for (const Answer::Later& later : answer.later)
        sendLater(connection, later.frame, later.ms);
    startAnswer(connection, answer);
}

void LanPeer::releaseHeld()
{
    for (const auto& connection : connections_) {
        if (!connection->held || connection->socket->state() != QAbstractSocket::ConnectedState)
            continue;
        Answer answer = *connection->held;
        // The place is emptied and the outcome set to Accept before the start, otherwise
        // startAnswer would put the same answer back on hold.
        connection->held.reset();
        answer.outcome = Outcome::Accept;
        startAnswer(*connection, answer);
    }
}

void LanPeer::startAnswer(Connection& connection, const Answer& answer)
{
    // A held answer leaves the frames now being sent alone. Any other answer replaces them,
    // including those not yet sent, and resets the counters.
    if (answer.outcome == Outcome::Held) {
        connection.held = answer;
        return;
    }
    connection.outgoing.assign(answer.frames.begin(), answer.frames.end());
    connection.dataReply = answer.isDataReply;
    connection.framesSent = 0;
    connection.waitingAck = false;
    connection.dropAfter = -1;
    connection.noticeAfter = answer.noticeAfter;
    connection.noticeBehind = answer.noticeBehind;
    connection.lineLost = answer.lineLost;
    switch (answer.outcome) {
    case Outcome::Garbage:
    case Outcome::GarbageThenSilence:
        // The noise goes out ahead of any frames the answer carries, which pump sends below.
        write(connection, bytesOf(noiseMessage()));
        break;
    case Outcome::OverlongFrame:
        if (!connection.outgoing.empty()) {
            // Just the first frame goes out, its length byte overwritten with 200 while the
            // message itself keeps its size.
            connection.outgoing.resize(1);
            connection.outgoing.front()[6] = kOverlongDataLength;
        }
        break;
    case Outcome::DropMidReply:
        if (connection.outgoing.empty()) {
            // Nothing to answer (an upload): the line drops at once.
            connection.closeWhenSent = true;
            if (connection.outbox.isEmpty())
                connection.socket->disconnectFromHost();
            return;
        }
        // Half the frames go out, but at least one: 5 frames drop after 2, and a single frame
        // drops after 1.
        connection.dropAfter = std::max<int>(1, int(connection.outgoing.size()) / 2);
        break;
    default:
        break;
    }
    pump(connection);
}

void LanPeer::pump(Connection& connection)
{
    while (!connection.outgoing.empty() && !connection.waitingAck) {
        const Message frame = connection.outgoing.front();
        connection.outgoing.pop_front();
        QByteArray bytes = bytesOf(frame);
        // The notice joins the last frame's bytes, so both reach write in one call. With no frames
        // at all the loop never gets here, and the notice goes by timer instead.
        if (connection.outgoing.empty() && connection.noticeBehind && connection.noticeAfter) {
            bytes += bytesOf(*connection.noticeAfter);
            connection.noticeAfter.reset();
        }
        write(connection, bytes);
        if (connection.dataReply && frame[7] == kCodeLast)
            simulator_.noteReplyDelivered(frame);
        ++connection.framesSent;
        if (connection.framesSent == connection.dropAfter) {
            connection.outgoing.clear();
            connection.closeWhenSent = true;
            if (connection.outbox.isEmpty())
                connection.socket->disconnectFromHost();
            return;
        }
        // The sequence is big-endian in bytes 4 and 5. A data reply pauses after frames 24, 48 and
        // so on until handle sees an acknowledgement; the last frame never waits, as nothing
        // follows it.
        const int sequence = frame[4] * 256 + frame[5];
        if (connection.dataReply && sequence % kAckInterval == 0 && frame[7] != kCodeLast)
            connection.waitingAck = true;
    }
    if (connection.outgoing.empty() && connection.noticeAfter)
        sendNoticeLater(connection);
    // Reached with frames left when the loop stopped for an acknowledgement, so both checks wait
    // for an empty queue.
    if (connection.outgoing.empty() && connection.lineLost)
        loseLine(connection);
}

// The connection drops right behind the answer, or after the notice gap as the system's own event.
void LanPeer::loseLine(Connection& connection)
{
    // Cleared first, so that a later pump cannot end the same line twice.
    connection.lineLost = false;
    QPointer<QTcpSocket> socket = connection.socket;
    const auto drop = [this, socket] {
        if (!socket || socket->state() == QAbstractSocket::UnconnectedState)
            return;
        simulator_.noteEndSent();
        // The abort discards unsent bytes, unlike the disconnect below, which lets written data go
        // out first.
        socket->abort();
    };
    if (!connection.noticeBehind) {
        QTimer::singleShot(noticeGapMs_, this, drop);
        return;
    }
    // What the answer wrote goes first.
    simulator_.noteEndSent();
    // If pieces are still queued, writeNextPiece closes the socket after the last one. With an
    // empty outbox nothing would trigger that, so it is closed here.
    connection.closeWhenSent = true;
    if (connection.outbox.isEmpty())
        connection.socket->disconnectFromHost();
}

// A late or slow answer is an event of its own: it goes when its time comes, whatever the
// program sent meanwhile.
void LanPeer::sendLater(Connection& connection, const Message& frame, int ms)
{
    const QByteArray bytes = bytesOf(frame);
    QPointer<QTcpSocket> socket = connection.socket;
    Connection* raw = &connection;
    simulator_.noteAnswerDue(1);
    QTimer::singleShot(ms, this, [this, socket, raw, bytes] {
        // The count goes down even when the connection is gone, so it balances the increment made
        // when the answer was scheduled.
        simulator_.noteAnswerDue(-1);
        // The socket is tested before raw is used: a connection is erased only once its socket is
        // unconnected, so a connected socket means raw still exists.
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            write(*raw, bytes);
            simulator_.noteLaterAnswerSent();
        }
    });
}

// The notice goes out on its own, after the answer, as the system's own event.
void LanPeer::sendNoticeLater(Connection& connection)
{
    const Message notice = *connection.noticeAfter;
    connection.noticeAfter.reset();
    QPointer<QTcpSocket> socket = connection.socket;
    Connection* raw = &connection;
    QTimer::singleShot(noticeGapMs_, this, [this, socket, raw, notice] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            write(*raw, bytesOf(notice));
    });
}

void LanPeer::write(Connection& connection, const QByteArray& bytes)
{
    constexpr int kSize = int(std::tuple_size_v<Message>);
    // Each whole message is examined on its way out, whichever path sent it. A logout closes the
    // connection to further requests, and both a logout and an other-user message are reported as
    // an end.
    for (qsizetype at = 0; at + kSize <= bytes.size(); at += kSize) {
        const auto sent = parseMessage(fromBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData() + at)));
        const bool logout = sent && sent->msgId == kSessionId && sent->subIndex == 0 && sent->code == kCodeLast;
        connection.loggedOut = connection.loggedOut || logout;
        if (logout || (sent && sent->msgId == kSessionId && sent->code == kCodeOtherUser))
            simulator_.noteEndSent();
    }
    connection.outbox.append(bytes);
    // With a piece timer running, the new bytes just wait behind the queued ones, which keeps the
    // order.
    if (!connection.pieceTimerActive)
        writeNextPiece(connection);
}

void LanPeer::writeNextPiece(Connection& connection)
{
    if (connection.outbox.isEmpty())
        return;
    qsizetype size = connection.outbox.size();
    // The sizes are shared by all connections and used up one per write. With sizes 3 and 5, an
    // outbox of 20 bytes goes as 3, 5 and then 12; with no sizes left the whole outbox goes.
    if (!pieces_.empty()) {
        size = std::min<qsizetype>(pieces_.front(), size);
        pieces_.pop_front();
    }
    connection.socket->write(connection.outbox.left(size));
    connection.socket->flush();
    connection.outbox.remove(0, size);
    if (!connection.outbox.isEmpty()) {
        connection.pieceTimerActive = true;
        Connection* raw = &connection;
        QTimer::singleShot(kPieceGapMs, this, [this, raw] {
            raw->pieceTimerActive = false;
            writeNextPiece(*raw);
        });
        return;
    }
    if (connection.closeWhenSent)
        connection.socket->disconnectFromHost();
}

} // namespace sim
