#include "app/bulk_transfer.h"

#include "app/derEdevud.h"
#include "app/frmLoad.h"
#include "app/main_modes.h"
#include "app/text_ids.h"
#include "core/dialogs.h"
#include "core/in_front.h"
#include "core/paths.h"
#include "core/wait.h"
#include "dbtools/new_database.h"
#include "grid/grid_model.h"
#include "link/link.h"
#include "link/link_globals.h"
#include "link/link_controller.h"
#include "link/request_end.h"
#include "sheetdef/lookups.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"
#include "shellstate/write_target.h"
#include "transfer/bulk_compare.h"
#include "transfer/encoder.h"
#include "transfer/read_back.h"
#include "transfer/transfer_lists.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// How a run ends: the closing steps with or without the final status line.
enum class RunEnd { Completed, Stopped };

constexpr int kStepUpload = 1;
constexpr int kStepDownload = 2;
constexpr int kStepVerify = 3;

constexpr grid::Color kColorNotSame = grid::Rgb(187, 187, 255);
constexpr grid::Color kColorNoData = grid::Rgb(255, 170, 170);

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

void enableMainWindow(bool enabled)
{
    if (QWidget* main = MainWindow())
        main->setEnabled(enabled);
}

std::uint8_t uploadKindOf(std::size_t position, std::size_t count)
{
    if (position == 0)
        return KIND_UPLOAD_FIRST;
    return position + 1 == count ? KIND_UPLOAD_LAST : KIND_UPLOAD_MIDDLE;
}

// Why a run ends before the end of its list: Cancel, or the link state of the end, told by the
// link's table of ends. LINK_OK: the run goes on.
struct StopCause {
    bool canceled = false;
    std::uint8_t state = LINK_OK;

    bool stops() const { return canceled || state != LINK_OK; }
    bool is(std::uint8_t end) const { return !canceled && state == end; }
};

constexpr StopCause kCanceled{true, LINK_OK};

// What an exchange's own outcome means for the run: the table did not go through when it
// stops the run.
StopCause exchangeStop(std::uint8_t outcome)
{
    switch (outcome) {
    case LINK_LOST:
    case LINK_FAILED:
    case LINK_LOGGED_OUT:
    case LINK_NOT_STORED:
    case LINK_NOT_READ: return {false, outcome};
    // A notice and the system's logout together: the logout is told.
    case LINK_OTHER_USER: return {false, SessionLoggedOutBySystem() ? LINK_LOGGED_OUT : LINK_OTHER_USER};
    default: return {};
    }
}

// What came after an exchange that went through: Cancel pressed, a notice of the system, or an
// end of the session that has come meanwhile.
StopCause stopAfterExchange(const frmLoad& window)
{
    if (gbCancelRequested == -1 || window.cancelPressed())
        return kCanceled;
    if (gbOnLine == -1) {
        const std::uint8_t barred = SendingBarredBy();
        return barred == LINK_OK ? StopCause{} : StopCause{false, barred};
    }
    const std::uint8_t end = SessionEndState();
    return {false, end == LINK_OK ? std::uint8_t(LINK_LOGGED_OUT) : end};
}

// Another PC's notice that came beside the exchange that stopped the run (inside a reply that
// then broke off): the run's box names it too, and the session ends. A logout is told alone.
bool noticeBeside(StopCause cause)
{
    return !cause.is(LINK_OTHER_USER) && !cause.is(LINK_LOGGED_OUT) && SendingBarredBy() == LINK_OTHER_USER;
}

// The reason line of a run's box: the text the link's state table gives the cause.
QString reasonOf(StopCause cause, ExchangeKind kind, bool noticeToo = false)
{
    const QString reason = cause.canceled ? text(kTextRunCanceled) : EndTextOf(cause.state, kind);
    return noticeToo ? reason + QLatin1Char('\n') + OtherUserOffLineText() : reason;
}

// "text [ m : s ]" of the completion boxes.
QString elapsedLine(std::int64_t milliseconds)
{
    return text(2310) + QStringLiteral(" [ ") + ElapsedText(milliseconds) + QStringLiteral(" ]");
}

