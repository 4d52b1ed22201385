// The print window loaded on a sheet: the layout each MMC number prints with, the grid it
// copies, the page header and footer, the menu, and the control's place in the window.

#include "print_fixture.h"

#include "../common/outside_program.h"

#include "grid/grid_model.h"
#include "print/card_ports.h"
#include "shellstate/shell_globals.h"
#include "print/print_text_ids.h"
#include "printdoc/print_control.h"
#include "shellstate/text_lookup.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGraphicsView>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTest>

namespace {

using printdoc::FrameParts;

class PrintWindowTest : public PrintTest {
protected:
    // The tests install dialog hooks that capture their own locals by reference, so the hooks are
    // emptied here, before a later test could call one whose locals are gone.
    void TearDown() override
    {
        printdoc::SetPrinterDialog({});
        printdoc::SetPageSetupDialog({});
        PrintTest::TearDown();
    }
};

std::ostream& operator<<(std::ostream& out, const FrameParts& parts)
{
    return out << '{' << parts.left.toStdString() << '|' << parts.centre.toStdString() << '|'
               << parts.right.toStdString() << '}';
}

TEST(PrintDispatch, EachNumberPrintsWithTheLayoutOfItsRange)
{
    struct Case {
        std::vector<int> mmcs;
        frmPrint::Layout layout;
    };
    // The rows probe the edges of the ranges and the numbers that break them: 433 prints with the
    // 300 layout although 432 and 434 take the 400 one. Four-digit numbers do not simply follow
    // their first three digits: 7091 goes with 700, but 7511 goes with 850. The last row also
    // holds numbers outside the ranges, such as 99, 0, -1 and 1021, which fall to the 850 layout.
    const Case cases[] = {
        {{100, 104, 109}, &frmPrint::PrintDataOfMmc_100},
        {{110, 199}, &frmPrint::PrintDataOfMmc_110},
        {{200, 299}, &frmPrint::PrintDataOfMmc_200},
        {{300, 399, 433}, &frmPrint::PrintDataOfMmc_300},
        {{400, 432, 434, 499, 4251}, &frmPrint::PrintDataOfMmc_400},
        {{500, 599}, &frmPrint::PrintDataOfMmc_500},
        {{600, 699}, &frmPrint::PrintDataOfMmc_600},
        {{700, 719, 7091, 7092}, &frmPrint::PrintDataOfMmc_700},
        {{720, 739}, &frmPrint::PrintDataOfMmc_720},
        {{740, 799}, &frmPrint::PrintDataOfMmc_740},
        {{800, 829}, &frmPrint::PrintDataOfMmc_800},
        {{830, 849, 8411}, &frmPrint::PrintDataOfMmc_830},
        {{850, 902, 997, 999, 7511, 7531, 8391, 8511, 8601, 99, 0, -1, 1021}, &frmPrint::PrintDataOfMmc_850},
    };
    for (const Case& c : cases) {
        for (const int mmc : c.mmcs)
            EXPECT_TRUE(frmPrint::LayoutOf(std::int16_t(mmc)) == c.layout) << mmc;
    }
}

TEST_F(PrintWindowTest, Mmc807PrintsTheTollGridOnlyAtGroupIndexOne)
{
    open(104);
    // The toll grid gets a size and a marked cell of its own, so that the comparison below can
    // tell which of the two grids was copied.
    host_.grdToll().setRows(3);
    host_.grdToll().setCols(2);
    host_.grdToll().setTextMatrix(1, 1, QStringLiteral("toll"));
    struct Case {
        int mmc;
        int groupIndex;
        bool toll;
    };
    // Indexes 0 and 2 enclose the one that selects the toll grid, and 806 at index 1 shows that
    // the index alone does not select it.
    for (const Case c : {Case{807, 1, true}, Case{807, 0, false}, Case{807, 2, false}, Case{806, 1, false}}) {
        PrintedSheet sheet = shownSheet();
        // Just the snapshot is altered: the host still shows sheet 104, so number and group index
        // alone decide which grid is copied.
        sheet.mmc = std::int16_t(c.mmc);
        sheet.groupIndex = c.groupIndex;
        grid::GridModel& copy = print(sheet).grdPrint();
        const grid::GridModel& source = c.toll ? host_.grdToll() : host_.grdForm();
        EXPECT_EQ(copy.Rows(), source.Rows()) << c.mmc << " " << c.groupIndex;
        EXPECT_EQ(copy.TextMatrix(1, 1), source.TextMatrix(1, 1)) << c.mmc << " " << c.groupIndex;
    }
}

// The card sheet's printout names the devices of a slot's ports in the language shown: the main
// board's last port is the external paging.
TEST_F(PrintWindowTest, TheCardPortsNameTheirDevicesInTheLanguage)
{
    // The language is a global that outlives the test. The loop uses EXPECT, which does not return
    // on failure, so the restoring line below it is still reached.
    const std::uint8_t language = gnLanguage;
    for (const auto& [shown, paging] : {std::pair<std::uint8_t, QString>{0, "External Paging"}, {10, "Внешнее оповещение"}}) {
        gnLanguage = shown;
        const std::vector<PortDevice> ports = CardPorts().OfSlot(0, 0);
        // Calling back() on an empty vector is undefined, so a slot without ports yields an empty
        // text and fails the comparison instead.
        EXPECT_EQ(ports.empty() ? QString() : ports.back().device, paging) << int(shown);
    }
    gnLanguage = language;
}

TEST_F(PrintWindowTest, TheCopyKeepsTextsHeightsAndWidths)
{
    open(104);
    // One row and one column are hidden before the copy is made, so the loops below also compare
    // zero heights and widths.
    host_.grdForm().setRowHeight(2, 0);
    host_.grdForm().setColWidth(2, 0);
    grid::GridModel& copy = print().grdPrint();
    const grid::GridModel& sheet = host_.grdForm();
    // The loops index the copy by the sheet's bounds, so a difference in size has to stop the test
    // here.
    ASSERT_EQ(copy.Rows(), sheet.Rows());
    ASSERT_EQ(copy.Cols(), sheet.Cols());
    EXPECT_EQ(copy.FixedRows(), sheet.FixedRows());
    EXPECT_EQ(copy.FixedCols(), sheet.FixedCols());
    for (int row = 0; row < sheet.Rows(); ++row) {
        EXPECT_EQ(copy.RowHeight(row), sheet.RowHeight(row)) << row;
        for (int col = 0; col < sheet.Cols(); ++col)
            EXPECT_EQ(copy.TextMatrix(row, col), sheet.TextMatrix(row, col)) << row << "," << col;
    }
    for (int col = 0; col < sheet.Cols(); ++col)
        EXPECT_EQ(copy.ColWidth(col), sheet.ColWidth(col)) << col;
    // Changing the copy and then looking at the sheet's same cell shows that the two do not share
    // their texts.
    copy.setTextMatrix(1, 2, QStringLiteral("changed"));
    EXPECT_NE(sheet.TextMatrix(1, 2), "changed") << "the sheet is never written";
}

TEST_F(PrintWindowTest, TheHeaderNamesTheTenantOnlyWhenItsSelectorIsEnabled)
{
    open(104);
    PrintedSheet sheet = shownSheet();
    sheet.caption = QStringLiteral("X");
    sheet.tenantLabel = QStringLiteral(" Tenant ");
    sheet.tenantText = QStringLiteral("1 ");
    print(sheet);
    // shownSheet leaves tenantEnabled at its default, so the label and text set above must not
    // reach the header yet.
    EXPECT_EQ(window_->vpPrint->headerOn(1), (FrameParts{"X", "", ""}));
    sheet.tenantEnabled = true;
    print(sheet);
    // The label " Tenant " and the text "1 " come out as " Tenant1": the blank before the name
    // stays, the ones after the label and the number go. The two bars leave the centre part empty
    // and put the tenant on the right.
    EXPECT_EQ(window_->vpPrint->header(), "X|| Tenant1");
    EXPECT_EQ(window_->vpPrint->headerOn(2), (FrameParts{"X", "", " Tenant1"}));
}

TEST_F(PrintWindowTest, TheFooterDatesAndNumbersEveryPage)
{
    open(104);
    print();
    // Sheet 104 prints on one page, yet the footer can be asked for page 3: the text is worked out
    // from the number given. The date is the fixture's fixed day, so the result does not depend on
    // when the test runs.
    EXPECT_EQ(window_->vpPrint->footerOn(3), (FrameParts{"05-Mar-09", "", " Page 3 "}));
    EXPECT_EQ(window_->vpPrint->pageBorder(), 7);
}

TEST_F(PrintWindowTest, SelectRangeIsOfferedForMoreThanOnePage)
{
    struct Case {
        int mmc;
        int pages;
    };
    // The two sheets stand on either side of the limit: 104 fits one page and 100 needs two. The
    // page count is checked first, so a changed fixture is not mistaken for a menu fault.
    for (const Case c : {Case{104, 1}, Case{100, 2}}) {
        open(c.mmc);
        print();
        EXPECT_EQ(window_->vpPrint->PageCount(), c.pages) << c.mmc;
        EXPECT_EQ(window_->mnuPrint1[kSelectRangeItem]->isEnabled(), c.pages > 1) << c.mmc;
    }
}

TEST_F(PrintWindowTest, CaptionsMenuAndPreview)
{
    open(104);
    print();
    EXPECT_EQ(window_->windowTitle(), LoadTitleString(print_text::kPrintCaption));
    EXPECT_EQ(window_->mnuPrint->title(), LoadTitleString(print_text::kPrint));
    // Separators are written as "-", so one list comparison checks the texts, their order and the
    // grouping of the menu.
    QStringList items;
    for (QAction* item : window_->mnuPrint1)
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, (QStringList{LoadTitleString(25), "-", LoadTitleString(362), LoadTitleString(363), "-",
                                  LoadTitleString(356)}));
    EXPECT_EQ(window_->menuBar()->actions(), QList<QAction*>{window_->mnuPrint->menuAction()});
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    // This is the zoom before the window is shown; once shown, it may be lowered to fit the page's
    // width.
    EXPECT_EQ(window_->vpPrint->zoom(), 98);
}

