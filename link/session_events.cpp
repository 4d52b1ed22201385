// The system's session messages (another PC's notice, the forced logout), a lost link and the
// idle lock-out as events of the session, and the one owner of the session's end. An event is
// recorded when it arrives, apart from the outcome of the exchange under way, and told to the
// technician once. An end that comes while a command's routine runs (in one of its waits, a
// question, a modal window, or between two waits) ends the session once the routine is over, as
// a notice nobody took (a bulk run takes it into its final box) is told; what an exchange
// completed meanwhile (a reply stored) keeps its outcome.

#include "link/session_events.h"

#include "core/dialogs.h"
#include "core/wait.h"
#include "link/comm_log.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "link/request_end.h"
#include "sheetdef/lookups.h"
#include "shellstate/bound_windows.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using namespace linkimpl;

namespace {

constexpr int kEventCheckMs = 20;
// The communication log's note of a frame the last session's system had announced.
constexpr std::int16_t kTextLastSessionsFrame = 9516;
constexpr std::uint8_t kClosedMode = 3;

// Where the session stands. The program is on-line (gbOnLine) while it is OnLine or EndDue.
enum class State {
    Closed,         // no session, or one the program ended by its own command
    Opening,        // a connection whose login and first reads are under way
    OnLine,
    EndDue,         // an event ended it while a routine ran: acted on once no routine runs
    EndedByEvent,   // the system, the line or another PC ended it; its box told it
};

// The one session: its state and everything of it, forgotten when the next connection starts.
struct Session {
    State state = State::Closed;
    // Of an end due or done; while Opening, OtherPc once another PC's notice has been read.
    SessionEnd reason = SessionEnd::ModeOffLine;
    bool lossTold = false;           // the exchange that met the loss told it
    TLinkMessage notice{};           // the last notice of another PC (its address)
    std::set<std::int16_t> takenUploads;             // tables whose upload went through
    std::vector<std::int16_t> refusedAfterUpload;    // of those, refused since, not yet told
    // Tables whose outcome is not known: acknowledged again after their upload went through (not
    // yet checked), or met by an end of the session (also a lost link) before they could be read back.
    std::vector<std::int16_t> notKnownAfterUpload;
    // What a save did to its tables, worded for the end's box.
    std::vector<TableLine> tablesOfSave;
};
Session gSession;

// The box of a command that ends the session and tells of its own (a reset), while it ends it:
// the end's one box carries it above the tables answered late. Null once told.
const EndBox* gCommandsBox = nullptr;

// Who tells how the exchanges under way end.
Teller gTeller = Teller::Exchange;

// The command routines and the exchanges under way (counts of SessionRoutine and SessionExchange
// scopes, never forgotten: each ends its own).
int gRoutines = 0;
int gExchanges = 0;
// Changes as a session opens and as it ends.
int gSessionNumber = 0;

bool isEvent(SessionEnd reason)
{
    return reason >= SessionEnd::SystemLogout;
}

bool isLogout(SessionEnd reason)
{
    return reason == SessionEnd::SystemLogout || reason == SessionEnd::LockOut;
}

std::uint8_t linkStateOf(SessionEnd reason)
{
    switch (reason) {
    case SessionEnd::SystemLogout:
    case SessionEnd::LockOut: return LINK_LOGGED_OUT;
    case SessionEnd::OtherPc: return LINK_OTHER_USER;
    case SessionEnd::LinkLost: return LINK_LOST;
    default: return LINK_OK;
    }
}

// Which end due outranks another: a logout (it closed the link) another PC's notice, that a lost
// link (the other PC holds the system whether the link comes back or not).
int rankOf(SessionEnd reason)
{
    return isLogout(reason) ? 3 : reason == SessionEnd::OtherPc ? 2 : 1;
}

// What an end bars from going to the system: a lost link bars nothing (it may come back, and the
// exchange finds out).
std::uint8_t barOf(SessionEnd reason)
{
    return reason == SessionEnd::LinkLost ? std::uint8_t(LINK_OK) : linkStateOf(reason);
}

// The one writer of the session's state and of the on-line state that follows it.
void enter(State state)
{
    const bool wasOnLine = gbOnLine != 0;
    gSession.state = state;
    gbOnLine = state == State::OnLine || state == State::EndDue ? -1 : 0;
    if (wasOnLine != (gbOnLine != 0))
        ++gSessionNumber;
}

void startEventCheck()
{
    QTimer& check = Link().eventCheck;
    if (!check.isActive())
        check.start(kEventCheckMs);
}

// A save's tables, then those the system answered after their upload had gone through, where they
// cannot be read back: those it refused (the system may not hold them) and those whose outcome is
// not known.
std::vector<TableLine> withLateAnswers(std::vector<TableLine> tables, const LateAnswers& late)
{
    for (const std::int16_t msgId : late.refused)
        tables.push_back({msgId, Lead::RefusedAfterUpload});
    for (const std::int16_t msgId : late.notKnown)
        tables.push_back({msgId, Lead::NotKnown});
    return tables;
}

QString joined(const QString& above, const QString& below)
{
    return above.isEmpty() || below.isEmpty() ? above + below : above + QStringLiteral("\n\n") + below;
}

// The tables answered late or left not known and not yet told. A run under way names them in its
// own box.
LateAnswers untoldLateAnswers()
{
    return gTeller == Teller::Run ? LateAnswers{} : TakeAnsweredAfterUpload();
}

// What a save handed over of its tables, then the tables answered late or left not known.
QString answeredAfterUploadText()
{
    return TablesText(withLateAnswers(std::exchange(gSession.tablesOfSave, {}), untoldLateAnswers()));
}

// The tables whose changes the open sheets lose with the session, kept with the save's tables
// while the sheets still show: the end's box names them.
void keepTablesLostWithSheets()
{
    for (const std::int16_t msgId : Windows().tablesLostWithSheets())
        gSession.tablesOfSave.push_back({msgId, Lead::Lost});
}

// What goes under an end's text: the ending command's own (a reset), then the tables above.
QString underTheEnd()
{
    const QString own = gCommandsBox ? std::exchange(gCommandsBox, nullptr)->text : QString();
    return joined(own, answeredAfterUploadText());
}

// The ending command's box with the tables under it (a save's first), or the tables in a box of
// their own, where no end of the session tells them: titled as not known when none of them was
// refused.
void showTablesBox(const LateAnswers& late, const std::vector<TableLine>& ofSave = {})
{
    const QString tables = TablesText(withLateAnswers(ofSave, late));
    const std::int16_t title = !ofSave.empty()        ? kTitleTablesOfSave
                               : late.refused.empty() ? kTitleNotKnown
                                                      : kTitleUploadFailed;
    EndBox box{tables, text(title), dialogs::Exclamation};
    if (gCommandsBox) {
        const EndBox own = *std::exchange(gCommandsBox, nullptr);
        box.text = joined(own.text, tables);
        box.title = own.text.isEmpty() ? box.title : own.title;
        box.style = tables.isEmpty() ? own.style : dialogs::Exclamation;
    }
    if (box.text.isEmpty())
        return;
    Windows().hideProgress();
    dialogs::msgBox(box.text, dialogs::OKOnly | box.style, box.title);
}

void tellAnsweredAfterUpload()
{
    const std::vector<TableLine> ofSave = std::exchange(gSession.tablesOfSave, {});
    showTablesBox(untoldLateAnswers(), ofSave);
}

// While the session stands, the tables answered after their upload, and those a lost link that
// came back left not known, are read back to learn what the system holds (the shell's check,
// which tells what it found); else, and where the check has nothing of what was sent to compare
// with, they are told.
void checkAnsweredAfterUpload()
{
    const auto& check = Link().shell.checkUploadsAnsweredLate;
    if (!check || gbOnLine != -1 || gSession.state != State::OnLine) {
        tellAnsweredAfterUpload();
        return;
    }
    const std::vector<TableLine> ofSave = std::exchange(gSession.tablesOfSave, {});
    const LateAnswers late = TakeAnsweredAfterUpload();
    const LateAnswers unchecked = late.refused.empty() && late.notKnown.empty() ? LateAnswers{} : check(late);
    if (!ofSave.empty() || !unchecked.refused.empty() || !unchecked.notKnown.empty())
        showTablesBox(unchecked, ofSave);
}

// A refusal (or a retry) of a table whose upload went through, or an acknowledgement beyond its
// last answer: recorded, to be told or checked.
void takeLateUploadAnswer(const FrameRead& frame)
{
    if (frame.kind != FrameKind::Result || !gSession.takenUploads.contains(frame.msgId))
        return;
    const bool refused = frame.result == CODE_NOT_ACCEPTED || frame.result == CODE_RETRY;
    // An answer after the table's last one: its answers did not pair with its messages.
    if (!refused && frame.result != CODE_ACK)
        return;
    gSession.takenUploads.erase(frame.msgId);
    (refused ? gSession.refusedAfterUpload : gSession.notKnownAfterUpload).push_back(frame.msgId);
    startEventCheck();
}


// Closes the session that ends as `state`. The logout goes out only where the link can still
// take it; what the system sends meanwhile is read, and told. None goes to a system another PC
// holds: its notice's end is acted on first, never as a command's end or a lock-out.
void closeSession(State state, bool sendLogout)
{
    const bool wasOnLine = gbOnLine != 0;
    enter(state);
    if (wasOnLine && sendLogout)
        sendLogoutMessage();
    CloseLink();
    gSession.lossTold = false;
    EnableIdleTimers(false);
    Link().shell.setMainMode(kClosedMode);
    gsSelectedItem.clear();
    CloseCommLog();
}

// An end that came as an event, acted on now: the sheets are named while they still show, the
// session closes, then one box from the table of ends tells it, with what the ending command
// tells and the tables answered late or left not known under it (unless a run, or the exchange
// that met it, tells it). While a routine still runs behind an exchange that completed (a save
// between its last acknowledgement and its commit) its sheet still counts as changed, so the
// sheets are named only when nameUnsavedSheets.
void endByEvent(SessionEnd reason, bool nameUnsavedSheets)
{
    // A notice beside a logout is not told: the end says all.
    const bool toldAlready = reason == SessionEnd::LinkLost && gSession.lossTold;
    // A lock-out acted on at once sends its logout now; one that waited has sent it already.
    const bool sendLogout = reason == SessionEnd::LockOut && LinkUp();
    const QStringList unsavedSheets = nameUnsavedSheets ? Windows().unsavedSheets() : QStringList{};
    if (nameUnsavedSheets)
        keepTablesLostWithSheets();
    gSession.reason = reason;
    closeSession(State::EndedByEvent, sendLogout);
    CloseWindowsOfSession();
    if (gTeller == Teller::Run)
        return;   // the run's box names the end as its reason, and the tables answered late
    // One box: the end, and under it the tables whose outcome the end left unknown.
    if (toldAlready)
        tellAnsweredAfterUpload();
    else
        TellSessionEnd(linkStateOf(reason), unsavedSheets, underTheEnd());
}

// A lock-out's logout: the program's own, sent as the lock-out comes or once the exchange under
// way is over; the link closes with it.
void logOutForLockOut()
{
    sendLogoutMessage();
    CloseLink();
}

// An event that ends the session while a routine runs: recorded, and acted on once no routine
// runs. A logout closes the link at once, so no wait of the exchange outlasts the session and
// nothing answered meanwhile (a save question) goes to the system; a lock-out's logout goes out
// first, or once the exchange under way is over.
void recordEnd(SessionEnd reason)
{
    if (gSession.state == State::EndDue && rankOf(gSession.reason) >= rankOf(reason))
        return;
    enter(State::EndDue);
    gSession.reason = reason;
    if (reason == SessionEnd::SystemLogout)
        CloseLink();
    else if (reason == SessionEnd::LockOut && gExchanges == 0)
        logOutForLockOut();
    startEventCheck();
}

// Whether a routine runs: a command's, an exchange, or a wait or modal window of one that no
// command scope holds (the session's own box).
bool routineRuns()
{
    return gRoutines > 0 || gExchanges > 0 || !atTopOfEventLoop();
}

// An end that came while a routine ran and is not yet acted on. A lost link that came back before
// the routine was over ended nothing.
std::optional<SessionEnd> endNotActedOn()
{
    if (gSession.state != State::EndDue)
        return std::nullopt;
    if (gSession.reason != SessionEnd::LinkLost || !LinkUp())
        return gSession.reason;
    enter(State::OnLine);
    gSession.lossTold = false;
    return std::nullopt;
}

// The program's own end: the logout goes out (reading what the system sends meanwhile), the link
// closes, and an untold refusal is told before the program ends or goes off-line, in the ending
// command's box where it tells one. An end that
// came during the command's routine (a question, a login's reads) is what ended the session: it
// is told as its event, and no logout goes where the event forbids one (another PC's system).
// What the system announced on a serial line during that routine waits in the port until the
// program next talks: it is read before the logout is decided.
void endByCommand(SessionEnd reason)
{
    const bool sendLogout = reason != SessionEnd::LineDead;
    if (gbOnLine == -1) {
        if (sendLogout)
            takeFramesAnnounced();
        if (const std::optional<SessionEnd> event = endNotActedOn()) {
            endByEvent(*event, true);
            return;
        }
    }
    // An end the system or the line made stays what it was: a command after it closes what is left.
    const State closed = gSession.state == State::EndedByEvent ? State::EndedByEvent : State::Closed;
    closeSession(closed, sendLogout);
    tellAnsweredAfterUpload();
}

} // namespace

