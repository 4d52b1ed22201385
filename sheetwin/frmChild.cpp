#include "sheetwin/frmChild.h"

#include "core/vb.h"
#include "core/wait.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "link/session_events.h"
#include "sheetdef/cards.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/sheet_reading.h"
#include "sheetdef/station_rows.h"
#include "sheetwin/clipboard_commands.h"
#include "sheetwin/edit_events.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/grid_colors.h"
#include "sheetwin/mouse_wheel.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheet_commands.h"
#include "sheetwin/sheet_setup.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "sheetwin/spare_selectors.h"
#include "sheetwin/toolbar_icons.h"
#include "shellstate/bound_windows.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <vector>

// The hint lines show it bold.
QFont SheetFont()
{
    return QFont(QStringLiteral("MS Sans Serif"), 10);
}

namespace {

using namespace sheetwin_text;

constexpr QSize kToolbarIconSize(24, 24);

// Places and sizes of the design, in twips.
constexpr int kWindowWidth = 11670;
constexpr int kWindowHeight = 8595;
constexpr int kToolbarHeight = 645;
constexpr int kSelectorRowHeight = 480;
constexpr int kGridAreaTop = 1125;
// Arranged side by side or one above the other, a sheet keeps its toolbar, its tenant
// selector and a few grid rows in sight.
constexpr int kMinWindowWidth = 5100;
constexpr int kMinWindowHeight = 3600;
// Overlapped by others, a sheet shows at least its first toolbar buttons and the start of its
// grid's first columns.
constexpr int kCornerWidth = 1500;
constexpr int kTitleTop = 120;
constexpr int kTitleGap = 120;
// The grid's margin at the window's left edge; it keeps the same margin at the right and the
// bottom edge.
constexpr int kGridLeft = 90;
constexpr int kGridTop = 315;
// The selector row: a caption as wide as its text, its selector close behind it, the next
// caption a gap further on.
constexpr int kCaptionToSelector = 90;
constexpr int kSelectorToCaption = 195;
constexpr int kTenantSelectorWidth = 705;   // the least width of a selector

int pixels(const QWidget* widget, int twips)
{
    return twips * widget->logicalDpiX() / 1440;
}

void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(pixels(control, left), pixels(control, top), pixels(control, width),
                         pixels(control, height));
}

// The caption keeps its whole text; where the window leaves it too little room it shows ending
// in "...".
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect room = contentsRect();
        style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, room.width()), foregroundRole());
    }
};

// Red bold text on cyan, in colours and a font of its own: a style sheet would put every
// control of the window under the slower style sheet style.
template <typename Label = QLabel>
QLabel* hintStyleLabel(QWidget* parent)
{
    auto* label = new Label(parent);
    QPalette colors;
    colors.setColor(QPalette::Window, Qt::cyan);
    colors.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(colors);
    label->setAutoFillBackground(true);
    QFont bold;
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The grey room of the grid; its controls keep their own colours. It paints all of itself, so
// that nothing behind it (the sheet area's background) is painted first.
class GridRoom : public QWidget {
public:
    explicit GridRoom(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    }
};

void applyDisplayColors(grid::GridModel& grid)
{
    SetGridColors(grid, {gnFixedBackColor, gnFixedForeColor, gnFieldBackColor, gnFieldForeColor,
                         gnAlternateBackColor});
}

// Tool-tip ids of the command positions, in toolbar order.
constexpr int kCommandPositions[] = {kCmdSave, kCmdPrint, kCmdCut, kCmdCopy, kCmdPaste, kCmdFind,
                                     kCmdPrevious, kCmdNext, kCmdHelp, kCmdClose, kCmdReload, kCmdRepeat};

// The next window's selectors are made this long after a sheet window's toolbar first drew.
constexpr int kSpareSelectorsAfterMs = 200;

// The tool-tip id of a command position; 0 for a separator.
int toolTipOf(int position)
{
    const auto command = std::find(std::begin(kCommandPositions), std::end(kCommandPositions), position);
    return command == std::end(kCommandPositions) ? 0 : kFirstToolTip + int(command - std::begin(kCommandPositions));
}

std::unique_ptr<ChildToolbar> makeToolbar(QWidget* parent)
{
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(QStringLiteral("tbrChild"));
    toolbar->setIconSize(kToolbarIconSize);
    return std::make_unique<ChildToolbar>(toolbar, [](int position, QAction& button) {
        const int tag = toolTipOf(position);
        if (tag == 0)
            return;
        button.setProperty("Tag", QString::number(tag));
        button.setIcon(ToolbarIcon(position));
        button.setToolTip(LoadTitleString(std::int16_t(tag)));
    });
}

void prepareSpareSelectors()
{
    PrepareSpareSelectors(SheetFont());
}

// Makes the next window's selectors ahead a while after the window's toolbar first drew: made
// sooner, they would delay the drawing of the window as it opens.
class PrepareAfterDrawing : public QObject {
public:
    explicit PrepareAfterDrawing(QWidget* toolbar)
        : QObject(toolbar)
    {
        toolbar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(timing::scaled(kSpareSelectorsAfterMs), qApp, prepareSpareSelectors);
            deleteLater();
        }
        return false;
    }
};

