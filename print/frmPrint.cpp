/*
 * Shows a sheet as a paged text preview and prints it from there. ShowPrintWindow loads a
 * frmPrint, whose constructor builds the controls, ties a TextLayout to the grid copy, the sheet
 * state and the print control, and then loads the data. Loading copies one of the sheet's two
 * grids and builds the document: the MMC number picks a layout method from a table, and that
 * method runs between StartDoc and EndDoc. The layouts work on the copy, so a change to it shows
 * once PrintForEachMMC runs again, and the grid passed in stays as it was.
 */
#include "print/frmPrint.h"

#include "core/in_front.h"
#include "core/vb.h"
#include "print/card_ports.h"
#include "print/frmSelect.h"
#include "print/label_source.h"
#include "print/layouts.h"
#include "print/port_kinds.h"
#include "print/print_text_ids.h"
#include "print/text_layout.h"
#include "printdoc/print_clock.h"
#include "printdoc/print_control.h"
#include "shellstate/bound_windows.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"
#include "shellstate/whole_file.h"
#include "shellstate/write_target.h"

#include <QEvent>
#include <QKeySequence>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <initializer_list>

namespace {

// A file the printer dialog chose to print into takes write_target's rule: one the program
// lives on, a database, or no ordinary file is told under the print window's title and not
// written.
bool printFileMayBeWritten(const QString& file)
{
    // An empty optional means the file may be written; otherwise it holds the number of the text
    // that gives the reason.
    const std::optional<std::int16_t> refusal = WriteTargetRefusal(file);
    if (refusal)
        TellNotWritten(file, refusal, LoadTitleString(print_text::kPrintCaption));
    return !refusal;
}

using namespace print_text;

constexpr int kWindowWidth = 11880;   // twips
constexpr int kWindowHeight = 8310;
constexpr int kControlLeft = 0;
constexpr int kControlTop = 30;
constexpr int kPageBorder = 7;
constexpr int kPreviewZoom = 98;

// Converts twips, 1440 to the inch, at the widget's resolution: at 96 dpi the width 11880 gives
// 792 pixels and the top 30 gives 2. The division drops fractions, and the horizontal resolution
// serves heights too.
int pixels(const QWidget* widget, int twips)
{
    return twips * widget->logicalDpiX() / 1440;
}

// One row of the layout table: both bounds belong to the range, and alsoTaken lists single numbers
// outside it that print with the same layout.
struct LayoutRange {
    int low;
    int high;
    std::initializer_list<int> alsoTaken;
    frmPrint::Layout layout;
};

// The first row that takes the number wins: 433 prints with the layouts of 300-399.
const LayoutRange kLayoutRanges[] = {
    {100, 109, {}, &frmPrint::PrintDataOfMmc_100},
    {110, 199, {}, &frmPrint::PrintDataOfMmc_110},
    {200, 299, {}, &frmPrint::PrintDataOfMmc_200},
    {300, 399, {433}, &frmPrint::PrintDataOfMmc_300},
    {400, 499, {4251}, &frmPrint::PrintDataOfMmc_400},
    {500, 599, {}, &frmPrint::PrintDataOfMmc_500},
    {600, 699, {}, &frmPrint::PrintDataOfMmc_600},
    {700, 719, {7091, 7092}, &frmPrint::PrintDataOfMmc_700},
    {720, 739, {}, &frmPrint::PrintDataOfMmc_720},
    {740, 799, {}, &frmPrint::PrintDataOfMmc_740},
    {800, 829, {}, &frmPrint::PrintDataOfMmc_800},
    {830, 849, {8411}, &frmPrint::PrintDataOfMmc_830},
};

bool takes(const LayoutRange& range, int mmc)
{
    if (mmc >= range.low && mmc <= range.high)
        return true;
    // Numbers beyond the bounds still match here: 4251 is far above 499 but belongs to the row of
    // 400.
    for (const int other : range.alsoTaken) {
        if (other == mmc)
            return true;
    }
    return false;
}

// The one print window. The QPointer turns null by itself when the window is deleted, so no caller
// has to reset it.
QPointer<frmPrint>& loadedWindow()
{
    static QPointer<frmPrint> window;
    return window;
}

} // namespace

