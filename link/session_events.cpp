// The system's session messages (another PC's notice, the forced logout) as events of the
// session: recorded when they arrive, apart from the outcome of the exchange under way, and
// told to the technician once. A logout during an exchange ends the session when the exchange
// is over, so what it completed (a reply stored) keeps its outcome; one that comes while the
// technician answers a question or works in a modal window ends it once the running routine is
// over, as a notice nobody took (a bulk run takes it into its final box) is told.

#include "link/session_events.h"

#include "core/dialogs.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <utility>

using namespace linkimpl;

namespace {

constexpr int kEventCheckMs = 20;

// The exchanges under way (a count of SessionExchange scopes, never forgotten: each ends its own).
int gExchanges = 0;
// The state of the session, forgotten when the next connection starts.
TLinkMessage gNotice{};           // the last notice of another PC (its address)
bool gNoticePending = false;      // a notice nobody has taken yet
bool gNoticeDuringAck = false;    // a notice came during the last LAN wait for an acknowledgement
bool gLogoutPending = false;      // the system's logout, not yet acted on
bool gLogoutInExchange = false;   // it came during an exchange, which acts on it when it is over
bool gEndedBySystem = false;      // the system's logout or a notice told by the link ended it
bool gLoggedOut = false;          // the system's logout ended it
// Bulk runs under way, which tell the session's events in their own boxes.
int gRunsTelling = 0;

// The system ended the session: nothing more goes to it, not even a logout, and changes not
// yet sent can no longer reach it. While a routine still runs behind an exchange that completed
// (a save between its last acknowledgement and its commit) its sheet still counts as changed,
// so the sheets are named only when the session ended idle or the exchange did not go through.
void endSessionByLogout(bool nameUnsavedSheets)
{
    // A notice beside the logout is not told: the logout says all.
    gNoticePending = false;
    gNoticeDuringAck = false;
    gEndedBySystem = true;
    gLoggedOut = true;
    const QStringList unsavedSheets = nameUnsavedSheets ? Windows().unsavedSheets() : QStringList{};
    gbOnLine = 0;
    Disconnect();
    if (RunTellsTheSession::active())
        return;   // the run's box names the logout as its reason
    dialogs::msgBox(withSheetLines(text(kTextLoggedOut), kTextChangesLostAtLogout, unsavedSheets),
                    dialogs::Information, text(kTitleLoggedOut));
}

void startEventCheck()
{
    QTimer& check = Link().eventCheck;
    if (!check.isActive())
        check.start(kEventCheckMs);
}

} // namespace

SessionExchange::SessionExchange()
{
    ++gExchanges;
}

SessionExchange::~SessionExchange()
{
    if (--gExchanges > 0 || !gLogoutPending || !gLogoutInExchange)
        return;
    gLogoutPending = false;
    // An exchange that did not go through (cut short, refused, unanswered) left its sheet's
    // change off the system: it is named.
    if (gbOnLine)
        endSessionByLogout(gnLinkState != LINK_OK);
}

bool SessionExchange::logoutPending()
{
    return gLogoutPending;
}

bool TakeOtherUserNotice()
{
    if (!gNoticePending)
        return false;
    gNoticePending = false;
    gnLinkState = LINK_OTHER_USER;
    return true;
}

bool OtherUserNoticedDuringAck()
{
    return gNoticeDuringAck;
}

QString OtherUserAddress()
{
    const TLinkMessage& notice = gNotice;
    return QStringLiteral("%1.%2.%3.%4").arg(notice[8]).arg(notice[9]).arg(notice[10]).arg(notice[11]);
}

QString OtherUserOffLineText()
{
    return text(kTextOtherPcLoggedIn) + QStringLiteral(" (") + OtherUserAddress() + QLatin1Char(')');
}

void TellOtherUserBox(const QStringList& unsentSheets)
{
    dialogs::msgBox(withSheetLines(OtherUserOffLineText(), kTextChangesNotSent, unsentSheets), dialogs::Exclamation,
                    text(kTitleOtherPc));
}

RunTellsTheSession::RunTellsTheSession()
{
    ++gRunsTelling;
}

RunTellsTheSession::~RunTellsTheSession()
{
    --gRunsTelling;
}

bool RunTellsTheSession::active()
{
    return gRunsTelling > 0;
}

void ShowWaitAfterNotice()
{
    showProgress(text(kTextOtherPcNoticed).arg(OtherUserAddress()), text(kTextAwaitingAck));
    Link().shell.showProgressCancel();
}

bool SessionEndedBySystem()
{
    return gEndedBySystem && !gbOnLine;
}

bool SessionLoggedOutBySystem()
{
    return gLoggedOut && !gbOnLine;
}

void ForgetSession()
{
    gNotice = TLinkMessage{};
    gNoticePending = false;
    gNoticeDuringAck = false;
    gLogoutPending = false;
    gLogoutInExchange = false;
    gEndedBySystem = false;
    gLoggedOut = false;
    Link().eventCheck.stop();
    forgetLoss();
}

namespace linkimpl {

void noteOtherUserNotice(const TLinkMessage& message)
{
    gNotice = message;
    gNoticePending = true;
    startEventCheck();
}

void noteOtherUserAnswer(const TLinkMessage& message)
{
    gNotice = message;
}

void noteNoticeDuringAck(const TLinkMessage& message)
{
    noteOtherUserNotice(message);
    gNoticeDuringAck = true;
    ShowWaitAfterNotice();
}

void startAckWatch()
{
    gNoticeDuringAck = false;
}

void noteLogout()
{
    if (gExchanges == 0 && atTopOfEventLoop()) {
        endSessionByLogout(true);
        return;
    }
    // The link closes at once, so no wait of the exchange outlasts the session and nothing
    // answered meanwhile (a save question) goes to the system.
    gLogoutPending = true;
    gLogoutInExchange = gExchanges > 0;
    CloseLink();
    if (!gLogoutInExchange)
        startEventCheck();
}

void onSessionEventCheck()
{
    if (!gNoticePending && !gLogoutPending) {
        Link().eventCheck.stop();
        return;
    }
    if (!atTopOfEventLoop() || gExchanges > 0)
        return;   // the next tick looks again
    Link().eventCheck.stop();
    // A logout outranks a notice; either is told only while the session stands (a command
    // that ended it meanwhile, Exit or Mode Off-Line, asked about every sheet first).
    if (std::exchange(gLogoutPending, false)) {
        gNoticePending = false;
        if (gbOnLine)
            endSessionByLogout(true);
        return;
    }
    gNoticePending = false;
    if (gbOnLine != -1)
        return;
    gEndedBySystem = true;
    // The technician is told while the sheets still show.
    const QStringList unsent = Windows().unsavedSheets();
    gbOnLine = 0;
    TellOtherUserBox(unsent);
    Disconnect();
}

} // namespace linkimpl
