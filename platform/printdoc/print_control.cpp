/*
 * Paginates paragraphs for a printer's page and paints them, with header, footer and rules, on
 * whatever device asks. The preview, the printer and the PDF file share one path: render measures
 * the device, breaks the paragraphs into pages by those measures and paints page after page.
 * Nothing is cached, so page counts and page lines are worked out anew from the control's printer,
 * whose layout the dialogs change. The dialogs can be replaced by functions, and a caller's test
 * of the output file is put ahead of the printer dialog's own where its structure allows.
 */
#include "printdoc/print_control.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace printdoc {
namespace {

// A character of this fixed-pitch face is 0.6 of the size wide, which gives the 5.85 points
// reckoned with below: 9.75 x 0.6.
constexpr double kBodyPointSize = 9.75;
constexpr double kFramePointSize = 12;
// The widest layout lines, 90 characters of 5.85 points, stay whole on A4 (the narrower paper)
// inside these margins and the frame's gaps: 90 x 5.85 + 2 x (30 + 3) < 595.
constexpr double kMarginPoints = 30;
constexpr double kBorderGapPoints = 3;   // between the frame's sides and the text

PrinterDialog& printerDialog()
{
    static PrinterDialog dialog;
    return dialog;
}

PrinterDialog& pageSetupDialog()
{
    static PrinterDialog dialog;
    return dialog;
}

// The dialog is a child of the window that asks it, which may close, and take it, while it is up.
bool acceptedIn(const QPointer<QDialog>& dialog)
{
    // The pointer is tested again after exec(): it turns null when the dialog was destroyed
    // meanwhile, which counts as not accepted, and the delete below then does nothing.
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    delete dialog.data();
    return accepted;
}

// The toolkit's private slot that tests the dialog's fields, the output file among them, when
// it is accepted.
constexpr char kDialogsOwnTest[] = "_q_checkFields()";

// Said once a run where the toolkit's printer dialog cannot take the caller's test: a freeze in
// that dialog reported from the field is traced to it.
void tellTestNotPlaced(const QDialog& dialog, const char* missing)
{
    if (!PrinterDialogRun::current().firstTellingOfTestNotPlaced())
        return;
    qWarning("printer dialog: the program's test of the output file is not in place (%s of Qt %s: %s): "
             "the dialog opens a pipe, device or folder typed as its output file itself",
             dialog.metaObject()->className(), qVersion(), missing);
}

// What this toolkit's dialog lacks for the caller's test to come first; nullptr when nothing.
const char* lackedForTheTest(QDialog& dialog, QDialogButtonBox* buttons, QLineEdit* name)
{
    if (!buttons)
        return "no button box";
    if (!name)
        return "no line edit named filename";
    if (dialog.metaObject()->indexOfSlot(kDialogsOwnTest) < 0)
        return "no slot _q_checkFields()";
    return nullptr;
}

// The innermost run made by the default constructor, or null while the program's own run is in
// force.
PrinterDialogRun*& runOfItsOwn()
{
    static PrinterDialogRun* run = nullptr;
    return run;
}

} // namespace

// Runs nest: each remembers the one it displaces and its destructor puts that back, so they must
// be destroyed in the reverse order of their making.
PrinterDialogRun::PrinterDialogRun()
    : outer_(std::exchange(runOfItsOwn(), this))
{
}

PrinterDialogRun::~PrinterDialogRun()
{
    runOfItsOwn() = outer_;
}

PrinterDialogRun& PrinterDialogRun::current()
{
    // The tagged constructor does not register the object in runOfItsOwn(); the default one would
    // make this fallback the innermost run for good.
    static PrinterDialogRun program{ProgramsOwn{}};
    return runOfItsOwn() ? *runOfItsOwn() : program;
}

