#include "app/derEdevud.h"

#include "app/frmAbout.h"
#include "app/frmDisplay.h"
#include "app/frmDispMsg.h"
#include "app/button_keys.h"
#include "app/keyboard_reach.h"
#include "app/frmPW.h"
#include "app/help.h"
#include "app/text_ids.h"
#include "app/main_modes.h"
#include "app/main_window_services.h"
#include "app/modal_guard.h"
#include "app/startup.h"
#include "app/toolbar_picture.h"
#include "app/tree_view.h"
#include "app/window_arrangement.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/ui_language.h"
#include "core/vb.h"
#include "core/wait.h"
#include "grid/grid_view.h"
#include "dbtools/frmConvDb.h"
#include "import/frmImport.h"
#include "link/comm_log.h"
#include "link/frmLink.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "link/request_end.h"
#include "maintenance/frmFileUploadOffline.h"
#include "maintenance/frmProgram.h"
#include "maintenance/frmTrace.h"
#include "print/frmPrintFile.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/workdb.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/open_sheet.h"
#include "shellstate/command_line.h"
#include "shellstate/registry.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "transfer/decoder.h"
#include "transfer/encoder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// Link / Mode On-Line's work database, made anew; when it cannot be, the box says why and the
// program stays off-line.
bool workDatabaseMade()
{
    const QString path = dbDir() + QStringLiteral("/workdb.mdb");
    const NewFileOutcome outcome = CreateWorkDatabase(path, -1);
    if (outcome.result == NewFileResult::Made)
        return true;
    const NotMadeTexts texts{kTextWorkDatabaseNotMade, kTextWorkDatabaseNotMadeDiskFull, kTextWorkDatabaseNotMadeBecause};
    dialogs::msgBox(ReasonNotMade(outcome, QDir::toNativeSeparators(path), texts), dialogs::OKOnly | dialogs::Critical);
    return false;
}

// Link / Mode On-Line's connection: a first read after the login that did not go through is told
// by the one rule of a request's end (the login routine closes the link silently). No session
// stands yet for another PC's notice to end: its box alone tells it.
bool connectAndLogin()
{
    const LoginOutcome login = ConnectAndLogin();
    if (login.firstReadEnded)
        RequestWentThrough(login.state, {}, [](SessionEnd) { TellEnd(LINK_OTHER_USER, ExchangeKind::Request); });
    return login.onLine;
}

// Link / Mode On-Line: the work database made anew, the link, the login and the passcode window,
// which takes the program on-line.
void tryOnLine()
{
    if (!workDatabaseMade())
        return;
    if (gbCommLog == -1)
        StartCommLog();
    if (gtComm.LinkKind == kLinkModem && !DialRemoteModem())
        return;
    if (!connectAndLogin())
        return;
    try {
        std::shared_ptr<db::Database> system;
        if (IsDatabaseOfThisSystem(system)) {
            ShowPasscodeWindow();
            return;
        }
    } catch (const std::exception&) {
    }
    dialogs::msgBox(LoadTitleString(9334), dialogs::OKOnly | dialogs::Critical);
    EndSession(SessionEnd::LoginRefused);
}

QPointer<derEdevud>& mainWindowSlot()
{
    static QPointer<derEdevud> window;
    return window;
}

QPointer<derEdevud>& mainWindowAheadSlot()
{
    static QPointer<derEdevud> window;
    return window;
}

constexpr int kTwipsPerPixel = 15;
constexpr int kPrepareAfterPaintMs = 250;
constexpr int kPrepareRetryMs = 100;   // inside a routine's wait: the next look comes later
constexpr int kSpareFrameAfterMs = 200;   // after the sheet window that took the last one has drawn

// Calls `then` once, after the widget's first paint. A widget that goes unpainted calls nothing:
// it may go with the main window, which is then no longer whole.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* watched, std::function<void()> then)
        : QObject(watched)
        , then_(std::move(then))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && then_) {
            std::exchange(then_, nullptr)();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};
constexpr int kPanelMinTwips = 1800;
constexpr int kPanelMaxTwips = 4800;
// Wide enough for nine in ten tree titles in each language; the user's width is kept.
constexpr int kPanelStartTwips = 4410;
constexpr int kSplitterPixels = 6;
const QString kPanelWidthValue = QStringLiteral("TREE_WIDTH");