bool isHelpKey(const QEvent& event)
{
    const QEvent::Type type = event.type();
    return (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
           && static_cast<const QKeyEvent&>(event).key() == Qt::Key_F1;
}

// The control keys that run the sheet's commands (Form_KeyPress).
bool isSheetControlKey(const QKeyEvent& key)
{
    constexpr int kCommandKeys[] = {Qt::Key_C, Qt::Key_F, Qt::Key_P, Qt::Key_R, Qt::Key_S, Qt::Key_V, Qt::Key_X};
    return (key.modifiers() & Qt::ControlModifier)
           && std::find(std::begin(kCommandKeys), std::end(kCommandKeys), key.key()) != std::end(kCommandKeys);
}

// The sheet whose values the shared values of the active sheet hold; none while a print of the
// file draws its own sheets through them.
QPointer<frmChild>& stateOwner()
{
    static QPointer<frmChild> owner;
    return owner;
}

} // namespace

frmChild::frmChild(QWidget* parent)
    : QWidget(parent)
{
    buildControls();
    connectGridEvents();
    installWheel();
    initialize();
    if (QMdiArea* sheetArea = Windows().sheetArea())
        connect(sheetArea, &QMdiArea::subWindowActivated, this, &frmChild::followActivation);
}

// The active sheet shows its current cells also while a dialog over it (Find, a message) or
// the tree holds the focus; the other sheets show theirs only when focused. A null child means
// the main window lost its activation: the active sheet stays the one it was.
void frmChild::followActivation(QMdiSubWindow* child)
{
    if (!child || unloading_)
        return;
    const bool active = child->widget() == this;
    grdFormView_->setCurrentFrameAlwaysShown(active);
    grdTollView_->setCurrentFrameAlwaysShown(active);
    if (!active)
        return;
    // Activation comes again after every box over the window: only a sheet that takes the
    // shared values back from another enters its current cell anew.
    if (stateOwner() != this)
        MakeEditStateCurrent();
    Form_Activate();
    // A new sheet takes the keys in its grid; later it gets back the control that had them.
    if (!focusWidget())
        grdFormView_->setFocus();
}

// The shared values mean the active sheet: the sheet that leaves them keeps its own, so that a
// sheet left modified behind another one still asks its save question when it closes, and its
// slot table, key pages and sort column stay what it drew and typed.
bool frmChild::takeSharedState()
{
    frmChild* owner = stateOwner();
    if (owner == this)
        return false;
    if (owner && !owner->unloading_)
        owner->kept_ = KeptSheetState::ofActiveSheet();
    kept_.makeShared();
    stateOwner() = this;
    return true;
}