void CopyGrid(const grid::GridModel& source, grid::GridModel& copy)
{
    copy.setRedraw(false);
    copy.setFixedRows(source.FixedRows());
    copy.setFixedCols(source.FixedCols());
    // The copy gets its full size before the loops below write heights, texts and widths by index.
    copy.setRows(source.Rows());
    copy.setCols(source.Cols());
    for (int row = 0; row < source.Rows(); ++row) {
        copy.setRowHeight(row, source.RowHeight(row));
        for (int col = 0; col < source.Cols(); ++col)
            copy.setTextMatrix(row, col, source.TextMatrix(row, col));
    }
    for (int col = 0; col < source.Cols(); ++col)
        copy.setColWidth(col, source.ColWidth(col));
    copy.setRedraw(true);
}

frmPrint::frmPrint(const PrintedSheet& sheet, const grid::GridModel& grdForm, const grid::GridModel& grdToll,
                   QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
    , sheet_(sheet)
{
    // Closing deletes the window, so it must be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    // TextLayout is given the print control by reference, so buildControls has to come first;
    // Form_Load already prints through the layout and has to come after.
    layout_ = std::make_unique<TextLayout>(grdPrint_, sheet_, *vpPrint);
    Form_Load(grdForm, grdToll);
}

// Defined here because the header only declares TextLayout, and the unique_ptr needs the full type
// to delete it.
frmPrint::~frmPrint() = default;

void frmPrint::buildControls()
{
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    auto* inside = new QWidget(this);
    setCentralWidget(inside);
    // The filter watches the central widget rather than the window, since its size is the room
    // left beside the menu bar.
    inside->installEventFilter(this);
    vpPrint = new printdoc::PrintControl(inside);
    vpPrint->setObjectName(QStringLiteral("vpPrint"));

    mnuPrint = menuBar()->addMenu(QString());
    for (int index = 0; index < int(mnuPrint1.size()); ++index) {
        QAction* item = mnuPrint->addAction(QString());
        item->setSeparator(index == 1 || index == 4);
        // The index is captured by value, so the handler still knows its item after the loop has
        // ended.
        connect(item, &QAction::triggered, this, [this, index] { mnuPrint1_Click(index); });
        mnuPrint1[std::size_t(index)] = item;
    }
    // Stays off until Form_Load finds more than one page.
    mnuPrint1[kSelectRangeItem]->setEnabled(false);
    mnuPrint1[kCancelItem]->setShortcut(QKeySequence(Qt::Key_Escape));
    resize(pixels(this, kWindowWidth), pixels(this, kWindowHeight));
}

void frmPrint::setCaptions()
{
    setWindowTitle(LoadTitleString(kPrintCaption));
    mnuPrint->setTitle(LoadTitleString(kPrint));
    mnuPrint1[kPrintItem]->setText(LoadTitleString(kPrint));
    mnuPrint1[kPageSetupItem]->setText(LoadTitleString(kPageSetup));
    mnuPrint1[kSelectRangeItem]->setText(LoadTitleString(kSelectRange));
    mnuPrint1[kCancelItem]->setText(LoadTitleString(kCancel));
}

void frmPrint::Form_Load(const grid::GridModel& grdForm, const grid::GridModel& grdToll)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    setCaptions();
    // The layouts take the number by reference; this local copy keeps sheet_ unchanged whatever
    // they do to it.
    std::int16_t mmc = sheet_.mmc;
    // Only MMC 807 with group index 1 prints from grdToll; any other sheet prints from grdForm.
    CopyGrid(mmc == 807 && sheet_.groupIndex == 1 ? grdToll : grdForm, grdPrint_);
    PrintForEachMMC(mmc);
    // The page count is known only after the document was built above.
    if (vpPrint->PageCount() > 1)
        mnuPrint1[kSelectRangeItem]->setEnabled(true);
    vpPrint->setZoom(kPreviewZoom);
}