// The tables of a run that went through and those the system refused, does not have or
// never answered; and those it refused after an upload before the run (a sheet's save).
struct RunTally {
    QStringList through;
    int total = 0;
    QStringList refused;
    QStringList notInSystem;
    QStringList unanswered;
    QStringList notHeld;   // read back, not what was sent
    QStringList notKnown;  // could not be read back
    // Tables of saves before the run, answered late and found not held or not known: named
    // apart from the run's own count.
    struct {
        QStringList refused;
        QStringList notHeld;
        QStringList notKnown;
        bool empty() const { return refused.isEmpty() && notHeld.isEmpty() && notKnown.isEmpty(); }
    } earlier;

    // The outcome of one table's exchange that did not stop the run.
    void count(const QString& title, std::uint8_t outcome)
    {
        if (outcome == LINK_OK)
            through << title;
        else if (outcome == LINK_NO_SUCH_MMC && gnTransferMode == 2)
            notInSystem << title;
        else if (outcome == LINK_UNANSWERED)
            unanswered << title;
        else if (outcome == LINK_NOT_HELD)
            notHeld << title;
        else if (outcome == LINK_NOT_KNOWN)
            notKnown << title;
        else
            refused << title;
    }

    void countEarlier(const QString& title, std::uint8_t outcome, bool refusedLate)
    {
        if (outcome == LINK_OK)
            return;
        if (outcome == LINK_NOT_HELD)
            earlier.notHeld << title;
        else
            (refusedLate ? earlier.refused : earlier.notKnown) << title;
    }

    bool allThrough() const { return refused.isEmpty() && unanswered.isEmpty() && notHeld.isEmpty() && notKnown.isEmpty(); }
};

struct Direction {
    ExchangeKind kind;
    std::int16_t stopped;     // "... stopped before the end of the list."
    std::int16_t completed;   // the completion text
    std::int16_t partly;      // the end of the list reached with tables refused
    std::int16_t counted;     // "Tables sent / received: %1 of %2."
    std::int16_t refused;     // the heading of the refused tables
};

constexpr Direction kUpload = {ExchangeKind::Upload, kTextUploadStopped, 2260, kTextUploadPartly, kTextTablesSent, kTextUploadRefused};
constexpr Direction kDownload = {ExchangeKind::Request, kTextDownloadStopped, 2262, kTextDownloadPartly, kTextTablesReceived,
                                 kTextDownloadRefused};

// A table the run sent twice (the ports table) is named once under a heading.
void appendList(QString& message, std::int16_t heading, QStringList titles)
{
    titles.removeDuplicates();
    if (titles.isEmpty())
        return;
    message += QStringLiteral("\n\n") + text(heading);
    for (const QString& title : titles)
        message += QStringLiteral("\n    ") + title;
}

QString countLine(const Direction& direction, const RunTally& tally)
{
    return text(direction.counted).arg(tally.through.size()).arg(tally.total);
}

void appendLists(QString& message, const Direction& direction, const RunTally& tally)
{
    appendList(message, direction.refused, tally.refused);
    appendList(message, kTextNotAnswered, tally.unanswered);
    appendList(message, kTextUploadNotHeld, tally.notHeld + tally.earlier.notHeld);
    appendList(message, kTextNotKnownAfterUpload, tally.notKnown + tally.earlier.notKnown);
    appendList(message, kTextNotInSystem, tally.notInSystem);
    appendList(message, kTextRefusedAfterUpload, tally.earlier.refused);
}

// The run stopped at `title`: why, and what went through; `ofTheFile`, what that left of the file.
void tellStopped(const Direction& direction, StopCause cause, bool noticeToo, const QString& title,
                 const RunTally& tally, const QString& ofTheFile = {})
{
    QString message = text(direction.stopped) + QLatin1Char('\n') + reasonOf(cause, direction.kind, noticeToo)
                      + QStringLiteral("\n\n")
                      + text(kTextStoppedAt).arg(title) + QLatin1Char('\n') + countLine(direction, tally);
    if (!ofTheFile.isEmpty())
        message += QLatin1Char('\n') + ofTheFile;
    appendLists(message, direction, tally);
    const int icon = cause.canceled ? dialogs::Information : dialogs::Exclamation;
    dialogs::msgBox(message, icon, text(2261));
}

