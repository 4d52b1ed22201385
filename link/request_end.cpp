#include "link/request_end.h"

#include "core/dialogs.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"

using namespace linkimpl;

namespace {

// The kind's own title of a failed exchange.
constexpr std::int16_t kKindsTitle = 0;
// The leads of a save's tables: held, refused, not sent, a table it could not read back (while
// on-line, and once the session has ended), and tables lost with their sheet.
constexpr std::int16_t kTextTablesHeld = 9517;
constexpr std::int16_t kTextTablesRefused = 9518;
constexpr std::int16_t kTextTablesNotSent = 9519;
constexpr std::int16_t kTextNotReadBack = 9525;
constexpr std::int16_t kTextNotReadBackOffLine = 9605;   // the session ended with the save
constexpr std::int16_t kTextTablesLost = 9522;

struct EndRow {
    std::uint8_t state;
    QString (*text)(ExchangeKind);
    std::int16_t title;
    int style;
    std::int16_t sheetsLead = kTextChangesNotSent;
};

QString byKind(ExchangeKind kind, std::int16_t request, std::int16_t upload)
{
    return text(kind == ExchangeKind::Request ? request : upload);
}

// What the technician is told of each end of an exchange.
const EndRow kEnds[] = {
    {LINK_NOT_ACCEPTED, [](ExchangeKind k) { return byKind(k, kTextRequestRefused, kTextUploadFailed); },
     kKindsTitle, dialogs::Critical},
    {LINK_RETRY, [](ExchangeKind k) { return byKind(k, kTextRequestBusy, kTextUploadBusy); }, kKindsTitle,
     dialogs::Critical},
    {LINK_FAILED, [](ExchangeKind k) { return byKind(k, kTextNoValidReply, kTextTableNotStored); }, kKindsTitle,
     dialogs::Critical},
    {LINK_NO_SUCH_MMC, [](ExchangeKind) { return text(kTextUploadFailed); }, kKindsTitle, dialogs::Critical},
    {LINK_OTHER_USER, [](ExchangeKind) { return OtherUserOffLineText(); }, kTitleOtherPc, dialogs::Exclamation},
    {LINK_LOGGED_OUT, [](ExchangeKind) { return text(kTextLoggedOut); }, kTitleLoggedOut, dialogs::Information,
     kTextChangesLostAtLogout},
    {LINK_LOST, [](ExchangeKind) { return twoLines(kTextLinkLost, kTextCheckTheLink); }, kTitleLinkLost,
     dialogs::Exclamation},
    {LINK_NOT_STORED, [](ExchangeKind) { return text(ReplyNotStoredText()); }, kKindsTitle, dialogs::Critical},
    {LINK_NOT_READ, [](ExchangeKind) { return text(kTextUploadNotRead); }, kKindsTitle, dialogs::Critical},
    {LINK_NOT_HELD, [](ExchangeKind) { return text(kTextUploadNotHeld); }, kKindsTitle, dialogs::Critical},
    {LINK_NOT_KNOWN, [](ExchangeKind) { return text(kTextNotKnownAfterUpload); }, kTitleNotKnown, dialogs::Exclamation},
};

// A serial request whose last attempt met silence is told as a request without a valid reply.
std::uint8_t toldState(std::uint8_t state)
{
    return state == LINK_UNANSWERED ? std::uint8_t(LINK_FAILED) : state;
}

// The states whose box the link has shown by the time a request returns (unless a bulk run,
// which tells them in its own box, is under way).
bool toldByTheLink(std::uint8_t state)
{
    switch (state) {
    case LINK_FAILED:
    case LINK_LOST:
    case LINK_LOGGED_OUT:
    case LINK_NOT_STORED:
        return true;
    default:
        return false;
    }
}

void show(const EndBox& box)
{
    Windows().hideProgress();
    dialogs::msgBox(box.text, dialogs::OKOnly | box.style, box.title);
}

} // namespace

