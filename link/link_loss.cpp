// Losing the link while on-line. The running routine (a download, a save with its upload)
// finishes first and tells the user; the session's owner ends the on-line mode afterwards,
// from the program's own event loop, so no sheet closes under a routine that still works on
// it. The end of the on-line mode closes the sheets, so its box names those whose changes are
// then lost.

#include "link/link.h"
#include "link/link_internal.h"
#include "shellstate/shell_globals.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "shellstate/shell_windows.h"

using namespace linkimpl;

// A device that went away reads as a resource error, or, where the read found the line hung
// up (end of file, no error number of its own), as a read error.
bool IsSerialDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
}

bool LinkUp()
{
    const QSerialPort& port = Link().sioSocket;
    if (gtComm.LinkKind == kLinkLan)
        return Link().cltSocket.state() == QAbstractSocket::ConnectedState;
    return port.isOpen() && !IsSerialDeviceGone(port.error());
}

void NoteLinkLost(bool reportedToUser)
{
    noteLinkLost(reportedToUser);
}

void ReportLinkLost()
{
    tellLinkLost();
}

