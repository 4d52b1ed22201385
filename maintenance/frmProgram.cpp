/*
 * Runs the program-file window from first contact with the system to the end of an upload. On-line
 * it asks for the stored-file list at once; off-line it works only over a LAN, logs in and lists
 * the files after the passcode matches. One ProgramExchange carries the requests and holds the
 * last reply, so a reply must be read before the exchange is cleared or reused. Choosing a file
 * prepares startMessage_, which goes ahead of the pieces; after them the system's writing reports
 * are followed until it finishes or fails.
 */
#include "maintenance/frmProgram.h"

#include "core/ansi.h"
#include "core/dialogs.h"
#include "core/in_front.h"
#include "core/paths.h"
#include "core/regular_file.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "link/request_end.h"
#include "shellstate/bound_windows.h"
#include "shellstate/caption_tag.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace progfile;

namespace {

// Texts of the window and its messages.
constexpr int kTextTotalSize = 262;
constexpr int kTextUsedSize = 264;
constexpr int kTextOpen = 265;
constexpr int kTextUpload = 266;
constexpr int kTextCancel = 267;
constexpr int kTextEntryText = 273;
constexpr int kTextWarnings[] = {277, 278, 279};
constexpr int kTextVersion = 132;
constexpr int kTextOk = 205;
constexpr int kTextPasscodeCancel = 206;
constexpr int kTextUploadStart = 341;
constexpr int kTextPleaseWait = 343;
constexpr int kTextPasscode = 382;
constexpr int kTextAllFiles = 2151;
constexpr int kTextProgramFiles = 2152;
constexpr int kTextChooseFile = 2153;
constexpr int kTextNoWritingReport = 2155;
constexpr int kTextWritingFinished = 2159;
constexpr int kTextFileName = 2162;
constexpr int kTextWrongPasscode = 2226;
constexpr int kTextWrongPasscodeTitle = 2024;
constexpr int kTextNoConnection = 2227;
constexpr int kTextNotOverSerialOffLine = 2281;
constexpr int kTextNoList = 2309;
constexpr int kTextOtherSystem = 2397;
constexpr int kTextOtherSystemTitle = 2398;
constexpr int kTextUploadStoppedAt = 9514;     // %1 of %2 bytes had gone
constexpr int kTextWholeFileWent = 9515;       // %1 bytes
constexpr int kTextNextPieceNotKnown = 9533;   // %1 of %2 bytes had gone, the next %3 not known
constexpr int kTextLastPieceNotKnown = 9534;   // %1 of %2 bytes had gone, the last %3 not known
constexpr int kTextWritingToMemory = 9172;
constexpr int kTextSize = 9173;
constexpr int kTextWritingFailed = 9174;
constexpr int kTextSending = 9184;
constexpr int kTextCheckConnection = 9191;
constexpr int kTextReadingList = 9197;
constexpr int kTextNameStored = 9335;
constexpr int kTextNoFreeMemory = 9336;
constexpr int kTextTooManyPieces = 9780;

// Window sizes in twips (15 twips a pixel).
constexpr int kTwipsPerPixel = 15;
constexpr int kListPageWidth = 9060, kListPageHeight = 5340;
constexpr int kPasscodeWidth = 3470, kPasscodeHeight = 1810;
constexpr int kBesideTreeGap = 100, kBelowTreeTop = 1500;
constexpr int kColumnWidths[] = {3000, 2000, 2600};

constexpr int kListPage = 0;
constexpr int kPasscodePage = 1;
constexpr int kPasscodeLength = 4;

const char* const kListCaption = "Upload a S/W Program to system";
const char* const kMainFilePrefix = "CV100";
const char* const kFormatLine =
    "File name format : CV100xxx.PGM, DO100xxx.PGM, PRIxxxxx.PGM, BTCV100.PGM, STARTUP.100, STARTUP.INI";
const char* const kWrongPrefix = "The name of the file have to start with CV100, DO100, PRI, BTCV100 or STARTUP.";
const char* const kTooLong = "The length of the file name have to be shorter than 13 characters. (Max 12 Characters)";

// The slot is a QPointer because the window deletes itself on closing: the pointer then turns null
// by itself, and the next call makes a new window instead of touching a dead one.
QPointer<frmProgram>& windowSlot()
{
    static QPointer<frmProgram> window;
    return window;
}

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

int pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

void tell(const QString& prompt, int icon, const QString& title = {})
{
    dialogs::msgBox(prompt, dialogs::OKOnly | icon, title);
}

LinkController& link()
{
    return *LinkController::current();
}

bool onLine()
{
    return gbOnLine != 0;
}

bool lanLink()
{
    return gtComm.LinkKind == kLinkLan;
}

std::string bytesOf(const QString& text)
{
    return ansi::encode(text).toStdString();
}

QString textOf(const std::string& bytes)
{
    return ansi::decode(QByteArray::fromStdString(bytes));
}

qint64 labelNumber(const QLabel* label)
{
    return label->text().trimmed().toLongLong();
}

QString progressLine(int textId, const char* gap, std::uint64_t done, double size)
{
    return text(textId) + QString::fromLatin1(gap) + QStringLiteral("[%1/%2]").arg(done).arg(qint64(size));
}

// Scales the done share to the bar's own maximum: 512 of 2048 bytes puts it at a quarter. A size
// of 0 fills the bar and avoids a division by zero, and callers pass 1 of 1 to fill it at the end.
void setBarShare(std::uint64_t done, double size)
{
    LinkProgressBar& bar = link().shell.loadBar;
    bar.setValue(size > 0 ? bar.maximum() * double(done) / size : bar.maximum());
}

QTreeWidget* listView(const std::array<int, 3>& headings)
{
    auto* view = new QTreeWidget;
    view->setRootIsDecorated(false);
    view->setColumnCount(3);
    QStringList labels;
    for (int id : headings)
        labels << text(id);
    view->setHeaderLabels(labels);
    for (int column = 0; column < 3; ++column)
        view->setColumnWidth(column, pixels(kColumnWidths[column]));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

} // namespace

// The order matters: buildMenus connects to the two lists that buildWindow creates.
// WA_DeleteOnClose makes close() also destroy the object, so a later opening starts with a fresh
// window and no chosen file.
frmProgram::frmProgram(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmProgram"));
    buildWindow();
    buildMenus();
    TranslateCaptions(this);
    placeBesideTree();
}

frmProgram::~frmProgram()
{
    exchange.close();
    exchange.clearReply();
}

void frmProgram::buildWindow()
{
    sstProgram = new QStackedWidget(this);
    sstProgram->addWidget(buildListPage());
    sstProgram->addWidget(buildPasscodePage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(sstProgram);
}

QWidget* frmProgram::buildListPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (int i = 0; i < 3; ++i) {
        Label2[i] = Tagged(new QLabel, kTextWarnings[i]);
        Label2[i]->setStyleSheet(QStringLiteral("color: blue;"));
        layout->addWidget(Label2[i]);
    }
    auto* fileRow = new QHBoxLayout;
    lblPath = new QLabel;
    lblPath->setFrameShape(QFrame::Panel);
    lblPath->setFrameShadow(QFrame::Sunken);
    cmdOpen = Tagged(new QPushButton, kTextOpen);
    fileRow->addWidget(lblPath, 1);
    fileRow->addWidget(cmdOpen);
    layout->addLayout(fileRow);
    lstFile = listView({kTextFileName, kTextVersion, kTextEntryText});
    lstFile->setMaximumHeight(pixels(900));
    layout->addWidget(lstFile);
    lstList = listView({kTextFileName, kTextSize, kTextEntryText});
    layout->addWidget(lstList, 1);
    auto* bottom = new QGridLayout;
    lblTotal = new QLabel;
    lblUsed = new QLabel;
    bottom->addWidget(Tagged(new QLabel, kTextTotalSize), 0, 0);
    bottom->addWidget(lblTotal, 0, 1);
    bottom->addWidget(Tagged(new QLabel, kTextUsedSize), 1, 0);
    bottom->addWidget(lblUsed, 1, 1);
    bottom->setColumnStretch(2, 1);
    cmdUpload = Tagged(new QPushButton, kTextUpload);
    cmdCancel = Tagged(new QPushButton, kTextCancel);
    bottom->addWidget(cmdUpload, 0, 3);
    bottom->addWidget(cmdCancel, 1, 3);
    layout->addLayout(bottom);

    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdUpload, &QPushButton::clicked, this, [this] {
        const SessionRoutine routine;
        cmdUpload_Click();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeWindow(); });
    return page;
}