// The panel's width as the user left it, within the panel's bounds; the start width when
// none is stored.
int storedPanelTwips()
{
    bool stored = false;
    const int width = RegGetString(HKEY_LOCAL_MACHINE, gsRegKey + QStringLiteral("FORMDEF"), kPanelWidthValue)
                          .toInt(&stored);
    return stored ? std::clamp(width, kPanelMinTwips, kPanelMaxTwips) : kPanelStartTwips;
}

const QString kDesignCaption = QStringLiteral("Vizodize Vovedod ( Corvanta 100 )");

struct ItemDesign {
    const char* caption;      // "-" for a separator
    const char* shortcut = nullptr;
    bool visible = true;
};

const std::vector<ItemDesign> kFileItems = {
    {"&New...", "Ctrl+N"}, {"&Open...", "Ctrl+O"}, {"&Close"}, {"&Save As", "Ctrl+S", false},
    {"-"}, {"&Print...", "Ctrl+P"}, {"-"}, {"&Exit", "Ctrl+E"},
};
const std::vector<ItemDesign> kLinkItems = {
    {"&Mode : On-Line"}, {"&Mode : Off-Line"}, {"&Download from System"}, {"&Upload to System"},
    {"-", nullptr, false}, {"Comm&Setup"},
};
const std::vector<ItemDesign> kOptionItems = {
    {"File &Import "}, {"File &Upload"}, {"File Upload [&Off-Line]"}, {"&Database Conversion"},
    {"Select &Langusge"},
};
// Indexes are the language indexes; only 0, 1, 7, 8 and 10 are offered.
const std::vector<ItemDesign> kLanguageItems = {
    {"English"}, {"Korean"}, {"German", nullptr, false}, {"Portugal", nullptr, false},
    {"Norsk", nullptr, false}, {"Danish", nullptr, false}, {"Dutch", nullptr, false},
    {"Italian"}, {"Spanish"}, {"Swedish", nullptr, false}, {"Russian"},
};
const std::vector<ItemDesign> kWindowItems = {
    {"&Display Setup"}, {"-"}, {"&Cascade"}, {"Tile &Horizontally"}, {"Tile &Vertically"},
    {"&Arrange Icons"}, {"-"}, {"Close A&ll"},
};
const std::vector<ItemDesign> kHelpItems = {
    {"&Contents/Index", "F1"}, {"&About Vizodize Vovedod", "Ctrl+A"},
};

// Text id bases of the menus: item i reads text base + i.
constexpr int kFileBase = 20, kLinkBase = 35, kOptionBase = 50, kWindowBase = 70, kHelpBase = 85;

struct ToolDesign {
    int tag;   // tip text id; 0 for a separator
    ToolPicture picture;
};

// Buttons 1 to 21.
const std::array<ToolDesign, 21> kToolButtons = {{
    {100, ToolPicture::NewFile},         // 1
    {101, ToolPicture::OpenFile},        // 2
    {102, ToolPicture::CloseFile},       // 3
    {0, {}},
    {103, ToolPicture::TreeMode},        // 5
    {0, {}},
    {104, ToolPicture::OnLine},          // 7
    {105, ToolPicture::OffLine},         // 8
    {0, {}},
    {106, ToolPicture::Upload},          // 10
    {107, ToolPicture::Download},        // 11
    {0, {}},
    {108, ToolPicture::CardSheet},       // 13
    {0, {}},
    {109, ToolPicture::ProgramUpload},   // 15
    {110, ToolPicture::LinkSetup},       // 16
    {0, {}},
    {111, ToolPicture::Exit},            // 18
    {0, {}},
    {112, ToolPicture::About},           // 20
    {113, ToolPicture::Help},            // 21
}};

// Toolbar buttons that run a menu command: button -> (menu, index).
struct ToolCommand {
    int button;
    void (derEdevud::*menu)(int);
    int index;
};
const ToolCommand kToolCommands[] = {
    {1, &derEdevud::mnuFile_Click, 0},   {2, &derEdevud::mnuFile_Click, 1},
    {3, &derEdevud::mnuFile_Click, 2},   {7, &derEdevud::mnuLink_Click, 0},
    {8, &derEdevud::mnuLink_Click, 1},   {10, &derEdevud::mnuLink_Click, 3},
    {11, &derEdevud::mnuLink_Click, 2},  {15, &derEdevud::mnuOption_Click, 1},
    {16, &derEdevud::mnuLink_Click, 5},  {18, &derEdevud::mnuFile_Click, 7},
    {20, &derEdevud::mnuHelp_Click, 1},  {21, &derEdevud::mnuHelp_Click, 0},
};

