/*
 * Puts a database on trial and, once its passcode matches, goes on in one of three ways: opening a
 * file off-line, completing an on-line login or starting a bulk transfer. The way is chosen at
 * load from gbOnLine and gnTransferMode, so both have to be set before the window is built. A file
 * stays in mdbFile while on trial and moves to gdbWork when accepted; Cancel closes it and leaves
 * gdbWork as it was. The continuation runs inside the OK handler, so the window's members stay
 * usable after the window has closed.
 */
#include "app/frmPW.h"

#include "app/derEdevud.h"
#include "app/frmCompare.h"
#include "app/frmDispMsg.h"
#include "app/frmSelectItem.h"
#include "app/main_modes.h"
#include "app/startup.h"
#include "core/dialogs.h"
#include "core/wait.h"
#include "dbtools/frmUpgrade.h"
#include "dbtools/upgrade.h"
#include "link/link.h"
#include "link/request_end.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/workdb.h"
#include "sheetwin/file_read_ahead.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <array>

namespace {

// The slot is a QPointer, which turns null when its window is destroyed, so PasscodeWindow() never
// returns a dangling pointer.
QPointer<frmPW>& windowSlot()
{
    static QPointer<frmPW> window;
    return window;
}

constexpr int kPasscodeLength = 4;
constexpr std::uint8_t kLastTry = 2;   // two wrong passcodes already: the third ends the program
// A file below this version is offered an upgrade when opened off-line; a connected system above
// it is accepted only after a question.
constexpr std::int16_t kNewestVersion = 175;
constexpr int kTextUpgradeFailed = 9530;
constexpr int kTextSystemPasscode = 380;
constexpr int kTextFilePasscode = 381;
constexpr int kNoteAfterTreeMs = 250;   // the tree has drawn

// What the on-line start reads before the program counts as on-line.
constexpr std::array<std::int16_t, 7> kInitialReads = {145, 144, 118, 163, 18, 130, 140};

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

bool ask(const QString& prompt, const QString& title = {})
{
    return dialogs::msgBox(prompt, dialogs::YesNo | dialogs::Question, title) == dialogs::Yes;
}

void tellError(const QString& prompt, int title)
{
    dialogs::msgBox(prompt, dialogs::OKOnly | dialogs::Critical, text(title));
}

// A query that fails counts as no permitted MMC, so the administrator is then turned away in
// finishCurrentDatabase() just as with an empty result.
bool adminHasPermittedMmcs()
{
    try {
        gsSql = QStringLiteral("SELECT * FROM 802 WHERE tenant1 = 1 ORDER BY mmc_no");
        auto permitted = gdbWork->openRecordset(gsSql);
        const bool any = !permitted->eof();
        permitted->close();
        return any;
    } catch (const std::exception&) {
        return false;
    }
}

// The note's syncs to the disk wait, as the read-ahead does, until the tree has drawn.
void writeOnceTreeDrawn(FileNote note)
{
    if (!note.pending())
        return;
    // The timer's function owns the note through the shared_ptr, so the note outlives both this
    // call and the window it came from. With qApp as context the function is not called once the
    // application object is gone.
    QTimer::singleShot(timing::scaled(kNoteAfterTreeMs), qApp,
                       [note = std::make_shared<FileNote>(std::move(note))] { note->write(); });
}

// Does nothing when no progress window is open.
void setProgressCancelVisible(bool visible)
{
    if (frmDispMsg* progress = ProgressWindow())
        progress->cmdCancel->setVisible(visible);
}

} // namespace

frmPW::frmPW(std::shared_ptr<db::Database> chosenFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPW"));
    setModal(true);
    buildWindow();
    windowSlot() = this;
    load(std::move(chosenFile));
}

frmPW::~frmPW()
{
    // The slot is cleared only if it still names this window, so a window registered later keeps
    // its entry.
    if (windowSlot() == this)
        windowSlot() = nullptr;
}

