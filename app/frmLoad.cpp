/*
 * Shows the course of a transfer: a list of positions, one bar for the current item and one for
 * the whole run, and, when uploads are verified, grids of results and steps. LoadTransferWindow
 * makes the window and records it as the current one; from then on it lends its item bar to the
 * link until it is destroyed. The transfer reports through the show and set methods, and the
 * button first asks it to cancel, then, after offerClose, closes the window. A double-click on a
 * result row picks the table number and opens the difference viewer.
 */
#include "app/frmLoad.h"

#include "app/derEdevud.h"
#include "app/frmData.h"
#include "app/paint_pacer.h"
#include "app/text_ids.h"
#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "transfer/transfer_lists.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

// The table the difference viewer compares. grdMMC_DblClick fills it through GetTreeText before
// opening the viewer; 0 stands for no number found.
std::int16_t gnDiffMmc = 0;

namespace {

// A QPointer, so the slot turns null by itself when the window is deleted by Qt.
QPointer<frmLoad>& windowSlot()
{
    static QPointer<frmLoad> window;
    return window;
}

constexpr int kTwipsPerInch = 1440;
constexpr int kWidth = 5115;
constexpr int kShortHeight = 4900;
constexpr int kTallHeight = 6265;
constexpr int kCaptionHeight = 400;   // the heights count the title bar
constexpr int kPaintIntervalMs = 100;
constexpr std::int16_t kTextTitle = 2261;   // Up/Down Load

constexpr int kMostPositions = 255;   // the selection window lists at most 255 entries
constexpr int kButtonPadding = 8;
constexpr double kSmallestPointSize = 6.0;

struct Place {
    int left, top, width, height;
};

// The largest font, at most the widget's own, in which each text is at most `room` pixels wide.
void fitFont(QWidget& widget, const QStringList& texts, int room)
{
    QFont font = widget.font();
    const auto fits = [&texts, room](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (const QString& text : texts) {
            if (metrics.horizontalAdvance(text) > room)
                return false;
        }
        return true;
    };
    // Goes down in half points, 9 then 8.5 then 8, and ends at the first size not above the
    // smallest, even if a text is still too wide. A font sized in pixels reports -1 points and
    // keeps its size.
    while (!fits(font) && font.pointSizeF() > kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    widget.setFont(font);
}

QString resultText(VerifyResult result)
{
    switch (result) {
    case VerifyResult::Same: return LoadTitleString(kTextResultSame);
    case VerifyResult::NotSame: return LoadTitleString(kTextResultNotSame);
    case VerifyResult::NoData: return LoadTitleString(kTextResultNoData);
    }
    // Reached only by a value outside the enumeration, which shows as an empty cell.
    return {};
}

// The number of widths sets the number of columns, and `rows` counts the heading row 0. A missing
// heading gives an empty cell, because QStringList::value checks the index.
void configureGrid(grid::GridModel& model, int rows, const std::vector<int>& widths, const QStringList& headers)
{
    model.setFixedCols(0);
    model.setCols(int(widths.size()));
    model.setRows(rows);
    model.setFixedRows(1);
    model.setEditable(grid::flexEDNone);
    for (int col = 0; col < int(widths.size()); ++col) {
        model.setColWidth(col, widths[std::size_t(col)]);
        model.setColAlignment(col, grid::flexAlignCenterCenter);
        model.setTextMatrix(0, col, headers.value(col));
    }
}

} // namespace

// Needs a LinkController to exist, since its transfer bar is taken over at the end. The texts are
// set before fitTexts, which measures the caption Label1 has by then.
frmLoad::frmLoad(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmLoad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(LoadTitleString(kTextTitle));
    windowSlot() = this;
    // Exactly -1 gives the tall window, with the result and step grids set up.
    buildWindow(gbVerifyAfterUpload == -1);
    new PaintPacer(this, kPaintIntervalMs);
    // The transfer mode is an offset into the texts: mode 1 shows text 341, which statusTexts
    // lists for measuring too.
    lblLoad->setText(LoadTitleString(std::int16_t(340 + gnTransferMode)));
    TranslateCaptions(this);
    fitTexts();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The link moves prgMmc while a bulk transfer sends or receives.
    LinkProgressBar& bar = LinkController::current()->shell.transferBar;
    // Kept so that the destructor can give the link its former bar back.
    previousTransferBar_ = bar;
    // The functions below may be copied and outlive the window. Through the QPointer they then
    // read 0 and ignore new values instead of touching a deleted bar.
    QPointer<QProgressBar> mmcBar = prgMmc;
    bar = {[] { return 100.0; }, [mmcBar] { return mmcBar ? double(mmcBar->value()) : 0.0; },
           [mmcBar](double value) {
               if (mmcBar)
                   mmcBar->setValue(int(value));
           }};
}

// Here the link may already be gone, so it is checked before its bar is restored.
frmLoad::~frmLoad()
{
    if (LinkController* link = LinkController::current())
        link->shell.transferBar = previousTransferBar_;
    // Another window may have taken the slot since this one was closed; only the window's own
    // entry is cleared.
    if (windowSlot() == this)
        windowSlot() = nullptr;
    if (QWidget* main = MainWindow())
        main->setEnabled(true);
}

// Converts at the screen's logical resolution: at 96 dpi the width of 5115 twips becomes 341
// pixels.
int frmLoad::px(int twips) const
{
    return qRound(twips * logicalDpiX() / double(kTwipsPerInch));
}

void frmLoad::buildWindow(bool tall)
{
    const auto place = [this](QWidget* widget, const Place& at) {
        widget->setGeometry(px(at.left), px(at.top), px(at.width), px(at.height));
    };
    // setFixedSize counts the area without the title bar, so its share is taken off. At 96 dpi the
    // tall window gets 5865 twips, 391 pixels, and the short one 4500 twips, 300 pixels.
    setFixedSize(px(kWidth), px((tall ? kTallHeight : kShortHeight) - kCaptionHeight));

    grdMMC = new grid::GridModel(this);
    grdMMCView = new grid::GridView(grdMMC, this);
    grdMMCView->setObjectName(QStringLiteral("grdMMC"));
    place(grdMMCView, {30, 30, 4965, 3150});
    lstLoad = new QListWidget(this);
    lstLoad->setObjectName(QStringLiteral("lstLoad"));
    QPalette grey = lstLoad->palette();
    grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    lstLoad->setPalette(grey);
    // One line of text each: the current row moves with every position of a run, and rows of
    // one size spare measuring the texts each time.
    lstLoad->setUniformItemSizes(true);
    // Covers nearly the same area as the result grid and, being created later, lies above it. The
    // grid can be seen and double-clicked only while the list is hidden.
    place(lstLoad, {0, 0, 4965, 3150});

    prgMmc = new QProgressBar(this);
    prgMmc->setObjectName(QStringLiteral("prgMmc"));
    prgMmc->setTextVisible(false);
    place(prgMmc, {0, 3540, 5085, 195});
    prgAll = new QProgressBar(this);
    prgAll->setObjectName(QStringLiteral("prgAll"));
    prgAll->setTextVisible(false);
    place(prgAll, {0, 3750, 4395, 195});
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setAlignment(Qt::AlignCenter);
    place(lblCount, {4440, 3750, 615, 195});
    lblLoad = new QLabel(this);
    lblLoad->setObjectName(QStringLiteral("lblLoad"));
    place(lblLoad, {60, 4020, 4125, 225});
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("Tag", QStringLiteral("343"));
    place(Label1, {60, 4230, 3975, 195});
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setProperty("Tag", QStringLiteral("340"));
    // Keeps Enter from pressing the button, which would cancel a running transfer by accident.
    cmdCancel->setAutoDefault(false);
    place(cmdCancel, {4170, 4140, 885, 315});
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoad::cmdCancel_Click);