// The end of the list: completed, or reached with tables the system refused; `ofTheFile`, what
// that left of the file where it says more. Another PC's notice that came during the last table
// is told here, and the program goes off-line.
void tellEnd(const Direction& direction, const RunTally& tally, std::int64_t milliseconds, const QString& ofTheFile = {})
{
    const bool complete = tally.allThrough();
    const bool otherUser = SendingBarredBy() == LINK_OTHER_USER;
    QString message = text(complete ? direction.completed : direction.partly) + QLatin1Char('\n')
                      + elapsedLine(milliseconds);
    if (!complete || !tally.notInSystem.isEmpty())
        message += QLatin1Char('\n') + countLine(direction, tally);
    appendLists(message, direction, tally);
    if (!ofTheFile.isEmpty())
        message += QStringLiteral("\n\n") + ofTheFile;
    if (otherUser) {
        message += QStringLiteral("\n\n") + reasonOf({false, LINK_OTHER_USER}, direction.kind);
        if (gbOnLine == -1)
            EndSession(SessionEnd::LineDead);
    }
    const bool allWell = complete && !otherUser && tally.earlier.empty() && ofTheFile.isEmpty();
    dialogs::msgBox(message, allWell ? dialogs::Information : dialogs::Exclamation, text(2261));
}

// A table's tree text, or its message id where the tree has none.
QString titleOrId(const QString& title, std::int16_t msgId)
{
    return title.isEmpty() ? QStringLiteral("[Msg ID : %1]").arg(msgId) : title;
}

// The run's own title of a position.
QString positionTitle(frmLoad& window, std::size_t position)
{
    return titleOrId(window.lstLoad->item(int(position))->text(), gaTransferList[position]);
}

// After a stop: a dead link or a system that ended the session leaves the program off-line.
void endSessionAfter(StopCause cause, bool noticeToo)
{
    const bool linkGoesOn = (cause.canceled || cause.is(LINK_NOT_STORED) || cause.is(LINK_NOT_READ)) && !noticeToo;
    if (!linkGoesOn && gbOnLine == -1)
        EndSession(SessionEnd::LineDead);
}

// Where a run stopped: the first position that did not go through, and why.
struct Stop {
    StopCause cause;
    std::size_t position;
};

std::size_t nextToTransfer(const std::vector<std::int16_t>& toTransfer, std::size_t from)
{
    while (from < toTransfer.size() && toTransfer[from] != -1)
        ++from;
    return from;
}

// The pause after a position that went through; `meanwhile` runs inside it.
using PauseAfter = std::function<void(const std::function<void()>& meanwhile)>;

// Walks the positions flagged -1 in `toTransfer`, each by `exchange` (which returns its
// outcome) and then `pauseAfter`; the stop when one did not go through, or when Cancel or a
// notice came before the last had gone through. They are looked at between exchanges: the one
// under way ends first. The window moves on to the next position inside the pause, so that its
// drawing costs no time on the line; a run stopped after the pause shows the last position
// that went through.
std::optional<Stop> walkList(frmLoad& window, const std::vector<std::int16_t>& toTransfer, RunTally& tally,
                             const std::function<std::uint8_t(std::size_t)>& exchange, const PauseAfter& pauseAfter)
{
    const std::size_t count = toTransfer.size();
    if (count == 0)
        return std::nullopt;
    const int shown = window.lstLoad->count();
    // The list runs past the positions left out, to the next one sent or to its end.
    const auto showUpTo = [&window, shown, count](std::size_t position) {
        window.showPosition(int(std::min(position, count - 1)), shown);
    };
    std::size_t p = nextToTransfer(toTransfer, 0);
    showUpTo(p);
    while (p < count) {
        const std::uint8_t outcome = exchange(p);
        if (const StopCause cause = exchangeStop(outcome); cause.stops())
            return Stop{cause, p};
        tally.count(positionTitle(window, p), outcome);
        const std::size_t next = nextToTransfer(toTransfer, p + 1);
        pauseAfter([&showUpTo, next] { showUpTo(next); });
        // After the last table the list is through, whatever came; a notice is told at its end.
        if (next == count)
            break;
        if (const StopCause cause = stopAfterExchange(window); cause.stops()) {
            window.showPosition(int(p), shown);
            return Stop{cause, next};
        }
        p = next;
    }
    return std::nullopt;
}

