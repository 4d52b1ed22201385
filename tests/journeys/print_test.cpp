// Printing a sheet as a technician does: Ctrl+P in the sheet, the preview, the Print menu worked
// with the keys, the printer chosen in the printer dialog (here a PDF file), and the range
// selection worked with clicks.

#include "journey.h"

#include "../common/outside_program.h"

#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "print/frmPrint.h"
#include "print/frmSelect.h"
#include "print/text_layout.h"
#include "printdoc/print_clock.h"
#include "printdoc/print_control.h"
#include "sheetwin/frmChild.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using ::testing::ContainsRegex;

class PrintJourney : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        printdoc::SetTodayClock([] { return QDate(2009, 3, 5); });
    }
    void TearDown() override
    {
        printdoc::SetTodayClock({});
        printdoc::SetPrinterDialog({});
        delete PrintWindow();
        JourneyTest::TearDown();
    }

    // A click on a key cell (a fixed cell, in column 1 unless told: no editor opens), then
    // Ctrl+P: the print window, shown and active.
    frmPrint& printByKeys(frmChild& sheet, int keyCol = 1)
    {
        clickCell(sheet, 2, keyCol);
        press(Qt::Key_P, Qt::ControlModifier);
        frmPrint* window = PrintWindow();
        if (!window)
            throw std::runtime_error("Ctrl+P showed no print window");
        if (!QTest::qWaitForWindowActive(window, 10000))
            throw std::runtime_error("the print window did not become active");
        return *window;
    }

    // The Print menu opened with Alt+P, then the item of `key`.
    static void chooseFromPrintMenu(Qt::Key key)
    {
        press(Qt::Key_P, Qt::AltModifier);
        press(key);
    }

    // The printer dialog's choice: a PDF file in the test's folder.
    QString printToPdf()
    {
        const QString path = pathOf("printed.pdf");
        printdoc::SetPrinterDialog([path](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        return path;
    }

    // The Print button of the sheet's toolbar: the print window, shown and active.
    frmPrint& printFromToolbar(frmChild& sheet)
    {
        clickToolbarButton(sheet, kCmdPrint);
        frmPrint* window = PrintWindow();
        if (!window)
            throw std::runtime_error("the Print button of MMC " + std::to_string(sheet.MmcNumber())
                                     + " showed no print window");
        if (!QTest::qWaitForWindowActive(window, 10000))
            throw std::runtime_error("the print window did not become active");
        return *window;
    }

    // The PDF's pages as pdftotext lays them out, one character a cell, blanks at line ends cut.
    static QStringList pdfLines(const QString& pdf)
    {
        QStringList lines = outputOfOutsideProgram("pdftotext", {"-layout", "-fixed", "5.85", pdf, "-"}).split(QLatin1Char('\n'));
        for (QString& line : lines) {
            line.remove(QLatin1Char('\f'));
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
        }
        return lines;
    }

    // A picture of the PDF's first page beside the screenshots.
    static void keepPagePicture(const QString& pdf, const QString& name)
    {
        const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        outputOfOutsideProgram("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf, dir + "/" + name});
    }

    static void clickEntry(QListWidget& list, int index, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, list.visualItemRect(list.item(index)).center());
        QApplication::processEvents();
    }

    // Every sheet of the tree that `taken` takes, printed from its toolbar to a PDF file without
    // a message; the sheets that `expected` gives lines for are read back from the PDF and
    // returned.
    std::set<int> printEverySheet(const std::function<bool(int)>& taken, const std::map<int, QStringList>& expected);
};

TEST_F(PrintJourney, Mmc102IsPreviewedAndPrintedWithItsHeaderAndFooter)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(102);
    const QString caption = sheet.windowTitle();
    frmPrint& window = printByKeys(sheet);
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_FALSE(window.isModal());
    screenshot(&window, "print_window");

    const QString pdf = printToPdf();
    chooseFromPrintMenu(Qt::Key_P);
    ASSERT_TRUE(QFile::exists(pdf)) << "Print wrote nothing";
    const QString text = outputOfOutsideProgram("pdftotext", {"-layout", "-fixed", "5.85", pdf, "-"});
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    const std::string first = pages[0].toStdString();
    EXPECT_TRUE(pages[0].simplified().startsWith(caption.simplified())) << "the header";
    EXPECT_THAT(first, ContainsRegex("05-Mar-09 +Page +1"));
    EXPECT_THAT(pages[1].toStdString(), ContainsRegex("05-Mar-09 +Page +2"));
    EXPECT_TRUE(pages[0].contains("( 218   Forward Type: ")) << first;
    EXPECT_TRUE(pages[0].contains(" All Calls        : ")) << first;

    keepPagePicture(pdf, "print_102_page1");

    chooseFromPrintMenu(Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000)) << "Cancel closes the print window";
}