std::vector<QAction*> addItems(QMenu* menu, const std::vector<ItemDesign>& items,
                               const std::function<void(int)>& onClick)
{
    std::vector<QAction*> actions;
    for (int i = 0; i < int(items.size()); ++i) {
        const ItemDesign& item = items[i];
        QAction* action = nullptr;
        if (qstrcmp(item.caption, "-") == 0) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(QString::fromUtf8(item.caption));
            if (item.shortcut)
                action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
            QObject::connect(action, &QAction::triggered, menu, [onClick, i] {
                const SessionRoutine routine;
                onClick(i);
            });
        }
        action->setVisible(item.visible);
        actions.push_back(action);
    }
    return actions;
}

void translateItems(const std::vector<QAction*>& items, int base)
{
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[i]->isSeparator())
            continue;
        const QString text = LoadTitleString(std::int16_t(base + i));
        if (!text.isEmpty())
            items[i]->setText(text);
    }
}

} // namespace

derEdevud::derEdevud(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("derEdevud"));
    setWindowTitle(kDesignCaption);
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    buildMenus();
    buildToolbar();
    buildPanel();
    buildStatusBar();
    wireLink();
    resize(1024, 720);
}

void derEdevud::wireLink()
{
    lnkController = new LinkController(this);
    LinkShell& shell = lnkController->shell;
    shell.showProgress = ShowProgress;
    shell.hideProgress = HideProgress;
    shell.showProgressCancel = [] {
        if (frmDispMsg* progress = ProgressWindow())
            progress->cmdCancel->setVisible(true);
    };
    shell.loadBar = {
        [] { return ProgressWindow() ? double(ProgressWindow()->prgLoad->maximum()) : 100.0; },
        [] { return ProgressWindow() ? double(ProgressWindow()->prgLoad->value()) : 0.0; },
        [](double value) {
            if (frmDispMsg* progress = ProgressWindow())
                progress->prgLoad->setValue(int(value));
        },
        [](double maximum) {
            if (frmDispMsg* progress = ProgressWindow())
                progress->prgLoad->setMaximum(int(maximum));
        },
    };
    shell.setMainMode = SetMainMode;
    shell.storeReceivedMessageData = StoreReceivedMessageData;
    shell.checkUploadsAnsweredLate = CheckUploadsAnsweredLate;
}

derEdevud::~derEdevud() = default;

void derEdevud::buildMenus()
{
    const char* titles[] = {"&File", "&Link", "&Option", "&Window", "&Help"};
    for (int i = 0; i < 5; ++i)
        mnuMain[i] = menuBar()->addMenu(QString::fromUtf8(titles[i]));
    mnuFile = addItems(mnuMain[0], kFileItems, [this](int i) { mnuFile_Click(i); });
    mnuLink = addItems(mnuMain[1], kLinkItems, [this](int i) { mnuLink_Click(i); });
    mnuOption = addItems(mnuMain[2], kOptionItems, [this](int i) { mnuOption_Click(i); });
    auto* languages = new QMenu(mnuOption[4]->text(), this);
    mnuOption[4]->setMenu(languages);
    mnuOption1 = addItems(languages, kLanguageItems, [this](int i) { mnuOption1_Click(i); });
    for (QAction* language : mnuOption1) {
        language->setCheckable(true);
        language->setEnabled(language->isVisible());
    }
    windowMenu_ = mnuMain[3];
    mnuWindow = addItems(windowMenu_, kWindowItems, [this](int i) { mnuWindow_Click(i); });
    connect(windowMenu_, &QMenu::aboutToShow, this, &derEdevud::showWindowList);
    mnuHelp = addItems(mnuMain[4], kHelpItems, [this](int i) { mnuHelp_Click(i); });
}

