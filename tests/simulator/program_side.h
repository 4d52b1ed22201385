#pragma once
// The program's side of the link, as plain as the wire: a test speaks to the simulated system
// through it and sees every frame the system sends, without the program's own link code, so
// that the simulator is checked against the protocol alone.

#include "sim_protocol.h"

#include <QByteArray>
#include <QTcpSocket>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace programside {

constexpr std::uint8_t kRequest = 0xF0;
constexpr std::uint8_t kUploadSheet = 0xF1;

// A read of msgId's table: a request.
sim::Message readOf(int msgId);
// The upload message `sequence` of msgId, the table's last when `last`.
sim::Message uploadOf(int msgId, int sequence, bool last, const QByteArray& data = QByteArray("part"));
// The program's acknowledgement of a reply's frame.
sim::Message acknowledgementOf(const sim::Received& frame);

bool isLogout(const sim::Received& frame);
bool isOtherPcNotice(const sim::Received& frame);

class Link {
public:
    virtual ~Link() = default;

    // The message goes to the system; false when the line did not take it (a serial frame never
    // acknowledged).
    virtual bool send(const sim::Message& message) = 0;
    // Whether the LAN connection has ended (a serial line cannot tell).
    virtual bool closed() const = 0;

    // Runs the event loop (the simulator answers from it) until `done` holds; false when it did
    // not within a bound far longer than any answer takes on a loaded machine.
    bool waitFor(const std::function<bool()>& done, int boundMs = 20000);
    // Runs the event loop for `ms`, taking what comes.
    void settle(int ms);
    // Every frame the system sent, in order.
    const std::vector<sim::Received>& heard() const { return heard_; }

protected:
    // Takes what the line brought.
    virtual void pump() = 0;

    std::vector<sim::Received> heard_;
};

// The configuration port of the system on loopback.
std::unique_ptr<Link> connectLan(std::uint16_t port);
// The serial device of the system: frames in the ENQ / ACK handshake with their check byte.
std::unique_ptr<Link> openSerial(const QString& device);

} // namespace programside
