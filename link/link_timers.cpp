// Idle timers, keep-alive, idle lock-out and the modem's answer while dialling.

#include "core/dialogs.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "shellstate/shell_globals.h"

#include <array>

using namespace linkimpl;

void EnableIdleTimers(bool enabled)
{
    if (gtComm.LinkKind == kLinkLan)
        return;
    LinkController& link = Link();
    gnIdleMinutes = 0;
    // Only a session that stands has idle timers: a routine that met the end of its session
    // switches them on after its exchange for nothing.
    const bool run = enabled && gbOnLine == -1;
    link.tmrLockOut.setEnabled(run);
    if (gtComm.LinkKind == kLinkModem)
        link.tmrAlive.setEnabled(run);
}

namespace linkimpl {

void onKeepAliveTick()
{
    LinkController& link = Link();
    link.tmrAlive.setEnabled(false);
    // An end of the session waits to be acted on: nothing more goes to the system.
    if (SendingBarredBy() != LINK_OK)
        return;
    TLinkMessage keepAlive;
    BuildRequestMessage(keepAlive, MSG_KEEP_ALIVE, SUB_NONE, 1, 0, CODE_LAST);
    // The answer only proves the line. Anything in its place (another PC's notice, the system's
    // logout, a late refusal) is handed to the session as any frame outside an exchange.
    if (SendSerialFrame(toBytes(keepAlive)))
        TakeAnnouncedFrame();
    // A lock-out during the exchange has closed the link: no keep-alive on a dead port.
    if (link.sioSocket.isOpen())
        link.tmrAlive.setEnabled(true);
}

void onLockOutTick()
{
    // A limit of 0 means no limit; the byte counter stops at 255 instead of wrapping.
    if (gnIdleLimit == 0)
        return;
    if (gnIdleMinutes < 255)
        ++gnIdleMinutes;
    if (gnIdleMinutes != gnIdleLimit)
        return;
    gnIdleMinutes = 0;
    EnableIdleTimers(false);
    noteLockOut();
}

namespace {

// Answers that end a dial at once without a connection.
const std::array<const char*, 6> kDialFailures = {"BUSY", "NO CARRIER", "NO DIALTONE", "NO DIAL TONE",
                                                  "NO ANSWER", "ERROR"};

// How the last dial ended.
bool gDialConnected = false;

} // namespace

void endDial(std::uint8_t state)
{
    Link().tmrModem.setEnabled(false);
    gbDialOver = true;
    gDialConnected = state == LINK_OK;
}

bool dialConnected()
{
    return gDialConnected;
}

void onModemEvent()
{
    LinkController& link = Link();
    link.receiveThreshold = 0;
    const QByteArray bytes = link.sioSocket.readAll();
    gsModemReply += QString::fromLatin1(bytes);
    // Only "CONNECT" (or carrier detect, polled by the dialler) means a connection;
    // an "OK" is the answer to a command, not to the dial.
    if (gsModemReply.contains(QLatin1String("CONNECT"))) {
        endDial(LINK_OK);
        return;
    }
    for (const char* failure : kDialFailures) {
        if (gsModemReply.contains(QLatin1String(failure))) {
            endDial(LINK_FAILED);
            if (QLatin1String(failure) == QLatin1String("BUSY"))
                dialogs::msgBox(QStringLiteral("Busy..."), dialogs::OKOnly);
            return;
        }
    }
    link.receiveThreshold = 1;
}

} // namespace linkimpl