void listTitles(frmLoad& window)
{
    window.lstLoad->addItems(TreeTitles(gaTransferList));
}

void addResultRows(frmLoad& window)
{
    grid::GridModel& results = *window.grdMMC;
    results.setRows(int(gaTransferList.size()) + 1);
    for (int position = 0; position < int(gaTransferList.size()); ++position)
        results.setTextMatrix(position + 1, 0, window.lstLoad->item(position)->text());
}

void closingSteps(bool finalLine)
{
    DropUndownloadedFile();
    if (frmLoad* window = TransferWindow()) {
        if (finalLine)
            window->lblLoad->setText(text(kTextTransferDone));
        window->offerClose();
        window->Label1->hide();
    }
    if (gbOnLine == -1) {
        ReopenWorkDatabase();
        gnTransferMode = 0;
        SetMainMode(4);
        ResetTransferState();
        EnableIdleTimers(true);
    }
    enableMainWindow(true);
}

// Per position whether the file's table holds records: read before anything is sent, as a
// logout ends the on-line mode and closes the file.
std::vector<std::int16_t> hasDataFlags(RunTally& tally)
{
    std::vector<std::int16_t> hasData(gaTransferList.size(), 0);
    for (std::size_t p = 0; p < hasData.size(); ++p) {
        if (TableHasData(gaTransferList[p])) {
            hasData[p] = -1;
            ++tally.total;
        }
    }
    return hasData;
}

// The run's own title of a table refused after its upload: that of its position, or its tree
// text where the run does not hold it.
QString refusedTitle(frmLoad& window, std::int16_t msgId)
{
    const auto at = std::find(gaTransferList.begin(), gaTransferList.end(), msgId);
    if (at == gaTransferList.end())
        return titleOrId(TreeTitles({msgId}).value(0), msgId);
    return positionTitle(window, std::size_t(at - gaTransferList.begin()));
}

// Whether a table can still be read back: the session stands and the system has not ended it.
bool systemCanBeAsked()
{
    return gbOnLine == -1 && SendingBarredBy() == LINK_OK;
}

// A table the system answered after its upload had gone through, read during the run: while the
// session stands it is read back, and counted by what the system holds. One that cannot be read
// back is not known. One this run sent is taken out of those sent; one the run has not sent
// (uploaded earlier in the session by a sheet's save) is named apart, outside the run's count.
void checkAnsweredLate(frmLoad& window, RunTally& tally, std::int16_t msgId, bool refused)
{
    const QString title = refusedTitle(window, msgId);
    const QStringList told = tally.refused + tally.notHeld + tally.notKnown + tally.earlier.refused
                             + tally.earlier.notHeld + tally.earlier.notKnown;
    if (told.contains(title))
        return;
    const bool ofThisRun = tally.through.removeOne(title);
    const std::uint8_t outcome = systemCanBeAsked() ? CheckUploadedTable(msgId) : std::uint8_t(LINK_NOT_KNOWN);
    if (ofThisRun)
        tally.count(title, outcome);
    else
        tally.countEarlier(title, outcome, refused);
}

void checkLateAnswers(frmLoad& window, RunTally& tally)
{
    const LateAnswers late = TakeAnsweredAfterUpload();
    for (const std::int16_t msgId : late.refused)
        checkAnsweredLate(window, tally, msgId, true);
    for (const std::int16_t msgId : late.notKnown)
        checkAnsweredLate(window, tally, msgId, false);
}

RunEnd stopUpload(frmLoad& window, const Stop& stop, RunTally tally)
{
    const bool canceled = stop.cause.canceled;
    window.lblLoad->setText(text(canceled ? kTextUploadLineCanceled : kTextUploadLineFailed));
    const bool noticeToo = noticeBeside(stop.cause);
    endSessionAfter(stop.cause, noticeToo);
    // After the logout, whose wait reads what the system still sends.
    checkLateAnswers(window, tally);
    tellStopped(kUpload, stop.cause, noticeToo, positionTitle(window, stop.position), tally);
    return RunEnd::Stopped;
}

void pauseAfterUpload(const std::function<void()>& meanwhile)
{
    QElapsedTimer since;
    since.start();
    meanwhile();
    pauseSince(since, TRANSFER_PAUSE);
}

