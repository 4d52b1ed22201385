#pragma once
// One exchange at a time of the program-file window with the switching system: its own TCP
// connection (login port, then the program-file port) or the open serial configuration
// link, the reply wait with its two timers, and the sending of a file piece by piece.

#include "core/wait.h"
#include "link/link_reader.h"
#include "maintenance/program_messages.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <cstdint>
#include <functional>

class ProgramExchange : public QObject {
public:
    explicit ProgramExchange(QObject* parent = nullptr);

    QTcpSocket sckProgram;
    Timer tmrConnect;   // connection and login reply
    Timer tmrWait;      // every other reply; five ticks for a writing-status report

    // The window's own TCP connection to the system's address: closes what was open, pauses,
    // connects and waits. False when no connection came within the time limit.
    bool connectTo(const QString& address, std::uint16_t port);
    bool connected() const;
    void close();

    // Starts the wait for the reply to msgId (SetInitialValue); what already arrived stays.
    void SetInitialValue(std::uint8_t msgId);
    // The same before a new request goes: what is left of an exchange that ended is dropped.
    void beginRequest(std::uint8_t msgId);
    // Awaits the login reply on the session port, within the connection time limit.
    void awaitLoginReply();

    // Sends on the window's connection and waits for the awaited reply. False when the
    // connection is not up (nothing sent, ExchangeOk cleared).
    bool sendLanAndWait(const progfile::Bytes& message);
    // Sends one frame on the serial link and, when it was delivered, runs the serial receive.
    bool sendSerialAndReceive(const progfile::Bytes& message);
    // The serial receive of the awaited reply (RecvDataFromSystemForProgram).
    void RecvDataFromSystemForProgram();
    void waitLan();

    bool exchangeOk() const { return ExchangeOk; }
    // The exchange failed because no answer came in time (a silence, not a refusal).
    bool timedOut() const { return TimedOut; }
    // The exchange ended by an event of the session (the system's logout on the serial link,
    // another PC's notice on either link): the window tells nothing of its own but what the
    // notice stopped.
    bool endedBySession() const { return EndedBySession; }
    // Another PC's notice ended it: nothing more went to the system.
    bool stoppedByOtherPc() const { return StoppedByOtherPc; }
    void fail() { ExchangeOk = false; }
    std::uint8_t awaited() const { return AwaitedMsgId; }
    const progfile::Bytes& reply() const { return ReplyBuffer; }
    // Forgets the reply (the login reply's passcode once it has been compared).
    void clearReply();

    // Sends a file's bytes in pieces (plain data on the LAN, chunk frames on a serial link),
    // pausing after each; `progress(sent)` after every piece gone. The wait for the
    // acknowledgement of the whole file starts before the last piece goes, so an answer that
    // comes during the pause after it is not lost. False when a piece could not be read or sent,
    // or another PC's notice stopped the file; ExchangeOk is then clear.
    bool sendFilePieces(const QString& path, std::uint64_t size, bool lan, std::uint8_t fileKind,
                        const std::function<void(std::uint64_t sent)>& progress);
    // The bytes of the piece that stopped the file, written on the serial line with its ACK never
    // read (silence, or the system's own frame announced in its place): whether the system took
    // it is not known. 0 when no such piece stopped it.
    std::uint64_t pieceInDoubt() const { return PieceInDoubt; }

private:
    void onArrival();
    void takeAwaitedReply();
    void onWaitTick();
    void finish(bool ok);
    void timeOut();
    void dropOtherReplies();
    void takeSerialReply(const progfile::Bytes& payload);
    // Reads the frame the system announces (its ENQ read already where enqRead) and takes it.
    void takeAnnouncedFrame(bool enqRead);
    // One piece of a file (`count` bytes of it) on the serial line; false when it did not go or
    // the session ended, PieceInDoubt set where the system may have taken it.
    bool sendPiece(const progfile::Bytes& chunk, std::uint64_t count, bool last);
    // Another PC's notice has come, read by this exchange or on the configuration connection:
    // the exchange ends at once (true), and nothing more goes to the system.
    bool stopForOtherPc();
    // A configuration message read in the wait, gone to the session as `went` says.
    void takeSessionFrame(FrameWent went);
    // A serial send failed: the system's logout (it came as the frame was announced), or the line.
    void serialSendFailed();

    std::uint8_t AwaitedMsgId = progfile::MSG_NONE;
    bool ExchangeDone = true;
    bool ExchangeOk = false;
    bool TimedOut = false;
    bool EndedBySession = false;
    bool StoppedByOtherPc = false;
    bool TimeOutDue = false;      // serial: the time-out came while a frame was waiting or being read
    bool SerialReading = false;
    progfile::Bytes ReplyBuffer;
    progfile::Bytes Arrived;   // LAN bytes not yet taken as a reply
    std::uint8_t WaitTicks = 0;
    std::uint64_t PieceInDoubt = 0;
};

// The system ends the configuration connection once it was logged out for an upload: the
// main window leaves its on-line mode instead of working on over a connection that is gone.
void LeaveOnLineMode();