void frmChild::enterCurrentCell(const grid::GridModel& grid)
{
    const int row = grid.Row();
    const int col = grid.Col();
    const bool dataCell = row >= grid.FixedRows() && row < grid.Rows() && col >= grid.FixedCols() && col < grid.Cols();
    gsCellTextBefore = dataCell ? CellText(grid, row, col) : QString();
    gsChosenValue.clear();
    gbEditAccepted = -1;
}

void frmChild::MakeEditStateCurrent()
{
    takeSharedState();
    gobjSheetHost = this;
    enterCurrentCell(FocusedGrid() == grdToll_ ? *grdToll_ : *grdForm_);
}

std::int16_t frmChild::Modified() const
{
    return stateOwner() == this ? gbSheetModified : kept_.modified;
}

std::int16_t frmChild::Uploaded() const
{
    return stateOwner() == this ? gbSheetUploaded : kept_.uploaded;
}

void KeepingSheetStates(const std::function<void()>& work)
{
    if (frmChild* owner = stateOwner(); owner && !owner->unloading_)
        owner->kept_ = KeptSheetState::ofActiveSheet();
    stateOwner() = nullptr;
    work();
    if (frmChild* sheet = ActiveSheetWindow())
        sheet->MakeEditStateCurrent();
}

frmChild::~frmChild()
{
    ForgetReadingOf(*this);
    if (gobjSheetHost == this)
        gobjSheetHost = nullptr;
}

void frmChild::buildControls()
{
    setFont(SheetFont());
    resize(pixels(this, kWindowWidth), pixels(this, kWindowHeight));

    tbrChild_ = makeToolbar(this);
    QToolBar* toolbar = tbrChild_->widget();
    new PrepareAfterDrawing(toolbar);
    tbrChild_->setClickHandler([this](int position) { tbrChild_ButtonClick(position); });

    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    lblTenant_ = std::make_unique<WindowLabel>(new QLabel(picture1));
    lblTenant_->widget()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblTenant_->widget(), 0, 90, 1170, 285);   // right-aligned: a long caption takes the margin
    cboTenant_ = std::make_unique<WindowCombo>(TakeSelector(picture1), this);
    place(cboTenant_->widget(), 1305, 45, kTenantSelectorWidth, 360);
    lblGroup_ = std::make_unique<WindowLabel>(new QLabel(picture1));
    lblGroup_->widget()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblGroup_->widget(), 2205, 75, 2205, 300);
    cboGroup_ = std::make_unique<WindowCombo>(TakeSelector(picture1), this);
    place(cboGroup_->widget(), 4500, 45, 2895, 360);
    lblTitle_ = std::make_unique<WindowLabel>(hintStyleLabel<CaptionLabel>(picture1));
    lblTitle_->widget()->move(0, pixels(this, kTitleTop));

    txtMmc_ = std::make_unique<WindowText>();
    auto hiddenLabel = [picture1] {
        auto* label = new QLabel(picture1);
        label->hide();
        return label;
    };
    lblIndex1_ = std::make_unique<WindowLabel>(hiddenLabel());
    lblIndex2_ = std::make_unique<WindowLabel>(hiddenLabel());

    auto* picBottom = new GridRoom(this);
    picBottom->setObjectName(QStringLiteral("picBottom"));
    lblInfo_ = std::make_unique<WindowLabel>(hintStyleLabel(picBottom));
    place(lblInfo_->widget(), 60, 0, 11475, 285);
    lblInfo_->widget()->hide();

    grdForm_ = new grid::GridModel(this);
    grdForm_->setObjectName(QStringLiteral("grdForm"));
    grdToll_ = new grid::GridModel(this);
    grdToll_->setObjectName(QStringLiteral("grdToll"));
    grdFormView_ = new grid::GridView(grdForm_, picBottom);
    place(grdFormView_, kGridLeft, kGridTop, 3075, 3045);
    grdTollView_ = new grid::GridView(grdToll_, picBottom);
    place(grdTollView_, 5820, 300, 4845, 5895);
    grdToll_->setVisible(false);

    toolbar->setGeometry(0, 0, width(), pixels(this, kToolbarHeight));
    picture1->setGeometry(0, pixels(this, kToolbarHeight), width(), pixels(this, kSelectorRowHeight));
    picBottom->setGeometry(0, pixels(this, kGridAreaTop), width(), pixels(this, 16000));

    // A choice in a selector is a command of the window: it may ask the system for the chosen page.
    cboGroup_->setChosenHandler([this] {
        const SessionRoutine routine;
        cboGroup_Click();
    });
    cboTenant_->setChosenHandler([this] {
        const SessionRoutine routine;
        cboTenant_Click();
    });
    // The window sees every key of its controls first (of the selectors' line edits too).
    for (QWidget* control : {static_cast<QWidget*>(grdFormView_), static_cast<QWidget*>(grdTollView_)})
        control->installEventFilter(this);
}