QWidget* frmProgram::buildPasscodePage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    lblPasscode = Tagged(new QLabel, kTextPasscode);
    txtPWD = new QLineEdit;
    txtPWD->setEchoMode(QLineEdit::Password);
    txtPWD->setMaxLength(kPasscodeLength);
    cmdPWD[0] = Tagged(new QPushButton, kTextOk);
    cmdPWD[1] = Tagged(new QPushButton, kTextPasscodeCancel);
    layout->addWidget(lblPasscode, 0, 0);
    layout->addWidget(txtPWD, 0, 1);
    layout->addWidget(cmdPWD[0], 1, 0);
    layout->addWidget(cmdPWD[1], 1, 1);
    const auto passcodeCommand = [this](int i) {
        const SessionRoutine routine;
        cmdPWD_Click(i);
    };
    connect(txtPWD, &QLineEdit::returnPressed, this, [passcodeCommand] { passcodeCommand(0); });
    for (int i = 0; i < 2; ++i)
        connect(cmdPWD[i], &QPushButton::clicked, this, [passcodeCommand, i] { passcodeCommand(i); });
    return page;
}

void frmProgram::buildMenus()
{
    mnuOption = new QMenu(QStringLiteral("&Option"), this);
    mnuDelete = mnuOption->addAction(QStringLiteral("&Delete"));
    connect(mnuDelete, &QAction::triggered, this, [this] {
        const SessionRoutine routine;
        mnuDelete_Click();
    });
    mnuRestart = new QMenu(QStringLiteral("&Restart"), this);
    // The menu index is itself the restart option, counted from 1, so the texts are read at i - 1
    // and mnuSelect[0] stays null. Loops over the array have to start at 1.
    const char* const items[] = {"File Upload and Restart", "Only File Upload", "Only Restart"};
    for (int i = 1; i <= 3; ++i) {
        mnuSelect[i] = mnuRestart->addAction(QString::fromLatin1(items[i - 1]));
        mnuSelect[i]->setCheckable(true);
        connect(mnuSelect[i], &QAction::triggered, this, [this, i] { mnuSelect_Click(i); });
    }
    connect(lstList, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuOption->popup(lstList->viewport()->mapToGlobal(at)); });
    connect(lstFile, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        for (int i = 1; i <= 3; ++i)
            mnuSelect[i]->setChecked(i == RestartOption);
        mnuRestart->popup(lstFile->viewport()->mapToGlobal(at));
    });
}

