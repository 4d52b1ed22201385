#include "app/frmDispMsg.h"

#include "app/derEdevud.h"
#include "app/keyboard_reach.h"
#include "core/dialogs.h"
#include "core/wait.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kFrameCount = 16;
constexpr int kSlowWorkMs = 500;   // work that ends sooner shows no progress window

QPointer<frmDispMsg>& progressSlot()
{
    static QPointer<frmDispMsg> window;
    return window;
}

// Counts the shows and hides: a show put off for slow work is dropped once another came.
int& progressTurn()
{
    static int turn = 0;
    return turn;
}

void setMainWindowEnabled(bool enabled)
{
    if (derEdevud* main = MainWindow())
        main->SetFrameEnabled(enabled);
}

void drawFolder(QPainter& p, const QRect& r)
{
    p.setBrush(QColor(0xF0, 0xC8, 0x50));
    p.setPen(QColor(0x90, 0x70, 0x20));
    p.drawRect(r.adjusted(0, 6, 0, 0));
    p.drawRect(QRect(r.left(), r.top(), r.width() / 3, 6));
}

} // namespace

FileMoveAnimation::FileMoveAnimation(QWidget* parent)
    : QWidget(parent), frames_(new QTimer(this))
{
    setFixedSize(272, 60);
    connect(frames_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kFrameCount;
        update();
    });
}

void FileMoveAnimation::play()
{
    frame_ = 0;
    frames_->start(80);
}

void FileMoveAnimation::stop()
{
    frames_->stop();
}

bool FileMoveAnimation::playing() const
{
    return frames_->isActive();
}

void FileMoveAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect from(8, 22, 48, 34);
    const QRect to(width() - 56, 22, 48, 34);
    drawFolder(p, from);
    drawFolder(p, to);
    // The sheet flies in an arc from the left folder to the right one.
    const double t = double(frame_) / (kFrameCount - 1);
    const int x = int(from.center().x() + t * (to.center().x() - from.center().x())) - 9;
    const int y = int(18 - 16 * 4 * t * (1 - t));
    p.setBrush(Qt::white);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.drawRect(x, y, 18, 22);
    for (int line = 0; line < 3; ++line)
        p.drawLine(x + 3, y + 6 + line * 5, x + 15, y + 6 + line * 5);
}

frmDispMsg::frmDispMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDispMsg"));
    aniMessage = new FileMoveAnimation(this);
    for (QLabel*& line : lblDispMsg)
        line = new QLabel(this);
    prgLoad = new QProgressBar(this);
    prgLoad->setTextVisible(false);
    cmdCancel = new QPushButton(this);
    cmdCancel->setVisible(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDispMsg::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(aniMessage, 0, Qt::AlignHCenter);
    layout->addWidget(lblDispMsg[0]);
    layout->addWidget(lblDispMsg[1]);
    layout->addWidget(prgLoad);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    setFixedWidth(420);

    cmdCancel->setText(LoadTitleString(144));
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    yieldOnce();
}

frmDispMsg::~frmDispMsg()
{
    setMainWindowEnabled(true);
}

void frmDispMsg::cmdCancel_Click()
{
    gbCancelRequested = -1;
    cmdCancel->setEnabled(false);
}

void frmDispMsg::reject()
{
    if (cmdCancel->isVisible() && cmdCancel->isEnabled())
        cmdCancel->click();
}

void frmDispMsg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

namespace {

// Built once and hidden between uses: a sheet open shows it every time.
frmDispMsg& reusedProgressWindow()
{
    frmDispMsg* window = progressSlot();
    if (!window) {
        // Not a child of the main window; owned through the window system instead, so it stays
        // above the main window. Modal to the whole program, it keeps the main window from
        // taking input as disabling it would, without painting all of the main window greyed
        // as it shows and again as it goes, twice for every sheet that opens.
        window = new frmDispMsg;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowModality(Qt::ApplicationModal);
        progressSlot() = window;
    }
    // Over the window whose work it shows (a tool window's, or the main window's): that window
    // takes the keys back as it hides.
    QWidget* over = MainWindow() ? dialogs::askingWindow() : nullptr;
    if (over && over != window && over->windowHandle()) {
        window->winId();
        if (window->windowHandle()->transientParent() != over->windowHandle())
            window->windowHandle()->setTransientParent(over->windowHandle());
    }
    return *window;
}

} // namespace

void ShowProgress(const QString& line1, const QString& line2)
{
    ++progressTurn();
    frmDispMsg& window = reusedProgressWindow();
    window.prgLoad->setValue(0);
    window.lblDispMsg[0]->setText(QStringLiteral("  ") + line1);
    window.lblDispMsg[1]->setText(QStringLiteral("  ") + line2);
    window.cmdCancel->setText(LoadTitleString(144));
    window.aniMessage->play();
    window.show();
    yieldOnce();
}

void ShowProgressIfSlow(const QString& line1, const QString& line2)
{
    if (ProgressWindow()) {
        ShowProgress(line1, line2);
        return;
    }
    const int turn = ++progressTurn();
    QTimer::singleShot(timing::scaled(kSlowWorkMs), qApp, [turn, line1, line2] {
        // A box that came meanwhile is what the technician reads: no window comes over it.
        if (progressTurn() == turn && !QApplication::activeModalWidget())
            ShowProgress(line1, line2);
    });
}

// The window is kept for the next use, as a new one would be: no Cancel, an empty bar.
void HideProgress()
{
    ++progressTurn();
    setMainWindowEnabled(true);
    if (frmDispMsg* window = progressSlot()) {
        window->aniMessage->stop();
        window->prgLoad->setMaximum(100);
        window->prgLoad->setValue(0);
        window->cmdCancel->setVisible(false);
        window->cmdCancel->setEnabled(true);
        // Not shown this time (the sheet opened quickly) and without the program's focus: no
        // keys to give back, and no asking the X server who has them.
        QWindow* handle = window->windowHandle();
        if (!window->isVisible() && (!handle || QGuiApplication::focusWindow() != handle))
            return;
        // Noted before the window hides: the window manager may move the focus as it goes.
        const bool keysOurs = TheKeysAreOurs();
        window->hide();
        // A hidden window, unlike a closed one, keeps the activation it had.
        if (handle)
            GiveTheKeysBack(*handle, keysOurs);
    }
}

bool IsProgressWindow(const QWindow* window)
{
    const frmDispMsg* progress = progressSlot();
    return window && progress && progress->windowHandle() == window;
}

frmDispMsg* ProgressWindow()
{
    frmDispMsg* window = progressSlot();
    return window && window->isVisible() ? window : nullptr;
}
