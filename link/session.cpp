// Opening the link, login, take-over, logout and closing; dialling the remote modem.

#include "core/ansi.h"
#include "core/dialogs.h"
#include "core/vb.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "link/link_reader.h"
#include "link/comm_log.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <QRegularExpression>

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

using namespace linkimpl;

namespace {

constexpr int kPauseBeforeConnectMs = 500;
constexpr int kPauseAfterTakeoverMs = 3000;
constexpr int kPauseAfterModemQuestionMs = 1000;
constexpr int kPauseAfterModemConnectMs = 2000;
constexpr int kModemGuardMs = 1000;
constexpr int kFlushBoundMs = 2000;
constexpr int kModemAnswerMs = 60000;

// System type code of the login reply -> the system number of the definition masks.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 24> kSystemNumbers = {{
    {0x10, 1},  {0x11, 2},  {0x12, 3},  {0x13, 4},  {0x20, 5},  {0x21, 6},  {0x22, 7},  {0x23, 8},
    {0x30, 9},  {0x31, 10}, {0x32, 11}, {0x33, 12}, {0x40, 13}, {0x41, 14}, {0x42, 15}, {0x43, 16},
    {0x50, 17}, {0x60, 18}, {0x63, 33}, {0x70, 19}, {0x73, 37}, {0x83, 40}, {0xC0, 38}, {0x93, 39},
}};

const std::array<std::int16_t, 4> kAdminInitialReads = {135, 96, 103, 121};
const std::array<std::int16_t, 1> kSuperInitialReads = {141};

std::uint8_t systemNumberOf(std::uint8_t code)
{
    for (const auto& [typeCode, number] : kSystemNumbers) {
        if (typeCode == code)
            return number;
    }
    return code;
}

QTcpSocket& socket()
{
    return Link().cltSocket;
}

QSerialPort& serialPort()
{
    return Link().sioSocket;
}

bool isModemLink()
{
    return gtComm.LinkKind == kLinkModem;
}

void drainSerialOutput()
{
    QSerialPort& sio = serialPort();
    waitUntil([&sio] { return sio.bytesToWrite() == 0; }, kFlushBoundMs);
}

void writeSerialText(const QByteArray& text)
{
    serialPort().write(text);
    serialPort().flush();
    drainSerialOutput();
}

// Settings of both serial links: the speed, no parity, 8 data bits, 1 stop bit.
bool openSerialPort()
{
    QSerialPort& sio = serialPort();
    if (sio.isOpen())
        sio.close();
    sio.setPortName(SerialPortName(gtComm.ComPort));
    sio.setBaudRate(gtComm.BaudRate);
    sio.setParity(QSerialPort::NoParity);
    sio.setDataBits(QSerialPort::Data8);
    sio.setStopBits(QSerialPort::OneStop);
    sio.setFlowControl(QSerialPort::NoFlowControl);
    if (sio.open(QIODevice::ReadWrite)) {
        // What the line held before (a modem's answers to the last hang-up) is not ours.
        sio.clear(QSerialPort::Input);
        return true;
    }
    hideProgress();
    dialogs::msgBox(sio.errorString(), dialogs::Exclamation, text(2228));
    return false;
}

// Control lines a pseudo-terminal does not have: failures are of no consequence.
void setControlLine(bool (QSerialPort::*setter)(bool), bool on)
{
    QSerialPort& sio = serialPort();
    (sio.*setter)(on);
    sio.clearError();
}

// Hangs the modem up: the escape needs a second of silence on both sides of "+++",
// and dropping DTR ends the call on modems that follow it.
void hangUpModem()
{
    drainSerialOutput();
    pause(kModemGuardMs);
    writeSerialText("+++");
    pause(kModemGuardMs);
    writeSerialText("ATZ\r\n");
    setControlLine(&QSerialPort::setDataTerminalReady, false);
}