void frmPW::buildWindow()
{
    lblLabels1 = new QLabel(this);
    lblLabels1->setObjectName(QStringLiteral("lblLabels1"));
    lblLabels1->setProperty("Tag", QStringLiteral("382"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // "*"
    txtPassword->setMaxLength(kPasscodeLength);
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmPW::cmdOk_Click);
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setProperty("Tag", QStringLiteral("383"));
    // With auto-default on, Return in the passcode field could press this button as well as emit
    // returnPressed, and cmdOk_Click() would run twice for one key press, counting a wrong
    // passcode twice.
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmPW::cmdOk_Click);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setProperty("Tag", QStringLiteral("384"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPW::cmdCancel_Click);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblLabels1, 0, 0);
    layout->addWidget(txtPassword, 0, 1, 1, 2);
    layout->addWidget(cmdOk, 1, 1);
    layout->addWidget(cmdCancel, 1, 2);
}

void frmPW::load(std::shared_ptr<db::Database> chosenFile)
{
    // On-line, transfer mode 0 means login and any other value a bulk transfer. Off-line the
    // transfer mode is not looked at.
    if (gbOnLine == -1)
        use_ = gnTransferMode == 0 ? Use::OnLineLogin : Use::BulkTransfer;
    else
        use_ = Use::OffLineOpen;
    // Titled by the passcode it checks: the system's at the login, else the file's.
    setWindowTitle(text(use_ == Use::OnLineLogin ? kTextSystemPasscode : kTextFilePasscode));
    TranslateCaptions(this);
    setMinimumWidth(dialogs::widthForTitle(windowTitle()));
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mnTries = 0;
    if (use_ == Use::OnLineLogin) {
        ResetCurrentValues();
        try {
            if (gdbWork) {
                LoadSystemInformation(*gdbWork);
                ApplySystemOptions(ReadSystemOptions(*gdbWork));
            }
        } catch (const std::exception&) {
            // The window shows with the values read so far.
        }
        // The login has no file on trial: a handle passed in is ignored and mdbFile stays null.
        return;
    }
    loadFile(std::move(chosenFile));
}

// The file's identity and options are read into the window: they count only once the file
// is let in.
void frmPW::loadFile(std::shared_ptr<db::Database> chosenFile)
{
    // Cleared before anything is read, so that a failed read cannot leave the passcode of an
    // earlier database to be compared.
    gtExpectedPasscode = {};
    try {
        // A handle that is gdbWork itself is not put on trial: the file is opened again from
        // gsDbPath, because dropFile() would otherwise close the current database on Cancel.
        mdbFile = chosenFile && chosenFile != gdbWork ? std::move(chosenFile) : db::Database::open(gsDbPath);
        const TFileIdentity identity = ReadFileIdentity(*mdbFile);
        mnFileSystemId = identity.SystemId;
        mnFileCountry = identity.Country;
        mnFileVersion = identity.Version;
        gtExpectedPasscode = identity.Passcode;
        mtFileOptions = ReadSystemOptions(*mdbFile);
    } catch (const std::exception&) {
        // The window shows with the values read so far.
    }
}

void frmPW::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtPassword->setFocus();
}

// Esc is the Cancel button, with its question.
void frmPW::reject()
{
    cmdCancel_Click();
}

void frmPW::closeWindow()
{
    done(QDialog::Accepted);
}

void frmPW::cmdOk_Click()
{
    // An empty entry is told to the user but does not count as a try.
    if (txtPassword->text().isEmpty()) {
        dialogs::msgBox(text(2220), dialogs::OKOnly | dialogs::Information, text(2024));
        txtPassword->setFocus();
        return;
    }
    if (!PasscodeMatches(txtPassword->text(), gtExpectedPasscode)) {
        refuseWrongPasscode();
        return;
    }
    // Hiding a dialog also ends its exec() loop as soon as this handler returns, so the whole
    // continuation has to run within this call.
    hide();
    switch (use_) {
    case Use::BulkTransfer: continueBulkTransfer(); break;
    case Use::OnLineLogin: continueOnLineLogin(); break;
    case Use::OffLineOpen: continueOffLineOpen(); break;
    }
}

