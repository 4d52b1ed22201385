#pragma once
// The session with the system and its events: another PC's notice (also while an upload message
// awaits its acknowledgement), the system's logout, the exchanges under way, and whether the
// system ended the session. Every state of one session lives in session_events.cpp and is
// forgotten when the next connection starts (ForgetSession), so nothing of one session is told
// in another.

#include "link/link_message.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Texts of the session's events, one name each.
constexpr std::int16_t kTextOtherPcLoggedIn = 9873;       // "Another PC ... The program is now off-line."
constexpr std::int16_t kTextOtherPcNoticed = 9933;        // %1: the other PC's address
constexpr std::int16_t kTextAwaitingAck = 9934;
constexpr std::int16_t kTitleOtherPc = 2024;                // the title of every notice's box
constexpr std::int16_t kTextLoggedOut = 2279;
constexpr std::int16_t kTitleLoggedOut = 2280;
constexpr std::int16_t kTextChangesLostAtLogout = 9975;   // followed by the sheets, one a line

// Another PC's notice that came beside an exchange (behind or inside its answer, between two
// exchanges) is recorded; it never answers or refuses a later request. True, with the state
// LINK_OTHER_USER, when one is recorded: the caller tells it. One nobody takes is told by the
// link once the running routine is over, and the program goes off-line.
bool TakeOtherUserNotice();
// Whether another PC's notice came during the last wait for an acknowledgement on the LAN.
bool OtherUserNoticedDuringAck();
// The other PC's address of the last notice.
QString OtherUserAddress();
// What the technician is told of another PC's notice that ended the on-line mode: the text and
// the other PC's address.
QString OtherUserOffLineText();
// The one box of another PC's notice that ended the on-line mode, naming the sheets whose
// changes did not reach the system.
void TellOtherUserBox(const QStringList& unsentSheets);
// The window of an upload message still awaiting its acknowledgement after another PC's
// notice: it names the other PC, and its Cancel ends the wait.
void ShowWaitAfterNotice();

// An exchange under way (a request, an upload message): a logout of the system that comes
// meanwhile closes the link at once and ends the session (box 2279) when the exchange is over;
// an exchange that completed keeps its outcome, one that did not ends LINK_LOGGED_OUT.
class SessionExchange {
public:
    SessionExchange();
    ~SessionExchange();
    // Whether the system's logout has come and not yet been acted on: during the exchange under
    // way, or while the technician was in a question or a modal window (the session then ends
    // once the running routine is over, naming the sheets whose changes did not reach the
    // system). Nothing more goes to the system: neither a request nor a save is tried.
    static bool logoutPending();
    SessionExchange(const SessionExchange&) = delete;
    SessionExchange& operator=(const SessionExchange&) = delete;
};

// Whether the system (its logout, or a notice told by the link) ended the session now off-line.
bool SessionEndedBySystem();
// Whether it was the system's logout.
bool SessionLoggedOutBySystem();

// A bulk run under way tells every end of its exchanges and the session's events in its own box
// (its reason line): while one lives, neither the link nor the session shows a box of its own.
class RunTellsTheSession {
public:
    RunTellsTheSession();
    ~RunTellsTheSession();
    static bool active();
    RunTellsTheSession(const RunTellsTheSession&) = delete;
    RunTellsTheSession& operator=(const RunTellsTheSession&) = delete;
};

// A new connection starts without any event or flag of the last session.
void ForgetSession();

// The link's side: what it receives, as it receives it.
namespace linkimpl {

// Another PC's notice as an event of the session, for whoever takes it or, once the running
// routine is over, told by the link itself.
void noteOtherUserNotice(const TLinkMessage& message);
// Another PC's notice that is the answer to the request under way: its address only.
void noteOtherUserAnswer(const TLinkMessage& message);
// Another PC's notice while an upload message awaits its acknowledgement on the LAN: recorded,
// and the window says the wait goes on.
void noteNoticeDuringAck(const TLinkMessage& message);
// A LAN wait starts: a notice of an earlier wait says nothing about it.
void startAckWatch();
// The system's logout: closes the link at once, and ends the session now (at the top of the
// event loop), when the exchange under way is over, or once the running routine is over.
void noteLogout();
// The link's check, once the running routine is over, for a logout that came outside any
// exchange and for a notice nobody took.
void onSessionEventCheck();

} // namespace linkimpl
