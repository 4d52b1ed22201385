#include "sheetwin/sheet_commands.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "link/link.h"
#include "link/link_globals.h"
#include "link/link_message.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "print/frmPrint.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/save_failure.h"
#include "sheetdef/sheet_reading.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/adjacent_mmc.h"
#include "sheetwin/clipboard_commands.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/frmFind.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/saved_tables.h"
#include "sheetwin/sheet_link.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "sheetwin/unsent_changes.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "transfer/upload_sender.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace sheetwin_text;

constexpr int kLimitOf844 = 32;
constexpr std::int16_t kMsgDialPlan = 118;   // 724, which the system derives from 806 and 315
// Another writer changed the sheet's tables in the file since it read them: save over it?
constexpr std::int16_t kOtherWriterQuestion = 9559;
constexpr std::int16_t kOtherWriterTitle = 9560;
// What the last save came to. Failed: the sheet keeps its changes (nothing of them stood, or
// only some of its tables went); ChangedByOthers: it shows the file again.
SaveOutcome lastSave = SaveOutcome::Saved;

QString T(std::int16_t id)
{
    return LoadTitleString(id);
}

void selectOrigin(grid::GridModel& grid)
{
    if (grid.Rows() > 0 && grid.Cols() > 0)
        grid.Select(0, 0);
}

// MMC 844: at most 32 rows may hold the item of code 1. The refusal text, or nothing.
std::optional<QString> checkLimitOf844(frmChild& sheet)
{
    auto items = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM item_select WHERE mmc_no = 844"));
    const QString item = GetItemText(*items, 1);
    items->close();
    grid::GridModel& grid = sheet.grdForm();
    int count = 0;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 2) == item)
            ++count;
    }
    if (count <= kLimitOf844)
        return std::nullopt;
    return T(kTooManyOfItem) + " " + item + T(kTooManyOfItemMore) + " " + QString::number(kLimitOf844) + ".";
}

// MMC 8411: the total of row 121 must cover rows 111 to 118; the remainder goes into row 110.
// The refusal text, or nothing.
std::optional<QString> checkBudgetOf8411(frmChild& sheet)
{
    grid::GridModel& grid = sheet.grdForm();
    std::int16_t sum = 0;
    for (int row = 111; row <= 118; ++row)
        sum = vb::CInt(sum + vb::Val(grid.TextMatrix(row, 2)));
    const double total = vb::Val(grid.TextMatrix(121, 2));
    if (total < sum)
        return T(kBudgetExceeded) + " " + QString::number(total);
    grid.setTextMatrix(110, 2, QString::number(total - sum));
    return std::nullopt;
}

std::optional<QString> checkBeforeSaving(frmChild& sheet, std::int16_t mmc)
{
    if (mmc == 844)
        return checkLimitOf844(sheet);
    if (mmc == 8411)
        return checkBudgetOf8411(sheet);
    return std::nullopt;
}

std::vector<std::int16_t> uploadList(std::int16_t mmc)
{
    if (mmc == 806)
        return {806, 8061};
    if (mmc == 750)
        return {899, 750};
    return {mmc};
}

// What the upload did: each table's verdict, in the order they went, whether it stopped at a
// table the system takes only by ending the connection, and whether its commit failed (the save
// rolled back, told).
struct Uploaded {
    std::vector<TableVerdict> tables;
    bool endsConnection = false;
    bool commitFailed = false;
};

// The messages a sheet's table goes as: 709's pages by their own ids, any other by the tree's.
std::vector<std::int16_t> messagesOfTable(std::int16_t number)
{
    if (number == 7091 || number == 7092)
        return {std::int16_t(number == 7091 ? 113 : 114)};
    std::vector<std::int16_t> messages;
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcNo == number)
            messages.push_back(item.MsgId);
    }
    return messages;
}

std::vector<std::int16_t> messagesOfSave(std::int16_t mmc)
{
    std::vector<std::int16_t> messages;
    for (std::int16_t number : uploadList(mmc))
        std::ranges::copy(messagesOfTable(number), std::back_inserter(messages));
    return messages;
}

bool endsConnection(std::int16_t mmc)
{
    return mmc == 811 || mmc == 812 || ((mmc == 830 || mmc == 845) && gbResetRequired == -1);
}

