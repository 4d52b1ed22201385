// Losing the link while on-line. The running routine (a download, a save with its upload)
// finishes first and tells the user; the on-line mode ends afterwards, from the program's
// own event loop, so no sheet closes under a routine that still works on it. The end of the
// on-line mode closes the sheets, so the message names those whose changes are then lost.

#include "core/dialogs.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

using namespace linkimpl;

namespace {

constexpr int kLossCheckMs = 20;

bool gLossPending = false;
bool gLossReported = false;

bool linkStillUp()
{
    LinkController& link = Link();
    if (gtComm.LinkKind == kLinkLan)
        return LanSocketOpen();
    return link.sioSocket.isOpen() && !IsSerialDeviceGone(link.sioSocket.error());
}

void showLinkLost(const QStringList& unsavedSheets)
{
    dialogs::msgBox(withSheetLines(EndTextOf(LINK_LOST, ExchangeKind::Request), kTextChangesNotSent, unsavedSheets),
                    dialogs::Exclamation, text(kTitleLinkLost));
}

} // namespace

// A device that went away reads as a resource error, or, where the read found the line hung
// up (end of file, no error number of its own), as a read error.
bool IsSerialDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
}

void NoteLinkLost(bool reportedToUser)
{
    if (gbOnLine != -1)
        return;
    gLossPending = true;
    gLossReported = gLossReported || reportedToUser;
    QTimer& check = Link().lossCheck;
    if (!check.isActive())
        check.start(kLossCheckMs);
}

void ReportLinkLost()
{
    hideProgress();
    showLinkLost(Windows().unsavedSheets());
    NoteLinkLost(true);
}

namespace linkimpl {

void forgetLoss()
{
    gLossPending = false;
    gLossReported = false;
    Link().lossCheck.stop();
}

void onLossCheck()
{
    if (!gLossPending || gbOnLine != -1) {
        forgetLoss();
        return;
    }
    if (!atTopOfEventLoop())
        return;   // the next tick looks again
    const bool reported = gLossReported;
    forgetLoss();
    // The system's logout closed the link: the logout is told, not a lost link.
    if (linkStillUp() || SessionExchange::logoutPending())
        return;
    // Nothing can reach the system any more: no logout is sent.
    // The user is told while the sheets still show.
    const QStringList unsavedSheets = Windows().unsavedSheets();
    gbOnLine = 0;
    if (!reported)
        showLinkLost(unsavedSheets);
    Disconnect();
}

} // namespace linkimpl