// Reroutes the button box's accepted() from the dialog's own slot to a lambda that runs the
// caller's test and then calls that slot itself. The checks come first and the disconnect is the
// last of them, so a failure at any point leaves the dialog's own connection working.
bool TestTypedFileFirst(QDialog& printerDialog, const FileTest& fileMayBeWritten)
{
    auto* buttons = printerDialog.findChild<QDialogButtonBox*>();
    const QPointer<QLineEdit> name = printerDialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    const char* lacked = lackedForTheTest(printerDialog, buttons, name);
    // The old connection has to go, or the dialog would run its own test whatever the caller's
    // test said. A disconnect that finds no such connection returns false and counts as a lack.
    if (!lacked && !QObject::disconnect(buttons, SIGNAL(accepted()), &printerDialog, SLOT(_q_checkFields())))
        lacked = "its button box's accepted() does not lead to _q_checkFields()";
    if (lacked) {
        tellTestNotPlaced(printerDialog, lacked);
        return false;
    }
    // The lambda outlives this call, so it holds its own copy of the test. The dialog and the name
    // field are held by guarded pointers, because the test may show a message and the dialog may
    // be gone when it returns.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &printerDialog,
                     [dialog = QPointer(&printerDialog), name, fileMayBeWritten] {
                         // A disabled or empty name field skips the caller's test and goes
                         // straight to the dialog's own.
                         const bool toFile = name->isEnabled() && !name->text().isEmpty();
                         if (toFile && !fileMayBeWritten(name->text())) {
                             if (name) {
                                 name->setFocus(Qt::OtherFocusReason);
                                 name->selectAll();
                             }
                             return;
                         }
                         // The slot is private, so it is reached by name through the meta-object;
                         // it goes on with the acceptance that the button began.
                         if (dialog)
                             QMetaObject::invokeMethod(dialog, "_q_checkFields");
                     });
    return true;
}

namespace {

// A replacement dialog is not given the file test, and the toolkit's dialog may be unable to take
// it; PrintDoc therefore tests the chosen file again after this returns.
bool askPrinter(QPrinter& printer, QWidget* parent, const FileTest& fileMayBeWritten)
{
    if (printerDialog())
        return printerDialog()(printer, parent);
    const QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent);
    if (fileMayBeWritten)
        TestTypedFileFirst(*dialog, fileMayBeWritten);
    return acceptedIn(dialog.data());
}

bool askPageSetup(QPrinter& printer, QWidget* parent)
{
    if (pageSetupDialog())
        return pageSetupDialog()(printer, parent);
    return acceptedIn(new QPageSetupDialog(&printer, parent));
}

// "Courier New", or the metric-compatible Liberation Mono where it is missing.
QFont fixedFont(double pointSize)
{
    const QString family = QFontDatabase::hasFamily(QStringLiteral("Courier New")) ? QStringLiteral("Courier New")
                                                                                    : QStringLiteral("Liberation Mono");
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setStyleHint(QFont::TypeWriter);
    // The pitch must be fixed: metricsOn counts the characters of a line by the width of a single
    // letter.
    font.setFixedPitch(true);
    return font;
}

// A line wider than `width` characters breaks after its last blank within the width, or at
// the width where it has none.
void wrapInto(QStringList& lines, QString line, int width)
{
    // Trailing blanks go first, so that a line which is too wide only because of them does not
    // wrap into an extra line.
    while (line.size() > width && line.endsWith(QLatin1Char(' ')))   // blanks past the page print nothing
        line.chop(1);
    while (line.size() > width) {
        // The search starts at index `width`, one past the last character that fits, since a blank
        // there lets a full line stand. With width 5, "hello world" gives "hello" and "world"; "ab
        // cdefgh" gives "ab", "cdefg" and "h".
        const int blank = line.lastIndexOf(QLatin1Char(' '), width);
        const int cut = blank > 0 ? blank : width;
        lines << line.left(cut);
        // The blank at the break is dropped. One at index 0 is not used as a break, as it would
        // put out an empty line.
        line = line.mid(blank > 0 ? cut + 1 : cut);
    }
    lines << line;
}

} // namespace

FrameParts SplitFrameText(const QString& text, int page)
{
    // The page number is filled in before the split. "Log|Page %d" on page 3 gives left "Log",
    // centre "Page 3" and an empty right part, as value() returns an empty string for a missing
    // part.
    QString filled = text;
    filled.replace(QStringLiteral("%d"), QString::number(page));
    const QStringList parts = filled.split(QLatin1Char('|'));
    FrameParts frame;
    frame.left = parts.value(0);
    frame.centre = parts.value(1);
    // Further bars belong to the right part.
    frame.right = parts.size() > 2 ? QStringList(parts.mid(2)).join(QLatin1Char('|')) : QString();
    return frame;
}

void SetPrinterDialog(PrinterDialog dialog)
{
    printerDialog() = std::move(dialog);
}

void SetPageSetupDialog(PrinterDialog dialog)
{
    pageSetupDialog() = std::move(dialog);
}

// Places on one page, in the device's pixels with the origin at the top left of the printable
// area.
struct PrintControl::Metrics {
    QFont bodyFont;
    QFont frameFont;
    QRectF page;
    QRectF headerLine;
    QRectF footerLine;
    QRectF body;
    double lineHeight = 1;
    int linesPerPage = 1;
    int charsPerLine = 1;
};

PrintControl::PrintControl(QWidget* parent)
    : QWidget(parent)
    , printer_(QPrinter::HighResolution)
{
    // This printer's layout serves the preview, the page setup dialog and the PDF file alike, so
    // the margins are set once here.
    printer_.setPageMargins(QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints),
                            QPageLayout::Point);
    preview_ = new QPrintPreviewWidget(&printer_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview_);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* device) { render(device); });
}

