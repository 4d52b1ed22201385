#pragma once
// The simulated system's program-file port on loopback TCP: messages of their own sizes
// (no framing), and the plain data of an upload after its start message.

#include <QObject>
#include <QTcpServer>

#include <cstdint>
#include <memory>
#include <vector>

namespace sim {

class ProgramFiles;

class ProgramPort : public QObject {
public:
    explicit ProgramPort(ProgramFiles& files);
    ~ProgramPort() override;

    bool listen(std::uint16_t port);
    std::uint16_t port() const { return port_; }
    // Replies that come after the file data wait this long each (real milliseconds).
    void setReplyGap(int ms) { replyGapMs_ = ms; }
    int replyGap() const { return replyGapMs_; }
    // The acknowledgement of the whole file comes this long after its last byte.
    void setAckGap(int ms) { ackGapMs_ = ms; }
    // Ends every connection at once, as a system that restarts does.
    void dropAll();

private:
    struct Connection;

    void accept();
    void onReadable(Connection& connection);
    void write(Connection& connection, const std::vector<QByteArray>& replies);
    void writeLater(Connection& connection, const std::vector<QByteArray>& replies);

    ProgramFiles& files_;
    QTcpServer server_;
    std::uint16_t port_ = 0;
    int replyGapMs_ = 30;
    int ackGapMs_ = 30;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace sim