SessionRoutine::SessionRoutine()
{
    ++gRoutines;
}

SessionRoutine::~SessionRoutine()
{
    // An end that came meanwhile is acted on by the event check, at the top of the event loop.
    --gRoutines;
}

std::uint8_t EndAwaitingRoutine()
{
    return gSession.state == State::EndDue ? barOf(gSession.reason) : std::uint8_t(LINK_OK);
}

SessionExchange::SessionExchange()
{
    ++gExchanges;
}

SessionExchange::~SessionExchange()
{
    const bool endDue = gSession.state == State::EndDue && gSession.reason != SessionEnd::LinkLost;
    if (--gExchanges > 0 || !endDue)
        return;
    if (gSession.reason == SessionEnd::LockOut && LinkUp())
        logOutForLockOut();
    // Inside a command's routine the end waits until the routine is over. An exchange outside
    // one (the keep-alive), or a bulk run's, which tells the end in its own box, ends it now: an
    // exchange that did not go through (cut short, refused, unanswered) left its sheet's change
    // off the system, and it is named.
    if (gTeller == Teller::Run || !routineRuns())
        endByEvent(gSession.reason, !wentThrough_);
}

bool SessionExchange::logoutPending()
{
    return EndAwaitingRoutine() == LINK_LOGGED_OUT;
}