bool cancelPressed(const frmLoad& window)
{
    return gbCancelRequested == -1 || window.cancelPressed();
}

RunEnd runUpload(const std::vector<TMenuItem>& entries)
{
    frmLoad& window = LoadTransferWindow();
    const WbsCheck wbs{ReadFileWbsType, AskUploadWithout845};
    if (!BuildUploadList(entries, gbSystemOption5, gnWbsType, wbs, gaTransferList)) {
        CloseTransferWindow();
        return RunEnd::Stopped;
    }
    const bool verify = gbVerifyAfterUpload == -1;
    listTitles(window);
    if (verify) {
        addResultRows(window);
        window.setStepRunning(kStepUpload);
    }
    ShowInFront(&window);
    const std::int64_t start = TransferClockMs();
    const std::size_t count = gaTransferList.size();
    RunTally tally;
    const std::vector<std::int16_t> hasData = hasDataFlags(tally);
    const auto send = [count](std::size_t p) {
        return EncodeMmcTableForUpload(gaTransferList[p], uploadKindOf(p, count));
    };
    if (const auto stop = walkList(window, hasData, tally, send, pauseAfterUpload))
        return stopUpload(window, *stop, tally);
    checkLateAnswers(window, tally);
    const std::int64_t elapsed = TransferClockMs() - start;
    if (verify)
        window.setStepStatus(kStepUpload, ElapsedText(elapsed));
    // Every table went through; a Cancel pressed during the last one leaves out the verification.
    const bool verifying = verify && !cancelPressed(window) && gbOnLine == -1;
    // Refused tables are told before the verification, which shows them as not the same.
    if (!verifying || !tally.allThrough() || !tally.earlier.empty())
        tellEnd(kUpload, tally, elapsed);
    if (verifying && !DownloadAndVerify(hasData))
        return RunEnd::Stopped;
    if (tally.allThrough())
        return RunEnd::Completed;
    window.lblLoad->setText(text(kTextUploadPartly));
    return RunEnd::Stopped;
}

std::uint8_t request(std::size_t position)
{
    return RequestMessage(gaTransferList[position], SUB_NONE, QString());
}

// The pause after a position counts from the system's answer: storing the reply is part of it.
void pauseAfterAnswer(const std::function<void()>& meanwhile)
{
    meanwhile();
    pauseSince(LinkController::current()->answered, TRANSFER_PAUSE);
}

// A download into a new file: the file takes its name once the download brought every table, and
// is dropped otherwise, nothing left under its name. What that leaves to tell: empty when it took
// its name or there is no new file.
QString placeOrDropNewFile(bool whole)
{
    if (!NewFileAwaitsItsDownload())
        return {};
    if (!whole) {
        DropUndownloadedFile();
        return text(kTextNewFileNotMade);
    }
    const QString path = gsDbPath;
    const NewFileOutcome placed = PlaceDownloadedFile();
    return placed.result == NewFileResult::Made ? QString() : NewFileNotMadeText(placed, path);
}

RunEnd stopDownload(frmLoad& window, const Stop& stop, const RunTally& tally)
{
    const QString title = positionTitle(window, stop.position);
    CloseTransferWindow();
    const bool noticeToo = noticeBeside(stop.cause);
    endSessionAfter(stop.cause, noticeToo);
    const QString newFile = placeOrDropNewFile(false);
    tellStopped(kDownload, stop.cause, noticeToo, title, tally, newFile.isEmpty() ? text(kTextOthersKeptTheirRows) : newFile);
    return RunEnd::Stopped;
}

RunEnd runDownload(const std::vector<TMenuItem>& entries)
{
    frmLoad& window = LoadTransferWindow();
    gaTransferList = BuildDownloadList(entries, gbSystemOption5, gnWbsType);
    listTitles(window);
    ShowInFront(&window);
    const std::int64_t start = TransferClockMs();
    RunTally tally;
    tally.total = int(gaTransferList.size());
    const std::vector<std::int16_t> everyPosition(gaTransferList.size(), -1);
    if (const auto stop = walkList(window, everyPosition, tally, request, pauseAfterAnswer))
        return stopDownload(window, *stop, tally);
    CloseTransferWindow();
    const std::int64_t elapsed = TransferClockMs() - start;
    const bool whole = tally.allThrough();
    tellEnd(kDownload, tally, elapsed, placeOrDropNewFile(whole));
    return whole ? RunEnd::Completed : RunEnd::Stopped;
}

