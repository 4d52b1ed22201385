#pragma once
// The session with the system, its events and its end: another PC's notice (also while an
// upload message awaits its acknowledgement), the system's logout, a lost link, the idle
// lock-out and the program's own commands that go off-line. Every end of the session goes
// through the one owner in session_events.cpp, the only writer of the on-line state: an end
// that comes as an event while a command's routine runs (also between two of its waits) waits
// until the routine is over, then names the sheets whose changes did not reach the system and
// closes what must close. Every state of one session lives there and is forgotten when the next
// connection starts (ForgetSession), so nothing of one session is told in another.

#include "link/frame_reading.h"
#include "link/link_globals.h"
#include "link/link_message.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct EndBox;
struct TableLine;

// Texts of the session's events, one name each.
constexpr std::int16_t kTextOtherPcLoggedIn = 9873;       // "Another PC ... The program is now off-line."
constexpr std::int16_t kTitleOtherPc = 2024;                // the title of every notice's box
constexpr std::int16_t kTextLoggedOut = 2279;
constexpr std::int16_t kTitleLoggedOut = 2280;
constexpr std::int16_t kTextChangesLostAtLogout = 9975;   // followed by the sheets, one a line
constexpr std::int16_t kTextRefusedAfterUpload = 9541;    // followed by the tables, one a line
constexpr std::int16_t kTextNotKnownAfterUpload = 9509;   // followed by the tables, one a line
constexpr std::int16_t kTitleUploadFailed = 2301;
constexpr std::int16_t kTitleTablesOfSave = 9521;   // a save's tables, each under what became of it

// How a session ends. Every end goes through EndSession, the only writer of the on-line state.
enum class SessionEnd {
    // The program's own commands: the logout goes to the system while the link still takes it,
    // and the command tells what it must.
    ModeOffLine,
    Exit,
    LoginRefused,       // a login the program does not go on with (another system, passcode, Cancel)
    UploadEndsSession,  // an upload the system takes only anew (a reset, a setting)
    // A line that takes nothing more (a read that met a dead link, a program-file exchange whose
    // logout has gone): no logout; told by the caller.
    LineDead,
    // Events of the session: one box tells the end, naming the sheets whose changes did not reach
    // the system; during a routine the end waits until it is over.
    SystemLogout,
    LockOut,
    OtherPc,
    LinkLost,
};
// Ends the session for `reason`. Whatever the system sent that is still untold (a refusal of a
// table whose upload went through) and the tables an end left not known are told as the program
// ends or goes off-line: in the one box of an event's end, under its text. A command
// that comes while an event's end waits for the running routine (another PC's answer to a read
// of the login, a logout during a question) ends the session as that event, with its box. No
// logout goes to a system whose session another PC's notice or answer has taken.
void EndSession(SessionEnd reason);
// The link state of the end of the last session: LINK_LOGGED_OUT (the system's logout or the
// idle lock-out), LINK_OTHER_USER, LINK_LOST; LINK_OK while on-line or after the program's own end.
std::uint8_t SessionEndState();

// The one question every sender asks before anything goes to the system (a request, an upload
// message, a read-back, the program-file exchange): LINK_OK when it may go; else the state of the
// end that forbids it: LINK_OTHER_USER once another PC's notice has been read (also by the login
// or its first reads), LINK_LOGGED_OUT once the system (or the idle lock-out) has logged the
// session out. A lost link forbids nothing: it may come back, and the exchange finds out. An
// end bars the link of the session it ended, until the next connection starts (ForgetSession);
// another PC's notice that met a login ends with that login. What logs in on its own off-line
// (the program-file exchange) runs in no session of the program's: nothing of one bars it.
std::uint8_t SendingBarredBy();
// The other PC's address of the last notice.
QString OtherUserAddress();
// What the technician is told of another PC's notice that ended the on-line mode: the text and
// the other PC's address.
QString OtherUserOffLineText();

// A command's routine under way: a menu, toolbar or tree command, or a window's command (a sheet
// window's, a selector's, a button's). Every entry point of a command holds one while it runs.
// An end of the session that comes meanwhile, also between two of its waits (another PC's
// answer to its request, the system's logout), is acted on once the outermost routine is over:
// until then the sheets, the windows and the work database stay as they are, and nothing more
// goes to the system.
class SessionRoutine {
public:
    SessionRoutine();
    ~SessionRoutine();
    SessionRoutine(const SessionRoutine&) = delete;
    SessionRoutine& operator=(const SessionRoutine&) = delete;
};

// The link state of an end of the session by the system or another PC that came while a routine
// runs and waits for it to be over: LINK_LOGGED_OUT (the system's logout, the idle lock-out) or
// LINK_OTHER_USER; LINK_OK when none waits. Nothing more goes to the system meanwhile: neither a
// request nor a save is tried. A lost link is not among them: it may come back before the
// routine is over, and a request finds out.
std::uint8_t EndAwaitingRoutine();

// An exchange under way (a request, an upload message): a logout of the system (or the idle
// lock-out) that comes meanwhile ends the session (box 2279) once the exchange is over and no
// routine runs (inside a bulk run, which tells the end in its own box, when the exchange is
// over); an exchange that completed keeps its outcome, one that did not ends LINK_LOGGED_OUT.
class SessionExchange {
public:
    SessionExchange();
    ~SessionExchange();
    // How the exchange ended (a link state): one that did not go through names the sheets in
    // the box of a logout that came meanwhile. Not told: it did not go through.
    void ended(std::uint8_t outcome) { wentThrough_ = outcome == LINK_OK; }
    // Whether the end awaiting the routine is the system's logout or the idle lock-out: it came
    // during the exchange under way or while a command's routine ran, and the session ends once
    // the routine is over, naming the sheets whose changes did not reach the system.
    static bool logoutPending();
    SessionExchange(const SessionExchange&) = delete;
    SessionExchange& operator=(const SessionExchange&) = delete;

private:
    bool wentThrough_ = false;
};

