/*
 * Lets the user tick the MMCs for a bulk upload or download and hands the list to the transfer.
 * The full list lives in matEntries, while the grid shows one hundred of it at a time and holds
 * the ticks changed since it was filled. Those ticks have to be written back before the grid is
 * refilled or the list is used, or they are lost. gnTransferMode decides the list and the
 * captions, so it must be set before the window is built. Either button closes the window first
 * and then runs or cancels the transfer.
 */
#include "app/frmSelectItem.h"

#include "app/bulk_transfer.h"
#include "app/derEdevud.h"
#include "app/text_ids.h"
#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "transfer/transfer_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {

// Written for a ticked entry, 0 for an unticked one. When the grid is filled, every value but 0
// shows as ticked.
constexpr std::uint8_t kChosen = 255;
constexpr int kIndexCol = 0;
constexpr int kKeyCol = 1;
constexpr int kTextCol = 2;
constexpr int kTickCol = 3;
constexpr int kLastHundredSuper = 900;
constexpr int kLastHundredAdmin = 700;
constexpr int kGridRowsShown = 16;
constexpr int kNameColumnWidth = 3700;   // twips
constexpr int kTwipsPerInch = 1440;

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

} // namespace

frmSelectItem::frmSelectItem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSelectItem"));
    setModal(true);
    buildWindow();
    load();
}

void frmSelectItem::buildWindow()
{
    lblKinds = new QLabel(this);
    lblKinds->setObjectName(QStringLiteral("lblKinds"));
    lblKinds->setProperty("Tag", QStringLiteral("431"));
    cboKinds = new QComboBox(this);
    cboKinds->setObjectName(QStringLiteral("cboKinds"));
    lblKinds->setBuddy(cboKinds);
    chkAll = new QCheckBox(this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setProperty("Tag", QStringLiteral("432"));
    chkUpload = new QCheckBox(this);
    chkUpload->setObjectName(QStringLiteral("chkUpload"));
    chkUpload->setProperty("Tag", QStringLiteral("438"));
    grdMMC = new grid::GridModel(this);
    grdMMCView = new grid::GridView(grdMMC, this);
    grdMMCView->setObjectName(QStringLiteral("grdMMC"));
    // The focus is lost by the view and not by the model, so the filter sits on the view to catch
    // the moment when the ticks have to be stored.
    grdMMCView->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        cmdButton[i]->setAutoDefault(false);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    cmdButton[1]->setProperty("Tag", QStringLiteral("435"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblKinds);
    top->addWidget(cboKinds);
    top->addStretch();
    top->addWidget(chkAll);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkUpload);
    buttons->addStretch();
    buttons->addWidget(cmdButton[0]);
    buttons->addWidget(cmdButton[1]);
    auto* layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0);
    layout->addWidget(grdMMCView, 1, 0);
    layout->addLayout(buttons, 2, 0);

    // currentIndexChanged also fires when code changes the box, which is why load() blocks it. The
    // check boxes use clicked, which setChecked() does not emit, so load() can set them without
    // running their handlers.
    connect(cboKinds, &QComboBox::currentIndexChanged, this, [this] { cboKinds_Click(); });
    connect(chkAll, &QCheckBox::clicked, this, [this] { chkAll_Click(); });
    connect(chkUpload, &QCheckBox::clicked, this, [this] { chkUpload_Click(); });
    connect(grdMMC, &grid::GridModel::Click, this, &frmSelectItem::grdMMC_Click);
    // Moving to a cell by keyboard has to switch editing on or off just as a click does, so both
    // signals share one handler.
    connect(grdMMC, &grid::GridModel::EnterCell, this, &frmSelectItem::grdMMC_Click);
}