EndBox EndBoxOf(std::uint8_t state, ExchangeKind kind)
{
    if (state == LINK_OK)
        return {};
    const std::uint8_t told = toldState(state);
    const std::int16_t kindsTitle = kind == ExchangeKind::Request ? kTitleCommunicationError : kTextUploadFailedTitle;
    for (const EndRow& row : kEnds) {
        if (row.state == told)
            return {row.text(kind), text(row.title == kKindsTitle ? kindsTitle : row.title), row.style,
                    row.sheetsLead};
    }
    // A state added later is told as an exchange that did not complete.
    return {text(kind == ExchangeKind::Request ? kTextNoValidReply : kTextUploadFailed), text(kindsTitle),
            dialogs::Critical, kTextChangesNotSent};
}

QString EndTextOf(std::uint8_t state, ExchangeKind kind)
{
    return EndBoxOf(state, kind).text;
}

QString TableTitleOf(std::int16_t msgId)
{
    std::int16_t mmc = 0;
    QString title;
    try {
        GetTreeText(msgId, mmc, title);
    } catch (const std::exception&) {
    }
    return title.isEmpty() ? QStringLiteral("[Msg ID : %1]").arg(msgId) : title;
}

Verdict VerdictOf(std::uint8_t state)
{
    switch (state) {
    case LINK_OK: return Verdict::Held;
    case LINK_NOT_KNOWN: return Verdict::NotKnown;
    case LINK_NOT_ACCEPTED:
    case LINK_RETRY:
    case LINK_NO_SUCH_MMC:
    case LINK_NOT_HELD: return Verdict::Refused;
    default: return Verdict::NotSent;
    }
}

QString TablesText(const std::vector<TableLine>& tables)
{
    const std::pair<Lead, std::int16_t> leads[] = {
        {Lead::Held, kTextTablesHeld},       {Lead::RefusedAfterUpload, kTextRefusedAfterUpload},
        {Lead::NotKnown, kTextNotKnownAfterUpload}, {Lead::Refused, kTextTablesRefused},
        {Lead::NotSent, kTextTablesNotSent}, {Lead::Lost, kTextTablesLost},
        {Lead::NotReadBack, kTextNotReadBack}, {Lead::NotReadBackOffLine, kTextNotReadBackOffLine}};
    QString message;
    for (const auto& [lead, textId] : leads) {
        QStringList names;
        for (const TableLine& table : tables) {
            if (table.lead == lead && !names.contains(TableTitleOf(table.msgId)))
                names << TableTitleOf(table.msgId);
        }
        if (!names.isEmpty())
            message += (message.isEmpty() ? QString() : QStringLiteral("\n\n")) + text(textId) + QStringLiteral("\n    ")
                       + names.join(QStringLiteral("\n    "));
    }
    return message;
}

void TellEnd(std::uint8_t state, ExchangeKind kind)
{
    show(EndBoxOf(state, kind));
}

void TellSessionEnd(std::uint8_t state, const QStringList& unsentSheets, const QString& tablesAfterUpload)
{
    EndBox box = EndBoxOf(state, ExchangeKind::Request);
    box.text = withSheetLines(box.text, box.sheetsLead, unsentSheets);
    if (!tablesAfterUpload.isEmpty())
        box.text += QStringLiteral("\n\n") + tablesAfterUpload;
    show(box);
}

EndBox SystemResetBox()
{
    return {text(kTextSystemBeingReset), text(kTitleSystemReset), dialogs::Information};
}

void TellOtherUser(const std::function<void(SessionEnd)>& endSession)
{
    // The system's logout came too: its box told the end of the session.
    if (SessionLoggedOutBySystem())
        return;
    endSession(SessionEnd::OtherPc);
}

bool RequestWentThrough(std::uint8_t outcome, const QString& noSuchMmc, const std::function<void(SessionEnd)>& endSession)
{
    // An end of the session that came with the answer or meanwhile (a notice, the system's
    // logout) tells itself in its one box: once the running routine is over, or told already.
    if (gbOnLine == -1 && EndAwaitingRoutine() != LINK_OK)
        return false;
    if (outcome == LINK_OK)
        return gbOnLine == -1;
    if (SessionEndedBySystem() || toldByTheLink(outcome))
        return false;
    switch (outcome) {
    case LINK_NO_SUCH_MMC:
        Windows().hideProgress();
        dialogs::msgBox(noSuchMmc, dialogs::OKOnly | dialogs::Information);
        break;
    case LINK_OTHER_USER:
        TellOtherUser(endSession);
        break;
    default:
        TellEnd(outcome, ExchangeKind::Request);
        break;
    }
    return false;
}