PrintControl::~PrintControl() = default;

void PrintControl::StartDoc()
{
    paragraphs_.clear();
    // Set before any paragraph is added, so that even a document without paragraphs has one page.
    hasDocument_ = true;
}

void PrintControl::addParagraph(const QString& text)
{
    paragraphs_ << text;
}

void PrintControl::EndDoc()
{
    // Makes the preview ask for its pages again through paintRequested, which leads to render. The
    // setters of header, footer and border only store their values, so they should be called
    // before this.
    preview_->updatePreview();
    showFirstPageTop();
}

void PrintControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the window's layout has settled.
    QTimer::singleShot(0, this, [this] {
        // Fitting comes first because a new zoom changes the ranges of the scroll bars that the
        // next call sets.
        fitPageWidth();
        showFirstPageTop();
    });
}

// A zoom that would make the page wider than the preview is lowered until it fits: the page
// and the room around it scale together, so the ratio of the widths is the factor.
void PrintControl::fitPageWidth()
{
    // The view is an inner child of the preview widget; where none is found, the zoom stays as it
    // is. The fitting zoom modes are left alone, as they choose the factor themselves.
    auto* view = preview_->findChild<QGraphicsView*>();
    if (!view || preview_->zoomMode() != QPrintPreviewWidget::CustomZoom)
        return;
    // Each new zoom changes the range just measured, so it is measured again, at most three times.
    for (int step = 0; step < 3; ++step) {
        const int beyond = view->horizontalScrollBar()->maximum() - view->horizontalScrollBar()->minimum();
        const int shown = view->viewport()->width();
        if (beyond <= 0 || shown <= 0)
            return;
        // With 600 pixels shown and 199 beyond, the factor is 600 / 800, and a zoom of 1.0 becomes
        // 0.75. The extra 1 rounds towards a page slightly too narrow.
        preview_->setZoomFactor(preview_->zoomFactor() * shown / (shown + beyond + 1));
    }
}

void PrintControl::showFirstPageTop()
{
    if (auto* view = preview_->findChild<QGraphicsView*>()) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    }
}

// Works in the device's own pixels, so the results hold for that device and its present layout
// only. The border matters too: side rules narrow the body and can change the line breaks and the
// page count.
PrintControl::Metrics PrintControl::metricsOn(QPrinter& device) const
{
    Metrics m;
    m.bodyFont = fixedFont(kBodyPointSize);
    m.frameFont = fixedFont(kFramePointSize);
    const QFontMetricsF body(m.bodyFont, &device);
    const QFontMetricsF frame(m.frameFont, &device);
    const double dotsPerPoint = device.resolution() / 72.0;
    m.page = QRectF(QPointF(0, 0), device.pageLayout().paintRectPixels(device.resolution()).size());
    m.headerLine = QRectF(m.page.left(), m.page.top(), m.page.width(), frame.lineSpacing());
    m.footerLine = QRectF(m.page.left(), m.page.bottom() - frame.lineSpacing(), m.page.width(), frame.lineSpacing());
    // Half a frame line stays free on both sides of the body. On a page 1000 high with frame lines
    // of 20, the body starts at 30 and is 1000 - 3 x 20 = 940 high.
    const double gap = frame.lineSpacing() / 2;
    const double inset = (border_ & kBorderSides) ? kBorderGapPoints * dotsPerPoint : 0;
    m.body = QRectF(m.page.left() + inset, m.headerLine.bottom() + gap, m.page.width() - 2 * inset,
                    m.footerLine.top() - gap - m.headerLine.bottom() - gap);
    m.lineHeight = body.lineSpacing();
    // A height of 940 with lines of 15 holds 62 whole lines. The minimum of 1, here and for the
    // characters, is what lets the loops in pagesOn and wrapInto advance on a page too small for
    // any text.
    m.linesPerPage = std::max(1, int(std::floor(m.body.height() / m.lineHeight)));
    m.charsPerLine = std::max(1, int(std::floor(m.body.width() / body.horizontalAdvance(QLatin1Char('M')))));
    return m;
}

std::vector<QStringList> PrintControl::pagesOn(const Metrics& metrics) const
{
    // "\r\n" stands first in the pattern so that the pair counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& paragraph : paragraphs_) {
        for (const QString& line : paragraph.split(lineBreak))
            wrapInto(lines, line, metrics.charsPerLine);
    }
    std::vector<QStringList> pages;
    // The last page takes what is left: 130 lines at 62 a page give pages of 62, 62 and 6.
    for (int first = 0; first < lines.size(); first += metrics.linesPerPage)
        pages.push_back(lines.mid(first, metrics.linesPerPage));
    if (pages.empty())
        pages.emplace_back();
    return pages;
}