void frmPW::refuseWrongPasscode()
{
    // mnTries is compared before it is raised: the first wrong passcode finds 0, the second 1, and
    // the third finds 2 and ends the program.
    if (mnTries >= kLastTry) {
        endProgram();
        return;
    }
    tellError(text(2226), 2024);
    txtPassword->clear();
    txtPassword->setFocus();
    ++mnTries;
}

void frmPW::endProgram()
{
    closeWindow();
    tellError(text(2203), 2201);
    // On-line, the session is ended and gdbWork is not closed here; off-line there is no session,
    // so the database is closed directly. The handles may each be null, hence the tests.
    if (gbOnLine == -1) {
        EndSession(SessionEnd::LoginRefused);
    } else if (gdbWork) {
        gdbWork->close();
        gdbWork.reset();
    }
    if (mdbFile) {
        mdbFile->close();
        mdbFile.reset();
    }
    if (gdbSheetInfo) {
        gdbSheetInfo->close();
        gdbSheetInfo.reset();
    }
    EndProgram();
}

// Shows why the connected system cannot take the file, if it cannot.
bool frmPW::refuseTransfer() const
{
    // The first mismatch decides the message: country, then system, then version. With the system
    // at version 175, a file at 176 is refused, one at 175 passes, and one at 170 passes too, to
    // be upgraded by continueBulkTransfer().
    if (gnCountry != mnFileCountry)
        tellError(text(2221), 2222);
    else if (gnSystemId != kThisSystemId || mnFileSystemId != kThisSystemId)
        tellError(text(2397), 2398);
    else if (mnFileVersion > gnDbVersion)
        tellError(JoinedTexts({2403, 2404}), 2405);
    else
        return false;
    return true;
}

void frmPW::continueBulkTransfer()
{
    closeWindow();
    if (refuseTransfer()) {
        dropFile();
        // A mode left set would make the next passcode window opened on-line take itself for a
        // bulk transfer.
        gnTransferMode = 0;
        return;
    }
    // From here gdbWork is the file and mdbFile is null. A failed upgrade therefore has to go back
    // through ReopenWorkDatabase(), while the refusal above only had to drop the file.
    makeFileCurrent();
    ApplySystemOptions(mtFileOptions);
    if (mnFileVersion < gnDbVersion && !upgradeFile(false)) {
        ReopenWorkDatabase();
        gnTransferMode = 0;
        return;
    }
    if (gnTransferMode == 1)
        ShowCompareWindow();
    else
        ShowSelectItemWindow();
}

void frmPW::continueOnLineLogin()
{
    // Version 175 goes on without a question; 176 is asked about, and No ends the session.
    if (gnDbVersion > kNewestVersion && !ask(JoinedTexts({2229, 2230, 2231}))) {
        closeWindow();
        EndSession(SessionEnd::LoginRefused);
        return;
    }
    EnableIdleTimers(false);
    ShowProgress(text(6029), text(6020));
    setProgressCancelVisible(true);
    if (!readInitialMessages()) {
        closeWindow();
        HideProgress();
        // Only the cancel is told here, as the user has already been told of a read that failed.
        if (gbCancelRequested == -1)
            tellError(text(2227), 2228);
        EndSession(SessionEnd::LoginRefused);
        return;
    }
    setProgressCancelVisible(false);
    HideProgress();
    SetMainMode(4);
    EnableIdleTimers(true);
    finishCurrentDatabase();
}

// False when the user cancelled or a read did not go through: the program goes on-line only with
// every table the system sent stored (a system without one of them has nothing to store).
// A read that did not go through has been told.
bool frmPW::readInitialMessages()
{
    for (const std::int16_t msgId : kInitialReads) {
        const std::uint8_t outcome = RequestMessage(msgId, SUB_NONE, QString());
        // Cancel is tested before the outcome, so a read broken off by the user is not also
        // handled as a failed one.
        if (gbCancelRequested == -1)
            return false;
        if (outcome == LINK_NO_SUCH_MMC)
            continue;
        // A dead link takes no logout.
        if (outcome == LINK_FAILED || outcome == LINK_LOST)
            EndSession(SessionEnd::LineDead);
        if (!RequestWentThrough(outcome, {}))
            return false;
    }
    return true;
}