void derEdevud::buildToolbar()
{
    tbrMmc = addToolBar(QStringLiteral("tbrMmc"));
    tbrMmc->setObjectName(QStringLiteral("tbrMmc"));
    tbrMmc->setMovable(false);
    tbrMmc->setIconSize(QSize(kToolbarPicturePixels, kToolbarPicturePixels));
    for (int button = 1; button <= 21; ++button) {
        const ToolDesign& design = kToolButtons[button - 1];
        if (design.tag == 0) {
            tbrButtons[button] = tbrMmc->addSeparator();
            continue;
        }
        QAction* action = tbrMmc->addAction(ToolbarPicture(design.picture), QString());
        action->setProperty("Tag", QString::number(design.tag));
        connect(action, &QAction::triggered, this, [this, button] {
            const SessionRoutine routine;
            tbrMmc_ButtonClick(button);
        });
        tbrButtons[button] = action;
    }
}

void derEdevud::buildPanel()
{
    picForm = new QWidget;
    picForm->setObjectName(QStringLiteral("picForm"));
    picForm->setFixedWidth(storedPanelTwips() / kTwipsPerPixel);

    auto* imgCancel = new QToolButton(picForm);
    imgCancel->setObjectName(QStringLiteral("imgCancel"));
    imgCancel->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    imgCancel->setIconSize(QSize(12, 12));
    imgCancel->setFixedSize(16, 16);
    imgCancel->setAutoRaise(true);
    connect(imgCancel, &QToolButton::clicked, this, &derEdevud::imgCancel_Click);

    lblMode = new QLabel(QStringLiteral("Functional  Mode"), picForm);
    QFont bold = lblMode->font();
    bold.setBold(true);
    lblMode->setFont(bold);

    tvTreeView = new MmcTreeWidget(picForm);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setHeaderHidden(true);
    tvTreeView->setRootIsDecorated(true);
    tvTreeView->installEventFilter(this);
    connect(tvTreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvTreeView_NodeClick(node); });
    // A node reached with the arrow keys is selected as if clicked, so Return opens it.
    connect(tvTreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { tvTreeView_NodeClick(node); });
    connect(tvTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { tvTreeView_DblClick(); });

    auto* imgSplitter = new QWidget(picForm);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setFixedWidth(kSplitterPixels);
    imgSplitter->setCursor(Qt::SizeHorCursor);
    imgSplitter->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 2, 2, 2);
    top->addWidget(imgCancel);
    top->addWidget(lblMode, 1);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(tvTreeView, 1);
    auto* panelLayout = new QHBoxLayout(picForm);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addLayout(column, 1);
    panelLayout->addWidget(imgSplitter);

    mdiArea = new QMdiArea;
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(0x00, 0x80, 0x80));
    // Ctrl+F4 closes the active sheet window as its close box does, with its save question,
    // wherever in the main window the focus is (a sheet frame's own Close knows only the
    // platform's keys, which may lack it).
    auto* closeSheet = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    connect(closeSheet, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* child = mdiArea->activeSubWindow())
            child->close();
    });
    auto* central = new QWidget;
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(picForm);
    centralLayout->addWidget(mdiArea, 1);
    setCentralWidget(central);
}

void derEdevud::buildStatusBar()
{
    const char* tips[] = {"Link Status", "Path or Link Kind", "Country", "System", "", ""};
    for (int panel = 1; panel <= 6; ++panel) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("sbPanel%1").arg(panel));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(panel == 2 ? 300 : 90);
        label->setToolTip(QString::fromUtf8(tips[panel - 1]));
        statusBar()->addWidget(label, panel == 2 ? 1 : 0);
        sbPanels[panel] = label;
    }
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &derEdevud::refreshClock);
    clock->start(1000);
    refreshClock();
}

void derEdevud::refreshClock()
{
    sbPanels[5]->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    sbPanels[6]->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
}

void derEdevud::Form_Load()
{
    gnCountry = 1;
    gnSystemId = 39;
    gnDbVersion = 175;
    gbCommLog = -1;
    gnTransferMode = 0;
    gnWbsType = 0;
    gbSystemOption25 = 0;
    gbSystemOption34 = 0;
    gbSystemOption39 = 0;
    dialogs::setParentWindow(this);
    SetMainMode(1);
    translateCaptions();
    // Without a window manager "maximised" is only a hint: take the screen's work area first.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    followCommandLine();
}

// Once the window has drawn, while the technician reads it, what the first sheet window would
// set up for itself is done ahead: the definitions read whole, the fonts, its frame.
void derEdevud::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (painted_)
        return;
    painted_ = true;
    QTimer::singleShot(timing::scaled(kPrepareAfterPaintMs), this, &derEdevud::prepareAhead);
}