void frmSelectItem::load()
{
    setWindowTitle(text(430));
    // This button has no Tag because its caption depends on the mode: mode 1 gives text 433.
    cmdButton[0]->setText(text(432 + gnTransferMode));
    TranslateCaptions(this);
    const bool upload = gnTransferMode == 1;
    chkUpload->setEnabled(upload);
    chkUpload->setChecked(false);
    // The flag is global and may be left from an earlier upload, so it is cleared to agree with
    // the unticked box.
    gbVerifyAfterUpload = 0;
    // The list has to be read before layOutGrid(), which measures its titles for the name column.
    // An exception here leaves the constructor and is caught in ShowSelectItemWindow().
    BuildMenuItemList(upload ? kMenuUpload : kMenuDownload, matEntries);
    layOutGrid();
    // The first item added to an empty combo box becomes current and would fill the grid through
    // cboKinds_Click(); blocked, the grid is filled once, below.
    const QSignalBlocker blocker(cboKinds);
    const int last = gnUserMode == 1 ? kLastHundredAdmin : kLastHundredSuper;
    for (int hundred = 100; hundred <= last; hundred += 100)
        cboKinds->addItem(QString::number(hundred));
    cboKinds->setCurrentIndex(0);
    fillGrid(shownHundred());
    chkAll->setChecked(true);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSelectItem::layOutGrid()
{
    grid::GridModel& g = *grdMMC;
    g.setCols(4);
    g.setFixedCols(2);
    g.setRows(1);
    g.setFixedRows(1);
    // Column 0 has no width: it carries, unseen, the index in matEntries of the entry each row
    // shows.
    const int widths[] = {0, 800, nameColumnWidth(), 800};
    for (int col = 0; col < 4; ++col)
        g.setColWidth(col, widths[col]);
    g.setColAlignment(kKeyCol, grid::flexAlignCenterCenter);
    g.setColAlignment(kTextCol, grid::flexAlignLeftCenter);
    g.setColAlignment(kTickCol, grid::flexAlignCenterCenter);
    g.setRowHeight(0, 400);
    g.setTextMatrix(0, kKeyCol, QStringLiteral("KMMC"));
    g.setTextMatrix(0, kTextCol, text(8338));
    g.setTextMatrix(0, kTickCol, text(437));
    for (int col : {kTextCol, kTickCol}) {
        g.Select(0, col);
        g.setCellAlignment(grid::flexAlignCenterCenter);
    }
    int width = 0;
    for (int col = 0; col < 4; ++col)
        width += grdMMCView->twipsToPixelsX(widths[col]);
    const int height = grdMMCView->twipsToPixelsY(400 + kGridRowsShown * grid::kDefaultRowHeight);
    // The scroll bar and the frame are added so that all four columns and the sixteen rows fit
    // without being covered.
    grdMMCView->setMinimumSize(width + grdMMCView->verticalScrollBar()->sizeHint().width() + 2 * grdMMCView->frameWidth(),
                               height + 2 * grdMMCView->frameWidth());
}

// The name column holds the longest title of the list in the language shown (some Italian and
// Spanish titles run long), and is never narrower than its usual width.
int frmSelectItem::nameColumnWidth() const
{
    const QFontMetrics metrics(grdMMCView->font());
    int widest = 0;
    for (const TMenuItem& entry : matEntries)
        widest = std::max(widest, metrics.horizontalAdvance(entry.Text));
    const QRect cell(0, 0, widest, 1);
    // The padding is what the grid takes from a cell beside its text, found by asking for the text
    // area of a trial cell.
    const int padding = cell.width() - grid::CellTextRect(cell).width() + 1;   // and the grid line
    const int dpi = grdMMCView->logicalDpiX();
    // Rounded up, so that the longest title does not lose a fraction of a pixel. At 96 dpi, 307
    // pixels give 4605 twips; at 100 dpi, 301 pixels are 4334.4 twips and become 4335. A result
    // below 3700 is raised to that width.
    const int twips = ((widest + padding) * kTwipsPerInch + dpi - 1) / dpi;
    return std::max(kNameColumnWidth, twips);
}

int frmSelectItem::shownHundred() const
{
    return cboKinds->currentText().toInt();
}

void frmSelectItem::fillGrid(int hundred)
{
    grid::GridModel& g = *grdMMC;
    g.setRedraw(false);
    g.setRows(1);
    // Room is made for the whole list, as the number of matches is not known yet, and the surplus
    // is cut off after the loop. With 40 entries there are 42 rows; if 12 belong to the hundred,
    // row ends at 13, which leaves the header and 12 rows. Without a match only the header stays.
    g.setRows(int(matEntries.size()) + 2);
    for (int row = 1; row < g.Rows(); ++row)
        g.setCellChecked(row, kTickCol, grid::flexChecked);
    int row = 1;
    for (std::size_t i = 0; i < matEntries.size(); ++i) {
        const int key = GroupKeyOf(matEntries[i].Text);
        // The hundred is half open: 200 takes the keys 200 to 299.
        if (key < hundred || key >= hundred + 100)
            continue;
        // Rows are filtered, so a row number says nothing about the entry; this index is what
        // leads grdMMC_LostFocus() back to it.
        g.setTextMatrix(row, kIndexCol, QString::number(i));
        g.setTextMatrix(row, kKeyCol, QString::number(key));
        g.setTextMatrix(row, kTextCol, matEntries[i].Text);
        if (matEntries[i].Checked == 0)
            g.setCellChecked(row, kTickCol, grid::flexUnchecked);
        ++row;
    }
    g.setRows(row);
    g.setEditable(grid::flexEDNone);
    g.setRedraw(true);
}

// The ticks go back into the entries whenever the grid gives up the focus, and before every
// action that reads them.
void frmSelectItem::grdMMC_LostFocus()
{
    grid::GridModel& g = *grdMMC;
    for (int row = g.FixedRows(); row < g.Rows(); ++row) {
        const int state = g.cellChecked(row, kTickCol);
        bool ok = false;
        const int index = g.TextMatrix(row, kIndexCol).toInt(&ok);
        // A row without a check box or with an unusable index is passed over. Entries of the other
        // hundreds have no row here and keep the marks they had.
        if (state == grid::flexNoCheckbox || !ok || index < 0 || index >= int(matEntries.size()))
            continue;
        matEntries[std::size_t(index)].Checked = state == grid::flexChecked ? kChosen : 0;
    }
}

bool frmSelectItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdMMCView && event->type() == QEvent::FocusOut)
        grdMMC_LostFocus();
    // The event is only watched, so it is passed on for its normal handling.
    return QDialog::eventFilter(watched, event);
}