// Puts the window to the right of the tree panel, 6 pixels off its edge and 100 below its top (100
// and 1500 twips). Without a tree panel the position is left as it is.
void frmProgram::placeBesideTree()
{
    QWidget* tree = Windows().treePanel();
    if (!tree)
        return;
    const QPoint corner = tree->mapToGlobal(QPoint(0, 0));
    move(corner.x() + tree->width() + pixels(kBesideTreeGap), corner.y() + pixels(kBelowTreeTop));
}

void frmProgram::showPage(int page)
{
    // The window takes the size of the page it shows, not of the larger one.
    for (int i = 0; i < sstProgram->count(); ++i) {
        const QSizePolicy::Policy policy = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        sstProgram->widget(i)->setSizePolicy(policy, policy);
    }
    sstProgram->setCurrentIndex(page);
    if (page == kListPage) {
        setWindowTitle(QString::fromLatin1(kListCaption));
        resize(pixels(kListPageWidth), pixels(kListPageHeight));
    } else {
        setWindowTitle(text(kTextPasscode));
        setMinimumSize(0, 0);
        adjustSize();
        resize(std::max(width(), pixels(kPasscodeWidth)), pixels(kPasscodeHeight));
    }
    ShowInFront(this);
    if (page == kPasscodePage)
        txtPWD->setFocus();
}