// Not inside a routine's wait: the tens of milliseconds it takes would lengthen what the routine
// waits for, a bulk run's mandated pause between two tables.
void derEdevud::prepareAhead()
{
    if (!atTopOfEventLoop()) {
        QTimer::singleShot(timing::scaled(kPrepareRetryMs), this, &derEdevud::prepareAhead);
        return;
    }
    PrepareSheetWindows();
    prepareSpareFrame();
}

void derEdevud::translateCaptions()
{
    for (int i = 0; i < 5; ++i) {
        const QString text = LoadTitleString(std::int16_t(i));
        if (!text.isEmpty())
            mnuMain[i]->setTitle(text);
    }
    translateItems(mnuFile, kFileBase);
    translateItems(mnuLink, kLinkBase);
    translateItems(mnuOption, kOptionBase);
    translateItems(mnuWindow, kWindowBase);
    translateItems(mnuHelp, kHelpBase);
    for (int button = 1; button <= 21; ++button) {
        const QString tag = vb::Trim(tbrButtons[button]->property("Tag").toString());
        if (tag.isEmpty())
            continue;
        tbrButtons[button]->setText(QString());
        tbrButtons[button]->setToolTip(LoadTitleString(std::int16_t(tag.toInt())));
    }
}

void derEdevud::followCommandLine()
{
    const SessionRoutine routine;
    const QString line = CommandLine();
    if (line.contains(QStringLiteral("/on:")))
        mnuLink_Click(0);
    else if (line.contains(QStringLiteral("/off")))
        mnuFile_Click(1);
    else
        setWindowTitle(QStringLiteral("Vizodize Vovedod ( ") + gsSystemName + QStringLiteral(" )"));
}

QWidget* derEdevud::ActiveForm() const
{
    QMdiSubWindow* child = mdiArea->currentSubWindow();
    return child ? child->widget() : nullptr;
}

QMdiSubWindow* derEdevud::AddChildWindow(QWidget* sheet, const ChildWindowShape& shape)
{
    // The frame takes the sheet's title once it stands: it would elide the title anew for each
    // of its many geometry updates while it is made, shown and maximised.
    const QString title = sheet->windowTitle();
    sheet->setWindowTitle(QString());
    QMdiSubWindow* child = mdiArea->addSubWindow(frameFor(sheet));
    child->setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+F4 is the main window's: the frame's Close keeps the platform's other keys.
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    for (QAction* action : child->systemMenu()->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeAll(ctrlF4) > 0)
            action->setShortcuts(keys);
    }
    // Shaped before it shows, so that the frame and the sheet are laid out for the shape alone.
    if (shape.sheetLeast.isValid()) {
        // The frame's least size holds the sheet's least size below the title bar, within the frame.
        QMargins around = child->contentsMargins();
        if (const QLayout* inside = child->layout())
            around += inside->contentsMargins();
        child->setMinimumSize(shape.sheetLeast.grownBy(around));
    }
    if (shape.maximised) {
        // Shown maximized without asking the window system for the activation, as showMaximized()
        // would for the active frame: the main window is either active already or takes the keys
        // back as the progress window hides, and only when another program's window did not take
        // them during the wait. The sheet waits hidden meanwhile: the frame first shows at its
        // normal size, and the sheet would be laid out and shown for that size as well.
        sheet->hide();
        child->setWindowState((child->windowState() & ~Qt::WindowActive) | Qt::WindowMaximized);
        sheet->show();
    } else {
        child->show();
    }
    childToActivate_ = child;
    if (FrameEnabled())
        activateNewChild();
    sheet->setWindowTitle(title);
    return child;
}

// The sheet in the frame made ahead, as the area would put it in a new one; the next frame is
// made once the sheet has drawn (after a sheet that closed unpainted, as the next one opens).
QMdiSubWindow* derEdevud::frameFor(QWidget* sheet)
{
    prepareSpareFrame();   // none made yet: made now, in the main window as well
    QMdiSubWindow* frame = spareFrame_;
    spareFrame_ = nullptr;
    frame->setWidget(sheet);
    auto* table = qobject_cast<frmChild*>(sheet);
    new AfterFirstPaint(table ? table->grdFormView()->viewport() : sheet, [window = QPointer<derEdevud>(this)] {
        if (window)
            QTimer::singleShot(timing::scaled(kSpareFrameAfterMs), window, &derEdevud::prepareSpareFrame);
    });
    return frame;
}