// Sends the saved sheet table by table, each with its own verdict: one whose outcome is not known
// does not stop the next while the session stands (after its end nothing more goes, and the next
// fails). After the first failure nothing more goes: the tables left are not sent. Stops when the
// saved MMC ends the connection (the caller then commits and disconnects).
Uploaded upload(std::int16_t mmc)
{
    SheetLink& link = CurrentSheetLink();
    Uploaded done;
    bool stopped = false;
    for (const std::int16_t msgId : messagesOfSave(mmc)) {
        if (stopped) {
            done.tables.push_back({msgId, Verdict::NotSent});
            continue;
        }
        link.EnableIdleTimers(false);
        const std::uint8_t state = link.EncodeMmcTableForUpload(msgId, KIND_UPLOAD_SHEET);
        link.EnableIdleTimers(true);
        if (state == LINK_OK && endsConnection(mmc)) {
            done.endsConnection = true;
            return done;
        }
        // A table the file gives no rows of sent nothing: the save does not name it.
        if (state == LINK_OK && !link.TableSendsRows(msgId))
            continue;
        done.tables.push_back({msgId, VerdictOf(state), state});
        stopped = state != LINK_OK && state != LINK_NOT_KNOWN;
    }
    return done;
}

// How the save's box words its tables and the dial plan it could not read back: where the sheet
// closes with the session, a table that did not go is lost with it, and the dial plan is read once
// on-line again.
std::vector<TableLine> linesOf(const std::vector<TableVerdict>& tables, bool dialPlanNotRead, bool sheetCloses)
{
    std::vector<TableLine> lines;
    for (const TableVerdict& table : tables)
        lines.push_back({table.msgId, sheetCloses && !Went(table) ? Lead::Lost : LeadOf(table.verdict)});
    if (dialPlanNotRead)
        lines.push_back({kMsgDialPlan, sheetCloses ? Lead::NotReadBackOffLine : Lead::NotReadBack});
    return lines;
}

// The save's one box, once all it started is over: each table under what became of it. A save
// stopped before anything went tells it as the table that stopped it would alone, and names the
// tables after it, not sent. Where an end of the session is to come, the end's one box carries the
// tables, and names the sheet's tables, not the sheet: it closes with the session.
void tellSave(const std::vector<TableVerdict>& tables, bool dialPlanNotRead = false)
{
    if (ReachedOf(tables) == Reached::None) {
        std::vector<TableLine> notSent;
        for (auto table = std::next(tables.begin()); table != tables.end(); ++table)
            notSent.push_back({table->msgId, Lead::NotSent});
        TellUploadEnd(tables.front().msgId, tables.front().state, notSent);
        return;
    }
    if (AllHeld(tables) && !dialPlanNotRead)
        return;
    if (TellTablesAtSessionEnd(linesOf(tables, dialPlanNotRead, true))) {
        gbSheetModified = 0;
        gbSheetUploaded = -1;
        return;
    }
    const auto notKnown = [](const TableVerdict& t) { return t.verdict == Verdict::NotKnown; };
    Windows().hideProgress();
    dialogs::msgBox(TablesText(linesOf(tables, dialPlanNotRead, false)), dialogs::OKOnly | dialogs::Exclamation,
                    T(!dialPlanNotRead && std::ranges::all_of(tables, notKnown) ? kTitleNotKnown : kTitleTablesOfSave));
}

// What kept a step of the save (its flush, its commit) from the disk; nullopt when it got there.
std::optional<std::int16_t> failureOf(db::Database& work, const std::function<void()>& step)
{
    try {
        step();
        return std::nullopt;
    } catch (const db::Error& e) {
        return SaveFailureTextOf(work, e);
    }
}

// The save's transaction. A save of several tables writes in a level of its own: where only some
// of its tables went, that level is undone and the rows of those that went are written again,
// so that the one commit keeps them alone.
class SaveTransaction {
public:
    SaveTransaction(std::shared_ptr<db::Database> work, bool severalTables)
        : work_(std::move(work))
    {
        for (int level = 0; level < (severalTables ? 2 : 1); ++level) {
            work_->beginTrans();
            ++levels_;
        }
    }

    // A lost link may already have closed the work database; then there is nothing to undo.
    void rollback()
    {
        for (; levels_ > 0; --levels_) {
            if (work_->isOpen())
                work_->rollback();
        }
    }