// Drops the held reply, which off-line can contain the passcode from the login, and then closes.
// Through WA_DeleteOnClose that ends the object, so callers do nothing with it afterwards.
void frmProgram::closeWindow()
{
    exchange.clearReply();
    close();
}

// ---- connection, login and passcode ----

void frmProgram::ConnectToSystemForUpload()
{
    // On-line the list is asked for directly. Off-line a link other than LAN is refused first,
    // then a missing address, and only then is a login tried. The passcode page appears only if
    // that login went through.
    if (onLine()) {
        GetFileInformationFromSystem();
        return;
    }
    if (!lanLink()) {
        tell(text(kTextNotOverSerialOffLine), dialogs::Information);
        return;
    }
    if (gsIpAddress.isEmpty()) {
        tell(QStringLiteral("None selected destination.."), dialogs::Critical);
        return;
    }
    if (loginOffLine())
        showPage(kPasscodePage);
}

// Logs in over the session port and leaves the reply in the exchange, where cmdPWD_Click looks for
// the system type and the passcode. Nothing may clear the exchange between the two. A failed
// connect and a failed login give different messages.
bool frmProgram::loginOffLine()
{
    if (!exchange.connectTo(gsIpAddress, link().sessionPort)) {
        tell(text(kTextNoConnection) + QLatin1Char('\n') + text(kTextCheckConnection), dialogs::Critical);
        return false;
    }
    exchange.awaitLoginReply();
    exchange.sendLanAndWait(LoginMessage());
    if (!exchange.exchangeOk()) {
        tell(text(kTextNoConnection), dialogs::Critical);
        return false;
    }
    return true;
}

// Checks the typed passcode against the one in the login reply that loginOffLine left behind. A
// reply that cannot be read, or one from another system type, closes the window; a mismatch only
// empties the field, and because the reply is kept the user can try again.
void frmProgram::cmdPWD_Click(int index)
{
    if (index != 0) {
        closeWindow();
        return;
    }
    const auto reply = ReadLoginReply(exchange.reply().data(), exchange.reply().size());
    if (!reply || reply->systemType != SYSTEM_TYPE_CODE_THIS) {
        tell(text(kTextOtherSystem), dialogs::Critical, text(kTextOtherSystemTitle));
        closeWindow();
        return;
    }
    const QString passcode = QString::fromLatin1(reply->passcode.data(), int(reply->passcode.size()));
    if (txtPWD->text().trimmed() == passcode) {
        exchange.clearReply();
        txtPWD->clear();
        // Hidden while the list is fetched; showPage brings the window back once the list has been
        // filled.
        hide();
        GetFileInformationFromSystem();
        return;
    }
    tell(text(kTextWrongPasscode), dialogs::Critical, text(kTextWrongPasscodeTitle));
    txtPWD->clear();
    txtPWD->setFocus();
}

// ---- the file list ----

bool frmProgram::sendAndAwait(const Bytes& message)
{
    if (lanLink())
        return exchange.sendLanAndWait(message);
    return exchange.sendSerialAndReceive(message);
}