// Whether the system (its logout, or a notice told by the link) or the idle lock-out ended the
// session now off-line: its box told it.
bool SessionEndedBySystem();
// Whether it was a logout (the system's, or the lock-out's).
bool SessionLoggedOutBySystem();

// Who tells how an exchange ended: the exchange itself, at once; a save, in its one box once all it
// started (its uploads, its read-backs) is over; or a bulk run, in its own box (its reason line),
// where neither the link nor the session shows a box of its own. While one lives, a save or a run
// tells; the session is the one owner of that choice, and every exchange asks it.
enum class Teller { Exchange, Save, Run };
class ToldInOneBox {
public:
    explicit ToldInOneBox(Teller teller);
    ~ToldInOneBox();
    ToldInOneBox(const ToldInOneBox&) = delete;
    ToldInOneBox& operator=(const ToldInOneBox&) = delete;

private:
    Teller outer_;
};
Teller TellerNow();
// An exchange that did not go through ended in `outcome`: `tell` tells it now, unless a save or a
// bulk run tells it. A line lost meanwhile is recorded as the session's end where a save tells (the
// end's one box carries the save's) and where the outcome is not known (the end's box names it).
void ExchangeEnded(std::uint8_t outcome, const std::function<void()>& tell);

// A table whose upload went through (its last acknowledgement trusted). A refusal of it that
// comes once no wait is left is an event of the session: told once the running routine is over.
void NoteUploadTaken(std::int16_t msgId);
// Changes as a session opens and as it ends: what a session kept of its uploads is let go with it.
int SessionNumber();
// What a frame handed to the session was to it.
enum class SessionFrame {
    Other,           // none of its events (a refusal of a table whose upload went through is recorded)
    OtherPcNotice,   // another PC's notice: recorded, told once the running routine is over
    SystemLogout,    // the system's logout: the session ends (a login's reads end LINK_LOGGED_OUT)
};
// Every frame of the system that a reader of the link does not take as its own answer, with its
// whole id: each reader (request and upload waits, the program-file exchange, the keep-alive, the
// login's reads, the reads of the program's own end) hands it here and nowhere else. A refusal (or
// a retry) of a table whose upload went through is recorded, to be told; another PC's notice and
// the system's logout are events of the session. On a serial line a frame read before the login's
// answer is of the session that ended: it is logged, never told in the new one.
SessionFrame TakeFrameOutsideExchange(const FrameRead& frame);
// The program's logout of the configuration connection ahead of a program-file upload (the
// upload's own message): under the session's rule, none to a system another PC holds.
void SendProgramUploadLogout(const std::vector<std::uint8_t>& logout);
// The tables answered after their upload went through (a refusal, or an acknowledgement beyond
// the table's last answer), and those an end of the session left not known, not yet told or
// checked (LateAnswers, link_globals.h): a bulk run takes them into its own box.
LateAnswers TakeAnsweredAfterUpload();
// What a save or an upload did to its tables, where an end of the session awaits the running
// routine (the system's logout, another PC's notice, a line lost meanwhile, also once the tables
// had gone): the end's one box names each under its lead, and the save's sheet is not named as
// unsent. False when no end is to come: the caller tells them itself.
bool TellTablesAtSessionEnd(const std::vector<TableLine>& tables);
// The program's own end of the session (`reason`, through `endSession`) by a command that tells
// `box` of its own (a reset; another PC whose notice it took; an empty text: nothing): one box
// tells it, the tables answered late or left not known under it. An event's end that came
// meanwhile tells it in its own box, under its text.
void EndSessionTelling(SessionEnd reason, const EndBox& box, const std::function<void(SessionEnd)>& endSession);
// A request of msgId: a result code for it that comes later answers the request, not an upload.
void ForgetUploadTaken(std::int16_t msgId);

// A new connection starts without any event or flag of the last session: its login is under way.
void ForgetSession();

// The link's side: what it receives, as it receives it.
namespace linkimpl {

// A login and its first reads went through: the program is on-line. Another PC's notice read
// meanwhile ends the session as it opens.
void openSession();
// A connection that did not become a session is closed: another PC's notice it met holds nothing
// more.
void closeOpening();

// Another PC's notice, wherever it is read: on-line it ends the session at once (once the running
// routine is over, or with the exchange under way); before a session stands, the login or the
// connection that met it ends with it. Read once the session has closed (behind its logout) it
// holds nothing.
void noteOtherUserNotice(const TLinkMessage& message);
// The system's logout: closes the link at once, and ends the session now (at the top of the
// event loop), when the exchange under way is over, or once the running routine is over.
void noteLogout();
// The idle lock-out: the program's own logout, under the rule of the system's. At the top of the
// event loop the session ends at once; while a routine runs (a question, a modal window) the
// logout goes out and the link closes now, so nothing answered meanwhile reaches the system,
// and the session ends once the routine is over; during an exchange, when it is over.
void noteLockOut();
// A lost link while on-line, told already by the exchange that met it or not yet: the session
// ends once the running routine is over, unless the link came back or a logout says more.
void noteLinkLost(bool toldAlready);
// The lost link told now, by the exchange that met it: one box names the sheets whose changes did
// not reach the system and, under them, the tables answered late or left not known so far.
void tellLinkLost();
// The owner's check, once the running routine is over, for every end that came meanwhile: a
// logout or lock-out outside any exchange, a lost link, a notice nobody took.
void onSessionEventCheck();

} // namespace linkimpl