void frmChild::connectGridEvents()
{
    using grid::GridModel;
    connect(grdForm_, &GridModel::EnterCell, this, [this] { OnCellEntered(*this); });
    connect(grdForm_, &GridModel::RowColChange, this, [this] { OnCurrentCellChanged(*this); });
    connect(grdForm_, &GridModel::Click, this, [this] { OnCellActivated(*this); });
    connect(grdForm_, &GridModel::KeyDown, this, [this](int& key, int shift) { OnKeyDown(*this, key, shift); });
    connect(grdForm_, &GridModel::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { OnBeforeEdit(*this, row, col, cancel); });
    connect(grdForm_, &GridModel::KeyPressEdit, this,
            [this](int row, int col, int& key) { OnKeyPressEdit(*this, row, col, key); });
    connect(grdForm_, &GridModel::AfterEdit, this, [this](int row, int col) { OnAfterEdit(*this, row, col); });

    connect(grdToll_, &GridModel::EnterCell, this, [this] { OnTollCellEntered(*this); });
    connect(grdToll_, &GridModel::Click, this, [this] { OnTollCellActivated(*this); });
    connect(grdToll_, &GridModel::KeyDown, this, [this](int& key, int shift) { OnTollKeyDown(*this, key, shift); });
    connect(grdToll_, &GridModel::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { OnTollBeforeEdit(*this, row, col, cancel); });
    connect(grdToll_, &GridModel::KeyPressEdit, this,
            [this](int row, int col, int& key) { OnTollKeyPressEdit(*this, row, col, key); });
    connect(grdToll_, &GridModel::AfterEdit, this, [this](int row, int col) { OnTollAfterEdit(*this, row, col); });
}

void frmChild::installWheel()
{
    if (!MouseWheelEnabled())
        return;
    grdFormView_->setWheelScrolls(false);
    grdTollView_->setWheelScrolls(false);
    for (grid::GridView* view : {grdFormView_, grdTollView_})
        connect(view, &grid::GridView::wheelTurned, this, [this](int delta) { MouseWheel(0, delta, 0, 0); });
}

void frmChild::initialize()
{
    grdForm_->setVisible(false);
    applyDisplayColors(*grdForm_);
    sizeGrid();
    applyDisplayColors(*grdToll_);
    // A sheet read from the file opens in a moment: the progress window only for a slow one.
    Windows().showProgressIfSlow(LoadTitleString(kProgressOpening), LoadTitleString(kProgressReading));

    takeSharedState();   // a new sheet starts unmodified, with nothing drawn
    mnSlotIndex = 0;
    lblIndex1_->setCaption(QStringLiteral("0"));
    lblIndex2_->setCaption(QStringLiteral("0"));

    const double selected = gsSelectedItem.isEmpty() ? -1 : vb::Val(gsSelectedItem);
    const bool forItem = selected >= 0 && selected < double(gaMenuItems.size());
    int mmc = 0;
    if (forItem) {
        const TMenuItem& entry = gaMenuItems[std::size_t(selected)];
        mmc = entry.MmcNo;
        txtMmc_->setText(QString::number(mmc));
        const QString caption = SheetCaption(entry);
        setWindowTitle(caption);
        lblTitle_->setCaption(caption);
        gobjSheetHost = this;
        // A sub-code of the MMC 709 sheet opens on its own page, so that the fill and the save
        // agree on the rows of the page.
        const std::int16_t page = pageOfSubCode(mmc);
        lblIndex2_->setCaption(QString::number(page));
        DrawSheet(std::int16_t(mmc), 0, page);
        rememberShownSlice();
        ApplyToolbarRules(*this, mmc);
        ShowCurrentCell();
        MakeEditStateCurrent();
    }
    EmptyClipboard();
    ApplyHintAndTenant(*this, mmc);
    cboTenant_->editableUnlessHidden();
    cboGroup_->editableUnlessHidden();
    fitSelectors();
    fitTitle();
}