// A sheet window's frame made while the technician reads the screen: its title bar and window
// menu would otherwise be made as the sheet window opens. It waits hidden inside the main window,
// not as a window of its own.
void derEdevud::prepareSpareFrame()
{
    if (spareFrame_)
        return;
    if (!spareFrameHolder_) {
        spareFrameHolder_ = new QWidget(this);
        spareFrameHolder_->hide();
    }
    spareFrame_ = new QMdiSubWindow(spareFrameHolder_);
}

// A child window added while the frame is disabled (a progress window over it) cannot become
// active: it does when the frame is enabled again, else the commands would reach the sheet
// active before it.
void derEdevud::activateNewChild()
{
    if (QMdiSubWindow* child = childToActivate_) {
        childToActivate_ = nullptr;
        mdiArea->setActiveSubWindow(child);
    }
}

std::vector<QWidget*> derEdevud::ChildWindows() const
{
    std::vector<QWidget*> sheets;
    for (QMdiSubWindow* child : mdiArea->subWindowList())
        sheets.push_back(child->widget());
    return sheets;
}

void derEdevud::SetFrameEnabled(bool enabled)
{
    menuBar()->setEnabled(enabled);
    tbrMmc->setEnabled(enabled);
    centralWidget()->setEnabled(enabled);
    if (enabled)
        activateNewChild();
}

bool derEdevud::FrameEnabled() const
{
    return centralWidget()->isEnabled();
}

int derEdevud::PanelWidth() const
{
    return picForm->width() * kTwipsPerPixel;
}

void derEdevud::DragSplitter(int startX, int endX)
{
    const int width = std::clamp(PanelWidth() - (startX - endX), kPanelMinTwips, kPanelMaxTwips);
    picForm->setFixedWidth(width / kTwipsPerPixel);
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + QStringLiteral("FORMDEF"), kPanelWidthValue,
                 QString::number(PanelWidth()));
}

void derEdevud::imgCancel_Click()
{
    picForm->hide();
    gbTreeByFunction = gbTreeByFunction ? 0 : -1;
}

bool derEdevud::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == QLatin1String("imgSplitter")) {
        if (event->type() == QEvent::MouseButtonPress)
            splitterStartX_ = int(static_cast<QMouseEvent*>(event)->position().x()) * kTwipsPerPixel;
        else if (event->type() == QEvent::MouseButtonRelease)
            DragSplitter(splitterStartX_, int(static_cast<QMouseEvent*>(event)->position().x()) * kTwipsPerPixel);
    } else if (watched == tvTreeView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tvTreeView_DblClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void derEdevud::tvTreeView_NodeClick(QTreeWidgetItem* node)
{
    const QString key = node ? node->data(0, kNodeKeyRole).toString() : QString();
    if (key.size() >= 3 && key.size() <= 5)
        gsSelectedItem = key.mid(2);
}

// A double click or Return on a node.
void derEdevud::tvTreeView_DblClick()
{
    const SessionRoutine routine;
    if (gsSelectedItem.isEmpty() || gsSelectedItem.size() > 3)
        return;
    const double index = vb::Val(gsSelectedItem);
    // Every item of the list opens: a file of the latest version lists more than 255 sheets.
    if (index < 0 || index >= double(gaMenuItems.size()))
        return;
    if (gaMenuItems[std::size_t(index)].MmcNo == 990)
        ShowTraceWindow();
    else
        OpenMmcSheet();
}

void derEdevud::openCardSheet()
{
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcNo == 806) {
            gsSelectedItem = QString::number(item.Index);
            OpenMmcSheet();
            return;
        }
    }
}

void derEdevud::toggleTreeMode()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gbTreeByFunction = gbTreeByFunction ? 0 : -1;
    RefreshTreeView();
    QApplication::restoreOverrideCursor();
}

void derEdevud::tbrMmc_ButtonClick(int button)
{
    if (button == 5) {
        toggleTreeMode();
        return;
    }
    if (button == 13) {
        openCardSheet();
        return;
    }
    for (const ToolCommand& command : kToolCommands) {
        if (command.button == button) {
            (this->*command.menu)(command.index);
            return;
        }
    }
}