void frmSelectItem::cboKinds_Click()
{
    // The order matters: fillGrid() rebuilds the rows from matEntries, so ticks not stored first
    // would be lost.
    grdMMC_LostFocus();
    fillGrid(shownHundred());
}

void frmSelectItem::chkAll_Click()
{
    grdMMC_LostFocus();
    const std::uint8_t mark = chkAll->isChecked() ? kChosen : 0;
    // The mark goes to the entries of every hundred, not just to those shown.
    for (TMenuItem& entry : matEntries)
        entry.Checked = mark;
    fillGrid(shownHundred());
}

void frmSelectItem::chkUpload_Click()
{
    gbVerifyAfterUpload = chkUpload->isChecked() ? -1 : 0;
}

void frmSelectItem::grdMMC_Click()
{
    // Editing is allowed in the tick column alone, which keeps keys and names read-only.
    grdMMC->setEditable(grdMMC->Col() == kTickCol ? grid::flexEDKbdMouse : grid::flexEDNone);
}

void frmSelectItem::cmdButton_Click(int index)
{
    grdMMC_LostFocus();
    // The transfer gets its own copy, so it does not depend on the window's list. It runs inside
    // this handler, so exec() returns only after RunBulkTransfer() has.
    const std::vector<TMenuItem> entries = matEntries;
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
    if (index == 0)
        RunBulkTransfer(entries);
    else
        CancelBulkTransfer();
}

void frmSelectItem::reject()
{
    // Escape takes the way of the second button, so that the transfer is cancelled as well as the
    // window closed.
    cmdButton_Click(1);
}

void ShowSelectItemWindow()
{
    std::unique_ptr<frmSelectItem> window;
    // Only the construction is inside the try, so that an exception raised while the window is in
    // use is not reported as a list that could not be read.
    try {
        window = std::make_unique<frmSelectItem>(MainWindow());
    } catch (const std::exception&) {
        // The list of MMCs could not be read: nothing is transferred.
        dialogs::msgBox(LoadTitleString(kTextTransferError), dialogs::Critical);
        CancelBulkTransfer();
        return;
    }
    window->exec();
}