    grdStatus = new grid::GridModel(this);
    grdStatusView = new grid::GridView(grdStatus, this);
    grdStatusView->setObjectName(QStringLiteral("grdStatus"));
    place(grdStatusView, {120, 4560, 4905, 1195});
    // The step grid exists in the short window too, hidden, so its pointers are valid in both
    // layouts.
    grdStatusView->setVisible(tall);
    if (tall) {
        setUpResultGrid();
        setUpStatusGrid();
    }
    connect(grdMMC, &grid::GridModel::DblClick, this, &frmLoad::grdMMC_DblClick);
}

// Starts with the heading row alone. Names are aligned left, and the heading cell is then selected
// and centred by itself, as the column setting covers it too.
void frmLoad::setUpResultGrid()
{
    configureGrid(*grdMMC, 1, {3380, 1620}, {LoadTitleString(kTextMmcNameHeading), LoadTitleString(kTextResultHeading)});
    grdMMC->setColAlignment(0, grid::flexAlignLeftCenter);
    grdMMC->Select(0, 0);
    grdMMC->setCellAlignment(grid::flexAlignCenterCenter);
}

// Row 0 is the heading and rows 1 to 3 are the steps, so a step's number is also its row. The
// selection goes back to the heading at the end, because aligning a cell needs it selected.
void frmLoad::setUpStatusGrid()
{
    configureGrid(*grdStatus, 4, {500, 2880, 1470},
                  {LoadTitleString(kTextStepHeading), LoadTitleString(kTextDescriptionHeading),
                   LoadTitleString(kTextStatusHeading)});
    const QStringList steps = {LoadTitleString(kTextStepUpload), LoadTitleString(kTextStepDownload),
                               LoadTitleString(kTextStepVerify)};
    for (int row = 1; row <= 3; ++row) {
        grdStatus->setTextMatrix(row, 0, QString::number(row));
        grdStatus->setTextMatrix(row, 1, steps[row - 1]);
        grdStatus->Select(row, 1);
        grdStatus->setCellAlignment(grid::flexAlignLeftCenter);
    }
    grdStatus->Select(0, 0);
}