void EndSession(SessionEnd reason)
{
    if (!isEvent(reason)) {
        endByCommand(reason);
        return;
    }
    if (gbOnLine != -1) {
        // Another PC that answered a login: nothing to close, its box tells it.
        if (reason == SessionEnd::OtherPc)
            TellSessionEnd(LINK_OTHER_USER, {});
        return;
    }
    // An end read inside an exchange waits until it is over: its wait ends with it. A notice waits
    // for the event check even at the top of the event loop: a logout that came with it says all.
    if (routineRuns() || reason == SessionEnd::OtherPc)
        recordEnd(reason);
    else
        endByEvent(reason, true);
}

std::uint8_t SessionEndState()
{
    return gbOnLine == -1 || gSession.state != State::EndedByEvent ? LINK_OK : linkStateOf(gSession.reason);
}

std::uint8_t SendingBarredBy()
{
    switch (gSession.state) {
    case State::Opening:
    case State::EndDue: return barOf(gSession.reason);
    // Nothing more goes over the link of a session the system or another PC ended.
    case State::EndedByEvent: return barOf(gSession.reason);
    default: return LINK_OK;
    }
}

QString OtherUserAddress()
{
    const TLinkMessage& notice = gSession.notice;
    return QStringLiteral("%1.%2.%3.%4").arg(notice[8]).arg(notice[9]).arg(notice[10]).arg(notice[11]);
}