void frmPW::continueOffLineOpen()
{
    // The file has to be in gdbWork before the steps below that read from it. The reset comes
    // before the file's options and identity are set, as it could otherwise overwrite them.
    makeFileCurrent();
    ResetCurrentValues();
    ApplySystemOptions(mtFileOptions);
    gnCountry = mnFileCountry;
    gnSystemId = mnFileSystemId;
    gnDbVersion = gnSystemVersion = mnFileVersion;
    if (gnDbVersion < kNewestVersion && ask(JoinedTexts({2399, 2400})))
        ShowUpgradeWindow();
    // gnDbVersion was just set to the file's version, so this holds only if it was raised since. A
    // file at 170 whose upgrade is declined compares 170 with 170 and stays as it is; if the
    // upgrade window leaves 175, the file is brought from 170 to 175, and a failure puts
    // gnDbVersion back to 170.
    if (mnFileVersion < gnDbVersion && !upgradeFile(true))
        gnDbVersion = mnFileVersion;
    SetMainMode(2);
    gnWbsType = ReadWbsType(*gdbWork, gnCountry);
    finishCurrentDatabase();
}

// Brings the file from its own version to gnDbVersion; a failed upgrade leaves the file as it
// was, and the user is told.
bool frmPW::upgradeFile(bool showProgress)
{
    if (!UpgradeDatabaseVersion(mnFileVersion, gnDbVersion, showProgress)) {
        tellError(text(kTextUpgradeFailed), 2024);
        return false;
    }
    // The new version is stored only after the upgrade succeeded, so a failed one does not mark
    // the file as converted.
    StoreDatabaseVersion();
    return true;
}

void frmPW::makeFileCurrent()
{
    // Moving empties mdbFile, so a later dropFile() cannot close the database that has just become
    // current.
    gdbWork = std::move(mdbFile);
}

void frmPW::finishCurrentDatabase()
{
    // Both the login and the off-line opening end here, with gdbWork already the new database. An
    // administrator without a permitted MMC is turned away before the tree is built: on-line the
    // session ends, off-line the main window goes to mode 3.
    if (gnUserMode == 1 && !adminHasPermittedMmcs()) {
        dialogs::msgBox(JoinedTexts({9331, 9332}), dialogs::OKOnly | dialogs::Information);
        closeWindow();
        if (gbOnLine == -1)
            EndSession(SessionEnd::LoginRefused);
        else
            SetMainMode(3);
        return;
    }
    try {
        BuildMenuItemList(kMenuGlobal, gaMenuItems);
    } catch (const std::exception&) {
        // No item of the previous database may stay: the tree is left empty.
        gaMenuItems.assign(1, TMenuItem{});
    }
    RefreshTreeView();
    closeWindow();
    PrepareConfigurationTables();
    writeOnceTreeDrawn(std::move(fileNote_));
}

void frmPW::dropFile()
{
    if (mdbFile) {
        mdbFile->close();
        mdbFile.reset();
    }
}

void frmPW::cmdCancel_Click()
{
    // Answering No leaves the window open with its count of wrong passcodes unchanged.
    if (!ask(text(2200), text(2201)))
        return;
    closeWindow();
    switch (use_) {
    case Use::OffLineOpen:
        dropFile();
        gsDbPath = gdbWork ? gdbWork->path() : QString();   // the path of the database still current
        break;
    case Use::BulkTransfer:
        dropFile();
        gnTransferMode = 0;
        break;
    case Use::OnLineLogin:
        EndSession(SessionEnd::LoginRefused);
        break;
    }
}

void ShowPasscodeWindow(std::shared_ptr<db::Database> chosenFile, FileNote fileNote)
{
    frmPW window(std::move(chosenFile), MainWindow());
    // The note has to be handed over before exec(), as an accepted file is opened, and its note
    // scheduled, while exec() is still running.
    window.takeFileNote(std::move(fileNote));
    window.exec();
}

frmPW* PasscodeWindow()
{
    return windowSlot().data();
}
