// The system's session messages (another PC's notice, the forced logout), a lost link and the
// idle lock-out as events of the session, and the one owner of the session's end. An event is
// recorded when it arrives, apart from the outcome of the exchange under way, and told to the
// technician once. A logout during an exchange ends the session when the exchange is over, so
// what it completed (a reply stored) keeps its outcome; an end that comes while the technician
// answers a question or works in a modal window ends it once the running routine is over, as a
// notice nobody took (a bulk run takes it into its final box) is told.

#include "link/session_events.h"

#include "core/dialogs.h"
#include "core/wait.h"
#include "link/comm_log.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "link/request_end.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <set>
#include <utility>
#include <vector>

using namespace linkimpl;

namespace {

constexpr int kEventCheckMs = 20;
constexpr std::uint8_t kClosedMode = 3;

// The ends that wait for the running routine: the session's own logout (the system's, or the
// program's lock-out, whose logout has gone out), a lost link, a notice nobody took.
enum class Logout { None, BySystem, ByLockOut };

// The exchanges under way (a count of SessionExchange scopes, never forgotten: each ends its own).
int gExchanges = 0;
// The state of the session, forgotten when the next connection starts.
TLinkMessage gNotice{};           // the last notice of another PC (its address)
bool gNoticePending = false;      // a notice nobody has taken yet
bool gNoticeDuringAck = false;    // a notice came during the last LAN wait for an acknowledgement
Logout gLogoutPending = Logout::None;   // a logout not yet acted on
bool gLogoutInExchange = false;   // it came during an exchange, which acts on it when it is over
bool gLossPending = false;        // the link went down while on-line
bool gLossTold = false;           // the exchange that met the loss told it
bool gEndedBySystem = false;      // a logout or a notice told by the link ended it
bool gLoggedOut = false;          // a logout (the system's or the lock-out's) ended it
std::uint8_t gEndState = LINK_OK; // the link state of the last end, for a run's reason line
std::set<std::int16_t> gTakenUploads;      // tables whose upload went through
std::vector<std::int16_t> gRefusedAfterUpload;   // of those, refused since, not yet told
// Bulk runs under way, which tell the session's events in their own boxes.
int gRunsTelling = 0;

void startEventCheck()
{
    QTimer& check = Link().eventCheck;
    if (!check.isActive())
        check.start(kEventCheckMs);
}

// The only writer of the off-line state (openSession, of the on-line one). The logout goes
// out only where the end is the program's own and the link can still take it.
void closeSession(bool sendLogout)
{
    const bool wasOnLine = gbOnLine != 0;
    gbOnLine = 0;
    if (wasOnLine && sendLogout)
        sendLogoutMessage();
    CloseLink();
    gLossPending = false;
    gLossTold = false;
    EnableIdleTimers(false);
    Link().shell.setMainMode(kClosedMode);
    gsSelectedItem.clear();
    CloseCommLog();
}

bool linkStillUp()
{
    LinkController& link = Link();
    if (gtComm.LinkKind == kLinkLan)
        return LanSocketOpen();
    return link.sioSocket.isOpen() && !IsSerialDeviceGone(link.sioSocket.error());
}

// An end that came as an event: the sheets are named while they still show, the session
// closes, then one box from the table of ends tells it (unless a run, or the exchange that met
// it, tells it). While a routine still runs behind an exchange that completed (a save between
// its last acknowledgement and its commit) its sheet still counts as changed, so the sheets
// are named only when nameUnsavedSheets.
void endByEvent(std::uint8_t state, bool nameUnsavedSheets, bool sendLogout, bool toldAlready)
{
    // A notice beside a logout or a loss is not told: the end says all.
    gNoticePending = false;
    gNoticeDuringAck = false;
    gEndState = state;
    gEndedBySystem = state == LINK_LOGGED_OUT || state == LINK_OTHER_USER;
    gLoggedOut = state == LINK_LOGGED_OUT;
    const QStringList unsavedSheets = nameUnsavedSheets ? Windows().unsavedSheets() : QStringList{};
    closeSession(sendLogout);
    if (toldAlready || RunTellsTheSession::active())
        return;   // the run's box names the end as its reason
    TellSessionEnd(state, unsavedSheets);
}

QString tableTitleOf(std::int16_t msgId)
{
    std::int16_t mmc = 0;
    QString title;
    try {
        GetTreeText(msgId, mmc, title);
    } catch (const std::exception&) {
    }
    return title.isEmpty() ? QStringLiteral("[Msg ID : %1]").arg(msgId) : title;
}

// One box for the tables the system refused after their upload had gone through.
void tellRefusedAfterUpload(const std::vector<std::int16_t>& refused)
{
    QString message = text(kTextRefusedAfterUpload);
    for (const std::int16_t msgId : refused)
        message += QStringLiteral("\n    ") + tableTitleOf(msgId);
    Windows().hideProgress();
    dialogs::msgBox(message, dialogs::OKOnly | dialogs::Exclamation, text(kTitleUploadFailed));
}

void actOnLogout(Logout logout, bool nameUnsavedSheets)
{
    // A lock-out acted on at once sends its logout now; one that waited has sent it already.
    endByEvent(LINK_LOGGED_OUT, nameUnsavedSheets, logout == Logout::ByLockOut && linkStillUp(), false);
}

// A logout recorded while a routine runs: the link closes at once, so no wait of the exchange
// outlasts the session and nothing answered meanwhile (a save question) goes to the system.
void recordLogout(Logout logout)
{
    gLogoutPending = logout;
    gLogoutInExchange = gExchanges > 0;
    if (gLogoutInExchange && logout == Logout::ByLockOut)
        return;   // its logout goes out once the exchange is over
    if (logout == Logout::ByLockOut)
        sendLogoutMessage();
    CloseLink();
    if (!gLogoutInExchange)
        startEventCheck();
}

} // namespace

