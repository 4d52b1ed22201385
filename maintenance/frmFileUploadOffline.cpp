/*
 * Sends a program file to the system over a TCP connection of its own, from a modal window.
 * Choosing a file fills the labels and prepares startMessage_. Upload reads the file again, asks
 * for the delay, connects, sends that message, logs out a LAN configuration connection and then
 * sends the file piece by piece. The waits go through waitUntil, on flags set by the constructor's
 * handlers or on the socket's state. A failed connection only hides the window and keeps it for
 * another try; once the transfer has been tried, the window closes and is deleted whatever the
 * result.
 */
#include "maintenance/frmFileUploadOffline.h"

#include "core/ansi.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/regular_file.h"
#include "link/link_controller.h"
#include "link/session_events.h"
#include "maintenance/offline_upload.h"
#include "maintenance/program_exchange.h"
#include "shellstate/caption_tag.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <climits>

using namespace progfile;

namespace {

constexpr int kTextCaption = 260;
constexpr int kTextOpen = 265;
constexpr int kTextUpload = 266;
constexpr int kTextClose = 267;
constexpr int kTextFrame = 268;
// In the order of the values in buildWindow: name, version, date.
constexpr int kTextFieldCaptions[] = {271, 272, 273};
constexpr int kTextUploadStart = 341;
constexpr int kTextPleaseWait = 343;
constexpr int kTextWarningTitle = 2024;
constexpr int kTextNoAddress = 2150;
constexpr int kTextAllFiles = 2151;
constexpr int kTextProgramFiles = 2152;
constexpr int kTextChooseFile = 2153;
constexpr int kTextChooseFileTitle = 2154;
constexpr int kTextUploadFailed = 2156;
constexpr int kTextCompleted = 2160;
constexpr int kTextElapsedTitle = 2261;
constexpr int kTextSending = 9184;
constexpr int kTextUnknown = 9183;
constexpr int kTextTooLarge = 9780;
constexpr int kTextSentUnconfirmed = 9781;
constexpr int kTextNoConnection = 9782;
constexpr int kTextConnectionLost = 9783;

// Shown as they stand, not looked up by a text id like the other captions.
const char* const kDelayPrompt = "Input Delay Time ( 10 ~ 255 )";
const char* const kDelayTitle = "Input Delay Time";

constexpr int kKindLabelWidth = 56;
const char* const kKindShown = "background-color: #00ffff; font-weight: bold; border: 1px solid gray;";
const char* const kKindNotShown = "background-color: #c0c0c0; font-weight: normal; border: 1px solid gray;";

// The QPointer turns null by itself when the window is deleted, so after a close the next show
// builds a new window instead of using a dead pointer.
QPointer<frmFileUploadOffline>& windowSlot()
{
    static QPointer<frmFileUploadOffline> window;
    return window;
}

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

// Needs a living LinkController: the current one is used without a test.
LinkShell& shell()
{
    return LinkController::current()->shell;
}

std::string bytesOf(const QString& text)
{
    return ansi::encode(text).toStdString();
}

QString textOf(const std::string& bytes)
{
    return ansi::decode(QByteArray::fromStdString(bytes));
}

QString shownOrUnknown(const std::string& field)
{
    return field.empty() ? text(kTextUnknown) : textOf(field);
}

QString sendingLine(std::uint64_t sent, std::uint64_t size)
{
    return QString::fromStdString(UploadProgressLine(text(kTextSending).toStdString(), sent, size));
}

QLabel* valueLabel()
{
    auto* label = new QLabel;
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(200);
    return label;
}

// Counts from its first call, so only differences between two readings mean anything. Being
// monotonic, it is not disturbed when the system time is changed during a transfer.
qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

frmFileUploadOffline::frmFileUploadOffline(QWidget* parent)
    : QDialog(parent)
    , tickCount(monotonicMs)
{
    setObjectName(QStringLiteral("frmFileUploadOffline"));
    setWindowTitle(text(kTextCaption));
    // The order counts: showKindOfFile reads and styles labels that buildWindow creates, and
    // centring comes last because it depends on the final size.
    buildWindow();
    TranslateCaptions(this);
    showKindOfFile();
    centreOnScreen();

    tmrMsgWait.setInterval(OFFLINE_CONNECT_WAIT_MS);
    // The one place where a connection wait ends, by success, error or time limit. The handlers
    // keep copies of this lambda, since the local one is gone when the constructor returns.
    const auto endConnectWait = [this](bool connected) {
        tmrMsgWait.setEnabled(false);
        connected_ = connected;
        connectWaitOver_ = true;
    };
    tmrMsgWait.setOnTimeout([endConnectWait] { endConnectWait(false); });
    connect(&sckFile, &QTcpSocket::connected, this, [endConnectWait] { endConnectWait(true); });
    // A refused connection ends the wait at once rather than at the time limit.
    connect(&sckFile, &QTcpSocket::errorOccurred, this, [this, endConnectWait] {
        // An error after the wait has ended must not rewrite its result; a connection lost later
        // is noticed through the socket's state instead.
        if (!connectWaitOver_)
            endConnectWait(false);
    });
    // The system's answers are read and let go: nothing waits for them.
    connect(&sckFile, &QTcpSocket::readyRead, this, [this] { sckFile.readAll(); });
}

frmFileUploadOffline::~frmFileUploadOffline()
{
    // Both are stopped here, while the members their handlers use still exist.
    tmrMsgWait.setEnabled(false);
    sckFile.abort();
}

void frmFileUploadOffline::buildWindow()
{
    fraInfo = Tagged(new QGroupBox, kTextFrame);
    auto* frame = new QVBoxLayout(fraInfo);

    auto* kinds = new QHBoxLayout;
    for (std::size_t i = 0; i < lblFile.size(); ++i) {
        // The index ties a label to its kind: showKindOfFile highlights by the same position in
        // this array.
        lblFile[i] = new QLabel(QString::fromLatin1(kOfflineKindLabels[i].data(), int(kOfflineKindLabels[i].size())));
        lblFile[i]->setAlignment(Qt::AlignCenter);
        lblFile[i]->setFixedWidth(kKindLabelWidth);
        kinds->addWidget(lblFile[i]);
    }
    kinds->addStretch(1);
    frame->addLayout(kinds);

    auto* fileRow = new QHBoxLayout;
    lblPath = valueLabel();
    cmdOpen = Tagged(new QPushButton, kTextOpen);
    fileRow->addWidget(lblPath, 1);
    fileRow->addWidget(cmdOpen);
    frame->addLayout(fileRow);

    auto* fields = new QGridLayout;
    lblName = valueLabel();
    lblVersion = valueLabel();
    lblDate = valueLabel();
    QLabel* values[] = {lblName, lblVersion, lblDate};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = Tagged(new QLabel, kTextFieldCaptions[i]);
        fields->addWidget(Label1[i], i, 0);
        fields->addWidget(values[i], i, 1);
    }
    fields->setColumnStretch(1, 1);
    frame->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    cmdUpload = Tagged(new QPushButton, kTextUpload);
    // Stays off until cmdOpen_Click has accepted a file, so there is a path before the first
    // upload.
    cmdUpload->setEnabled(false);
    cmdClose = Tagged(new QPushButton, kTextClose);
    buttons->addStretch(1);
    buttons->addWidget(cmdUpload);
    buttons->addWidget(cmdClose);
    frame->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraInfo);
    setMinimumWidth(480);

    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdUpload, &QPushButton::clicked, this, [this] { cmdUpload_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmFileUploadOffline::centreOnScreen()
{
    adjustSize();
    // Without a primary screen the window keeps the position it has.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

// ---- the file choice ----

void frmFileUploadOffline::cmdOpen_Click()
{
    // Both spellings are listed because file name patterns can be case-sensitive.
    const QString filter = text(kTextProgramFiles) + QStringLiteral(" (*.pgm *.PGM);;") + text(kTextAllFiles)
                           + QStringLiteral(" (*)");
    const QString path = dialogs::openFileName(text(kTextOpen), programDir() + QStringLiteral("/Program"), filter);
    // A cancelled choice leaves the file chosen before, with its labels and start message, in
    // place.
    if (path.isEmpty())
        return;
    if (!IsRegularFile(path)) {   // a pipe or a device would hang the window on open
        dialogs::msgBox(text(kTextChooseFile), dialogs::OKOnly | dialogs::Critical, text(kTextChooseFileTitle));
        return;
    }
    // The path must be in the label first, because FetchUploadFile opens whatever lblPath names.
    // showKindOfFile in turn needs the name that call puts in lblName.
    lblPath->setText(path);
    lblPath->setToolTip(path);
    FetchUploadFile(QFileInfo(path).fileName().trimmed());
    showKindOfFile();
    cmdUpload->setEnabled(true);
}

void frmFileUploadOffline::FetchUploadFile(const QString& fileName)
{
    // Zero-filled, so a file shorter than the head leaves zeros behind its bytes, and one that
    // cannot be opened is read as all zeros with length 0.
    std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE> head{};
    fileLength_ = 0;
    QFile file;
    if (OpenRegularFile(file, lblPath->text().trimmed())) {
        fileLength_ = std::uint64_t(file.size());
        file.read(reinterpret_cast<char*>(head.data()), qint64(head.size()));
    }
    const TProgramFileTexts texts = ReadProgramFileTexts(head);
    lblName->setText(textOf(texts.name));
    lblVersion->setText(shownOrUnknown(texts.version));
    lblDate->setText(shownOrUnknown(texts.date));
    // The length is narrowed to 32 bits here, so the message may go out only after refuseFile has
    // put the full 64-bit length through UploadSizeAccepted.
    startMessage_ = OfflineStartMessage(head, bytesOf(fileName), std::uint32_t(fileLength_));
}

void frmFileUploadOffline::showKindOfFile()
{
    // When no kind matches, the empty optional equals no index and every label gets the plain
    // style.
    const std::optional<std::size_t> kind = HighlightedKindLabel(bytesOf(lblName->text()));
    for (std::size_t i = 0; i < lblFile.size(); ++i)
        lblFile[i]->setStyleSheet(QString::fromLatin1(kind == i ? kKindShown : kKindNotShown));
}

// ---- the upload ----

// A file that is gone, unreadable or too long for the piece counter is refused before
// anything is sent. The file is read again, so the start message declares the bytes that follow.
bool frmFileUploadOffline::refuseFile()
{
    const QString path = lblPath->text().trimmed();
    QFile file;
    if (path.isEmpty() || !OpenRegularFile(file, path)) {
        dialogs::msgBox(text(kTextChooseFile), dialogs::OKOnly | dialogs::Critical, text(kTextChooseFileTitle));
        return true;
    }
    FetchUploadFile(QFileInfo(path).fileName().trimmed());
    if (!UploadSizeAccepted(fileLength_)) {
        dialogs::msgBox(text(kTextTooLarge), dialogs::OKOnly | dialogs::Critical, text(kTextUploadFailed));
        return true;
    }
    return false;
}

void frmFileUploadOffline::cmdUpload_Click()
{
    if (refuseFile())
        return;
    if (gsIpAddress.isEmpty()) {
        // Hiding makes exec() return once this handler is done, but the object lives on with its
        // file.
        hide();
        fail(kTextNoAddress, kTextWarningTitle);
        return;
    }
    // Asked before anything goes: its Cancel, Escape or close box sends nothing.
    bool cancelled = false;
    const QString answer = dialogs::inputBox(QString::fromLatin1(kDelayPrompt), QString::fromLatin1(kDelayTitle),
                                             QString::number(OFFLINE_DEFAULT_DELAY_MS), &cancelled);
    if (cancelled)
        return;
    hide();
    shell().showProgress(text(kTextUploadStart), text(kTextPleaseWait));
    if (!connectToSystem()) {
        fail(kTextNoConnection, kTextUploadFailed);
        return;
    }
    sendBytes(reinterpret_cast<const char*>(startMessage_.data()), qint64(startMessage_.size()));
    // Taken before the logout and the transfer, which may change gbOnLine. As a local it also
    // stays valid after unload has scheduled the window's deletion.
    const bool onLine = gbOnLine == -1;
    logOutConfiguration();
    // Started after the connection and the logout, so neither counts in the reported time.
    const qint64 started = tickCount();
    const bool sent = UploadToSystemForProgFile(CheckNumber(bytesOf(answer)));
    reportTransfer(sent, tickCount() - started);
    unload();
    if (onLine)
        LeaveOnLineMode();
}

bool frmFileUploadOffline::connectToSystem()
{
    // A connection left from an earlier try is dropped before the flags are reset, so a signal it
    // raises cannot end the new wait.
    if (sckFile.state() != QAbstractSocket::UnconnectedState)
        sckFile.abort();
    connectWaitOver_ = false;
    connected_ = true;
    // Switching the timer off and on makes the full interval run again from here. It is armed
    // before connectToHost, because an error may arrive during that call.
    tmrMsgWait.setEnabled(false);
    tmrMsgWait.setEnabled(true);
    sckFile.connectToHost(gsIpAddress, LinkController::current()->programFilePort);
    // The timer ends the wait; the bound only keeps it from running for ever.
    while (!waitUntil([this] { return connectWaitOver_; }, INT_MAX)) {
    }
    // Gives up an attempt still running at the time limit, so it cannot connect later unnoticed.
    if (!connected_)
        sckFile.abort();
    // The state is tested as well, since the connection can drop between the signal and this
    // point.
    return connected_ && sckFile.state() == QAbstractSocket::ConnectedState;
}

// write only queues the bytes and flush passes on what the socket takes without blocking. Neither
// result is checked; a lost connection shows in the state test before the next piece.
void frmFileUploadOffline::sendBytes(const char* bytes, qint64 count)
{
    sckFile.write(bytes, count);
    sckFile.flush();
}

// The system ends a LAN configuration connection at its logout; a serial one is left to the
// closed mode that follows the transfer.
void frmFileUploadOffline::logOutConfiguration()
{
    if (gbOnLine == -1 && gtComm.LinkKind == kLinkLan)
        SendProgramUploadLogout(LogoutMessage());
}

// False when the file cannot be opened or ends early, and when the connection is gone before a
// piece; pieces already sent are not taken back. True says only that each piece was handed to the
// socket, which is why unload must still wait for the queue.
bool frmFileUploadOffline::UploadToSystemForProgFile(int delay)
{
    QFile file;
    if (!OpenRegularFile(file, lblPath->text().trimmed()))
        return false;
    const std::uint64_t size = std::uint64_t(file.size());
    LinkProgressBar& bar = shell().loadBar;
    bar.setMaximum(UploadBarMaximum(size));
    shell().showProgress(sendingLine(0, size), text(kTextPleaseWait));
    std::uint64_t sent = 0;
    for (int piece = 1; sent < size; ++piece) {
        // The last piece is cut to what remains: a file of two full pieces and one byte goes out
        // as full, full, 1. The size is the one read at opening, so bytes appended meanwhile are
        // not sent.
        const QByteArray bytes = file.read(qint64(std::min<std::uint64_t>(PF_CHUNK_LAN, size - sent)));
        // Nothing read although bytes are still due means the file shrank or failed; without this
        // return the loop would never end.
        if (bytes.isEmpty())
            return false;
        sent += std::uint64_t(bytes.size());
        shell().showProgress(sendingLine(sent, size), text(kTextPleaseWait));
        bar.setValue(piece);
        if (sckFile.state() != QAbstractSocket::ConnectedState)
            return false;
        sendBytes(bytes.constData(), bytes.size());
        pieceDelay(delay);
    }
    // Fills the bar whatever number of pieces was counted, including none for an empty file.
    bar.setValue(bar.maximum());
    return true;
}

// The system sends no word on writing the file: the end says only that it went out, and the
// time reported is the time of the transmission.
void frmFileUploadOffline::reportTransfer(bool sent, qint64 elapsedMs)
{
    // Taken down before the message boxes, which hold this routine until they are answered.
    shell().hideProgress();
    if (!sent) {
        dialogs::msgBox(text(kTextConnectionLost), dialogs::OKOnly | dialogs::Critical, text(kTextUploadFailed));
        return;
    }
    dialogs::msgBox(text(kTextSentUnconfirmed), dialogs::OKOnly | dialogs::Information, text(kTextCompleted));
    dialogs::msgBox(QString::fromStdString(TransmissionTimeReport(elapsedMs)), dialogs::OKOnly | dialogs::Information,
                    text(kTextElapsedTitle));
}

// Before a transfer the window stays loaded, hidden, with its file for the next try.
void frmFileUploadOffline::fail(int textId, int titleId)
{
    shell().hideProgress();
    dialogs::msgBox(text(textId), dialogs::OKOnly | dialogs::Critical, text(titleId));
}

// The connection ends after the bytes written have gone out; a system that stops taking them
// ends the wait.
void frmFileUploadOffline::unload()
{
    if (sckFile.state() == QAbstractSocket::ConnectedState) {
        sckFile.disconnectFromHost();
        // Each round waits one interval and goes on only if the queue got shorter. With 50000
        // bytes pending, 30000 after the first round earns another; still 30000 after the second
        // ends the wait, and the abort below discards the rest.
        qint64 pending = sckFile.bytesToWrite();
        while (sckFile.state() != QAbstractSocket::UnconnectedState
               && !waitUntil([this] { return sckFile.state() == QAbstractSocket::UnconnectedState; },
                             OFFLINE_CONNECT_WAIT_MS)
               && sckFile.bytesToWrite() < pending)
            pending = sckFile.bytesToWrite();
    }
    sckFile.abort();
    close();
}

void frmFileUploadOffline::cmdClose_Click()
{
    close();
}

// Closing unloads the window; a failure only hides it, so it shows again with its file. The
// modal loop it runs in ends first.
void frmFileUploadOffline::closeEvent(QCloseEvent* event)
{
    sckFile.abort();
    // Deletion is left to the event loop because close() is also called from unload, whose callers
    // are still running in this object.
    deleteLater();
    QDialog::closeEvent(event);
}

void ShowFileUploadOffline()
{
    QPointer<frmFileUploadOffline>& window = windowSlot();
    // A window hidden by a failed try is still in the slot and is shown again; a new one is made
    // only after the last was deleted. The main window is its parent.
    if (!window)
        window = new frmFileUploadOffline(Windows().mainWindow());
    window->exec();
}

// Null when no window exists; one that is merely hidden is still returned.
frmFileUploadOffline* FileUploadOfflineWindow()
{
    return windowSlot().data();
}