void derEdevud::mnuFile_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
    case 3:
        if (!CloseSheetsForCommand())
            break;
        SetFrameEnabled(false);
        ShowFileDialog(std::int16_t(index));
        break;
    case 2:
        if (CloseSheetsForCommand())
            SetMainMode(3);
        break;
    case 5:
        KeepingSheetStates(ShowPrintFileWindow);   // the print draws every sheet of the file
        break;
    case 7:
        close();
        break;
    default:
        break;
    }
}

void derEdevud::mnuLink_Click(int index)
{
    gnTransferMode = 0;
    // Where a download goes is asked while the sheets are still open: a Cancel there leaves
    // every sheet as it was, edits and all.
    int storeIn = dialogs::Cancel;
    if (index == 2) {
        storeIn = dialogs::msgBox(JoinedTexts({9192, 9193, 9194}), dialogs::YesNoCancel | dialogs::Question,
                                  LoadTitleString(2274));
        if (storeIn != dialogs::Yes && storeIn != dialogs::No)
            return;
    }
    if (!CloseSheetsForCommand())
        return;
    switch (index) {
    case 0: {
        OffLineFile offLine = KeepOffLineFile();
        tryOnLine();
        ReturnToOffLineFile(std::move(offLine));
        break;
    }
    case 1:
        EndSession(SessionEnd::ModeOffLine);
        break;
    case 2:
        gnTransferMode = 2;
        mnuFile_Click(storeIn == dialogs::Yes ? 0 : 1);
        break;
    case 3:
        gnTransferMode = 1;
        mnuFile_Click(1);
        break;
    case 5:
        ShowLinkSetup();
        break;
    default:
        break;
    }
}

void derEdevud::mnuOption_Click(int index)
{
    if (!CloseSheetsForCommand())
        return;
    switch (index) {
    case 0:
        ShowImportWindow(this);
        break;
    case 1:
        ConnectToSystemForUpload();
        break;
    case 2:
        ShowFileUploadOffline();
        break;
    case 3:
        ShowConversionWindow();
        break;
    default:
        break;
    }
}

void derEdevud::mnuOption1_Click(int index)
{
    if (index == gnLanguage)
        return;
    if (dialogs::msgBox(LoadTitleString(9195), dialogs::YesNo | dialogs::Question) != dialogs::Yes)
        return;
    for (int i = 0; i < int(mnuOption1.size()); ++i)
        mnuOption1[i]->setChecked(i == index);
    gnLanguage = std::uint8_t(index);
    ui_language::apply(index);
    refreshClock();
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + QStringLiteral("FORMDEF"), QStringLiteral("USE_LANG"),
                 QString::number(index));
    dialogs::msgBox(LoadTitleString(9196), dialogs::OKOnly);
    EndProgram();
}

void derEdevud::mnuWindow_Click(int index)
{
    switch (index) {
    case 0:
        ShowDisplaySetup();
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        arrangeChildWindows(index);
        break;
    case 7:
        CloseSheetsForCommand();
        break;
    default:
        break;
    }
}

void derEdevud::arrangeChildWindows(int index)
{
    // Bottom to top, the active window last: it ends in front.
    const QList<QMdiSubWindow*> children = mdiArea->subWindowList(QMdiArea::StackingOrder);
    // Restored first: a maximised window passes its state on to the window activated next.
    for (QMdiSubWindow* child : children) {
        if (child->isMinimized() || child->isMaximized())
            child->showNormal();
    }
    if (index == 5) {
        for (QMdiSubWindow* child : children)
            child->showMinimized();
    } else if (index == 2) {
        cascadeChildWindows(children);
    } else {
        tileChildWindows(mdiArea->subWindowList(QMdiArea::CreationOrder), index == 3);
    }
}

// Each window one title bar lower and to the right of the one behind it, all of one size, so
// that every title bar shows.
void derEdevud::cascadeChildWindows(const QList<QMdiSubWindow*>& children)
{
    if (children.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int step = children.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, children.first())
                     + 2 * children.first()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int offset = step * int(children.size() - 1);
    const QSize size(std::max(area.width() - offset, 1), std::max(area.height() - offset, 1));
    for (int i = 0; i < int(children.size()); ++i) {
        children[i]->setGeometry(QRect(QPoint(step * i, step * i), size));
        children[i]->raise();
    }
    mdiArea->setActiveSubWindow(children.last());
}