// Over the LAN the request needs a connection of its own, to the program-file port rather than the
// session port of the login; over serial there is no such step. beginRequest stands before the
// send, so the expected message is named before an answer can arrive.
bool frmProgram::requestFileList()
{
    if (lanLink()) {
        if (!exchange.connectTo(gsIpAddress, link().programFilePort))
            return false;
    }
    exchange.beginRequest(MSG_FILE_LIST);
    return sendAndAwait(FileListRequest());
}

void frmProgram::GetFileInformationFromSystem()
{
    link().shell.showProgress(text(kTextReadingList), text(kTextPleaseWait));
    const bool listed = requestFileList();
    link().shell.hideProgress();
    if (!listed) {
        // When the session itself ended, its own end tells the user, so a box here would report
        // the same event twice.
        if (!exchange.endedBySession())
            tell(text(kTextNoList), dialogs::Critical);
        return;
    }
    DispFileListFromSystem();
    showPage(kListPage);
}

void frmProgram::DispFileListFromSystem()
{
    const TFileList list = ReadFileList(exchange.reply().data(), exchange.reply().size());
    // These two texts are more than display: refuseUpload works out the free memory from them and
    // mnuDelete_Click lowers the used size. They have to stay plain digits, since labelNumber
    // reads a text with units or separators as 0.
    lblTotal->setText(QString::number(list.totalSize));
    lblUsed->setText(QString::number(list.usedSize));
    lstList->clear();
    for (const TFileListEntry& entry : list.entries) {
        auto* row = new QTreeWidgetItem(lstList);
        row->setText(0, textOf(entry.name));
        row->setText(1, QString::number(entry.size));
        row->setText(2, textOf(entry.text));
    }
}

// ---- the file choice and the restart option ----

void frmProgram::cmdOpen_Click()
{
    // Nothing shown is changed until a file has passed the name check and been opened, so a
    // cancelled or refused choice keeps the earlier file and its start message.
    const QString filter = text(kTextProgramFiles) + QStringLiteral(" (*.pgm *.PGM *.100 *.ZPG *.zpg);;")
                           + text(kTextAllFiles) + QStringLiteral(" (*)");
    const QString path = dialogs::openFileName(text(kTextOpen), programDir() + QStringLiteral("/Program"), filter);
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName().trimmed();
    const QString format = QLatin1Char('\n') + QString::fromLatin1(kFormatLine);
    switch (CheckProgramFileName(bytesOf(name.toUpper()))) {
    case NameCheck::WrongPrefix:
        tell(QString::fromLatin1(kWrongPrefix) + format, dialogs::Information);
        return;
    case NameCheck::TooLong:
        tell(QString::fromLatin1(kTooLong) + format, dialogs::Information);
        return;
    case NameCheck::Accepted:
        break;
    }
    QFile file;
    if (!OpenRegularFile(file, path)) {   // gone, unreadable, or a pipe that would hang the window
        tell(text(kTextChooseFile), dialogs::Critical);
        return;
    }
    ProgramFileSize = double(file.size());
    // Zero-filled first, so a file shorter than the header leaves zeros at the end of the buffer
    // instead of stray bytes, and the readers below still get a full-sized array.
    std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE> head{};
    file.read(reinterpret_cast<char*>(head.data()), qint64(head.size()));
    file.close();

    lstFile->clear();
    lblPath->setText(path);
    lblPath->setToolTip(path);
    const TProgramFileTexts texts = ReadProgramFileTexts(head);
    auto* row = new QTreeWidgetItem(lstFile);
    row->setText(0, textOf(texts.name).toUpper());
    row->setText(1, textOf(texts.version).toUpper());
    row->setText(2, textOf(texts.date).toUpper());
    if (gnSystemId == 39)
        FileKind = FILE_KIND_MPP;
    // The start message is built here from the header bytes, name, size, kind and restart option.
    // The option can still change from the menu afterwards, which is why cmdUpload_Click writes
    // that byte again.
    startMessage_ = ProgramFileHeader(head, bytesOf(name), std::uint32_t(std::uint64_t(ProgramFileSize)), FileKind,
                                      RestartOption);
}

