#pragma once
// A print preview and printing control: a document of paragraphs set in a fixed-pitch body font
// between a page header and a page footer on every page, paginated for the printer's page and
// shown in an embedded preview; printed through the printer dialog, or written as PDF.
//
// Header and footer texts are split at "|" into a left, a centre and a right part; "%d" stands
// for the number of the page they are printed on. Each paragraph starts on a new line; a
// paragraph wider than the page wraps (at a blank where there is one), and a line break inside
// it ("\r\n") starts a new line, so a paragraph ending in one is followed by an empty line.

#include <QDialog>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QPainter;
class QPrintPreviewWidget;

namespace printdoc {

// One printed header or footer line.
struct FrameParts {
    QString left;
    QString centre;
    QString right;
    bool operator==(const FrameParts&) const = default;
};

// The parts of a header or footer text on page `page`.
FrameParts SplitFrameText(const QString& text, int page);

// The printer dialog and the page setup dialog, as the control asks them: true when the user
// accepted (the printer then holds the choice). Tests set their own, e.g. a PDF file as the
// printer; an empty function puts the dialog back.
using PrinterDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
// Whether a printout may go into the file; false when refused.
using FileTest = std::function<bool(const QString& file)>;
void SetPrinterDialog(PrinterDialog dialog);
void SetPageSetupDialog(PrinterDialog dialog);

// The toolkit's printer dialog tests the output file typed by opening it as it is accepted: a
// pipe or a device holds the program in that open until a peer comes. This puts the caller's
// test of the name before the dialog's own; a name it refuses keeps the dialog up with the name
// ready to be typed over. False where the dialog is not built as this expects (another version
// of the toolkit): the dialog is left as it is, and the program's run log (its standard error)
// says so once a run.
bool TestTypedFileFirst(QDialog& printerDialog, const FileTest& fileMayBeWritten);

// What the printer dialog has told the run log in a run. The program's run is its whole life;
// one made here is a run of its own while it lives (a test's), which starts with nothing told.
class PrinterDialogRun {
public:
    PrinterDialogRun();
    ~PrinterDialogRun();
    PrinterDialogRun(const PrinterDialogRun&) = delete;
    PrinterDialogRun& operator=(const PrinterDialogRun&) = delete;

    static PrinterDialogRun& current();
    // True the first time it is asked in this run.
    bool firstTellingOfTestNotPlaced() { return !std::exchange(testNotPlacedTold_, true); }

private:
    struct ProgramsOwn {};
    explicit PrinterDialogRun(ProgramsOwn) {}

    PrinterDialogRun* outer_ = nullptr;
    bool testNotPlacedTold_ = false;
};

// Bits of the page frame (setPageBorder): rules around the body of each page.
enum PageBorder : int {
    kBorderNone = 0,
    kBorderBelowHeader = 1,
    kBorderAboveFooter = 2,
    kBorderSides = 4,   // with both rules: a box
};

class PrintControl : public QWidget {
    Q_OBJECT
public:
    explicit PrintControl(QWidget* parent = nullptr);
    ~PrintControl() override;

    // The page frame.
    void setHeader(const QString& text) { header_ = text; }
    QString header() const { return header_; }
    void setFooter(const QString& text) { footer_ = text; }
    QString footer() const { return footer_; }
    void setPageBorder(int border) { border_ = border; }
    int pageBorder() const { return border_; }
    FrameParts headerOn(int page) const { return SplitFrameText(header_, page); }
    FrameParts footerOn(int page) const { return SplitFrameText(footer_, page); }

    // The document. StartDoc replaces the previous one; EndDoc paginates it and shows it.
    void StartDoc();
    void addParagraph(const QString& text);
    void EndDoc();
    const QStringList& paragraphs() const { return paragraphs_; }
    // Pages of the finished document on the printer's page: 0 before a document was made,
    // at least 1 after (an empty document is one page with its header and footer).
    int PageCount() const;
    // The body lines of page `page` (from 1), as printed.
    QStringList pageLines(int page) const;

    // Prints the document on the printer the printer dialog chooses; false when there is no
    // page, the user cancelled, or `fileMayBeWritten` refused the file the dialog chose to print
    // into. The dialog asks it of a file name typed before it tests the name itself, and stays
    // up when it refuses (it tells why).
    bool PrintDoc(const FileTest& fileMayBeWritten = {});
    // The page setup dialog: paper, margins and orientation stay with the control.
    void PageSetup();
    // Writes the document as a PDF file with the printer's page; false when the file cannot
    // be written.
    bool writePdf(const QString& path);

    // Preview zoom in percent of the page's real size; when the preview shows, a zoom that would
    // make the page wider than the preview is lowered to the page's width.
    void setZoom(int percent);
    int zoom() const;
    QPrintPreviewWidget* preview() const { return preview_; }
    QPrinter& printer() { return printer_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Metrics;
    // The preview shows the top of the first page.
    void showFirstPageTop();
    void fitPageWidth();
    Metrics metricsOn(QPrinter& device) const;
    std::vector<QStringList> pagesOn(const Metrics& metrics) const;
    bool render(QPrinter* device) const;
    void paintPage(QPainter& painter, const Metrics& metrics, const QStringList& lines, int page) const;

    mutable QPrinter printer_;   // font metrics need it as a paint device
    QPrintPreviewWidget* preview_ = nullptr;
    QString header_;
    QString footer_;
    int border_ = kBorderNone;
    QStringList paragraphs_;
    bool hasDocument_ = false;
};

} // namespace printdoc
