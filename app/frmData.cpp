/*
 * Shows one table from two databases side by side, the file's on side 0 and the work database's on
 * side 1, and steps through the cells marked as added or modified. The constructor builds the
 * widgets and loads both grids, and the comparison leaves one array of marks per side. Each side's
 * arrows call search(), which looks through that side's marks from the grid's current cell.
 * Positions are kept in twips and turned into pixels when placed; resizeEvent lays out what moves
 * or grows. The transfer window is disabled while this window stands, and the destructor enables
 * it again.
 */
#include "app/frmData.h"

#include "app/derEdevud.h"
#include "app/frmLoad.h"
#include "app/text_ids.h"
#include "core/dialogs.h"
#include "core/in_front.h"
#include "core/paths.h"
#include "core/wait.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "shellstate/bound_windows.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "transfer/bulk_compare.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>

namespace {

// Holds the one window that stands. It empties itself when the window is destroyed, so
// DataWindow() never gives a dangling pointer.
QPointer<frmData>& windowSlot()
{
    static QPointer<frmData> window;
    return window;
}

constexpr int kTwipsPerInch = 1440;
// The client area at its smallest, in twips; the sides share what the window grows by.
constexpr int kMinWidth = 14010;
constexpr int kMinHeight = 5385;
constexpr int kGridTop = 480;
constexpr int kGridHeightMargin = 570;   // the grids end 90 twips above the bottom
// At the smallest width the file's side runs from 2280 to 6975 and the work side from 7080 to
// 11775. That leaves 2235 twips on the right for the second cross and search frame.
constexpr int kSideWidth = 4695;
constexpr int kLeftOfFile = 2280;
constexpr int kLeftOfWork = 7080;
constexpr int kTextTop = 120;
constexpr int kTextHeight = 270;
constexpr int kArrowSize = 255;

struct Place {
    int left, top, width, height;
};

// The arrows of a side as a cross, and its search frame; side 1 counts from the right edge.
constexpr Place kUpOfFile = {1680, 120, kArrowSize, kArrowSize};
constexpr Place kLeftArrowOfFile = {1440, 360, kArrowSize, kArrowSize};
constexpr Place kRightArrowOfFile = {1920, 360, kArrowSize, kArrowSize};
constexpr Place kDownOfFile = {1680, 600, kArrowSize, kArrowSize};
constexpr Place kSearchOfFile = {120, 1080, 2055, 1335};
// Distances from the right edge to a control's left side. At width 14010 the up arrow sits at
// 12120 and its neighbours at 11880 and 12360, 240 to either side as in the file's cross.
constexpr int kRightEdgeToUp = 1890;
constexpr int kRightEdgeToLeftArrow = 2130;
constexpr int kRightEdgeToRightArrow = 1650;
constexpr int kRightEdgeToSearch = 2130;

constexpr Place kAddBox = {240, 240, 1200, 255};
constexpr Place kRedSample = {1440, 360, 375, 255};
constexpr Place kModifyBox = {240, 720, 1200, 255};
constexpr Place kBlueSample = {1440, 840, 375, 255};

const QString kWorkDatabase = QStringLiteral("/workdb.mdb");

// The lowest byte of a grid colour is red and the third is blue, the reverse of the style sheet's
// order: 0x0000FF becomes #ff0000. Each part is padded to two digits, as a shorter one would shift
// the others.
QString colorSheet(grid::Color color)
{
    return QStringLiteral("background: #%1%2%3; border: 1px solid gray;")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

} // namespace

// WA_DeleteOnClose matters beyond memory: closing the window must reach the destructor, which
// gives the transfer window back to the user.
frmData::frmData(QWidget* transferWindow, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , transferWindow_(transferWindow)
{
    setObjectName(QStringLiteral("frmData"));
    setAttribute(Qt::WA_DeleteOnClose);
    windowSlot() = this;
    buildWindow();
    load();
}

frmData::~frmData()
{
    if (windowSlot() == this)
        windowSlot() = nullptr;
    if (transferWindow_)
        transferWindow_->setEnabled(true);
}

// At 96 dpi a pixel is 15 twips, so 4695 gives 313 pixels. The horizontal resolution is used for
// heights too, which keeps the proportions.
int frmData::px(int value) const
{
    return qRound(value * logicalDpiX() / double(kTwipsPerInch));
}

// The inverse of px(), for sizes that Qt reports: 934 pixels at 96 dpi are 14010 twips. Rounding
// can leave the result a few twips off the value px() started from.
int frmData::twips(int pixels) const
{
    return qRound(pixels * double(kTwipsPerInch) / logicalDpiX());
}

void frmData::buildWindow()
{
    const auto place = [this](QWidget* widget, const Place& at) {
        widget->setGeometry(px(at.left), px(at.top), px(at.width), px(at.height));
    };
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName2 = new QLineEdit(this);
    txtFileName2->setObjectName(QStringLiteral("txtFileName2"));
    for (QLineEdit* path : {txtFileName, txtFileName2})
        path->setReadOnly(true);
    place(txtFileName, {kLeftOfFile, kTextTop, kSideWidth, kTextHeight});
    place(txtFileName2, {kLeftOfWork, kTextTop, kSideWidth, kTextHeight});
    for (int side = 0; side < 2; ++side)
        buildSide(side);
    // The left cross and search frame never move, so they are placed once here. The grids and the
    // right arrows get their places in resizeEvent, which Qt delivers before the window is first
    // shown.
    place(picUp[0], kUpOfFile);
    place(picLeft[0], kLeftArrowOfFile);
    place(picRight[0], kRightArrowOfFile);
    place(picDown[0], kDownOfFile);
    place(frmSearch[0], kSearchOfFile);
    place(frmSearch[1], {kMinWidth - kRightEdgeToSearch, kSearchOfFile.top, kSearchOfFile.width, kSearchOfFile.height});
    setMinimumSize(px(kMinWidth), px(kMinHeight));
    resize(minimumSize());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmData::buildSide(int side)
{
    const auto place = [this](QWidget* widget, const Place& at) {
        widget->setGeometry(px(at.left), px(at.top), px(at.width), px(at.height));
    };
    const QString index = QString::number(side);
    gridData[side] = new grid::GridModel(this);
    // A single cell until load() reads the table. search() does nothing while either grid has
    // fewer than two rows.
    gridData[side]->setRows(1);
    gridData[side]->setCols(1);
    gridData[side]->setEditable(grid::flexEDNone);
    gridDataView[side] = new grid::GridView(gridData[side], this);
    gridDataView[side]->setObjectName(QStringLiteral("gridData") + index);
    // The found cell stays framed while the focus is on an arrow.
    gridDataView[side]->setCurrentFrameAlwaysShown(true);

    // Ties each arrow button to the member that keeps it and to its search direction, so that one
    // loop builds all four.
    const struct {
        QToolButton** picture;
        const char* name;
        Qt::ArrowType arrow;
        SearchDirection direction;
    } arrows[] = {
        {&picUp[side], "picUp", Qt::UpArrow, SearchDirection::Up},
        {&picLeft[side], "picLeft", Qt::LeftArrow, SearchDirection::Left},
        {&picRight[side], "picRight", Qt::RightArrow, SearchDirection::Right},
        {&picDown[side], "picDown", Qt::DownArrow, SearchDirection::Down},
    };
    for (const auto& arrow : arrows) {
        auto* picture = new QToolButton(this);
        picture->setObjectName(QLatin1String(arrow.name) + index);
        picture->setArrowType(arrow.arrow);
        picture->setFocusPolicy(Qt::NoFocus);
        // Side and direction are captured by value, because the table of arrows is gone when the
        // click comes.
        connect(picture, &QToolButton::clicked, this, [this, side, direction = arrow.direction] { search(side, direction); });
        *arrow.picture = picture;
    }

    frmSearch[side] = new QGroupBox(LoadTitleString(kTextDiffSearchFrame), this);
    frmSearch[side]->setObjectName(QStringLiteral("frmSearch") + index);
    QFont heading(QStringLiteral("Tahoma"), 9);
    heading.setBold(true);
    frmSearch[side]->setFont(heading);
    QFont plain = font();
    plain.setBold(false);   // the frame's heading alone is bold
    chkAdd[side] = new QCheckBox(LoadTitleString(kTextDiffAdded), frmSearch[side]);
    chkAdd[side]->setObjectName(QStringLiteral("chkAdd") + index);
    chkModify[side] = new QCheckBox(LoadTitleString(kTextDiffModified), frmSearch[side]);
    chkModify[side]->setObjectName(QStringLiteral("chkModify") + index);
    picRed[side] = new QLabel(frmSearch[side]);
    picRed[side]->setObjectName(QStringLiteral("picRed") + index);
    picRed[side]->setStyleSheet(colorSheet(kColorAdded));
    picBlue[side] = new QLabel(frmSearch[side]);
    picBlue[side]->setObjectName(QStringLiteral("picBlue") + index);
    picBlue[side]->setStyleSheet(colorSheet(kColorModified));
    // The check boxes would otherwise inherit the bold heading font from the frame they lie in.
    for (QWidget* member : {static_cast<QWidget*>(chkAdd[side]), static_cast<QWidget*>(chkModify[side])})
        member->setFont(plain);
    // These four are children of the search frame, so their places count from its corner and they
    // move along when resizeEvent moves it.
    place(chkAdd[side], kAddBox);
    place(chkModify[side], kModifyBox);
    place(picRed[side], kRedSample);
    place(picBlue[side], kBlueSample);
}

void frmData::load()
{
    setWindowTitle(LoadTitleString(kTextDiffTitle).arg(gnDiffMmc));
    txtFileName->setText(gsDbPath);
    txtFileName2->setText(dbDir() + kWorkDatabase);
    // The order of both copies comes from the work database's fields.
    const QString sql = gdbWork && gdbSheetInfo ? MakeSQL(gnDiffMmc) : QString();
    const QString paths[2] = {txtFileName->text(), txtFileName2->text()};
    // Both sides are read with the same query, which gives them the same columns in the same
    // order. Paths that couldn't be read are only collected here; ShowDataWindow reports them once
    // the window is up.
    for (int side = 0; side < 2; ++side) {
        gridData[side]->setRedraw(false);
        if (LoadComparedTable(*gridData[side], paths[side], sql) != 0)
            msUnreadPaths << paths[side];
        gridData[side]->setRedraw(true);
    }
    // Needs both tables loaded, as it compares one with the other and fills the marks that
    // search() reads.
    FillComparisonGrids(gnDiffMmc, *gridData[0], *gridData[1], mabFileMarks, mabWorkMarks, yieldOnce);
    for (int side = 0; side < 2; ++side) {
        // With both kinds checked, the first search stops at an added or a modified cell alike.
        chkAdd[side]->setChecked(true);
        chkModify[side]->setChecked(true);
    }
}

void frmData::search(int side, SearchDirection direction)
{
    // A grid with only row 0 has no data to search. One such grid blocks the arrows of both sides.
    if (gridData[0]->Rows() < 2 || gridData[1]->Rows() < 2)
        return;
    const bool added = chkAdd[side]->isChecked();
    const bool modified = chkModify[side]->isChecked();
    if (!added && !modified) {
        dialogs::msgBox(LoadTitleString(kTextDiffNoOption), dialogs::OKOnly);
        return;
    }
    grid::GridModel& shown = *gridData[side];
    // The marks must belong to the grid shown on the same side. A grid of 21 rows and 9 columns
    // passes 8 and 20 along with its current cell, and the found row and column are used as grid
    // coordinates unchanged.
    const std::vector<std::uint8_t>& marks = side == 0 ? mabFileMarks : mabWorkMarks;
    const std::optional<TGridCell> found = FindMarkedCell(marks, shown.Cols() - 1, shown.Rows() - 1,
                                                          {shown.Row(), shown.Col()}, direction, added, modified);
    if (!found) {
        dialogs::msgBox(LoadTitleString(kTextDiffNotFound), dialogs::OKOnly);
        return;
    }
    // The found cell becomes the current one, so the next click searches on from there. When
    // nothing is found the selection stays where it was.
    shown.Select(found->Row, found->Col);
    shown.ShowCell(found->Row, found->Col);
}

void frmData::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The limits keep the surplus below from going negative, for instance when the conversion from
    // pixels rounds down. Everything is worked out from the full size, so repeated resizing adds
    // up no rounding errors.
    const int width = std::max(twips(event->size().width()), kMinWidth);
    const int height = std::max(twips(event->size().height()), kMinHeight);
    // Each side takes half the surplus. At width 15010 both sides are 5195 wide and the work side
    // starts at 7580; the file's side ends at 7475, so the gap of 105 stays.
    const int sideWidth = (width - kMinWidth) / 2 + kSideWidth;
    const int gridHeight = height - kGridHeightMargin;
    const int leftOfWork = (width - kMinWidth) / 2 + kLeftOfWork;
    const auto place = [this](QWidget* widget, int left, int top, int w, int h) {
        widget->setGeometry(px(left), px(top), px(w), px(h));
    };
    place(gridDataView[0], kLeftOfFile, kGridTop, sideWidth, gridHeight);
    place(txtFileName, kLeftOfFile, kTextTop, sideWidth, kTextHeight);
    place(gridDataView[1], leftOfWork, kGridTop, sideWidth, gridHeight);
    place(txtFileName2, leftOfWork, kTextTop, sideWidth, kTextHeight);
    // The right-hand controls keep their distance from the right edge: at width 15010 the up and
    // down arrows move to 13120.
    place(picUp[1], width - kRightEdgeToUp, kUpOfFile.top, kArrowSize, kArrowSize);
    place(picDown[1], width - kRightEdgeToUp, kDownOfFile.top, kArrowSize, kArrowSize);
    place(picLeft[1], width - kRightEdgeToLeftArrow, kLeftArrowOfFile.top, kArrowSize, kArrowSize);
    place(picRight[1], width - kRightEdgeToRightArrow, kRightArrowOfFile.top, kArrowSize, kArrowSize);
    place(frmSearch[1], width - kRightEdgeToSearch, kSearchOfFile.top, kSearchOfFile.width, kSearchOfFile.height);
}

void ShowDataWindow(QWidget* transferWindow)
{
    // The old window goes first, because its destructor enables its transfer window; deleted after
    // the next step, it would undo the disabling.
    delete DataWindow();
    if (transferWindow)
        transferWindow->setEnabled(false);
    auto* window = new frmData(transferWindow, MainWindow());
    BindToFile(window);
    ShowInFront(window);
    // The messages wait until the window is shown, so the user sees which comparison they belong
    // to.
    for (const QString& path : window->UnreadPaths())
        dialogs::msgBox(LoadTitleString(kTextTableNotRead) + QStringLiteral("\n") + path,
                        dialogs::OKOnly | dialogs::Exclamation);
}

frmData* DataWindow()
{
    return windowSlot().data();
}