// `position` counts from 0. Position 2 of 8 shows "3/8" and sets the bar to 37, cut down from
// 37.5; the last position gives 100, and a count of 0 gives 0 instead of a division by zero.
void frmLoad::showPosition(int position, int count)
{
    prgMmc->setValue(0);
    lstLoad->setCurrentRow(position);
    prgAll->setValue(count > 0 ? int((position + 1) * 100.0 / count) : 0);
    lblCount->setText(QStringLiteral("%1/%2").arg(position + 1).arg(count));
}

// `step` is 1 for upload, 2 for download and 3 for verify. setUpStatusGrid, which lays out these
// rows, runs only for the tall window.
void frmLoad::setStepStatus(int step, const QString& status)
{
    grdStatus->setTextMatrix(step, 2, status);
}

void frmLoad::setStepRunning(int step)
{
    setStepStatus(step, LoadTitleString(kTextStepRunning));
}

// Position 0 belongs to row 1, below the heading. The result is remembered under the row, the key
// grdMMC_DblClick looks up. A colour of 0 means the row is left uncoloured.
void frmLoad::setResult(int position, VerifyResult result, std::int32_t color)
{
    const int row = position + 1;
    results_[row] = result;
    grdMMC->setTextMatrix(row, 1, resultText(result));
    if (color == 0)
        return;
    grdMMC->Select(row, 0, row, 1);
    // With the repeat style the colour goes to both selected cells. The single style is put back
    // so that a later cell setting changes one cell only.
    grdMMC->setFillStyle(grid::flexFillRepeat);
    grdMMC->setCellBackColor(color);
    grdMMC->setFillStyle(grid::flexFillSingle);
    grdMMC->Select(row, 0);
}

// Only measured, not shown from here. A new text for lblLoad belongs in this list, or its font is
// not chosen with that text in mind.
QStringList frmLoad::statusTexts()
{
    return {LoadTitleString(341),
            LoadTitleString(342),
            LoadTitleString(kTextUploadPartly),
            LoadTitleString(kTextVerificationStopped),
            LoadTitleString(kTextUploadLineCanceled),
            LoadTitleString(kTextUploadLineFailed),
            LoadTitleString(kTextVerifying),
            LoadTitleString(kTextVerified),
            LoadTitleString(kTextTransferDone)};
}