TEST_F(PrintWindowTest, ThePreviewFillsTheWindowBelowItsTopGap)
{
    open(104);
    print().show();
    for (const QSize size : {QSize(700, 500), QSize(900, 640)}) {
        window_->resize(size);
        // The resize reaches the layout through events, so these have to be handled before the
        // sizes are read.
        QApplication::processEvents();
        const QSize inside = window_->centralWidget()->size();
        // The gap is 30 units of 1/1440 inch: at 96 dpi, 30 * 96 / 1440 = 2 pixels. Multiplying
        // first matters, as 30 / 1440 alone is 0 in integers.
        const int top = 30 * window_->logicalDpiX() / 1440;
        EXPECT_EQ(window_->vpPrint->geometry(), QRect(0, top, inside.width(), inside.height() - top));
    }
}

// At its opening size the window shows the whole width of the page, without a scroll bar.
TEST_F(PrintWindowTest, ThePageShowsItsWholeWidthAsTheWindowOpens)
{
    open(104);
    print().show();
    // The preview needs the event loop to run for a moment before its zoom and scroll bars have
    // settled.
    QTest::qWait(50);
    auto* view = window_->vpPrint->preview()->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    // Equal ends of the range mean there is nothing to scroll sideways, whatever value the range
    // starts at.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), view->horizontalScrollBar()->minimum());
    EXPECT_LE(window_->vpPrint->zoom(), 98);
    EXPECT_GE(window_->vpPrint->zoom(), 80) << "no smaller than the width needs";
}