void frmProgram::mnuSelect_Click(int index)
{
    RestartOption = std::uint8_t(index);
    for (int i = 1; i <= 3; ++i)
        mnuSelect[i]->setChecked(i == index);
}

// ---- deleting a stored file ----

void frmProgram::mnuDelete_Click()
{
    // On system 39 the last stored file starting with CV100 must stay; an empty prefix switches
    // the rule off for other systems. With CV100A.PGM and CV100B.PGM listed, deleting the first
    // counts one other and goes on; deleting the second afterwards counts none and is refused.
    const QString prefix = gnSystemId == 39 ? QString::fromLatin1(kMainFilePrefix) : QString();
    QTreeWidgetItem* selected = lstList->currentItem();
    if (!selected || !selected->isSelected())
        return;
    int otherMainFiles = 0;
    for (int i = 0; i < lstList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstList->topLevelItem(i);
        if (row != selected && !prefix.isEmpty() && row->text(0).left(5).toUpper() == prefix)
            ++otherMainFiles;
    }
    const QString name = selected->text(0);
    if (!prefix.isEmpty() && name.toUpper().startsWith(prefix) && otherMainFiles == 0) {
        tell(QStringLiteral("[") + name + QStringLiteral("] is a last MCP file. So you can't delete the file."),
             dialogs::Information);
        return;
    }
    const QString question = text(kTextFileName) + QStringLiteral(": ") + name
                             + QStringLiteral("\nDo you want to delete the file ?");
    if (dialogs::msgBox(question, dialogs::YesNo | dialogs::Question) != dialogs::Yes)
        return;
    setCursor(Qt::WaitCursor);
    exchange.beginRequest(MSG_FILE_DELETE);
    const bool deleted = sendAndAwait(DeleteMessage(FileKind, bytesOf(name)));
    unsetCursor();
    if (!deleted) {
        if (!exchange.endedBySession())
            tell(QStringLiteral("Failed file [") + name + QStringLiteral("] delete."), dialogs::Information);
        return;
    }
    tell(QStringLiteral("Succeed file is [") + name + QStringLiteral("] deleted."), dialogs::Information);
    // The used size is corrected in place instead of asking for a new list: 5000 used and a
    // deleted file of 1200 leave 3800. The row's size has to be read before the row is deleted,
    // which also takes it out of the tree.
    lblUsed->setText(QString::number(labelNumber(lblUsed) - selected->text(1).toLongLong()));
    delete selected;
}

// ---- the upload ----

bool frmProgram::refuseUpload(const QString& name)
{
    // Refuses before anything is sent, for one of three reasons: a file of that name is already
    // listed, the free memory is too small, or the pieces are too many. It judges by the list last
    // fetched and does not ask the system again.
    for (int i = 0; i < lstList->topLevelItemCount(); ++i) {
        if (lstList->topLevelItem(i)->text(0).trimmed() == name) {
            tell(text(kTextNameStored), dialogs::Information);
            return true;
        }
    }
    // Free memory is total less used: 9000 and 6500 leave 2500, so a file of 2500 bytes passes and
    // one of 2501 is refused.
    if (double(labelNumber(lblTotal) - labelNumber(lblUsed)) < ProgramFileSize) {
        tell(text(kTextNoFreeMemory), dialogs::Information);
        return true;
    }
    // The piece counter is a signed 16-bit field: a longer file would end half written.
    const std::size_t chunk = lanLink() ? PF_CHUNK_LAN : PF_CHUNK_SERIAL;
    if (PieceCount(std::uint64_t(ProgramFileSize), chunk) > MAX_PIECES) {
        tell(text(kTextTooManyPieces), dialogs::Information);
        return true;
    }
    return false;
}