QString frmPrint::headerText() const
{
    if (!sheet_.tenantEnabled)
        return sheet_.caption;
    // Label and text are trimmed and joined without a space: caption "A", label "Tenant: " and
    // text " 1" give "A|| Tenant:1".
    return sheet_.caption + QStringLiteral("|| ") + vb::Trim(sheet_.tenantLabel) + vb::Trim(sheet_.tenantText);
}

void frmPrint::PrintForEachMMC(std::int16_t& mmc)
{
    vpPrint->setHeader(headerText());
    vpPrint->setPageBorder(kPageBorder);
    // The month name follows the system locale; in English the fifth of March 2024 reads
    // 05-Mar-24.
    vpPrint->setFooter(QLocale::system().toString(printdoc::Today(), QStringLiteral("dd-MMM-yy"))
                       + QStringLiteral("|| ") + LoadTitleString(print_text::kPageFooter) + QLatin1Char(' '));
    vpPrint->StartDoc();
    (this->*LayoutOf(mmc))(mmc);
    vpPrint->EndDoc();
}

frmPrint::Layout frmPrint::LayoutOf(std::int16_t mmc)
{
    // Rows are tried in table order, so a number listed in two rows gets the earlier one. 849
    // still finds the last row, while 99, 850 and 4252 match none and fall through.
    for (const LayoutRange& range : kLayoutRanges) {
        if (takes(range, mmc))
            return range.layout;
    }
    return &frmPrint::PrintDataOfMmc_850;
}

void frmPrint::PrintDataOfMmc_100(std::int16_t& mmc)
{
    layout_->Begin();
    PrintLayoutsOf100(*layout_, mmc);
}

void frmPrint::PrintDataOfMmc_110(std::int16_t& mmc)
{
    // Nothing below uses this object by name, but it must live until the layout has run; as an
    // unnamed temporary it would be gone at the end of this line.
    const HeadingLabels labels(*layout_, mmc);
    LabelSource codes(LabelSource::CodeTexts, mmc);
    layout_->Begin();
    PrintLayoutsOf110(*layout_, mmc, codes);
}

void frmPrint::PrintDataOfMmc_200(std::int16_t& mmc)
{
    LabelSource codes(LabelSource::CodeTexts, mmc);
    layout_->Begin();
    PrintLayoutsOf200(*layout_, mmc, codes);
}

void frmPrint::PrintDataOfMmc_300(std::int16_t& mmc)
{
    const HeadingLabels labels(*layout_, mmc);
    layout_->Begin();
    PrintLayoutsOf300(*layout_, mmc);
}

void frmPrint::PrintDataOfMmc_600(std::int16_t& mmc)
{
    layout_->Begin();
    const HeadingLabels labels(*layout_, mmc);
    PrintLayoutsOf600(*layout_, mmc);
}

void frmPrint::PrintDataOfMmc_740(std::int16_t& mmc)
{
    layout_->Begin();
    PrintLayoutsOf740(*layout_, mmc);
}

// Both recordsets are open for every number of the range, also one without a layout.
void frmPrint::PrintDataOfMmc_720(std::int16_t& mmc)
{
    layout_->Begin();
    const HeadingLabels labels(*layout_, mmc);
    PortKinds ports;
    // The layout asks for a kind through this callback. It captures ports by reference, which
    // holds because ports outlives the call.
    PrintLayoutsOf720(*layout_, mmc, [&](const QString& group) { return ports.KindOf(group); });
}

void frmPrint::PrintDataOfMmc_830(std::int16_t& mmc)
{
    layout_->Begin();
    const HeadingLabels labels(*layout_, mmc);
    PrintLayoutsOf830(*layout_, mmc);
}