QString OtherUserOffLineText()
{
    return text(kTextOtherPcLoggedIn) + QStringLiteral(" (") + OtherUserAddress() + QLatin1Char(')');
}

bool SessionEndedBySystem()
{
    return !gbOnLine && gSession.state == State::EndedByEvent && gSession.reason != SessionEnd::LinkLost;
}

bool SessionLoggedOutBySystem()
{
    return !gbOnLine && gSession.state == State::EndedByEvent && isLogout(gSession.reason);
}

void ForgetSession()
{
    gSession = Session{};
    gSession.state = State::Opening;
    Link().eventCheck.stop();
}

void NoteUploadTaken(std::int16_t msgId)
{
    gSession.takenUploads.insert(msgId);
    // The whole table went again since: a refusal of the earlier upload says nothing of what the
    // system holds now, and told now it would read as a refusal of this one.
    std::erase(gSession.refusedAfterUpload, msgId);
    std::erase(gSession.notKnownAfterUpload, msgId);
}

int SessionNumber()
{
    return gSessionNumber;
}

void ForgetUploadTaken(std::int16_t msgId)
{
    gSession.takenUploads.erase(msgId);
}

SessionFrame TakeFrameOutsideExchange(const FrameRead& frame)
{
    if (frame.kind == FrameKind::Unreadable)
        return SessionFrame::Other;
    if (readBeforeLoginAnswer()) {
        LogNote(text(kTextLastSessionsFrame));
        return SessionFrame::Other;
    }
    switch (frame.kind) {
    case FrameKind::OtherPcNotice:
        noteOtherUserNotice(frame.message);
        return SessionFrame::OtherPcNotice;
    case FrameKind::SystemLogout:
        noteLogout();
        return SessionFrame::SystemLogout;
    default:
        takeLateUploadAnswer(frame);
        return SessionFrame::Other;
    }
}