// Every text a control can show fits it: where the window's font is too wide for a language,
// that control's font is made smaller.
void frmLoad::fitTexts()
{
    // Both markers take the same number, giving "255/255" as the widest count.
    const QString widestCount = QStringLiteral("%1/%1").arg(kMostPositions);
    fitFont(*lblCount, {widestCount}, lblCount->contentsRect().width());
    fitFont(*lblLoad, statusTexts(), lblLoad->contentsRect().width());
    fitFont(*Label1, {Label1->text()}, Label1->contentsRect().width());
    // Both captions are measured now, because offerClose changes the text later without fitting it
    // again.
    fitFont(*cmdCancel, {LoadTitleString(340), LoadTitleString(kTextTransferClose)},
            cmdCancel->width() - kButtonPadding);
}

// Escape arrives here, and so does close(), through QDialog's close event. While the flag is unset
// the window stays visible and the close is refused.
void frmLoad::reject()
{
    // Closed only through its own button.
    if (closingByButton_)
        QDialog::reject();
}

// Turns the button from cancelling to closing. It is enabled again because an earlier cancel press
// has disabled it.
void frmLoad::offerClose()
{
    closeOffered_ = true;
    cmdCancel->setEnabled(true);
    cmdCancel->setText(LoadTitleString(kTextTransferClose));
}

void frmLoad::cmdCancel_Click()
{
    if (closeOffered_) {
        // Must be set before close(), which asks reject() whether the window may go.
        closingByButton_ = true;
        if (close())
            windowSlot() = nullptr;   // closed now, deleted once the click is over
        return;
    }
    // This is only a request, left in a shared flag. The window stays open with its button
    // disabled until offerClose is called.
    gbCancelRequested = -1;
    cancelPressed_ = true;
    cmdCancel->setEnabled(false);
}

void frmLoad::grdMMC_DblClick()
{
    const int row = grdMMC->Row();
    // Leaves out the heading row and rows beyond the transfer list; row 1 belongs to entry 0.
    if (row < 1 || row > int(gaTransferList.size()))
        return;
    // Rows found equal or without data have no differences to show. A row that has no result yet
    // is let through, like one that differs.
    const auto found = results_.find(row);
    if (found != results_.end() && (found->second == VerifyResult::NoData || found->second == VerifyResult::Same))
        return;
    const std::int16_t msgId = gaTransferList[std::size_t(row - 1)];
    QString title;
    GetTreeText(msgId, gnDiffMmc, title);
    if (gnDiffMmc == 0) {
        dialogs::msgBox(QStringLiteral("[Msg ID : %1] Can't find the MMC No.").arg(msgId), dialogs::OKOnly);
        return;
    }
    ShowDataWindow(this);
}

frmLoad* TransferWindow()
{
    return windowSlot().data();
}

// Not a child of the main window, which is disabled while the run goes on (its children with
// it); owned through the window system instead, so it stays above the main window.
frmLoad& LoadTransferWindow()
{
    // Must come before the new window is made: the old one's destructor puts the former bar back
    // into the link and enables the main window, which would undo what the new window and its
    // caller set up.
    CloseTransferWindow();
    auto* window = new frmLoad;
    if (derEdevud* main = MainWindow()) {
        // Asking for the id creates the native window; before that windowHandle() would be null.
        // The window is returned without being shown.
        window->winId();
        if (main->windowHandle())
            window->windowHandle()->setTransientParent(main->windowHandle());
    }
    return *window;
}

// Deletes directly, as close() would be refused by reject() during a run. Pointers taken earlier
// from TransferWindow are invalid afterwards.
void CloseTransferWindow()
{
    if (frmLoad* window = TransferWindow()) {
        // Emptied first, so that code running while the window hides no longer finds it.
        windowSlot() = nullptr;
        window->hide();
        delete window;
    }
}
