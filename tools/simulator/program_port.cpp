/*
 * Accepts loopback TCP connections and turns their byte stream into calls on one shared
 * ProgramFiles. Bytes gather in an inbox per connection; while an upload awaits data they go in as
 * plain data, otherwise they are cut into messages by the size their first 8 bytes give. Immediate
 * replies are written at once, those due after a whole upload go out on timers. Upload state
 * belongs to ProgramFiles, not to a connection.
 */
#include "program_port.h"

#include "program_files.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace sim {

struct ProgramPort::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray inbox;
};

ProgramPort::ProgramPort(ProgramFiles& files)
    : files_(files)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

ProgramPort::~ProgramPort() = default;

bool ProgramPort::listen(std::uint16_t port)
{
    if (!server_.listen(QHostAddress::LocalHost, port))
        return false;
    // Port 0 lets the system choose a free port, so the bound number is read back.
    port_ = server_.serverPort();
    return true;
}

void ProgramPort::accept()
{
    // Entries are removed here alone, once their socket is destroyed, so the raw pointer in the
    // readyRead handler outlives its signals; unique_ptr keeps its address fixed as the vector
    // grows.
    std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) { return !c->socket; });
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Connection* raw = connection.get();
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { onReadable(*raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { files_.dropUpload(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connections_.push_back(std::move(connection));
    }
}

void ProgramPort::dropAll()
{
    for (const std::unique_ptr<Connection>& connection : connections_) {
        if (connection->socket)
            connection->socket->abort();
    }
}

void ProgramPort::onReadable(Connection& connection)
{
    connection.inbox.append(connection.socket->readAll());
    for (;;) {
        if (files_.awaitingData()) {
            // Data and a following message can share one read: with 1500 bytes in the inbox and
            // 1000 remaining, 1000 are data and 500 stay for the next turn.
            const qsizetype count = std::min<qsizetype>(connection.inbox.size(), qsizetype(files_.dataRemaining()));
            if (count <= 0)
                return;
            files_.onData(connection.inbox.left(count));
            connection.inbox.remove(0, count);
        } else {
            if (connection.inbox.size() < 8)
                return;
            const int size = ProgramFiles::messageSize(connection.inbox);
            if (size == 0) {
                connection.inbox.clear();   // noise: nothing a PC sends
                return;
            }
            if (connection.inbox.size() < size)
                return;
            const QByteArray message = connection.inbox.left(size);
            connection.inbox.remove(0, size);
            write(connection, files_.onMessage(message));
            if (!files_.held.empty()) {
                // The callback may run long after this read, so it holds a QPointer, which turns
                // null when the socket is deleted.
                files_.sendHeld = [socket = connection.socket](const std::vector<QByteArray>& replies) {
                    if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                        for (const QByteArray& reply : replies)
                            socket->write(reply);
                        socket->flush();
                    }
                };
            }
        }
        if (const auto later = files_.takeLaterReplies())
            writeLater(connection, *later);
    }
}

void ProgramPort::write(Connection& connection, const std::vector<QByteArray>& replies)
{
    if (!connection.socket)
        return;
    for (const QByteArray& reply : replies)
        connection.socket->write(reply);
    connection.socket->flush();
}

void ProgramPort::writeLater(Connection& connection, const std::vector<QByteArray>& replies)
{
    QPointer<QTcpSocket> socket = connection.socket;
    for (std::size_t i = 0; i < replies.size(); ++i) {
        // Delays all count from now: with both gaps at 30 ms, three replies leave at 30, 60 and 90
        // ms.
        QTimer::singleShot(ackGapMs_ + replyGapMs_ * int(i), this, [socket, reply = replies[i]] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(reply);
                socket->flush();
            }
        });
    }
}

} // namespace sim