// Escape closes the preview as the menu's Cancel does.
TEST_F(PrintJourney, EscapeClosesThePreview)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(102);
    frmPrint& window = printByKeys(sheet);
    EXPECT_EQ(window.mnuPrint1[kCancelItem]->shortcut(), QKeySequence(Qt::Key_Escape)) << "the menu tells the key";
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000)) << "Escape closes the print window";
}

TEST_F(PrintJourney, TheRangeChosenIsAllThatPrints)
{
    startOnFixture();
    frmChild& stations = openSheetByKeys(100);
    frmPrint& window = printByKeys(stations);
    ASSERT_TRUE(window.mnuPrint1[kSelectRangeItem]->isEnabled()) << "the document has more than one page";

    whenWindowActive([&window] { return static_cast<QWidget*>(window.findChild<frmSelect*>()); },
                     [&window] {
                         frmSelect& range = *window.findChild<frmSelect*>();
                         clickEntry(*range.lstInput, 17);   // 218
                         clickEntry(*range.lstInput, 18, Qt::ControlModifier);
                         click(range.cmdButton[kAdd], range.cmdButton[kAdd]->rect().center());
                         screenshot(&range, "range_selection");
                         click(range.cmdButton[kSelectOk], range.cmdButton[kSelectOk]->rect().center());
                     });
    chooseFromPrintMenu(Qt::Key_R);
    const QStringList printed = window.vpPrint->paragraphs();
    ASSERT_EQ(printed.size(), 6);
    EXPECT_EQ(printed[0], "(Station : 218)");
    EXPECT_EQ(printed[3], "(Station : 219)");
    EXPECT_EQ(window.vpPrint->PageCount(), 1);
    screenshot(&window, "print_window_range");

    // The sheet window closed, its print window closes with it.
    closeSheet(stations);
    EXPECT_TRUE(QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000)) << "the print window outlived its sheet";
}

// The lines of a printed sheet, one after the other among the page's lines, behind the page's
// left margin.
bool holdsLinesInOrder(const QStringList& page, const QStringList& lines)
{
    for (qsizetype first = 0; first + lines.size() <= page.size(); ++first) {
        const QString margin = page[first].chopped(std::min(page[first].size(), lines[0].size()));
        if (!margin.trimmed().isEmpty())
            continue;
        bool all = true;
        for (qsizetype i = 0; i < lines.size() && all; ++i)
            all = page[first + i] == margin + lines[i];
        if (all)
            return true;
    }
    return false;
}

// Sheets that open with a message on the file as written, with the reason.
const std::map<int, std::string> kNotOpenedUnchanged = {
    {222, "no station of the file is an executive: the sheet opens with \"No data.\""},
};

// The lines pdftotext reads back from some of the printed sheets.
const std::map<int, QStringList> kPrintedLines = {
    {112,
     {"( 218) Alarm 1: Type(Once )     Time(07:30)     Message(Wake up         )",
      "       Alarm 2: Type(Not Used)     Time(  :  )     Message(                )",
      "       Alarm 3: Type(Not Used)     Time(  :  )     Message(                )"}},
    {219,
     {"Auto Night       : Off", "Daily            :", "After Idle       :",
      "Timetable        : 1(  :   -   :  )    2(  :   -   :  )    3(  :   -   :  )"}},
    {304,
     {"( Class: 1 )", "(101) Day: Allowed Night: Denied      (102) Day: Denied Night: Denied",
      "(103) Day: Allowed Night: Denied      (104) Day: Denied Night: Denied"}},
};

