/*
 * Owns the link's TCP socket, serial port and timers, and supplies the small helpers the link
 * routines share. The constructor sets intervals, fills the shell hooks with defaults and wires
 * the events before it makes itself the current controller. From then on events either set flags
 * that end a wait, such as gbSerialTimeout and gbWaitOver, or run the linkimpl handlers. The
 * helpers reach the current controller through Link().
 */
#include "link/link_controller.h"

#include "core/settings.h"
#include "link/link.h"
#include "link/link_globals.h"
#include "link/link_internal.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

LinkController* gCurrent = nullptr;

// The bar a shell without a progress window moves: a value and a maximum of 100 at first.
LinkProgressBar memoryBar()
{
    // Shared pointers keep both numbers alive as long as the bar's functions, and let the getters
    // see what the setters wrote.
    auto value = std::make_shared<double>(0.0);
    auto maximum = std::make_shared<double>(100.0);
    return {[maximum] { return *maximum; }, [value] { return *value; }, [value](double v) { *value = v; },
            [maximum](double m) { *maximum = m; }};
}

} // namespace

LinkController::LinkController(QObject* parent)
    : QObject(parent)
    , previous_(gCurrent)
{
    tmrAlive.setInterval(55000);
    tmrLAN.setInterval(100);
    tmrLockOut.setInterval(58000);
    tmrModem.setInterval(60000);
    tmrMsgWait.setInterval(15000);
    tmrSioLink.setInterval(5000);
    setDefaultShell();
    wireEvents();
    gCurrent = this;
}

LinkController::~LinkController()
{
    if (gCurrent == this)
        gCurrent = previous_;
}

LinkController* LinkController::current()
{
    // The constructor stores the new object in gCurrent, so the result of new needs no keeping
    // here.
    if (!gCurrent)
        new LinkController(QCoreApplication::instance());
    return gCurrent;
}

void LinkController::setDefaultShell()
{
    shell.showProgress = [](const QString&, const QString&) {};
    shell.hideProgress = [] {};
    shell.showProgressCancel = [] {};
    shell.loadBar = memoryBar();
    shell.transferBar = memoryBar();
    shell.setMainMode = [](std::uint8_t) {};
    // Returning true lets a reply count as stored before a decoder is wired.
    // checkUploadsAnsweredLate stays empty, so it must be tested before a call.
    shell.storeReceivedMessageData = [](std::int16_t, std::int32_t) { return true; };
}

void LinkController::wireEvents()
{
    tmrSioLink.setOnTimeout([this] {
        tmrSioLink.setEnabled(false);
        gbSerialTimeout = true;
    });
    tmrMsgWait.setOnTimeout(linkimpl::onMessageWaitTimeout);
    tmrLAN.setOnTimeout([this] {
        // 30 ticks of 100 ms make a nominal 3 seconds. With a maximum of 100, tick 15 puts the bar
        // at 100 * 15 / 30 = 50.
        constexpr int kSettlingTicks = 30;
        ++gnLanWaitTicks;
        LinkProgressBar& bar = shell.loadBar;
        linkimpl::setBar(bar, bar.maximum() * gnLanWaitTicks / kSettlingTicks);
        if (gnLanWaitTicks >= kSettlingTicks) {
            tmrLAN.setEnabled(false);
            gbWaitOver = true;
            gnLanWaitTicks = 0;
        }
    });
    tmrModem.setOnTimeout([] { linkimpl::endDial(LINK_FAILED); });
    tmrAlive.setOnTimeout(linkimpl::onKeepAliveTick);
    tmrLockOut.setOnTimeout(linkimpl::onLockOutTick);

    connect(&cltSocket, &QTcpSocket::connected, this, linkimpl::onLanConnect);
    connect(&cltSocket, &QTcpSocket::readyRead, this, linkimpl::onLanDataArrival);
    connect(&cltSocket, &QTcpSocket::disconnected, this, [] { NoteLinkLost(false); });
    connect(&sioSocket, &QSerialPort::errorOccurred, this, [](QSerialPort::SerialPortError error) {
        if (IsSerialDeviceGone(error))
            NoteLinkLost(false);
    });
    connect(&eventCheck, &QTimer::timeout, this, linkimpl::onSessionEventCheck);
    // While the threshold is 0 the modem handler stays out, so it takes no bytes that a frame
    // handshake is to read.
    connect(&sioSocket, &QSerialPort::readyRead, this, [this] {
        if (receiveThreshold > 0)
            linkimpl::onModemEvent();
    });
}

QString SerialPortName(int comPort)
{
    const QString device =
        settings::get(QStringLiteral("COMMSETUP"), QStringLiteral("COMPORT%1_DEVICE").arg(comPort)).trimmed();
    // A path with ".." could lead out of /dev, so it is passed over like an empty setting and the
    // numbered name is used.
    if (device.startsWith(QLatin1String("/dev/")) && !device.contains(QLatin1String("..")))
        return device;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(comPort);
#else
    // These devices count from 0: port 1 is /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(comPort - 1);
#endif
}

namespace linkimpl {

LinkController& Link()
{
    return *LinkController::current();
}

void yieldUntil(const std::function<bool()>& done)
{
    // The bound is scaled like every interval; INT_MAX ms stays far beyond any timer.
    while (!waitUntil(done, INT_MAX)) {
    }
}

void restartTimer(Timer& timer)
{
    timer.setEnabled(false);
    timer.setEnabled(true);
}

void showProgress(const QString& line1, const QString& line2)
{
    Link().shell.showProgress(line1, line2);
}

void hideProgress()
{
    Link().shell.hideProgress();
}

LinkProgressBar& replyBar()
{
    LinkShell& shell = Link().shell;
    return gnTransferMode == 2 ? shell.transferBar : shell.loadBar;
}

void setBar(LinkProgressBar& bar, double value)
{
    bar.setValue(value);
}

void setBarToMaximum(LinkProgressBar& bar)
{
    bar.setValue(bar.maximum());
}

void raiseBarByTenth(LinkProgressBar& bar)
{
    const double raised = bar.value() + 0.1;
    bar.setValue(raised >= bar.maximum() ? bar.maximum() : raised);
}

QString text(std::int16_t id)
{
    return LoadTitleString(id);
}

QString twoLines(std::int16_t first, std::int16_t second)
{
    return text(first) + QLatin1Char('\n') + text(second);
}

QString withSheetLines(const QString& message, std::int16_t lead, const QStringList& sheets)
{
    if (sheets.isEmpty())
        return message;
    return message + QStringLiteral("\n\n") + text(lead) + QLatin1Char('\n') + sheets.join(QLatin1Char('\n'));
}

std::vector<std::uint8_t> toBytes(const TLinkMessage& message)
{
    return {message.begin(), message.end()};
}

TLinkMessage toMessage(const std::vector<std::uint8_t>& payload)
{
    TLinkMessage message{};
    // A payload from ReceiveSerialFrame has five zero bytes behind it: of 85 bytes, the first 80
    // are copied.
    std::copy_n(payload.begin(), std::min<std::size_t>(payload.size(), MSG_SIZE), message.begin());
    return message;
}

} // namespace linkimpl