void closeLanSocket()
{
    QTcpSocket& sock = socket();
    if (sock.state() == QAbstractSocket::UnconnectedState)
        return;
    // What was written (the logout) leaves before the connection closes.
    waitUntil([&sock] { return sock.bytesToWrite() == 0 || sock.state() != QAbstractSocket::ConnectedState; },
              kFlushBoundMs);
    sock.disconnectFromHost();
    if (sock.state() != QAbstractSocket::UnconnectedState)
        waitUntil([&sock] { return sock.state() == QAbstractSocket::UnconnectedState; }, kFlushBoundMs);
    sock.abort();
}

QString otherUserQuestion()
{
    return QStringLiteral("Another user is using Vizodize Vovedod.(") + OtherUserAddress() + QStringLiteral(")\n")
           + QStringLiteral("Do you want to continue?");
}

bool openLanLink()
{
    LinkController& link = Link();
    QTcpSocket& sock = socket();
    if (sock.state() != QAbstractSocket::UnconnectedState)
        sock.abort();
    if (gsIpAddress.trimmed().isEmpty()) {
        hideProgress();
        dialogs::msgBox(text(2150), dialogs::Exclamation, text(2024));
        return false;
    }
    std::uint16_t port = link.sessionPort;
    for (;;) {
        pause(kPauseBeforeConnectMs);
        sock.connectToHost(gsIpAddress.trimmed(), port);
        restartTimer(link.tmrMsgWait);
        gbWaitOver = false;
        yieldUntil([] { return gbWaitOver; });
        if (sock.state() != QAbstractSocket::ConnectedState) {
            sock.abort();
            TellEnd(LINK_LOST, ExchangeKind::Request);
            return false;
        }
        if (port == link.takeoverPort) {
            RequestMessage(MSG_SESSION, SUB_LOGOUT, QString());
            pause(kPauseAfterTakeoverMs);
            return true;
        }
        // Settling: the system announces another user within 3 s, if there is one. A notice
        // that came with the connection itself is not waited for again.
        const auto otherPcHolds = [] { return SendingBarredBy() == LINK_OTHER_USER; };
        if (!otherPcHolds()) {
            gbWaitOver = false;
            gnLanWaitTicks = 0;
            link.tmrLAN.setEnabled(true);
            yieldUntil([&otherPcHolds] { return gbWaitOver || otherPcHolds(); });
            link.tmrLAN.setEnabled(false);
        }
        if (!otherPcHolds())
            return true;
        // Yes ends the other PC's session with whatever it has not sent: Return does not take it.
        if (dialogs::msgBox(otherUserQuestion(), dialogs::Question | dialogs::YesNo | dialogs::DefaultButton2)
            != dialogs::Yes) {
            hideProgress();
            return false;
        }
        sock.abort();
        port = link.takeoverPort;
    }
}

// Serial: the login under way. Until its frame has gone (and the reader of its answer runs), what
// the system announces is of the session that ended.
bool gLoginUnderWay = false;

std::uint8_t requestLogin()
{
    gLoginUnderWay = gtComm.LinkKind != kLinkLan;
    const std::uint8_t login = RequestMessage(MSG_SESSION, SUB_LOGIN, QString());
    gLoginUnderWay = false;
    return login;
}

// LINK_OK, or the outcome of the first read that did not go through.
std::uint8_t requestInitialReads()
{
    const std::span<const std::int16_t> reads =
        gnUserMode == 1 ? std::span<const std::int16_t>(kAdminInitialReads) : std::span<const std::int16_t>(kSuperInitialReads);
    for (std::int16_t msgId : reads) {
        const std::uint8_t outcome = RequestMessage(msgId, SUB_NONE, QString());
        if (outcome != LINK_OK && outcome != LINK_NO_SUCH_MMC)
            return outcome;
    }
    return LINK_OK;
}

// A number the modem dials: digits and the characters of a dial string, nothing that
// could end the command or start another.
bool isDialString(const QString& number)
{
    static const QRegularExpression dialable(QStringLiteral("^[0-9*#,.WwPpTt!@ ()\\-]+$"));
    return dialable.match(number).hasMatch();
}

struct ModemSite {
    QString name;
    QString number;
};