TEST_F(PrintWindowTest, PrintSendsTheDocumentToThePrinterChosen)
{
    open(104);
    print();
    const QString path = pathOf("printed.pdf");
    printdoc::SetPrinterDialog([&](QPrinter& printer, QWidget* parent) {
        // The dialog has to be given the print window as its parent.
        EXPECT_EQ(parent, window_.data());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    // The PDF is read on the next line, so the whole print must be finished when trigger returns.
    window_->mnuPrint1[kPrintItem]->trigger();
    const QString text = outputOfOutsideProgram("pdftotext", {"-layout", "-fixed", "5.85", path, "-"});
    EXPECT_TRUE(text.contains("( 218) Reception     ( 219) Sales")) << text.toStdString();
}

// A file the printer dialog chose to print into takes the rule of every target the technician
// names: the open file and another site's database are refused with their text and keep their
// bytes.
TEST_F(PrintWindowTest, APrintIntoADatabaseFileIsRefusedWithItsText)
{
    open(104);
    print();
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The copy has the same content as the open database but another path, and it is refused with
    // a different text: 9555 instead of 9961.
    const QString other = pathOf("other-site.dpl");
    ASSERT_TRUE(QFile::copy(gdbWork->path(), other));
    for (const auto& [file, refusal] : {std::pair{gdbWork->path(), 9961}, std::pair{other, 9555}}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = bytesOf(file);
        // A structured binding cannot be captured by name in C++17, so the path is copied into the
        // lambda, which also keeps it valid for as long as the hook stays installed.
        printdoc::SetPrinterDialog([file = file](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
        // Assigning the new script directly would build it while the old one still lived; the
        // reset ends the old one first. A new script per file also makes the prompt count below
        // that of this file alone.
        user_.reset();
        user_ = std::make_unique<dialogs::Script>();
        user_->answer(dialogs::OK);
        window_->mnuPrint1[kPrintItem]->trigger();
        // The next lines index the first prompt, so a missing one must end the test here.
        ASSERT_EQ(user_->prompts().size(), 1u);
        EXPECT_EQ(user_->prompts()[0].text, LoadTitleString(std::int16_t(refusal)) + "\n" + file);
        EXPECT_EQ(user_->prompts()[0].style, dialogs::OKOnly | dialogs::Exclamation);
        EXPECT_EQ(bytesOf(file), before);
    }
}

TEST_F(PrintWindowTest, PageSetupChangesThePageButNotTheDocument)
{
    open(100);
    print();
    const QStringList document = paragraphs();
    // Sheet 100 fills more than one page, so the first page is full and its line count shows the
    // page's height. With a shorter sheet both orientations might hold all the lines.
    const qsizetype portraitLines = window_->vpPrint->pageLines(1).size();
    int asked = 0;
    printdoc::SetPageSetupDialog([&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    window_->mnuPrint1[kPageSetupItem]->trigger();
    // Without this count, a menu item that never opened the dialog would still pass the check that
    // the document is unchanged.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(paragraphs(), document);
    EXPECT_LT(window_->vpPrint->pageLines(1).size(), portraitLines) << "a landscape page holds fewer lines";
}

TEST_F(PrintWindowTest, CancelUnloadsTheWindow)
{
    open(104);
    print().show();
    window_->mnuPrint1[kCancelItem]->trigger();
    QApplication::processEvents();
    // processEvents leaves deferred deletions to the event loop, which a test does not run, so
    // they are delivered by name. The QPointer then turns null, and TearDown's delete does
    // nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

} // namespace