// The selectors shown, left to right: the group caption as wide as its text right behind the
// tenant selector, each selector as wide as its longest entry, so that a narrow window still
// shows them whole (its least width holds them). Sized before the window first shows, they draw
// once.
void frmChild::fitSelectors()
{
    cboTenant_->fitToEntries();
    cboGroup_->fitToEntries();
    const QComboBox* tenant = cboTenant_->widget();
    QLabel* caption = lblGroup_->widget();
    const int left = tenant->isHidden() ? pixels(this, kGridLeft) : roomRight(*tenant) + pixels(this, kSelectorToCaption);
    caption->setGeometry(left, caption->y(), caption->sizeHint().width(), caption->height());
    QComboBox* group = cboGroup_->widget();
    group->move(caption->geometry().right() + 1 + pixels(this, kCaptionToSelector), group->y());
}

// A selector narrower than the least selector width takes that room all the same: what stands
// right of it stands as beside a box of that width.
int frmChild::roomRight(const QWidget& selector) const
{
    return selector.x() + std::max(pixels(this, kTenantSelectorWidth), selector.width());
}

// The right edge of the room of the last selector shown; 0 when none shows.
int frmChild::selectorsRight() const
{
    for (const QWidget* selector : {cboGroup_->widget(), cboTenant_->widget()})
        if (!selector->isHidden())
            return roomRight(*selector);
    return 0;
}

// The caption stands right of the selectors that show and reaches at most to the window's
// right edge; cut short, it shows whole as its tool tip.
void frmChild::fitTitle()
{
    QLabel* title = lblTitle_->widget();
    const int left = selectorsRight() + pixels(this, kTitleGap);
    const int room = std::max(0, width() - left - pixels(this, kTitleGap));
    const QSize whole = title->sizeHint();
    title->setGeometry(left, title->y(), std::min(whole.width(), room), whole.height());
    title->setToolTip(whole.width() > room ? title->text() : QString());
}

grid::GridModel& frmChild::grdForm()
{
    return *grdForm_;
}

grid::GridModel& frmChild::grdToll()
{
    return *grdToll_;
}

std::int16_t frmChild::MmcNumber() const
{
    return vb::CInt(vb::Val(txtMmc_->Text()));
}

std::int16_t frmChild::Index1() const
{
    return vb::CInt(vb::Val(lblIndex1_->Caption()));
}

std::int16_t frmChild::Index2() const
{
    return vb::CInt(vb::Val(lblIndex2_->Caption()));
}

QSize frmChild::ArrangedMinimum() const
{
    const int selectors = selectorsRight() + pixels(this, kGridLeft);
    return {std::max(pixels(this, kMinWindowWidth), selectors), pixels(this, kMinWindowHeight)};
}

QSize frmChild::ArrangedCorner() const
{
    const int lastRow = std::min(grdForm_->FixedRows(), grdForm_->Rows() - 1);
    int rows = 0;
    for (int row = 0; row <= lastRow; ++row)
        rows += grdForm_->shownRowHeight(row);
    const int bottom = grdFormView_->mapTo(this, QPoint()).y() + grdFormView_->frameWidth()
                       + grdFormView_->twipsToPixelsY(rows);
    return {pixels(this, kCornerWidth), bottom};
}