// Verification ------------------------------------------------------------------------------

enum class Outcome { NotFound, NoQuery, Same, Different, NotUploaded };

struct OutcomeRow {
    Outcome outcome;
    VerifyResult result;
    grid::Color color;   // 0: unchanged
    const char* ending;
};

constexpr OutcomeRow kOutcomes[] = {
    {Outcome::NotFound, VerifyResult::NotSame, kColorNotSame, "] Can't find the MMC No."},
    {Outcome::NoQuery, VerifyResult::NotSame, kColorNotSame, "] Can't make the SQL."},
    {Outcome::Same, VerifyResult::Same, 0, "] Verifying result is same."},
    {Outcome::Different, VerifyResult::NotSame, kColorNotSame, "] Verifying result is not same."},
    {Outcome::NotUploaded, VerifyResult::NoData, kColorNoData, "] Don't have Data."},
};

const OutcomeRow& rowOf(Outcome outcome)
{
    for (const OutcomeRow& row : kOutcomes) {
        if (row.outcome == outcome)
            return row;
    }
    throw std::logic_error("unknown verification outcome");
}

struct Counters {
    int same = 0;
    int notSame = 0;
    int noData = 0;

    void count(Outcome outcome)
    {
        if (outcome == Outcome::Same)
            ++same;
        else if (outcome == Outcome::NotUploaded)
            ++noData;
        else
            ++notSame;
    }
};

QString now()
{
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

// What the system sent again for each position: its reply's bytes; none where the request did not
// go through.
using Replies = std::vector<std::optional<std::vector<std::uint8_t>>>;

// Re-downloads the uploaded positions (into the work database, for the difference viewer) and
// keeps each reply as the system sent it. False when the verification ends here, the window
// showing where it stopped.
bool redownload(frmLoad& window, const std::vector<std::int16_t>& hasData, Replies& replies)
{
    RunTally unshown;
    const auto exchange = [&replies](std::size_t p) {
        const std::uint8_t outcome = request(p);
        if (outcome == LINK_OK) {
            const std::span<const std::uint8_t> reply = ReceivedImage();
            replies[p].emplace(reply.begin(), reply.end());
        }
        return outcome;
    };
    const auto stop = walkList(window, hasData, unshown, exchange, [](const std::function<void()>& meanwhile) { meanwhile(); });
    if (!stop)
        return true;
    window.lblLoad->setText(text(kTextVerificationStopped));
    window.setStepStatus(kStepDownload, text(kTextStepStopped));
    const bool noticeToo = noticeBeside(stop->cause);
    endSessionAfter(stop->cause, noticeToo);
    dialogs::msgBox(text(kTextVerifyStopped) + QLatin1Char('\n') + reasonOf(stop->cause, ExchangeKind::Request, noticeToo)
                        + QStringLiteral("\n\n")
                        + text(kTextStoppedAt).arg(positionTitle(window, stop->position)),
                    stop->cause.canceled ? dialogs::Information : dialogs::Exclamation, text(2261));
    return false;
}

// A report that could not be written is told before the system is asked again; false then, the
// window showing the verification stopped.
bool reportWritableOrTold(frmLoad& window)
{
    const QString path = VerifyReportPath();
    const std::optional<std::int16_t> refusal = WriteTargetRefusal(path);
    if (!refusal)
        return true;
    window.lblLoad->setText(text(kTextVerificationStopped));
    window.setStepStatus(kStepDownload, text(kTextStepStopped));
    dialogs::msgBox(text(kTextVerifyStopped) + QLatin1Char('\n') + text(*refusal) + QLatin1Char('\n') + path,
                    dialogs::Exclamation, text(2261));
    return false;
}

// The system holds the table when it gives back what an upload of the file's table sends: the
// comparison the read-back after an upload makes. A table the system did not send again cannot
// show what it holds.
Outcome outcomeOf(std::int16_t msgId, std::int16_t mmc, bool uploaded, const std::optional<std::vector<std::uint8_t>>& reply,
                  db::Database& file)
{
    if (mmc == 0)
        return Outcome::NotFound;
    if (!uploaded)
        return Outcome::NotUploaded;
    gsSql = MakeSQL(mmc);
    if (gsSql.isEmpty())
        return Outcome::NoQuery;
    if (!reply)
        return Outcome::Different;
    return SystemHoldsUpload(msgId, UploadImageOf(file, msgId), *reply) ? Outcome::Same : Outcome::Different;
}

} // namespace