// The device names and then the labels are open for every number of the range, also one
// without a layout; they close in the reverse order.
void frmPrint::PrintDataOfMmc_800(std::int16_t& mmc)
{
    layout_->Begin();
    CardPorts ports;
    const HeadingLabels labels(*layout_, mmc);
    PrintLayoutsOf800(*layout_, mmc, [&](int cabinet, int slot) { return ports.OfSlot(cabinet, slot); });
}

void frmPrint::PrintDataOfMmc_850(std::int16_t& mmc)
{
    layout_->Begin();
    PrintLayoutsOf850(*layout_, mmc);
}

void frmPrint::PrintDataOfMmc_700(std::int16_t& mmc)
{
    layout_->Begin();
    PrintLayoutsOf700(*layout_, mmc);
}

// The layouts of these ranges label their lines with the MMC's heading texts: the recordset is
// open from the start of the method to its end, also for a number without a layout.
void frmPrint::printWithHeadingLabels(std::int16_t mmc)
{
    layout_->Begin();
    const HeadingLabels labels(*layout_, mmc);
}

void frmPrint::PrintDataOfMmc_400(std::int16_t& mmc)
{
    layout_->Begin();
    const HeadingLabels labels(*layout_, mmc);
    PrintLayoutsOf400(*layout_, mmc);
}

void frmPrint::PrintDataOfMmc_500(std::int16_t& mmc)
{
    layout_->Begin();
    const HeadingLabels labels(*layout_, mmc);
    PrintLayoutsOf500(*layout_, mmc);
}

// Menu positions come in as indexes; the separators 1 and 4 have no case and end in default.
void frmPrint::mnuPrint1_Click(int index)
{
    switch (index) {
    case kPrintItem:
        // A document without pages is not sent. The function passed along lets the print control
        // ask whether a chosen file may be written.
        if (vpPrint->PageCount() > 0)
            vpPrint->PrintDoc(printFileMayBeWritten);
        break;
    case kPageSetupItem: vpPrint->PageSetup(); break;
    case kSelectRangeItem: showRangeSelection(); break;
    case kCancelItem: close(); break;
    default: break;
    }
}

void frmPrint::showRangeSelection()
{
    frmSelect range(*this);
    // Modal: the selection works on this window's grid copy, and control returns here once it is
    // closed.
    range.exec();
}

void frmPrint::Form_Resize()
{
    const QSize inside = centralWidget()->size();
    const int left = pixels(this, kControlLeft);
    const int top = pixels(this, kControlTop);
    // With 792 by 530 pixels inside at 96 dpi the control starts at 0, 2 and measures 792 by 528.
    // The lower bound of 0 keeps a very small window from giving a negative size.
    vpPrint->setGeometry(left, top, std::max(0, inside.width() - 2 * left), std::max(0, inside.height() - top - left));
}

bool frmPrint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        Form_Resize();
    // The event is passed on, so the central widget still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

void ShowPrintWindow(QWidget* sheetWindow, const PrintedSheet& sheet, const grid::GridModel& grdForm,
                     const grid::GridModel& grdToll)
{
    QPointer<frmPrint>& window = loadedWindow();
    // Deletion after a close is deferred, so the pointer can still be set while the window is
    // already hidden; such a window is replaced, not shown again. If a visible one exists, the
    // sheet and grids passed in are ignored.
    if (!window || window->isHidden()) {   // a closed window is on its way out
        window = new frmPrint(sheet, grdForm, grdToll, Windows().mainWindow());
        BindToSheet(window, sheetWindow);
    }
    ShowInFront(window);
}

frmPrint* PrintWindow()
{
    frmPrint* window = loadedWindow().data();
    // A hidden window counts as closed, by the same rule as in ShowPrintWindow.
    return window && !window->isHidden() ? window : nullptr;
}
