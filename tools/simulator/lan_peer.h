#pragma once
// The simulated system on loopback TCP: the configuration port and the take-over port.

#include "sim_protocol.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace sim {

class Simulator;

class LanPeer : public QObject {
public:
    explicit LanPeer(Simulator& simulator);
    ~LanPeer() override;

    bool listen(std::uint16_t sessionPort, std::uint16_t takeoverPort);
    std::uint16_t sessionPort() const { return sessionPort_; }
    std::uint16_t takeoverPort() const { return takeoverPort_; }
    void setTakeoverListening(bool listening);
    void setPieces(std::vector<int> sizes) { pieces_.assign(sizes.begin(), sizes.end()); }
    void setNoticeGap(int ms) { noticeGapMs_ = ms; }
    void sendToNewest(const Message& message);
    void releaseHeld();
    // Every connection ends at once, as when the system is switched off.
    void dropAll();

private:
    struct Connection;

    void accept(QTcpServer& server, bool takeover);
    void onReadable(Connection& connection);
    void handle(Connection& connection, const Message& message);
    void startAnswer(Connection& connection, const Answer& answer);
    void pump(Connection& connection);
    void write(Connection& connection, const QByteArray& bytes);
    void writeNextPiece(Connection& connection);
    void sendNoticeLater(Connection& connection);
    void loseLine(Connection& connection);
    void sendLater(Connection& connection, const Message& frame, int ms);
    void holdTakeoverPort();
    void releaseTakeoverPort();

    Simulator& simulator_;
    QTcpServer sessionServer_;
    QTcpServer takeoverServer_;
    std::uint16_t sessionPort_ = 0;
    std::uint16_t takeoverPort_ = 0;
    int heldTakeoverPort_ = -1;   // a socket bound to the port while the system does not listen
    std::deque<int> pieces_;
    int noticeGapMs_ = 1;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace sim