QString VerifyReportPath()
{
    return programDir() + QStringLiteral("/Verify_100D.txt");
}

bool DownloadAndVerify(const std::vector<std::int16_t>& hasData)
{
    frmLoad* shown = TransferWindow();
    if (!shown)
        return false;
    frmLoad& window = *shown;
    if (!reportWritableOrTold(window))
        return false;
    ReopenWorkDatabase();
    const std::shared_ptr<db::Database> file = db::Database::open(gsDbPath, true);
    gnTransferMode = 2;
    window.lblLoad->setText(text(342));
    window.setStepRunning(kStepDownload);
    std::int64_t start = TransferClockMs();
    Replies replies(gaTransferList.size());
    if (!redownload(window, hasData, replies)) {
        file->close();
        return false;
    }
    window.setStepStatus(kStepDownload, ElapsedText(TransferClockMs() - start));
    start = TransferClockMs();

    verify_report::File report(VerifyReportPath());
    report.line(verify_report::Rule());
    report.line(verify_report::Labelled(QStringLiteral("Upload File"), gsDbPath));
    report.line(verify_report::Labelled(QStringLiteral("Download File"), dbDir() + QStringLiteral("/workdb.mdb")));
    report.line(verify_report::Labelled(QStringLiteral("Start Time"), now()));
    report.line(verify_report::Rule());

    window.lstLoad->hide();
    yieldOnce();
    window.lblLoad->setText(text(kTextVerifying));
    window.setStepRunning(kStepVerify);
    Counters counters;
    const int count = int(gaTransferList.size());
    for (int p = 0; p < count; ++p) {
        window.prgAll->setValue(int((p + 1) * 100.0 / count));
        window.lblCount->setText(QStringLiteral("%1/%2").arg(p + 1).arg(count));
        window.grdMMC->ShowCell(p + 1, 0);
        const std::int16_t msgId = gaTransferList[std::size_t(p)];
        std::int16_t mmc = 0;
        QString title;
        GetTreeText(msgId, mmc, title);
        const Outcome outcome = outcomeOf(msgId, mmc, hasData[std::size_t(p)] == -1, replies[std::size_t(p)], *file);
        const OutcomeRow& row = rowOf(outcome);
        window.setResult(p, row.result, row.color);
        counters.count(outcome);
        report.line(verify_report::Prefix(msgId, outcome == Outcome::NotFound ? 0 : mmc) + QLatin1String(row.ending));
        yieldOnce();
    }
    window.grdMMC->setTopRow(1);
    window.lblLoad->setText(text(kTextVerified));
    window.Label1->hide();
    window.setStepStatus(kStepVerify, ElapsedText(TransferClockMs() - start));
    report.line();
    report.line(verify_report::Labelled(QStringLiteral("End Time"), now()));
    report.line();
    report.line();
    report.close();   // complete on disk while the summary is read
    file->close();
    dialogs::msgBox(text(kTextVerified) + u'\n'
                        + text(kTextVerifiedCounts).arg(counters.same).arg(counters.notSame).arg(counters.noData),
                    dialogs::OKOnly);
    return true;
}

void RunBulkTransfer(const std::vector<TMenuItem>& entries)
{
    const ToldInOneBox run(Teller::Run);
    EnableIdleTimers(false);
    enableMainWindow(false);
    RunEnd end = RunEnd::Stopped;
    try {
        if (gnTransferMode == 1)
            end = runUpload(entries);
        else if (gnTransferMode == 2)
            end = runDownload(entries);
        else
            end = RunEnd::Completed;
    } catch (const std::exception&) {
        dialogs::msgBox(text(kTextTransferError), dialogs::Critical);
        end = RunEnd::Stopped;
    }
    closingSteps(end == RunEnd::Completed);
}

void CancelBulkTransfer()
{
    EnableIdleTimers(false);
    enableMainWindow(false);
    closingSteps(true);
}
