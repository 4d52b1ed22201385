#pragma once
// How an exchange with the system ended, as the technician is told it. One table maps each link
// state to its box (refusal, retry, other PC with its address, logout, lost link, a reply the
// file did not take, silence), read by every caller that tells an end: a request's caller
// through RequestWentThrough, the first reads after the login, the upload sender and the bulk
// run, whose box gives the text as its reason line.

#include "link/session_events.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// A request (its reply awaited) or an upload (its acknowledgements awaited): a silence or a
// refusal of data tells more than one of a request.
enum class ExchangeKind { Request, Upload };

struct EndBox {
    QString text;
    QString title;
    int style = 0;
    // Where the end of the session follows: the lead of the lines that name the sheets whose
    // changes did not reach the system.
    std::int16_t sheetsLead = 0;
};

// The box of an exchange that ended in `state` (the link state it returned); an empty text for
// LINK_OK. A serial request that met silence (LINK_UNANSWERED) is told as silence, not as the
// system's request to retry. A system without the MMC is told by the caller's own text.
EndBox EndBoxOf(std::uint8_t state, ExchangeKind kind);
// Its text alone: the reason line of a run's box.
QString EndTextOf(std::uint8_t state, ExchangeKind kind);
// A table's tree text, or its message id where the tree has none: how a box names a table.
QString TableTitleOf(std::int16_t msgId);

// What an upload of a table ended in: held by the system, not known, refused, or never sent.
enum class Verdict { Held, NotKnown, Refused, NotSent };

struct TableVerdict {
    std::int16_t msgId;
    Verdict verdict;
    std::uint8_t state = LINK_OK;   // the link state its exchange ended in
};

// The verdict of a table whose upload ended in `state`.
Verdict VerdictOf(std::uint8_t state);

// How a box words a table, which its writer derives from what the table's upload ended in and
// what the box tells: besides the verdicts, a table refused after its upload had gone through, one
// lost with its sheet as the session closed (the system does not hold it), and the dial plan a save
// could not read back, while the session stands or once it has ended.
// Its first four are the verdicts', in their order.
enum class Lead { Held, NotKnown, Refused, NotSent, RefusedAfterUpload, Lost, NotReadBack, NotReadBackOffLine };

struct TableLine {
    std::int16_t msgId;
    Lead lead;
};

// The lead of a verdict, where the sheet stays open.
inline Lead LeadOf(Verdict verdict)
{
    return Lead(int(verdict));
}
// The tables named under their leads, each lead once and each table once under it, as every box
// that lists tables words them.
QString TablesText(const std::vector<TableLine>& tables);
// Shows the box of `state`, the progress window closed first.
void TellEnd(std::uint8_t state, ExchangeKind kind);
// The one box of an end of the session (LINK_LOGGED_OUT: the system's logout or the idle
// lock-out; LINK_OTHER_USER; LINK_LOST), naming the sheets whose changes did not reach the system,
// then the tables whose upload the system answered late or the end left unknown (their leads and
// names, as the session words them).
void TellSessionEnd(std::uint8_t state, const QStringList& unsentSheets, const QString& tablesAfterUpload = {});

// The box of an upload the system took that resets it: text 9938.
EndBox SystemResetBox();

// After a request that ended in `outcome` (what RequestMessage returned):
// true when the reply came and the file took it, the program is still on-line and no notice of
// another PC is pending. Otherwise the technician has been told how the request ended, once:
// `noSuchMmc` is the caller's text for a system without the MMC. Another PC's notice ends the
// session through `endSession` (EndSession by default), whose box tells it. Nothing more is told
// of a session the system has ended (its box told it).
bool RequestWentThrough(std::uint8_t outcome, const QString& noSuchMmc,
                        const std::function<void(SessionEnd)>& endSession = EndSession);

// Another PC's notice: the session ends through `endSession`, and its one box tells it, naming
// the sheets whose changes did not reach the system.
void TellOtherUser(const std::function<void(SessionEnd)>& endSession = EndSession);

// Texts of the ends of an exchange, one name each.
constexpr std::int16_t kTextNoValidReply = 2309;       // a request met silence or garbage
constexpr std::int16_t kTitleCommunicationError = 2308;
constexpr std::int16_t kTextRequestRefused = 9945;     // E2 to a request
constexpr std::int16_t kTextRequestBusy = 9936;        // E3 to a request
constexpr std::int16_t kTextUploadBusy = 9937;         // E3 to an upload message
constexpr std::int16_t kTextLinkLost = 2227;
constexpr std::int16_t kTextCheckTheLink = 9191;
constexpr std::int16_t kTitleLinkLost = 2228;
constexpr std::int16_t kTextUploadFailed = 2300;       // E2 (or E0) to an upload message
constexpr std::int16_t kTextUploadFailedTitle = 2301;
constexpr std::int16_t kTextUploadUnanswered = 9955;   // a silence, not a refusal
constexpr std::int16_t kTextTableNotStored = 9513;     // a silence before the table's last message went
constexpr std::int16_t kTextUploadNotRead = 9571;      // the table could not be read to be sent
constexpr std::int16_t kTextUploadNotHeld = 9508;      // read back, not what was sent; the tables follow
constexpr std::int16_t kTitleNotKnown = 9979;          // a box of tables whose outcome is not known
constexpr std::int16_t kTextSystemBeingReset = 9938;
constexpr std::int16_t kTitleSystemReset = 2331;