SessionExchange::SessionExchange()
{
    ++gExchanges;
}

SessionExchange::~SessionExchange()
{
    if (--gExchanges > 0 || gLogoutPending == Logout::None || !gLogoutInExchange)
        return;
    const Logout logout = std::exchange(gLogoutPending, Logout::None);
    // An exchange that did not go through (cut short, refused, unanswered) left its sheet's
    // change off the system: it is named.
    if (gbOnLine)
        actOnLogout(logout, !wentThrough_);
}

bool SessionExchange::logoutPending()
{
    return gLogoutPending != Logout::None;
}

void Disconnect()
{
    gEndState = LINK_OK;
    closeSession(true);
}

void DropSession()
{
    closeSession(false);
}

std::uint8_t SessionEndState()
{
    return gbOnLine == -1 ? LINK_OK : gEndState;
}

bool TakeOtherUserNotice()
{
    if (!gNoticePending)
        return false;
    gNoticePending = false;
    gEndState = LINK_OTHER_USER;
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
    gLogoutPending = Logout::None;
    gLogoutInExchange = false;
    gLossPending = false;
    gLossTold = false;
    gEndedBySystem = false;
    gLoggedOut = false;
    gEndState = LINK_OK;
    gTakenUploads.clear();
    gRefusedAfterUpload.clear();
    Link().eventCheck.stop();
}

void NoteUploadTaken(std::int16_t msgId)
{
    gTakenUploads.insert(msgId);
}

void ForgetUploadTaken(std::int16_t msgId)
{
    gTakenUploads.erase(msgId);
}

void TakeFrameOutsideExchange(const TLinkMessage& message)
{
    const auto frame = ParseLinkMessage(message.data(), MSG_SIZE);
    if (!frame || !gTakenUploads.contains(frame->msgId))
        return;
    // Serial links also use 0x02 and 0x03 for the codes 0xE2 and 0xE3.
    const bool serial = gtComm.LinkKind != kLinkLan;
    const std::uint8_t code = serial && frame->code <= 0x03 ? std::uint8_t(frame->code + CODE_NO_SUCH_MMC) : frame->code;
    const bool refused = code == CODE_NOT_ACCEPTED || code == CODE_RETRY;
    if (!refused)
        return;
    gTakenUploads.erase(frame->msgId);
    gRefusedAfterUpload.push_back(frame->msgId);
    startEventCheck();
}

namespace linkimpl {

void openSession()
{
    gbOnLine = -1;
}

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
        actOnLogout(Logout::BySystem, true);
        return;
    }
    recordLogout(Logout::BySystem);
}

void noteLockOut()
{
    if (gbOnLine != -1 || gLogoutPending != Logout::None)
        return;
    if (gExchanges == 0 && atTopOfEventLoop()) {
        actOnLogout(Logout::ByLockOut, true);
        return;
    }
    recordLogout(Logout::ByLockOut);
}

void noteLinkLost(bool toldAlready)
{
    if (gbOnLine != -1)
        return;
    gLossPending = true;
    gLossTold = gLossTold || toldAlready;
    startEventCheck();
}

void onSessionEventCheck()
{
    if (!gNoticePending && gLogoutPending == Logout::None && !gLossPending && gRefusedAfterUpload.empty()) {
        Link().eventCheck.stop();
        return;
    }
    if (!atTopOfEventLoop() || gExchanges > 0)
        return;   // the next tick looks again
    Link().eventCheck.stop();
    // Told whatever else ends the session: what the system holds is not what the program thinks.
    if (const auto refused = std::exchange(gRefusedAfterUpload, {}); !refused.empty())
        tellRefusedAfterUpload(refused);
    const Logout logout = std::exchange(gLogoutPending, Logout::None);
    const bool lost = std::exchange(gLossPending, false);
    const bool lossTold = std::exchange(gLossTold, false);
    const bool noticed = std::exchange(gNoticePending, false);
    // Each end is acted on only while the session stands (a command that ended it meanwhile,
    // Exit or Mode Off-Line, asked about every sheet first). A logout outranks a lost link (it
    // closed the link), a lost link outranks a notice.
    if (gbOnLine != -1)
        return;
    if (logout != Logout::None) {
        actOnLogout(logout, true);
        return;
    }
    if (lost) {
        // The link came back before the routine was over: nothing ended.
        if (!linkStillUp())
            endByEvent(LINK_LOST, true, false, lossTold);
        return;
    }
    if (noticed)
        endByEvent(LINK_OTHER_USER, true, false, false);
}

} // namespace linkimpl