std::optional<ModemSite> findModemSite(const QString& number)
{
    if (!gdbLinkInfo)
        return std::nullopt;
    try {
        gsSql = QStringLiteral("SELECT * FROM comm_info WHERE kind = 2 and port = ") + db::quote(number);
        auto rs = gdbLinkInfo->openRecordset(gsSql);
        if (rs->eof())
            return std::nullopt;
        return ModemSite{vb::Trim(rs->field(0).textOr()), vb::Trim(rs->field(1).textOr())};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool failDial(const QString& message, const QString& title)
{
    hideProgress();
    CloseLink();
    dialogs::msgBox(message, dialogs::Information, title);
    return false;
}

// Carrier detect, where the port can tell; a pseudo-terminal cannot.
bool carrierDetected()
{
    QSerialPort& sio = serialPort();
    const bool detected = sio.isOpen() && (sio.pinoutSignals() & QSerialPort::DataCarrierDetectSignal);
    sio.clearError();
    return detected;
}

void askInitialisationString()
{
    if (dialogs::msgBox(twoLines(2412, 2413), dialogs::YesNo) != dialogs::Yes)
        return;
    const QString init = dialogs::inputBox(text(2413), text(2414));
    if (!vb::Trim(init).isEmpty())
        writeSerialText(ansi::encode(init) + "\r\n");
}

} // namespace

bool OpenLink()
{
    ForgetSession();
    switch (gtComm.LinkKind) {
    case kLinkLan:
        return openLanLink();
    case kLinkModem:
        return true;
    default:
        Link().receiveThreshold = 0;
        if (!openSerialPort())
            return false;
        setControlLine(&QSerialPort::setRequestToSend, false);
        return true;
    }
}

// A login that did not go through, told in one box: another PC holds the system (the LAN's
// question came before any login), the system refused it, or did not answer. A lost link, and a
// reply the file did not take, the request told already.
void tellLoginEnd(std::uint8_t login)
{
    hideProgress();
    switch (login) {
    case LINK_NOT_ACCEPTED:
        dialogs::msgBox(text(2302), dialogs::Exclamation, text(2303));
        return;
    case LINK_OTHER_USER:
    case LINK_LOGGED_OUT:
    case LINK_NO_SUCH_MMC:
    case LINK_RETRY:
    case LINK_UNANSWERED:
        TellEnd(login == LINK_UNANSWERED ? std::uint8_t(LINK_FAILED) : login, ExchangeKind::Request);
        return;
    default:
        return;
    }
}

// A connection that did not become a session: closed, and nothing of it left open.
LoginOutcome notOnLine(std::uint8_t state, bool firstReadEnded = false)
{
    closeOpening();
    CloseLink();
    CloseCommLog();
    hideProgress();
    return {false, state, firstReadEnded};
}

LoginOutcome ConnectAndLogin()
{
    showProgress(text(6027), text(6020));
    if (!OpenLink())
        return notOnLine(LINK_FAILED);
    const std::uint8_t login = requestLogin();
    if (login != LINK_OK) {
        tellLoginEnd(login);
        return notOnLine(login);
    }
    if (const std::uint8_t read = requestInitialReads(); read != LINK_OK) {
        // No session stands for the system's logout to end: the login's own end tells it.
        if (read == LINK_LOGGED_OUT)
            TellEnd(read, ExchangeKind::Request);
        return notOnLine(read, true);
    }
    hideProgress();
    openSession();
    return {true};
}

std::uint8_t HandleLoginReply(const FrameRead& answer)
{
    switch (ResultCodeOf(answer.code, answer.serial).value_or(CODE_MORE)) {
    case CODE_NO_SUCH_MMC: return LINK_NO_SUCH_MMC;
    case CODE_NOT_ACCEPTED: return LINK_NOT_ACCEPTED;
    case CODE_RETRY: return LINK_RETRY;
    default: break;
    }
    if (answer.dataLength == 0)
        return LINK_FAILED;
    gaReceiveData.assign(answer.data(), answer.data() + answer.dataLength);
    gaReceiveData[0] = systemNumberOf(gaReceiveData[0]);
    setBarToMaximum(Link().shell.loadBar);
    return Link().shell.storeReceivedMessageData(MSG_SESSION, answer.dataLength) ? LINK_OK : LINK_NOT_STORED;
}

namespace linkimpl {

bool readBeforeLoginAnswer()
{
    const LinkReader* reader = LinkReader::current();
    return gLoginUnderWay && !(reader && reader->serves().kind == Awaited::Kind::Login);
}

void takeFramesAnnounced()
{
    if (gtComm.LinkKind == kLinkLan)
        return;
    QSerialPort& sio = serialPort();
    // Bytes before an ENQ (a handshake of an exchange given up) announce nothing.
    char first = 0;
    while (sio.isOpen() && (sio.bytesAvailable() > 0 || sio.waitForReadyRead(0)) && sio.peek(&first, 1) == 1) {
        if (std::uint8_t(first) != ENQ)
            sio.getChar(&first);
        else if (!TakeAnnouncedFrame().went)
            return;
    }
}

void sendLogoutMessage()
{
    TLinkMessage logout;
    BuildRequestMessage(logout, MSG_SESSION, SUB_LOGOUT, 1, 0, CODE_LAST);
    sendLogout(toBytes(logout));
}

void sendLogout(const std::vector<std::uint8_t>& logout)
{
    if (!LinkUp())
        return;
    if (gtComm.LinkKind == kLinkLan) {
        socket().write(reinterpret_cast<const char*>(logout.data()), qint64(logout.size()));
        socket().flush();
        yieldOnce();
    } else {
        SendSerialFrame(logout);
    }
}

} // namespace linkimpl

void CloseLink()
{
    if (gtComm.LinkKind == kLinkLan) {
        closeLanSocket();
        return;
    }
    QSerialPort& sio = serialPort();
    if (!sio.isOpen())
        return;
    if (isModemLink())
        hangUpModem();
    sio.close();
}

namespace {

bool dialRemoteModem()
{
    LinkController& link = Link();
    link.receiveThreshold = 1;
    if (!openSerialPort())
        return false;
    setControlLine(&QSerialPort::setRequestToSend, true);
    askInitialisationString();
    pause(kPauseAfterModemQuestionMs);
    showProgress(text(6021), text(6020));

    const QString number = gtComm.PhoneNumber;
    const auto site = number.isEmpty() || !isDialString(number) ? std::nullopt : findModemSite(number);
    if (!site)
        return failDial(text(2144), QString());
    const QString line1 = site->name + QStringLiteral(" : ") + site->number;
    showProgress(line1, text(9207) + QStringLiteral("...."));
    link.shell.showProgressCancel();

    // The answer state is set before the command: the answer may come while it is written.
    // Receive events are switched on again, as an answer to the initialisation string may
    // have switched them off.
    link.receiveThreshold = 1;
    gsModemReply.clear();
    gbDialOver = false;
    gbCancelRequested = 0;
    link.tmrModem.setInterval(kModemAnswerMs);
    restartTimer(link.tmrModem);
    writeSerialText("ATDT" + ansi::encode(number) + "\r\n");
    // A carrier that was already there says nothing about this call.
    const bool carrierBeforeDial = carrierDetected();
    yieldUntil([carrierBeforeDial] {
        if (!gbDialOver && !gbCancelRequested && !carrierBeforeDial && carrierDetected())
            endDial(LINK_OK);
        return gbDialOver || gbCancelRequested;
    });
    link.tmrModem.setEnabled(false);
    link.receiveThreshold = 0;
    if (!gbDialOver)
        return failDial(QStringLiteral("Canceled connection to remote MODEM."), QStringLiteral("Canceled Link"));
    if (!dialConnected())
        return failDial(QStringLiteral("Failed connection to remote MODEM."), QStringLiteral("Failed Link"));
    showProgress(line1, QStringLiteral("Connected to remote MODEM !!!"));
    pause(kPauseAfterModemConnectMs);
    hideProgress();
    return true;
}

} // namespace

bool DialRemoteModem()
{
    // A dial that did not connect is a failed Mode On-Line: its communication log is closed, as
    // that of every other.
    if (dialRemoteModem())
        return true;
    CloseCommLog();
    return false;
}