std::set<int> PrintJourney::printEverySheet(const std::function<bool(int)>& taken,
                                           const std::map<int, QStringList>& expected)
{
    dialogs::Script unexpected;   // a message nobody expects fails the journey
    const QString pdf = printToPdf();
    std::set<int> compared;
    for (const int mmc : mmcsOfTheTree(*window_)) {
        if (!taken(mmc) || kNotOpenedUnchanged.count(mmc))
            continue;
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openSheetByMouse(mmc);
        if (!sheet.tbrChild().Button(kCmdPrint)->isEnabled()) {   // a passcode sheet does not print
            closeSheet(sheet);
            continue;
        }
        frmPrint& window = printFromToolbar(sheet);
        QFile::remove(pdf);
        chooseFromPrintMenu(Qt::Key_P);
        EXPECT_TRUE(QFile::exists(pdf)) << "Print wrote nothing";
        if (const auto lines = expected.find(mmc); lines != expected.end()) {
            const QStringList page = pdfLines(pdf);
            EXPECT_TRUE(holdsLinesInOrder(page, lines->second)) << page.join('\n').toStdString();
            keepPagePicture(pdf, QStringLiteral("print_%1_page1").arg(mmc));
            screenshot(&window, QStringLiteral("print_window_%1").arg(mmc));
            compared.insert(mmc);
        }
        chooseFromPrintMenu(Qt::Key_C);
        EXPECT_TRUE(QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000));
        closeSheet(sheet);
    }
    return compared;
}

TEST_F(PrintJourney, EverySheetOfMmc110To433PrintsToPdfWithoutAMessage)
{
    startOnFixture();
    const auto taken = [](int mmc) { return (mmc >= 110 && mmc <= 225) || (mmc >= 300 && mmc <= 399) || mmc == 433; };
    EXPECT_EQ(printEverySheet(taken, kPrintedLines).size(), kPrintedLines.size()) << "the tree lists 112, 219 and 304";
}

// The lines pdftotext reads back from three of the printed sheets of MMC 500-515.
const std::map<int, QStringList> kPrintedLinesOf500 = {
    {502,
     // A station's second line, then the next station.
     {"       Off-Hook Alarm (s)              : 30",
      "( 201) No Answer (s)                   : 15      Hold Recall (s)                 : 60"}},
    {507, {"( Day: Sunday )", " Period 0: 1(08: 00-12: 30)", " Period 1: 1(  :   -  :   )"}},
    {512, {"Default: 2", "(  1)09-04     (  2)00-11"}},
};

TEST_F(PrintJourney, EverySheetOfMmc500To599PrintsToPdfWithoutAMessage)
{
    startOnFixture();
    const auto taken = [](int mmc) { return mmc >= 500 && mmc <= 599; };
    EXPECT_EQ(printEverySheet(taken, kPrintedLinesOf500).size(), kPrintedLinesOf500.size())
        << "the tree lists 502, 507 and 512";
}