void frmChild::ShowCurrentCell()
{
    grid::GridModel& grid = *grdForm_;
    const auto shownRow = [&grid](int row) {
        return row >= grid.FixedRows() && row < grid.Rows() && grid.shownRowHeight(row) > 0;
    };
    const auto shownCol = [&grid](int col) {
        return col >= grid.FixedCols() && col < grid.Cols() && grid.shownColWidth(col) > 0;
    };
    if (!shownRow(grid.Row()) || !shownCol(grid.Col())) {
        int row = grid.FixedRows();
        while (row < grid.Rows() && !shownRow(row))
            ++row;
        int col = grid.FixedCols();
        while (col < grid.Cols() && !shownCol(col))
            ++col;
        if (row == grid.Rows() || col == grid.Cols())
            return;
        grid.Select(row, col);
    }
    grid.ShowCell(grid.Row(), grid.Col());
}

void frmChild::Form_Activate()
{
    gobjSheetHost = this;
}

void frmChild::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (tbrChild_) {
        tbrChild_->widget()->resize(width(), tbrChild_->widget()->height());
        if (QWidget* picture1 = findChild<QWidget*>(QStringLiteral("Picture1")))
            picture1->resize(width(), picture1->height());
        if (QWidget* picBottom = findChild<QWidget*>(QStringLiteral("picBottom")))
            picBottom->resize(width(), picBottom->height());
    }
    sizeGrid();
    if (lblTitle_)
        fitTitle();
}

// The grid fills the window, keeping its left margin at the right and the bottom edge.
void frmChild::sizeGrid()
{
    if (!grdFormView_)
        return;
    const int margin = grdFormView_->x();
    const int top = grdFormView_->parentWidget()->y() + grdFormView_->y();
    grdFormView_->resize(std::max(width() - 2 * margin, 0), std::max(height() - top - margin, 0));
}

void frmChild::MouseWheel(int, int delta, int, int)
{
    grid::GridModel& grid = *grdForm_;
    if (grid.Rows() == grid.FixedRows())
        return;
    int row = grid.Row();
    if (delta > 0)
        row = row - 10 > grid.FixedRows() ? row - 10 : grid.FixedRows();
    else
        row = row + 10 < grid.Rows() ? row + 10 : grid.Rows() - 1;
    grid.setRow(row);
    if (!grid.RowIsVisible(row))
        grid.setTopRow(row);
}

void frmChild::Form_KeyPress(int keyAscii)
{
    switch (keyAscii) {
    case 3: ExcutetbrChildFunction(kCmdCopy); break;
    case 6: ExcutetbrChildFunction(kCmdFind); break;
    case 16: ExcutetbrChildFunction(kCmdPrint); break;
    case 18: ExcutetbrChildFunction(kCmdRepeat); break;
    case 19: ExcutetbrChildFunction(kCmdSave); break;
    case 22: ExcutetbrChildFunction(kCmdPaste); break;
    case 24: ExcutetbrChildFunction(kCmdCut); break;
    default: break;
    }
}

void frmChild::tbrChild_ButtonClick(int position)
{
    ExcutetbrChildFunction(position);
}

// Every command of the sheet window (its toolbar, its keys, its close box) comes here.
void frmChild::ExcutetbrChildFunction(int index)
{
    const SessionRoutine routine;
    RunSheetCommand(*this, index);
}

grid::GridModel* frmChild::FocusedGrid() const
{
    const QWidget* focused = focusWidget();
    if (!focused)
        return nullptr;
    if (focused == grdFormView_ || grdFormView_->isAncestorOf(focused))
        return grdForm_;
    if (focused == grdTollView_ || grdTollView_->isAncestorOf(focused))
        return grdToll_;
    return nullptr;
}