    std::optional<std::int16_t> flush() { return failureOf(*work_, [this] { work_->flush(); }); }

    std::optional<std::int16_t> commit()
    {
        return failureOf(*work_, [this] {
            for (; levels_ > 0; --levels_)
                work_->commitTrans();
        });
    }

    std::optional<std::int16_t> commitTablesThatWent(const std::vector<TableVerdict>& tables)
    {
        return failureOf(*work_, [&] {
            const std::vector<TableRows> rows = RowsOfTablesThatWent(*work_, tables);
            work_->rollback();
            --levels_;
            WriteRows(*work_, rows);
            for (; levels_ > 0; --levels_)
                work_->commitTrans();
        });
    }

    ~SaveTransaction() { rollback(); }
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

private:
    std::shared_ptr<db::Database> work_;
    int levels_ = 0;
};

void refuseSave(SaveTransaction& transaction, std::int16_t text)
{
    transaction.rollback();
    dialogs::msgBox(T(text), dialogs::OKOnly | dialogs::Critical);
}

// Whether an on-line save may start: still on-line with the work database open, and neither the
// system nor another PC has ended the session. A save that cannot reach the system is not tried;
// the sheet keeps its changes, and the end of the session, told once the running routine is
// over, names it.
bool uploadCanReachSystem()
{
    return gbOnLine == -1 && EndAwaitingRoutine() == LINK_OK && gdbWork && gdbWork->isOpen();
}

// The dial plan the system derives anew from a save of 806's cards without their ports, which may
// be what happened wherever the cards went and the ports did not certainly go; or of 315 whole.
bool dialPlanFollows(std::int16_t mmc, const std::vector<TableVerdict>& tables)
{
    if (mmc == 806)
        return tables.size() == 2 && Went(tables[0]) && tables[1].verdict != Verdict::Held;
    return mmc == 315 && AllHeld(tables);
}

// Reads the dial plan back from the system into the file: true when the file holds what the system
// holds. Not tried where the session cannot take it or a table of the save met a silent or lost
// line. Nothing is told here: the save's box says where it could not be read.
bool dialPlanReadBack(const std::vector<TableVerdict>& tables)
{
    const auto lineFailed = [](const TableVerdict& t) { return t.state == LINK_FAILED || t.state == LINK_LOST; };
    if (std::ranges::any_of(tables, lineFailed) || !uploadCanReachSystem())
        return false;
    const ToldInOneBox toldBySave(Teller::Save);
    SheetLink& link = CurrentSheetLink();
    Windows().showProgress(QStringLiteral("MMC724 : Dial Number Plan"), T(kProgressReceiving));
    link.EnableIdleTimers(false);
    const std::uint8_t outcome = link.RequestMessage(kMsgDialPlan, kNoSubIndex, QString());
    Windows().hideProgress();
    if (gbOnLine == -1)
        link.EnableIdleTimers(true);
    return outcome == LINK_OK;
}

// On-line the work database mirrors the system, table by table: a table stands only when the
// system took it (or whether it did is not known, its typed rows kept); one refused or not sent
// goes back to the rows it had. The save's writes reach the file before the system is sent them:
// a full or failing disk stops the save before anything is uploaded (nothing is returned). What
// the upload starts tells nothing of its own: the save tells it all in one box.
std::optional<Uploaded> uploadAndCommit(SaveTransaction& transaction, db::Database& work, std::int16_t mmc)
{
    if (const auto failure = transaction.flush()) {
        refuseSave(transaction, *failure);
        return std::nullopt;
    }
    Uploaded end;
    std::optional<std::int16_t> commitFailure;
    {
        const ToldInOneBox toldBySave(Teller::Save);
        // A logout of the system behind an acknowledgement ends the session once the save
        // stands or was rolled back: the box names the sheet when none of its change reached
        // the system, never when some did (its tables are named).
        SessionExchange save;
        end = upload(mmc);
        const Reached reached = ReachedOf(end.tables);
        save.ended(reached == Reached::None ? end.tables.front().state : std::uint8_t(LINK_OK));
        // The commit's last writes and syncs can only follow the upload.
        // A session's end outside a routine may have closed the work database: nothing is left.
        if (reached == Reached::None)
            transaction.rollback();
        else if (work.isOpen())
            commitFailure = reached == Reached::Some ? transaction.commitTablesThatWent(end.tables) : transaction.commit();
    }
    // A failed commit rolls the save back and the sheet, still modified, sends it again with
    // the next save.
    if (commitFailure)
        refuseSave(transaction, *commitFailure);
    end.commitFailed = commitFailure.has_value();
    return end;
}