// MMC 300 and 724 in Italian, whose labels are long: each line the layout emits stands whole in
// the PDF (the printer wraps none), no wider than the page, with its texts apart.
TEST_F(PrintJourney, Mmc300And724PrintInItalianWithEveryLineWhole)
{
    writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=7\n"));
    startOnFixture();
    window_->showNormal();
    window_->setGeometry(QRect(0, 0, 1280, 900));
    for (const int mmc : {300, 724}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openSheetByKeys(mmc);
        frmPrint& window = printFromToolbar(sheet);
        const QStringList paragraphs = window.vpPrint->paragraphs();
        ASSERT_GT(paragraphs.size(), 2);
        screenshot(&window, QStringLiteral("print_%1_italian").arg(mmc));

        const QString pdf = printToPdf();
        QMenuBar& bar = *window.menuBar();
        click(&bar, bar.actionGeometry(window.mnuPrint->menuAction()).center());
        click(window.mnuPrint, window.mnuPrint->actionGeometry(window.mnuPrint1[kPrintItem]).center());
        ASSERT_TRUE(QFile::exists(pdf)) << "Print wrote nothing";
        keepPagePicture(pdf, QStringLiteral("print_%1_italian_page1").arg(mmc));
        const QStringList printed = pdfLines(pdf);
        for (QString line : paragraphs) {
            while (line.endsWith(u' '))
                line.chop(1);
            EXPECT_LE(line.size(), kPrintLineWidth) << line.toStdString();
            EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("\\p{Ll}\\p{Lu}")))) << line.toStdString();
            const auto asPrinted = [&line](const QString& pdfLine) { return pdfLine.simplified() == line.simplified(); };
            if (!line.trimmed().isEmpty())
                EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), asPrinted))
                    << "wrapped in the PDF: " << line.toStdString();
        }
        QFile::remove(pdf);

        click(&bar, bar.actionGeometry(window.mnuPrint->menuAction()).center());
        click(window.mnuPrint, window.mnuPrint->actionGeometry(window.mnuPrint1[kCancelItem]).center());
        EXPECT_TRUE(QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000));
        closeSheet(sheet);
    }
}

// The view of the station information and of the trunk overview prints as their selector shows
// it, in the program's language.
TEST_F(PrintJourney, Mmc108And409PrintTheirViewInTheLanguage)
{
    writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=8\n"));
    startOnFixture();
    for (const int mmc : {108, 409}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openSheetByKeys(mmc);
        EXPECT_EQ(sheet.cboGroupBox()->currentText(), QStringLiteral("Posición"));
        frmPrint& window = printFromToolbar(sheet);
        const QString printed = window.vpPrint->paragraphs().join(u'\n');
        EXPECT_TRUE(printed.contains(QStringLiteral("Vista")) && printed.contains(QStringLiteral(": Posición")))
            << printed.left(400).toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Position"))) << printed.left(400).toStdString();
        QMenuBar& bar = *window.menuBar();
        click(&bar, bar.actionGeometry(window.mnuPrint->menuAction()).center());
        click(window.mnuPrint, window.mnuPrint->actionGeometry(window.mnuPrint1[kCancelItem]).center());
        EXPECT_TRUE(QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000));
        closeSheet(sheet);
    }
}

TEST_F(PrintJourney, Mmc860PreviewsEveryShownOptionWithItsValue)
{
    startOnFixture();
    frmChild& options = openSheetByKeys(860);
    const grid::GridModel& grid = options.grdForm();
    QStringList shown;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.RowHeight(row) != 0)
            shown << grid.TextMatrix(row, 0).trimmed().leftJustified(50) + ": " + grid.TextMatrix(row, 1).trimmed();
    }
    ASSERT_LT(shown.size(), grid.Rows() - grid.FixedRows()) << "the sheet hides its reserved options";
    frmPrint& window = printByKeys(options, 0);
    EXPECT_EQ(window.vpPrint->paragraphs(), shown);
    screenshot(&window, "print_860");
}

// The lines pdftotext reads back from two of the printed sheets of MMC 400-499.
const std::map<int, QStringList> kPrintedLinesOf400 = {
    {401, {"( 701) Delayed    ( 702) Normal     ( 703) Normal     ( 704) Normal     ( 705) Normal"}},
    {426,
     {"( 701- 702) Entry  : 1", "            Name      :                         Digits    :",
      "            Ring Mode : Sequential              Night Mode: Auto"}},
};

TEST_F(PrintJourney, EverySheetOfMmc400To499And4251PrintsToPdfWithoutAMessage)
{
    startOnFixture();
    const auto taken = [](int mmc) { return (mmc >= 400 && mmc <= 499 && mmc != 433) || mmc == 4251; };
    EXPECT_EQ(printEverySheet(taken, kPrintedLinesOf400).size(), kPrintedLinesOf400.size())
        << "the tree lists 401 and 426";
}