bool frmProgram::sendStartMessage()
{
    exchange.beginRequest(MSG_FILE_DATA);
    return sendAndAwait(startMessage_);
}

// Runs the whole upload: refusals, start message, logout of an on-line session, pieces, then the
// writing reports. The pieces go only after an accepted start, and the reports are followed only
// after a complete transfer. Once past the refusals the paths meet at the bottom, where a failure
// is told and the window closes.
void frmProgram::cmdUpload_Click()
{
    const QString path = lblPath->text().trimmed();
    if (path.isEmpty() || startMessage_.empty())
        return;
    if (refuseUpload(QFileInfo(path).fileName()))
        return;
    hide();
    startMessage_[START_RESTART_BYTE] = RestartOption;
    bytesSent_ = 0;
    piecesStopped_ = false;
    link().shell.showProgress(text(kTextUploadStart), text(kTextPleaseWait));
    const bool started = sendStartMessage();
    link().shell.hideProgress();
    if (started) {
        // The configuration session is logged out only after the system accepted the start
        // message, so a refused start does not cost the user the logout.
        if (onLine())
            logOutConfiguration();
        if (UploadToSystemForProgFile())
            DispWritingStatusToMemory();
        link().shell.hideProgress();
    }
    // Another PC's notice stopped the upload: the session's one box tells it with what had gone.
    // The system's logout is one event, told once by the session's end.
    const bool otherPc = exchange.stoppedByOtherPc();
    if (otherPc)
        tellStoppedByOtherPc();
    else if (!exchange.exchangeOk() && !exchange.endedBySession())
        tell(exchange.timedOut() ? unansweredText() : text(kTextUploadFailed), dialogs::Critical);
    // Leaving on-line mode follows from the logout above. After another PC's notice it is skipped,
    // since tellStoppedByOtherPc has its own handling of the session.
    if (loggedOutConfiguration_ && !otherPc)
        LeaveOnLineMode();
    closeWindow();
}

// What of the file had gone when the upload stopped, and whether the system holds it: a piece
// written whose acknowledgement never came may have reached it, so the file behind it is not
// known where that piece was its last.
QString frmProgram::whatOfTheFileWent() const
{
    const auto size = std::uint64_t(ProgramFileSize);
    const std::uint64_t inDoubt = exchange.pieceInDoubt();
    // The tests go from certain to doubtful: all bytes delivered, then no piece in doubt, then one
    // unacknowledged. For a file of 1000 bytes with 200 in doubt, 800 delivered gives the
    // last-piece text and 600 the next-piece text, because only in the first case could the system
    // hold the whole file.
    if (bytesSent_ >= size)
        return text(kTextWholeFileWent).arg(size);
    if (inDoubt == 0)
        return text(kTextUploadStoppedAt).arg(bytesSent_).arg(size);
    const int textId = bytesSent_ + inDoubt >= size ? kTextLastPieceNotKnown : kTextNextPieceNotKnown;
    return text(textId).arg(bytesSent_).arg(size).arg(inDoubt);
}

// A silence is no refusal. Where it stopped the file amid its pieces (a serial line gone dead), the
// box says how far the file went, as where another PC stops it.
QString frmProgram::unansweredText() const
{
    return text(kTextUploadUnanswered) + (piecesStopped_ ? QStringLiteral("\n\n") + whatOfTheFileWent() : QString());
}

// Nothing more went after the notice and no logout goes to a system another PC holds: the box
// says what of the file had gone, and whether the system holds it.
void frmProgram::tellStoppedByOtherPc()
{
    const QString went = whatOfTheFileWent();
    link().shell.hideProgress();
    // With gbOnLine at -1 the session is ended here and its closing box carries the text;
    // otherwise this method shows the box itself, so the account of the file is given once either
    // way.
    if (gbOnLine == -1) {
        EndSessionTelling(SessionEnd::LineDead, EndBox{went}, EndSession);
        return;
    }
    const EndBox box = EndBoxOf(LINK_OTHER_USER, ExchangeKind::Upload);
    tell(box.text + QStringLiteral("\n\n") + went, box.style, box.title);
}