// Tells what the save came to in its one box, its dial plan's read-back included, and settles the
// sheet by it: the record of the tables it left, its flags and its reading of the file. The sheet
// keeps its changes wherever a table did not go.
CheckedSave tellAndSettle(frmChild& sheet, const SheetTyping& typed, db::Database& work, const Uploaded& end,
                          const CheckedSave& saved)
{
    const std::int16_t mmc = sheet.MmcNumber();
    const Reached reached = ReachedOf(end.tables);
    KeepTablesLeft(sheet, typed, end.tables);
    if (reached == Reached::None) {
        tellSave(end.tables);
        if (end.tables.front().state == LINK_OTHER_USER)
            EndSessionForOtherUser();
        return {};
    }
    if (end.commitFailed)
        return {};
    // Outside a command's routine the system's logout behind the last acknowledgement has ended
    // the session with the exchange: it has been told, and the work database has gone with it.
    if (!work.isOpen())
        return saved;
    if (end.endsConnection) {
        gbSheetModified = 0;
        gbSheetUploaded = -1;
        gbResetRequired = 0;
        EndSessionAfterUpload(mmc == 830);
        return saved;
    }
    const bool dialPlanNotRead = dialPlanFollows(mmc, end.tables) && !dialPlanReadBack(end.tables);
    if (reached == Reached::Some) {
        tellSave(end.tables, dialPlanNotRead);
        // The file holds only the tables that went, and what the save wrote without sending them
        // as it was: the sheet keeps its changes, to be saved again over the file as it is now.
        ReadingOf(sheet) = ReadingNow(work, ReadingOf(sheet));
        return {};
    }
    gbSheetModified = 0;
    tellSave(end.tables, dialPlanNotRead);
    if (AllHeld(end.tables))
        gbSheetUploaded = -1;
    return saved;
}

// Every box of the save waits until its transaction has ended: its questions come first, what the
// save and the link tell is held until the transaction has been committed or rolled back.
CheckedSave saveAndUploadOnce(frmChild& sheet, std::int16_t mmc, const SheetTyping& typed)
{
    // A question before this try was a wait on the technician, in which the session may have ended.
    if (!uploadCanReachSystem()) {
        ForgetAnswersAskedAhead();
        return {};
    }
    SheetReading& reading = ReadingOf(sheet);
    const SheetReading readBefore = reading;
    const dialogs::HeldMessages told;
    const std::shared_ptr<db::Database> work = gdbWork;
    SaveTransaction transaction(work, messagesOfSave(mmc).size() > 1);
    const CheckedSave saved = SaveSheetOver(reading, mmc, sheet.Index1(), sheet.Index2());
    if (saved.outcome != SaveOutcome::Saved) {
        transaction.rollback();
        return saved;
    }
    const std::optional<Uploaded> end = uploadAndCommit(transaction, *work, mmc);
    // A save rolled back leaves the reading as the file still holds it.
    if (!end || end->commitFailed || ReachedOf(end->tables) == Reached::None)
        reading = readBefore;
    return end ? tellAndSettle(sheet, typed, *work, *end, saved) : CheckedSave{};
}

// Cancelled, or the session cannot take it: nothing saved or sent, the sheet keeps its changes.
SaveOutcome saveAndUpload(frmChild& sheet, std::int16_t mmc, const SheetTyping& typed)
{
    if (!uploadCanReachSystem() || !AskBeforeSaving(mmc, sheet.Index2()))
        return SaveOutcome::Failed;
    return SaveOverOtherWriters(sheet, [&] { return saveAndUploadOnce(sheet, mmc, typed); });
}