int PrintControl::PageCount() const
{
    if (!hasDocument_)
        return 0;
    // Paginates the whole document on each call, so the result follows a changed printer or border
    // at once, at the cost of that work.
    return int(pagesOn(metricsOn(printer_)).size());
}

QStringList PrintControl::pageLines(int page) const
{
    if (!hasDocument_)
        return {};
    const std::vector<QStringList> pages = pagesOn(metricsOn(printer_));
    // A page number out of range gives an empty list, just as the single page of an empty document
    // does.
    return page >= 1 && page <= int(pages.size()) ? pages[std::size_t(page - 1)] : QStringList();
}

void PrintControl::paintPage(QPainter& painter, const Metrics& m, const QStringList& lines, int page) const
{
    // A pen of width 0 is drawn one device pixel wide at any resolution.
    painter.setPen(QPen(Qt::black, 0));
    painter.setFont(m.frameFont);
    const FrameParts head = headerOn(page);
    const FrameParts foot = footerOn(page);
    for (const auto& [rect, parts] : {std::pair{m.headerLine, head}, std::pair{m.footerLine, foot}}) {
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, parts.left);
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter, parts.centre);
        painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, parts.right);
    }
    // The rules run through the middle of the gaps: with the header ending at 20 and the body
    // starting at 30, the upper one lies at 25. The side rules join them at the page's edges.
    const double top = m.headerLine.bottom() + (m.body.top() - m.headerLine.bottom()) / 2;
    const double bottom = m.footerLine.top() - (m.footerLine.top() - m.body.bottom()) / 2;
    if (border_ & kBorderBelowHeader)
        painter.drawLine(QPointF(m.page.left(), top), QPointF(m.page.right(), top));
    if (border_ & kBorderAboveFooter)
        painter.drawLine(QPointF(m.page.left(), bottom), QPointF(m.page.right(), bottom));
    if (border_ & kBorderSides) {
        painter.drawLine(QPointF(m.page.left(), top), QPointF(m.page.left(), bottom));
        painter.drawLine(QPointF(m.page.right(), top), QPointF(m.page.right(), bottom));
    }
    painter.setFont(m.bodyFont);
    double y = m.body.top();
    for (const QString& line : lines) {
        painter.drawText(QRectF(m.body.left(), y, m.body.width(), m.lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += m.lineHeight;
    }
}

// Measures the given device instead of reusing the control's printer, since the preview, the
// dialog's printer and a PDF file each pass their own. Without a document it paints nothing and
// reports success.
bool PrintControl::render(QPrinter* device) const
{
    if (!hasDocument_)
        return true;
    const Metrics metrics = metricsOn(*device);
    const std::vector<QStringList> pages = pagesOn(metrics);
    QPainter painter;
    if (!painter.begin(device))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The painter begins on the first page, so a new page is asked for only between pages;
        // asking after each one would leave an empty page at the end.
        if (i > 0)
            device->newPage();
        paintPage(painter, metrics, pages[i], int(i) + 1);
    }
    return painter.end();
}

bool PrintControl::PrintDoc(const FileTest& fileMayBeWritten)
{
    if (PageCount() == 0 || !askPrinter(printer_, window(), fileMayBeWritten))
        return false;
    // The name is empty unless the output goes to a file. The test may thus run twice for one
    // name: inside the dialog and here.
    const QString file = printer_.outputFileName();
    if (!file.isEmpty() && fileMayBeWritten && !fileMayBeWritten(file))
        return false;
    return render(&printer_);
}

void PrintControl::PageSetup()
{
    // The dialog writes its choice into printer_, and the update then paginates the document for
    // the new layout.
    if (askPageSetup(printer_, window()))
        preview_->updatePreview();
}

bool PrintControl::writePdf(const QString& path)
{
    // A printer of its own takes the page layout but leaves the output format and file name chosen
    // for printer_ untouched.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setPageLayout(printer_.pageLayout());
    return render(&pdf);
}

void PrintControl::setZoom(int percent)
{
    // fitPageWidth acts only in this mode. It runs when the control is shown, not here, so a zoom
    // set while the control is visible is not lowered.
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(percent / 100.0);
    showFirstPageTop();
}

int PrintControl::zoom() const
{
    // Rounded, not cut off: 0.29 * 100 comes to slightly less than 29 in floating point and would
    // read back as 28.
    return int(std::lround(preview_->zoomFactor() * 100));
}

} // namespace printdoc