void frmProgram::logOutConfiguration()
{
    EnableIdleTimers(false);
    loggedOutConfiguration_ = true;
    SendProgramUploadLogout(LogoutMessage());
}

// Sends the pieces and then waits once more, for the system's answer to the complete file; true
// needs both. The lambda keeps bytesSent_ up to date as the pieces advance, so a stop in the
// middle still leaves the count that whatOfTheFileWent reports.
bool frmProgram::UploadToSystemForProgFile()
{
    const double size = ProgramFileSize;
    link().shell.showProgress(progressLine(kTextSending, "    ", 0, size), text(kTextPleaseWait));
    const bool sent = exchange.sendFilePieces(
        lblPath->text().trimmed(), std::uint64_t(size), lanLink(), FileKind, [this, size](std::uint64_t done) {
            bytesSent_ = done;
            link().shell.showProgress(progressLine(kTextSending, "    ", done, size), text(kTextPleaseWait));
            setBarShare(done, size);
        });
    // Marks a stop among the pieces only. If they have all gone and just the closing answer is
    // missing, the flag stays false and unansweredText adds no account of the bytes.
    piecesStopped_ = !sent;
    if (!sent)
        return false;
    setBarShare(1, 1);
    if (lanLink())
        exchange.waitLan();
    else
        exchange.RecvDataFromSystemForProgram();
    return exchange.exchangeOk();
}

// Follows the system while it stores the file: each round prepares the exchange for one
// MSG_WRITE_STATUS report, waits for it and shows its count. The loop ends on a finished or failed
// report, on a missing or unreadable one, or when the session ends. It returns nothing, so
// cmdUpload_Click reads the state from the exchange.
void frmProgram::DispWritingStatusToMemory()
{
    const double size = ProgramFileSize;
    link().shell.showProgress(progressLine(kTextWritingToMemory, "     ", 0, size), text(kTextPleaseWait));
    for (;;) {
        exchange.SetInitialValue(MSG_WRITE_STATUS);
        if (lanLink())
            exchange.waitLan();
        else
            exchange.RecvDataFromSystemForProgram();
        const auto status = ReadWriteStatus(exchange.reply().data(), exchange.reply().size());
        if (exchange.endedBySession())
            break;
        if (!exchange.exchangeOk() || !status) {
            exchange.fail();
            tell(text(kTextNoWritingReport), dialogs::Critical);
            break;
        }
        const WriteOutcome outcome = OutcomeOf(*status);
        // The report of the end says the whole file is in memory, whatever count it carries.
        const std::uint64_t written = outcome == WriteOutcome::Finished ? std::uint64_t(size) : status->bytesWritten;
        link().shell.showProgress(progressLine(kTextWritingToMemory, "    ", written, size), text(kTextPleaseWait));
        if (outcome == WriteOutcome::Finished) {
            setBarShare(1, 1);
            tell(text(kTextWritingFinished), dialogs::Information);
            break;
        }
        if (outcome == WriteOutcome::Failed) {
            tell(text(kTextWritingFailed) + QLatin1Char(' ') + QString::number(status->code), dialogs::Information);
            break;
        }
        setBarShare(status->bytesWritten, size);
    }
    link().shell.hideProgress();
}

// Reuses the window while it lives and makes one otherwise; BindToSession is called once per
// window, right after it is made. A reused window goes through the connection steps again, so its
// file list is asked for anew.
void ConnectToSystemForUpload()
{
    QPointer<frmProgram>& window = windowSlot();
    if (!window) {
        window = new frmProgram(Windows().mainWindow());
        BindToSession(window);
    }
    window->ConnectToSystemForUpload();
}

frmProgram* ProgramWindow()
{
    return windowSlot().data();
}