SaveOutcome saveSheetOf(frmChild& sheet, const SheetTyping& typed)
{
    const std::int16_t mmc = sheet.MmcNumber();
    selectOrigin(sheet.grdForm());
    selectOrigin(sheet.grdToll());
    if (const std::optional<QString> refusal = checkBeforeSaving(sheet, mmc)) {
        dialogs::msgBox(*refusal, dialogs::OKOnly);
        gobjSheetHost = &sheet;
        DrawSheet(mmc, 0, 0);
        return SaveOutcome::Failed;
    }
    if (gbOnLine == -1)
        return saveAndUpload(sheet, mmc, typed);
    const SaveOutcome outcome = SaveSheetOfWindow(sheet);
    if (outcome != SaveOutcome::Saved)
        return outcome;   // told, and the sheet keeps its changes or shows the file
    gbSheetModified = 0;
    if (mmc == 845 && gbResetRequired == -1)
        sheet.ExcutetbrChildFunction(kCmdReload);
    return outcome;
}

void returnToCell(frmChild& sheet, int row, int col)
{
    grid::GridModel& grid = sheet.grdForm();
    if (row >= 0 && col >= 0 && row < grid.Rows() && col < grid.Cols())
        grid.Select(row, col);
    sheet.ShowCurrentCell();
}

// Save begins at the origin cell, which ends an open edit; afterwards the user's cell is
// current again, unless the save closed the window.
void save(frmChild& sheet)
{
    const QPointer<frmChild> window(&sheet);
    const int row = sheet.grdForm().Row();
    const int col = sheet.grdForm().Col();
    const SheetTyping typed(sheet);
    lastSave = saveSheetOf(sheet, typed);
    typed.settleAfter(lastSave);
    if (window && !window->IsUnloading())
        returnToCell(*window, row, col);
}

void bringToFront(frmChild& sheet)
{
    if (QMdiArea* sheetArea = Windows().sheetArea())
        sheetArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sheet.parentWidget()));
}

// What became of a sheet's changes before it is left (Saved also when none waited for saving).
enum class Settled { Saved, Discarded, Kept };

// Yes saves as the sheet's Save command does; a refused or failed save is told and keeps the
// changes.
Settled savedAsAnswered(frmChild& sheet)
{
    switch (AskSaveQuestion()) {
    case dialogs::Yes:
        if (const std::optional<QString> refusal = checkBeforeSaving(sheet, sheet.MmcNumber())) {
            dialogs::msgBox(*refusal, dialogs::OKOnly);
            return Settled::Kept;
        }
        sheet.ExcutetbrChildFunction(kCmdSave);
        return LastSaveFailed() ? Settled::Kept : Settled::Saved;
    case dialogs::No: return Settled::Discarded;
    default: return Settled::Kept;
    }
}

// The one way a sheet is left: in front, its open edit ended, it asks its save question when
// its changes wait for saving. Changes kept (Cancel, Escape, the question's close box, or a save
// that did not stand) leave the sheet as it was, its current cell too.
Settled settleBeforeLeaving(frmChild& sheet)
{
    bringToFront(sheet);
    const int row = sheet.grdForm().Row();
    const int col = sheet.grdForm().Col();
    selectOrigin(sheet.grdForm());
    selectOrigin(sheet.grdToll());
    if (!SheetWaitsForSaving(sheet))
        return Settled::Saved;
    const QPointer<frmChild> window(&sheet);
    const Settled settled = savedAsAnswered(sheet);
    if (settled == Settled::Kept && window && !window->IsUnloading())
        returnToCell(*window, row, col);
    return settled;
}

void closeSheet(frmChild& sheet)
{
    const QPointer<frmChild> window(&sheet);
    if (settleBeforeLeaving(sheet) == Settled::Kept || !window || window->IsUnloading())
        return;
    gbSheetModified = 0;
    gbSheetUploaded = -1;
    window->Unload();
}

void reloadSheet(frmChild& caller)
{
    const std::int16_t mmc = caller.MmcNumber();
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcNo != mmc)
            continue;
        // The open asks the sheet's save question and closes it for the new window.
        gsSelectedItem = QString::number(item.Index);
        OpenMmcSheet();
        return;
    }
}

// What the print window reads of the sheet window, kept as it is now.
PrintedSheet printedSheetOf(frmChild& sheet)
{
    PrintedSheet kept;
    kept.mmc = sheet.MmcNumber();
    kept.caption = sheet.windowTitle();
    kept.tenantEnabled = sheet.cboTenant().Enabled();
    kept.tenantText = sheet.cboTenant().Text();
    kept.tenantLabel = sheet.lblTenant().Caption();
    kept.groupLabel = sheet.lblGroup().Caption();
    kept.groupText = sheet.cboGroup().Text();
    kept.groupIndex = sheet.cboGroup().ListIndex();
    kept.groupView = sheet.lblIndex2().Caption();
    return kept;
}

