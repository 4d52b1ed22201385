// The print control: header and footer parts on every page, pages that hold what the body font
// fits, paragraphs that keep their blanks, and the document printed through the printer the
// printer dialog chooses or written as PDF.

#include "printdoc/print_control.h"

#include "core/paths.h"
#include "shellstate/program_log.h"

#include "../common/outside_program.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using printdoc::FrameParts;
using printdoc::PrintControl;

std::ostream& operator<<(std::ostream& out, const FrameParts& parts)
{
    return out << '{' << parts.left.toStdString() << '|' << parts.centre.toStdString() << '|'
               << parts.right.toStdString() << '}';
}

// The text of a PDF file as laid out on its pages, at the body font's pitch (9.75 pt x 0.6):
// the body's blanks come out exactly, the header's and footer's wider ones doubled.
QString pdfText(const QString& path)
{
    return outputOfOutsideProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"),
                                                                  QStringLiteral("5.85"), path, QStringLiteral("-")});
}

class PrintControlTest : public ::testing::Test {
protected:
    void TearDown() override { printdoc::SetPrinterDialog({}); }

    void document(const QStringList& lines)
    {
        control_.StartDoc();
        for (const QString& line : lines)
            control_.addParagraph(line);
        control_.EndDoc();
    }
    // Lines a page holds: the first page of a document longer than any page.
    int linesPerPage()
    {
        document(QStringList(400, QStringLiteral("x")));
        return int(control_.pageLines(1).size());
    }

    QTemporaryDir dir_;
    PrintControl control_;
};

TEST(FrameText, SplitsAtBarsAndNumbersThePage)
{
    struct Case {
        QString text;
        int page;
        FrameParts parts;
    };
    const Case cases[] = {
        {"MMC 102|| Tenant1", 1, {"MMC 102", "", " Tenant1"}},
        {"05-Mar-09|| Page %d ", 3, {"05-Mar-09", "", " Page 3 "}},
        {"Caption only", 2, {"Caption only", "", ""}},
        {"left|centre %d|right|more", 7, {"left", "centre 7", "right|more"}},
        {"", 1, {"", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printdoc::SplitFrameText(c.text, c.page), c.parts) << c.text.toStdString();
}

TEST_F(PrintControlTest, AnEmptyDocumentIsOnePageAndNoDocumentNone)
{
    EXPECT_EQ(control_.PageCount(), 0);
    document({});
    EXPECT_EQ(control_.PageCount(), 1);
    EXPECT_TRUE(control_.pageLines(1).isEmpty());
}

TEST_F(PrintControlTest, ALineMoreThanAPageHoldsStartsTheNextPage)
{
    const int perPage = linesPerPage();
    ASSERT_GT(perPage, 40) << "9.75 pt lines on a page of Letter or A4";
    QStringList lines;
    for (int i = 1; i <= perPage; ++i)
        lines << QString::number(i);
    document(lines);
    EXPECT_EQ(control_.PageCount(), 1);
    document(lines << QStringLiteral("last"));
    EXPECT_EQ(control_.PageCount(), 2);
    EXPECT_EQ(control_.pageLines(2), QStringList{"last"});
    EXPECT_EQ(control_.pageLines(3), QStringList());
}

TEST_F(PrintControlTest, LineBreaksAndWideParagraphsMakeFurtherLines)
{
    const QString widest = QString(86, QLatin1Char('w'));   // the widest line of the station layouts
    const QString wide = QStringLiteral("first ") + QString(120, QLatin1Char('x'));
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        control_.printer().setPageSize(QPageSize(paper));
        document({QStringLiteral("(  18) Sales\r\n"), widest, wide, QStringLiteral("   kept   blanks ")});
        const QStringList lines = control_.pageLines(1);
        ASSERT_GE(lines.size(), 6);
        EXPECT_EQ(lines[0], "(  18) Sales");
        EXPECT_EQ(lines[1], "") << "the line break ends the paragraph with an empty line";
        EXPECT_EQ(lines[2], widest);
        EXPECT_EQ(lines[3], "first") << "a wide paragraph wraps at its blank";
        EXPECT_TRUE(lines[4].startsWith("xxxx"));
        EXPECT_EQ(lines.last(), "   kept   blanks ");
    }
}

TEST_F(PrintControlTest, ThePdfShowsHeaderBodyAndFooterOnEveryPage)
{
    const int perPage = linesPerPage();
    QStringList lines;
    for (int i = 1; i <= perPage + 1; ++i)
        lines << QStringLiteral("(%1) line").arg(i, 4);
    control_.setHeader(QStringLiteral("MMC 104|| Tenant1"));
    control_.setFooter(QStringLiteral("05-Mar-09|| Page %d "));
    control_.setPageBorder(printdoc::kBorderBelowHeader | printdoc::kBorderAboveFooter | printdoc::kBorderSides);
    document(lines);
    const QString path = dir_.filePath("doc.pdf");
    ASSERT_TRUE(control_.writePdf(path));
    const QStringList pages = pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    for (int page = 1; page <= 2; ++page) {
        const QString& text = pages[page - 1];
        EXPECT_THAT(text.toStdString(), ::testing::ContainsRegex("MMC +104 +Tenant1"));
        EXPECT_THAT(text.toStdString(), ::testing::ContainsRegex("05-Mar-09 +Page +" + std::to_string(page)));
    }
    EXPECT_TRUE(pages[0].contains("(   1) line"));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("(%1) line").arg(perPage + 1, 4)));
}