// One above the other (stacked) or side by side, each window at least as large as any of them
// can be made (a sheet's selectors need their room). Where they overlap, each keeps its title,
// toolbar, selectors and first grid row in sight, and the active window goes last: raised
// last, it stays in front and covers none of that.
void derEdevud::tileChildWindows(QList<QMdiSubWindow*> children, bool stacked)
{
    if (children.isEmpty())
        return;
    QSize least;
    QSize corner;
    for (const QMdiSubWindow* child : children) {
        least = least.expandedTo(child->minimumSizeHint()).expandedTo(child->minimumSize());
        if (const auto* sheet = qobject_cast<const frmChild*>(child->widget())) {
            const QPoint inFrame = sheet->mapTo(child, QPoint());
            corner = corner.expandedTo(sheet->ArrangedCorner() + QSize(inFrame.x(), inFrame.y()));
        }
    }
    const Tiling tiling = TileWindows(int(children.size()), mdiArea->viewport()->size(), least,
                                      corner.boundedTo(least), stacked);
    if (tiling.overlapping) {
        if (QMdiSubWindow* active = mdiArea->currentSubWindow())
            children.move(children.indexOf(active), children.size() - 1);
    }
    for (int i = 0; i < int(children.size()); ++i) {
        children[i]->setGeometry(tiling.places[std::size_t(i)]);
        if (tiling.overlapping)
            children[i]->raise();
    }
}

void derEdevud::showWindowList()
{
    for (QAction* action : windowListActions_)
        windowMenu_->removeAction(action);
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    const QList<QMdiSubWindow*> children = mdiArea->subWindowList();
    if (children.isEmpty())
        return;
    auto* separator = new QAction(windowMenu_);
    separator->setSeparator(true);
    windowMenu_->addAction(separator);
    windowListActions_.push_back(separator);
    for (int i = 0; i < int(children.size()); ++i) {
        QMdiSubWindow* child = children[i];
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle()), windowMenu_);
        action->setCheckable(true);
        action->setChecked(child == mdiArea->currentSubWindow());
        connect(action, &QAction::triggered, mdiArea, [this, child] { mdiArea->setActiveSubWindow(child); });
        windowMenu_->addAction(action);
        windowListActions_.push_back(action);
    }
}

void derEdevud::mnuHelp_Click(int index)
{
    if (index == 0)
        ShowHelp(HelpFilePath(), 0);
    else if (index == 1)
        ShowAboutWindow();
}

bool derEdevud::confirmExit()
{
    return dialogs::msgBox(LoadTitleString(2275), dialogs::YesNo | dialogs::Question, LoadTitleString(2276))
        == dialogs::Yes;
}

void derEdevud::closeEvent(QCloseEvent* event)
{
    const SessionRoutine routine;
    if (ProgramEnded()) {
        event->accept();
        return;
    }
    if (!confirmExit() || !CloseSheetsForCommand()) {
        event->ignore();
        return;
    }
    if (gbOnLine == -1)
        EndSession(SessionEnd::Exit);
    if (gdbSheetInfo) {
        gdbSheetInfo->close();
        gdbSheetInfo.reset();
    }
    if (lnkController->cltSocket.state() != QAbstractSocket::UnconnectedState)
        lnkController->cltSocket.close();
    event->accept();
    EndProgram();
}

derEdevud* MainWindow()
{
    return mainWindowSlot().data();
}

void ShowMainWindow()
{
    InstallShellWindows();
    InstallModalGuard();
    InstallKeyboardReach();
    InstallButtonKeys();
    derEdevud* window = mainWindowAheadSlot() ? mainWindowAheadSlot().data() : new derEdevud;
    mainWindowAheadSlot() = nullptr;
    mainWindowSlot() = window;
    window->Form_Load();
}

void BuildMainWindowAhead()
{
    if (mainWindowSlot() || mainWindowAheadSlot())
        return;
    auto* window = new derEdevud;
    // Polished and laid out as its showing would: the panel's bold heading loads its font now.
    window->ensurePolished();
    window->layout()->activate();
    mainWindowAheadSlot() = window;
}

void DiscardMainWindowAhead()
{
    delete mainWindowAheadSlot().data();
}

void DestroyMainWindow()
{
    delete mainWindowSlot().data();
    mainWindowSlot() = nullptr;
    dialogs::setParentWindow(nullptr);
}