void frmChild::Unload()
{
    if (unloading_)
        return;
    unloading_ = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

bool frmChild::IsUnloading() const
{
    return unloading_;
}

void frmChild::closeEvent(QCloseEvent* event)
{
    if (!unloading_ && !property("closedByProgram").toBool()) {
        // The close box (or Ctrl+F4): the Close command decides, with its save question.
        event->ignore();
        QTimer::singleShot(0, this, [this] {
            if (QMdiArea* sheetArea = Windows().sheetArea())
                sheetArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(parentWidget()));
            ExcutetbrChildFunction(kCmdClose);
        });
        return;
    }
    unloading_ = true;
    if (gnOpenSheets > 0)
        --gnOpenSheets;
    if (gobjSheetHost == this)
        gobjSheetHost = nullptr;
    event->accept();
    CloseWindowsOfSheet(this);
    Windows().sheetWindowClosed();
}

// F1 shows the sheet's help whatever control of the sheet has the focus. The main grid runs it
// from its KeyDown; an open cell editor, a selector or the port grid pass the key on to here.
bool frmChild::event(QEvent* event)
{
    if (!isHelpKey(*event))
        return QWidget::event(event);
    event->accept();
    if (event->type() == QEvent::KeyPress && focusWidget() != grdFormView_)
        ExcutetbrChildFunction(kCmdHelp);
    return true;
}

bool frmChild::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A click or Tab into the other grid of the sheet: an edit of its current cell (which the
    // grid does not enter again) starts from that cell's text. Focus coming back after a box or
    // a closed editor changes nothing.
    if (type == QEvent::FocusIn && stateOwner() == this) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            enterCurrentCell(watched == grdTollView_ ? *grdToll_ : *grdForm_);
    }
    // The grid keeps a key that its open editor passes on.
    if (watched == grdFormView_ && type == QEvent::KeyPress && isHelpKey(*event) && grdForm_->isEditing()) {
        ExcutetbrChildFunction(kCmdHelp);
        return true;
    }
    // Inside the sheet its own control keys win over the main window's shortcuts: Ctrl+P prints
    // the sheet rather than running File / Print, F1 in the grid shows the sheet's help rather
    // than the contents.
    if (type == QEvent::ShortcutOverride
        && (isSheetControlKey(*static_cast<QKeyEvent*>(event))
            || (watched == grdFormView_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1))) {
        event->accept();
        return false;
    }
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == cboGroup_->widget()->lineEdit())
            cboGroup_KeyDown(key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? 13 : key->key(),
                             int(key->modifiers() >> 25));
        if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
            const QPointer<QObject> receiver(watched);
            const QPointer<frmChild> self(this);
            Form_KeyPress(key->key() - Qt::Key_A + 1);
            // The command may have closed the sheet (the system ended the session during a
            // save): the key goes no further, to widgets that are gone or going.
            if (!receiver || !self || self->unloading_)
                return true;
        }
    }
    return false;
}

frmChild* ActiveSheetWindow()
{
    auto* sheet = qobject_cast<frmChild*>(Windows().activeForm());
    return sheet && !sheet->IsUnloading() ? sheet : nullptr;
}

std::vector<frmChild*> OpenSheetWindows()
{
    std::vector<frmChild*> sheets;
    if (QMdiArea* sheetArea = Windows().sheetArea()) {
        for (QMdiSubWindow* frame : sheetArea->subWindowList(QMdiArea::CreationOrder)) {
            auto* sheet = qobject_cast<frmChild*>(frame->widget());
            if (sheet && !sheet->IsUnloading())
                sheets.push_back(sheet);
        }
    }
    return sheets;
}

QString SheetCaption(const TMenuItem& entry)
{
    const QString group = LoadTitleString(std::int16_t(kTreeGroupBase + entry.MmcGroup));
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcNo == entry.MmcNo)
            return group + QStringLiteral(" -> ") + item.Text;
    }
    return group;
}

QFont SelectorFont()
{
    return SheetFont().resolve(QApplication::font("QComboBox"));
}

void PrepareSheetWindows()
{
    PreloadSheetDefinitions();
    // Drawn ahead, once for every sheet window, and as a disabled button shows them.
    for (const int position : kCommandPositions)
        ToolbarIcon(position).pixmap(kToolbarIconSize, QIcon::Disabled);
    prepareSpareSelectors();
}