TEST_F(PrintControlTest, PrintGoesToThePrinterChosenAndNowhereWhenCancelled)
{
    int asked = 0;
    const QString path = dir_.filePath("printed.pdf");
    printdoc::SetPrinterDialog([&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return asked > 1;
    });
    EXPECT_FALSE(control_.PrintDoc()) << "no document, nothing to print";
    EXPECT_EQ(asked, 0);
    document({QStringLiteral("(   1) printed")});
    EXPECT_FALSE(control_.PrintDoc());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(control_.PrintDoc());
    EXPECT_TRUE(pdfText(path).contains("(   1) printed"));
}

// The toolkit's printer dialog that PrintDoc shows, once it is up.
QPrintDialog* shownPrinterDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

QPushButton* acceptButtonOf(QDialog& dialog)
{
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
        if (dialog.findChild<QDialogButtonBox*>()->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// On the toolkit the README installs, the real printer dialog asks the program's test of the
// output file before its own test opens the file: a name refused keeps it up, one allowed
// prints. A toolkit whose dialog cannot take the test fails here, not as a freeze on a pipe.
TEST_F(PrintControlTest, TheRealPrinterDialogAsksTheFileTestBeforeItOpensTheFile)
{
    document({QStringLiteral("(   1) printed")});
    const QString path = dir_.filePath("printout.pdf");
    QStringList asked;
    bool allowed = false;
    bool upAfterRefusal = false;
    QTimer::singleShot(0, [&] {
        QPrintDialog* dialog = shownPrinterDialog();
        ASSERT_NE(dialog, nullptr);
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QPushButton* print = acceptButtonOf(*dialog);
        if (!printers || !name || !print) {
            ADD_FAILURE() << "the printer dialog has no list of printers, file name or Print button";
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(printers->count() - 1);   // "Print to File (PDF)"
        name->clear();
        QTest::keyClicks(name, path);
        QTest::mouseClick(print, Qt::LeftButton);
        upAfterRefusal = dialog->isVisible() && name->text() == path;
        allowed = true;
        QTest::mouseClick(print, Qt::LeftButton);
    });
    EXPECT_TRUE(control_.PrintDoc([&](const QString& file) {
        asked << file;
        return allowed;
    }));
    EXPECT_EQ(asked, QStringList({path, path, path})) << "refused and allowed in the dialog, then before the writing";
    EXPECT_TRUE(upAfterRefusal) << "the dialog closed on a name the test refused";
    EXPECT_TRUE(pdfText(path).contains("(   1) printed"));
}

// The entries of the program's run log in a program folder of its own, while this lives.
class ProgramLogLines {
public:
    ProgramLogLines()
    {
        setProgramDir(folder_.path());
        StartProgramLog(QStringLiteral("print_tests"));
    }
    ~ProgramLogLines()
    {
        CloseProgramLog();
        setProgramDir({});
    }
    QStringList entries() const
    {
        QFile file(ProgramLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        lines.removeFirst();   // the header
        return lines;
    }

private:
    QTemporaryDir folder_;
};

// A printer dialog built otherwise, as another version of the toolkit may build it (here without
// the dialog's own test slot), is left as it is, and the run log says so once a run, so that a
// freeze on a pipe reported from the field can be traced to it.
TEST(PrinterDialogOfAnotherToolkit, IsLeftAsItIsAndTheRunLogSaysSoOnce)
{
    const printdoc::PrinterDialogRun run;   // the test's own run, with nothing told yet
    QDialog dialog;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("filename"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    const ProgramLogLines log;
    bool asked = false;
    const printdoc::FileTest test = [&](const QString&) { return asked = true, false; };
    EXPECT_FALSE(printdoc::TestTypedFileFirst(dialog, test));
    EXPECT_FALSE(printdoc::TestTypedFileFirst(dialog, test));
    const QStringList entries = log.entries();
    ASSERT_EQ(entries.size(), 1) << entries.join(u'\n').toStdString();
    EXPECT_THAT(entries[0].toStdString(), ::testing::HasSubstr("warning: printer dialog: the program's test of the output file is not in place"));
    EXPECT_THAT(entries[0].toStdString(), ::testing::HasSubstr("no slot _q_checkFields()"));

    name->setText(QStringLiteral("/dev/null"));
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the dialog was changed";
}

TEST_F(PrintControlTest, ZoomIsInPercent)
{
    control_.setZoom(98);
    EXPECT_EQ(control_.zoom(), 98);
}

} // namespace