// The shown rows of an item sheet as its print lays them out: the item padded to `width`, ": "
// and the value of column `valueCol`.
QStringList itemLines(const grid::GridModel& grid, int width, int valueCol)
{
    QStringList lines;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.RowHeight(row) != 0)
            lines << grid.TextMatrix(row, 0).trimmed().leftJustified(width) + ": "
                         + grid.TextMatrix(row, valueCol).trimmed();
    }
    return lines;
}

TEST_F(PrintJourney, Mmc830And845PreviewTheirShownItemsWithTheirValues)
{
    startOnScreen();   // room for 830's names beside its values: the names stay in place
    frmChild& network = openSheetByKeys(830);
    // The print copy keeps no hidden flags: the reserved rows the sheet hides print too.
    const QStringList items = itemLines(network.grdForm(), 20, 1);
    frmPrint& window = printByKeys(network, 0);
    EXPECT_EQ(window.vpPrint->paragraphs(), items);
    screenshot(&window, "print_830");
    chooseFromPrintMenu(Qt::Key_C);
    ASSERT_TRUE(QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000));
    closeSheet(network);

    frmChild& options = openSheetByKeys(845);
    QStringList page = {"( " + options.lblGroup().Caption() + " : " + options.cboGroup().Text().trimmed() + " )"};
    page << itemLines(options.grdForm(), 30, 2);
    frmPrint& optionsPrint = printFromToolbar(options);
    EXPECT_EQ(optionsPrint.vpPrint->paragraphs(), page);
    screenshot(&optionsPrint, "print_845");
}

TEST_F(PrintJourney, Mmc806PrintsTheCardOfEachSlotWithThePortsOfTheSlot)
{
    startOnFixture();
    frmChild& cards = openSheetByMouse(806);
    frmPrint& window = printFromToolbar(cards);
    screenshot(&window, "print_806");
    const QString pdf = printToPdf();
    chooseFromPrintMenu(Qt::Key_P);
    ASSERT_TRUE(QFile::exists(pdf)) << "Print wrote nothing";
    const QStringList lines = pdfLines(pdf);
    keepPagePicture(pdf, "print_806_page1");
    // The first slot of cabinet 0 (the first group) holds the main board's 18 ports, the last
    // a paging port; slot 8 holds the file's two station ports; a slot without a card prints
    // its line alone.
    EXPECT_TRUE(holdsLinesInOrder(lines, {"( Cabinet: 1 )", "Slot: Slot 1        Card: MCP",
                                          " (0 ) SLT               (1 ) SLT               (2 ) SLT"}))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(holdsLinesInOrder(lines, {" (15) SLT               (16) SLT               (17) External Paging",
                                          "Slot: Slot 2        Card:"}))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(holdsLinesInOrder(lines, {"Slot: Slot 9        Card: 16SLI", " (0 ) SLT               (1 ) SLT",
                                          "Slot: Slot 10       Card:"}))
        << lines.join('\n').toStdString();
}

TEST_F(PrintJourney, EverySheetOfMmc800To829PreviewsItsLayout)
{
    startOnFixture();
    dialogs::Script unexpected;   // a message nobody expects fails the journey
    for (const int mmc : mmcsOfTheTree(*window_)) {
        if (mmc < 800 || mmc > 829)
            continue;
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openSheetByMouse(mmc);
        if (!sheet.tbrChild().Button(kCmdPrint)->isEnabled()) {
            closeSheet(sheet);
            continue;
        }
        frmPrint& window = printFromToolbar(sheet);
        EXPECT_FALSE(window.vpPrint->paragraphs().isEmpty()) << "every sheet of the tree in this range has a layout";
        screenshot(&window, QStringLiteral("print_window_%1").arg(mmc));
        chooseFromPrintMenu(Qt::Key_C);
        ASSERT_TRUE(QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000));
        closeSheet(sheet);
    }
}

} // namespace