void SendProgramUploadLogout(const std::vector<std::uint8_t>& logout)
{
    if (SendingBarredBy() == LINK_OK)
        sendLogout(logout);
}

void EndSessionTelling(SessionEnd reason, const EndBox& box, const std::function<void(SessionEnd)>& endSession)
{
    gCommandsBox = &box;
    endSession(reason);
    // A link in a test's place that did not come to the owner leaves it to be told here.
    if (gCommandsBox)
        tellAnsweredAfterUpload();
}

bool TellTablesAtSessionEnd(const std::vector<TableLine>& tables)
{
    if (gSession.state != State::EndDue)
        return false;
    std::ranges::copy(tables, std::back_inserter(gSession.tablesOfSave));
    startEventCheck();
    return true;
}

ToldInOneBox::ToldInOneBox(Teller teller)
    : outer_(std::exchange(gTeller, teller))
{
}

ToldInOneBox::~ToldInOneBox()
{
    gTeller = outer_;
}

Teller TellerNow()
{
    return gTeller;
}

void ExchangeEnded(std::uint8_t outcome, const std::function<void()>& tell)
{
    const bool endRecorded = gTeller == Teller::Save || (gTeller == Teller::Exchange && outcome == LINK_NOT_KNOWN);
    if (endRecorded && gbOnLine == -1 && !LinkUp())
        noteLinkLost(false);
    if (gTeller == Teller::Exchange)
        tell();
}

LateAnswers TakeAnsweredAfterUpload()
{
    return {std::exchange(gSession.refusedAfterUpload, {}), std::exchange(gSession.notKnownAfterUpload, {})};
}

namespace linkimpl {

void openSession()
{
    const bool otherPcHolds = SendingBarredBy() == LINK_OTHER_USER;
    enter(State::OnLine);
    if (otherPcHolds)
        EndSession(SessionEnd::OtherPc);
}

void closeOpening()
{
    if (gSession.state == State::Opening)
        enter(State::Closed);
}

void noteOtherUserNotice(const TLinkMessage& message)
{
    gSession.notice = message;
    if (gbOnLine == -1)
        EndSession(SessionEnd::OtherPc);
    else if (gSession.state == State::Opening)
        gSession.reason = SessionEnd::OtherPc;
}

void noteLogout()
{
    EndSession(SessionEnd::SystemLogout);
}

void noteLockOut()
{
    // An end that awaits the routine (a logout, another PC's notice) is the session's end already.
    if (gbOnLine == -1 && EndAwaitingRoutine() == LINK_OK)
        EndSession(SessionEnd::LockOut);
}

void tellLinkLost()
{
    keepTablesLostWithSheets();
    TellSessionEnd(LINK_LOST, Windows().unsavedSheets(), answeredAfterUploadText());
    noteLinkLost(true);
}

void noteLinkLost(bool toldAlready)
{
    if (gbOnLine != -1)
        return;
    gSession.lossTold = gSession.lossTold || toldAlready;
    recordEnd(SessionEnd::LinkLost);
}

void onSessionEventCheck()
{
    const bool endDue = gSession.state == State::EndDue;
    if (!endDue && gSession.refusedAfterUpload.empty() && gSession.notKnownAfterUpload.empty()
        && gSession.tablesOfSave.empty()) {
        Link().eventCheck.stop();
        return;
    }
    // A run tells in its own box; what it leaves is told once it is over.
    if (routineRuns() || gTeller == Teller::Run)
        return;   // the next tick looks again
    Link().eventCheck.stop();
    // An end is acted on only while the session stands (a command that ended it meanwhile told
    // it); its box names the tables answered late.
    if (gbOnLine == -1) {
        if (const std::optional<SessionEnd> event = endNotActedOn()) {
            endByEvent(*event, true);
            return;
        }
    }
    // Else they are checked or told: what the system holds is not what the program thinks.
    checkAnsweredAfterUpload();
}

} // namespace linkimpl
