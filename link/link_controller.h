#pragma once
// The controls of the system link: the main window's TCP socket, serial port and six
// timers, and the few shell services the link calls. The main window owns one
// LinkController and wires its hooks; the link routines (link.h) work on the current one.

#include "core/wait.h"
#include "link/link_globals.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTcpSocket>

#include <cstdint>
#include <functional>
#include <vector>

// A progress bar as the link moves it.
struct LinkProgressBar {
    std::function<double()> maximum;
    std::function<double()> value;
    std::function<void(double)> setValue;
    // Callers that count in steps of their own set the bar's maximum; by default it stays.
    std::function<void(double)> setMaximum = [](double) {};
};

// Shell services the link calls. Every hook has a minimal default, so the link runs
// before the main window wires the real ones.
struct LinkShell {
    std::function<void(const QString& line1, const QString& line2)> showProgress;
    std::function<void()> hideProgress;
    std::function<void()> showProgressCancel;     // the progress window's Cancel button
    LinkProgressBar loadBar;                      // prgLoad of the progress window
    LinkProgressBar transferBar;                  // prgMmc of the transfer window
    std::function<void(std::uint8_t mode)> setMainMode;
    // The decoder: replaces the table of msgId from the first byteCount bytes of gaReceiveData;
    // false when the database did not take them.
    std::function<bool(std::int16_t msgId, std::int32_t byteCount)> storeReceivedMessageData;
    // Reads back the tables the system answered after their upload had gone through, and tells
    // what it found; returns those it could not compare (nothing kept of what their upload sent),
    // which the session tells as answered late. None: they are all told so.
    std::function<LateAnswers(const LateAnswers& late)> checkUploadsAnsweredLate;
};

class LinkController : public QObject {
public:
    explicit LinkController(QObject* parent = nullptr);
    ~LinkController() override;

    // The controller the link routines use: the newest one alive.
    static LinkController* current();

    QTcpSocket cltSocket;
    QSerialPort sioSocket;

    Timer tmrAlive;     // keep-alive on modem links
    Timer tmrLAN;       // settling wait after a LAN connect
    Timer tmrLockOut;   // idle lock-out on serial and modem links
    Timer tmrModem;     // the remote modem's answer
    Timer tmrMsgWait;   // LAN connect and reply wait
    Timer tmrSioLink;   // one serial handshake step
    // Looks for the end of the running routine after an end of the session came meanwhile (a
    // logout, the idle lock-out, a lost link, a notice no routine took).
    QTimer eventCheck;

    LinkShell shell;

    // Restarted when the system's answer to the latest request is complete: a pause the
    // system needs after it counts from then, while the reply is stored.
    QElapsedTimer answered;

    // TCP ports of the configuration link, the take-over and the program files (a simulator may
    // use others).
    std::uint16_t sessionPort = PORT_SESSION;
    std::uint16_t takeoverPort = PORT_TAKEOVER;
    // TCP port of the program-file exchange.
    std::uint16_t programFilePort = PORT_PROGRAM_FILE;

    // Receive events of the serial port: 1 while dialling, 0 otherwise.
    int receiveThreshold = 0;

private:
    void wireEvents();
    void setDefaultShell();

    LinkController* previous_;
};

// The name of serial port number comPort: the setting COMMSETUP / "COMPORT<n>_DEVICE" when it
// names a device ("/dev/..."), else COM<n> on Windows and /dev/ttyS<n-1> elsewhere.
QString SerialPortName(int comPort);