void printSheet(frmChild& sheet)
{
    ShowPrintWindow(&sheet, printedSheetOf(sheet), sheet.grdForm(), sheet.grdToll());
}

} // namespace

SaveOutcome SaveOverOtherWriters(frmChild& sheet, const std::function<CheckedSave()>& attempt)
{
    const QPointer<frmChild> window(&sheet);
    for (;;) {
        CheckedSave result = attempt();
        if (result.outcome != SaveOutcome::ChangedByOthers)
            return result.outcome;
        // Escape, the close box and Return answer Cancel: nothing written, the typing kept. Yes
        // and No each throw someone's work away.
        const int answer = dialogs::msgBox(T(kOtherWriterQuestion),
                                           dialogs::YesNoCancel | dialogs::Exclamation | dialogs::DefaultButton3,
                                           T(kOtherWriterTitle));
        if (!window || window->IsUnloading() || answer == dialogs::Cancel) {
            ForgetAnswersAskedAhead();
            return SaveOutcome::Failed;
        }
        if (answer == dialogs::No) {
            ForgetAnswersAskedAhead();
            gbSheetModified = 0;
            window->ShowStoredSlice();
            return SaveOutcome::ChangedByOthers;
        }
        ReadingOf(*window) = std::move(result.fileAsFound);
    }
}

SaveOutcome SaveSheetOfWindow(frmChild& sheet)
{
    return SaveOverOtherWriters(sheet, [&] {
        return SaveSheetOver(ReadingOf(sheet), sheet.MmcNumber(), sheet.Index1(), sheet.Index2());
    });
}

bool LastSaveFailed()
{
    return lastSave != SaveOutcome::Saved;
}

bool AskEverySheetToSave()
{
    std::vector<QPointer<frmChild>> sheets;
    for (frmChild* sheet : OpenSheetWindows())
        sheets.emplace_back(sheet);
    for (const QPointer<frmChild>& sheet : sheets) {
        // A save that ends the connection on-line has closed every sheet window.
        if (sheet && !sheet->IsUnloading() && SheetWaitsForSaving(*sheet) && settleBeforeLeaving(*sheet) == Settled::Kept)
            return false;
    }
    return true;
}

bool SaveBeforeLeaving(frmChild& active, bool staysOpen)
{
    const QPointer<frmChild> window(&active);
    const Settled settled = settleBeforeLeaving(active);
    if (settled == Settled::Kept)
        return false;
    if (settled == Settled::Discarded && gbSheetModified == -1 && staysOpen && window && !window->IsUnloading())
        window->ShowStoredSlice();   // No discards what was typed: the sheet shows the file again
    gbSheetModified = 0;
    return true;
}

void RunSheetCommand(frmChild& caller, int index)
{
    frmChild* active = ActiveSheetWindow();
    frmChild& sheet = active ? *active : caller;
    if (!sheet.tbrChild().ButtonEnabled(index))
        return;
    grid::GridModel* target = nullptr;
    if (index == kCmdCut || index == kCmdCopy || index == kCmdPaste) {
        target = sheet.FocusedGrid();
        if (!target)
            return;
    }
    if (index == kCmdSave)
        lastSave = SaveOutcome::Saved;
    try {
        switch (index) {
        case kCmdSave: save(sheet); break;
        case kCmdPrint: printSheet(sheet); break;
        case kCmdCut: CutCells(sheet, *target); break;
        case kCmdCopy: CopyCells(sheet, *target); break;
        case kCmdPaste: PasteCells(sheet, *target); break;
        case kCmdFind: ShowFindDialog(); break;
        case kCmdPrevious:
        case kCmdNext: GoToAdjacentMmc(std::uint8_t(index), sheet.MmcNumber()); break;
        case kCmdHelp: Windows().showHelp(sheet.MmcNumber()); break;
        case kCmdClose: closeSheet(sheet); break;
        case kCmdReload: reloadSheet(caller); break;
        case kCmdRepeat: RepeatNumbers(caller); break;
        default: break;
        }
    } catch (const std::runtime_error&) {
        // A failing command ends where it failed, as the sheet code expects.
    }
}
