// The print-to-file window driven through its widgets: ticks by hundred, "All Select", the path
// dialog and its question, and the run's end messages.

#include "print_fixture.h"

#include "../common/prompt_matchers.h"

#include "core/paths.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "print/file_print.h"
#include "print/frmPrintFile.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tick boxes stand in column 2 of the grid, the MMC names in column 1 and the headings in row 0.
constexpr int kTickCol = 2;

// Holds one window at a time and works it by mouse and keyboard events. A test calls openWindow()
// first, because the other helpers use window_ without checking it. Answers to dialogs are queued
// in script_ before the click that brings the dialog up, since the click returns only after the
// window has dealt with it.
class PrintWindowTest : public PrintFileTest {
protected:
    void TearDown() override
    {
        // Without this the window would live until the fixture is destroyed, which is after the
        // base TearDown has released the off-screen sheet and the rest of the shared state.
        window_.reset();
        // The user mode and the item list are globals that outlive a test. The test of the
        // hundreds leaves the mode at 1, which the next window would otherwise start with.
        gnUserMode = 0;
        gaMenuItems.clear();
        PrintFileTest::TearDown();
    }

    // Replaces the window of an earlier call, so a reference from that call must not be used
    // again. The new window is built before the old one is destroyed.
    frmPrintFile& openWindow()
    {
        window_ = std::make_unique<frmPrintFile>();
        window_->show();
        QApplication::setActiveWindow(window_.get());
        // Key events go to the focus widget, and there is none until the window is active. This is
        // an EXPECT because an ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    // Clicks at half height and at most 8 pixels from the left edge: a widget 100 wide is hit at x
    // = 8, one 10 wide at x = 5. A check box reacts on its box and label, not on the blank space
    // to the right of them, so the middle of a wide one could miss.
    static void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
    }

    // A double click on the tick of a grid row shown on the screen.
    void doubleClickTick(int row)
    {
        grid::GridView& view = *window_->grdMMCView;
        // The rectangle is in viewport coordinates. A row scrolled out of sight has its centre
        // outside the viewport, where the click would reach no cell. The ASSERT leaves this helper
        // but not the test that called it.
        const QPoint at = view.cellRect(row, kTickCol).center();
        ASSERT_TRUE(view.viewport()->rect().contains(at)) << "row " << row << " is not on the screen";
        // The click and the double click together turn the tick over once, so two calls on the
        // same row leave it as it was.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    }

    // Sends the key to whichever widget has the focus, so the result depends on what was clicked
    // last. After doubleClickTick() the keys are meant for the grid.
    void press(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window_.get(), key);
    }

    // The hundred chosen with the keyboard in the drop-down list.
    void chooseHundred(const QString& hundred)
    {
        QComboBox& kinds = *window_->cboKinds;
        kinds.setFocus();
        // Goes one entry per key towards the wanted one: from "100" at index 0 to "700" at index 6
        // takes six Down keys. An absent hundred has index -1, so the loop sends Up until its 20
        // steps are used and the check below fails instead of the test hanging.
        for (int step = 0; step < 20 && kinds.currentText() != hundred; ++step)
            QTest::keyClick(&kinds, kinds.findText(hundred) > kinds.currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(kinds.currentText(), hundred);
    }

    void choosePath(const QString& path)
    {
        // The path is the scripted reply to the save dialog, and an empty one stands for Cancel.
        // If the file exists, the test must also have queued the reply to the replace question
        // before calling this.
        script_->file(path);
        click(window_->cmdPath);
    }

    // Covers the hundred now shown and not the whole list. Entry i of the result is grid row i +
    // 1, as row 0 is the heading.
    QStringList shownTexts() const { return columnTexts(*window_->grdMMC, 1, 1); }

    // The row that shows the MMC, or -1.
    int rowOf(int mmc) const
    {
        const QStringList texts = shownTexts();
        // An entry reads like "709 : Name", and the part before the first blank is compared as a
        // number. That keeps 709 apart from 7091, which a comparison of the beginnings would mix
        // up.
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].section(' ', 0, 0).toInt() == mmc)
                return i + 1;
        return -1;
    }

    // Reads the window's item list and not the grid, so ticks in hundreds that are not shown are
    // counted too. A ticked item has Checked at 255.
    std::vector<int> tickedMmcs() const
    {
        std::vector<int> mmcs;
        for (const TMenuItem& item : window_->matPrintItems)
            if (item.Checked == 255)
                mmcs.push_back(item.MmcNo);
        return mmcs;
    }

    // The MMC numbers of the printed sections, in file order.
    static std::vector<int> sectionsOf(const QString& text)
    {
        // A section starts with a line such as "[806 : Card Slot Assignment]". Dropping the
        // bracket and cutting at the first blank gives 806. An MMC printed twice appears twice.
        std::vector<int> mmcs;
        for (const QString& line : linesOf(text))
            if (line.startsWith(u'['))
                mmcs.push_back(line.mid(1).section(' ', 0, 0).toInt());
        return mmcs;
    }

    static QString text(int id) { return LoadTitleString(std::int16_t(id)); }

    // Null until openWindow() is called.
    std::unique_ptr<frmPrintFile> window_;
};

TEST_F(PrintWindowTest, OpensWithNothingTickedOnTheFirstHundredAndTheDefaultPath)
{
    // The entries go in before the window opens, so that its list includes them. Their numbers
    // 9100 to 9119 belong to the hundred 900, which leaves the rows of the first hundred checked
    // below as they were.
    for (int extra = 0; extra < 20; ++extra)   // more entries than an 8-bit position holds
        gdbSheetInfo->execute(QStringLiteral("INSERT INTO TREE_TEXT (msg_id, mmc_no, mmc_group, flag, english, country, "
                                             "System, Version) VALUES (%1, %2, 4, 3, '%2 : Extra', '%3', '%4', "
                                             "'0010000175')")
                                  .arg(900 + extra).arg(9100 + extra).arg(QString(64, u'1'), QString(38, u'0') + "1"));
    frmPrintFile& window = openWindow();
    EXPECT_EQ(window.windowTitle(), text(370));
    EXPECT_EQ(window.chkAll->text(), text(371));
    EXPECT_EQ(window.cmdButton[0]->text(), text(372));
    EXPECT_EQ(window.cmdButton[1]->text(), text(373));
    EXPECT_EQ(window.lblPath->text(), programDir() + "/Database_100D.txt");
    EXPECT_EQ(window.cboKinds->currentText(), "100");
    EXPECT_EQ(window.grdMMC->TextMatrix(0, 1), text(8338));
    EXPECT_EQ(window.grdMMC->TextMatrix(0, 2), text(372));
    const QStringList shown = shownTexts();
    // An empty grid would let the loops below pass without checking a single row.
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& entry : shown)
        EXPECT_TRUE(entry.startsWith(u'1')) << entry.toStdString();
    for (int row = 1; row < window.grdMMC->Rows(); ++row)
        EXPECT_EQ(window.grdMMC->cellChecked(row, kTickCol), grid::flexUnchecked);
    EXPECT_THAT(tickedMmcs(), IsEmpty());
    EXPECT_GT(window.matPrintItems.size(), 256u) << "more entries than an 8-bit position holds";
}

TEST_F(PrintWindowTest, TheGridHeadingsAndButtonsShowInFullInEveryLanguage)
{
    // The MMC column's heading is one text: its words keep the order of the language.
    const std::pair<std::uint8_t, const char*> headings[] = {
        {0, "MMC Name"}, {1, "MMC 이름"}, {7, "Nome MMC"}, {8, "Nombre MMC"}, {10, "Название MMC"},
    };
    for (const auto& [language, mmcHeading] : headings) {
        // Set before the window is made, so each language gets a new window instead of a
        // relabelled one.
        gnLanguage = language;
        frmPrintFile& window = openWindow();
        EXPECT_EQ(window.grdMMC->TextMatrix(0, 1), QString::fromUtf8(mmcHeading));
        grid::GridView& view = *window.grdMMCView;
        const QFontMetrics metrics = view.fontMetrics();
        for (const int col : {1, kTickCol}) {
            const QString heading = window.grdMMC->TextMatrix(0, col);
            // The column width is kept in twips and the text is measured in pixels, hence the
            // conversion. CellTextRect gives the part of the cell left for text. The height of 20
            // has no bearing, as only widths are compared.
            const QRect cell(0, 0, view.twipsToPixelsX(window.grdMMC->ColWidth(col)), 20);
            EXPECT_LE(metrics.horizontalAdvance(heading), grid::CellTextRect(cell).width())
                << heading.toStdString() << " in language " << int(language);
        }
        // The size hint covers the caption and the style's padding, so a button narrower than its
        // hint would cut the caption off.
        for (QPushButton* button : {window.cmdButton[0], window.cmdButton[1]})
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        EXPECT_GE(window.chkAll->width(), window.chkAll->sizeHint().width()) << window.chkAll->text().toStdString();
        // Pictures are written only when the variable names a folder, one for each language, such
        // as print_to_file_language_10.png. A normal run leaves no files here.
        if (const QString shots = qEnvironmentVariable("CORV_SCREENSHOT_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            window.grab().save(QStringLiteral("%1/print_to_file_language_%2.png").arg(shots).arg(language));
        }
    }
}

TEST_F(PrintWindowTest, TheHundredsStopAt700ForAnAdminUser)
{
    struct Case {
        std::uint8_t userMode;
        QString last;
    };
    for (const Case& c : {Case{0, "900"}, Case{1, "700"}}) {
        // On the second pass the mode is still the 0 of the first, so the list is built before the
        // mode becomes 1. A difference in the drop-down then comes from the window and not from
        // the list.
        BuildMenuItemList(kMenuGlobal, gaMenuItems);
        gnUserMode = c.userMode;
        frmPrintFile& window = openWindow();
        // With no hundred missing, the count is the last one divided by 100: 9 entries up to
        // "900", 7 up to "700".
        EXPECT_EQ(window.cboKinds->count(), c.last.toInt() / 100) << int(c.userMode);
        EXPECT_EQ(window.cboKinds->itemText(0), "100");
        EXPECT_EQ(window.cboKinds->itemText(window.cboKinds->count() - 1), c.last);
    }
}

TEST_F(PrintWindowTest, AFourDigitMmcStandsUnderTheHundredOfItsFirstThreeDigits)
{
    openWindow();
    // 7091 counts as 709 and so belongs to 700. The window opens on 100, where it must not be
    // found.
    EXPECT_EQ(rowOf(7091), -1);
    chooseHundred("700");
    EXPECT_GT(rowOf(7091), 0);
    EXPECT_GT(rowOf(709), 0);
    for (const QString& entry : shownTexts())
        EXPECT_TRUE(entry.startsWith("7")) << entry.toStdString();
}

// Nothing was printed, so nothing is said to be complete: the window asks for an MMC and stays.
TEST_F(PrintWindowTest, WithNothingTickedPrintAsksForAnMmcWithoutAFileOrFolder)
{
    openWindow();
    // The folder does not exist, so the dialog has no file to ask about. Neither choosing the path
    // nor the refused print may create it.
    const QString folder = pathOf("new folder");
    choosePath(folder + "/Database_100D.txt");
    script_->answer(dialogs::OK);
    click(window_->cmdButton[0]);
    // The first prompt is the path dialog, which other tests check. The message must be the only
    // one after it.
    EXPECT_THAT(script_->prompts(),
                ElementsAre(::testing::_, IsMessage({.text = text(9964), .title = text(2211),
                                                     .style = dialogs::OKOnly | dialogs::Information})));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(window_->isVisible()) << "the window stays for the choice";
    EXPECT_TRUE(window_->isEnabled());
}

TEST_F(PrintWindowTest, TicksSurviveAChangeOfHundredAndScrollingAndPrintInListOrder)
{
    frmPrintFile& window = openWindow();
    const int lastRow = window.grdMMC->Rows() - 1;
    // If the whole hundred fitted in the grid, the test would say nothing about scrolling.
    ASSERT_FALSE(window.grdMMC->RowIsVisible(lastRow)) << "the hundred needs more rows than the grid shows";
    doubleClickTick(1);
    // Ten pages are meant to be more than enough. Further presses stay on the last row, which the
    // next check confirms.
    for (int page = 0; page < 10; ++page)
        press(Qt::Key_PageDown);
    ASSERT_EQ(window.grdMMC->Row(), lastRow);
    press(Qt::Key_Space);   // the last row, scrolled into sight by the keys: ticked by the key
    ASSERT_EQ(window.grdMMC->cellChecked(lastRow, kTickCol), grid::flexChecked);
    // Both numbers are read while the hundred 100 is still shown, because shownTexts() changes
    // with the drop-down.
    const int first = shownTexts().front().section(' ', 0, 0).toInt();
    const int last = shownTexts().back().section(' ', 0, 0).toInt();

    chooseHundred("200");
    doubleClickTick(2);
    const int second200 = shownTexts()[1].section(' ', 0, 0).toInt();
    doubleClickTick(1);
    doubleClickTick(1);   // ticked and cleared again
    chooseHundred("100");
    EXPECT_EQ(window.grdMMC->cellChecked(1, kTickCol), grid::flexChecked);
    EXPECT_EQ(window.grdMMC->cellChecked(lastRow, kTickCol), grid::flexChecked);
    // Row 2 was ticked under 200. Its tick belongs to that entry and must not turn up on the same
    // row of 100.
    EXPECT_EQ(window.grdMMC->cellChecked(2, kTickCol), grid::flexUnchecked);

    choosePath(outputPath());
    script_->answer(dialogs::OK);
    click(window.cmdButton[0]);
    // The two of 100 come before the one of 200, as in the list. The first entry of 200 was
    // cleared again and has no section.
    EXPECT_EQ(sectionsOf(fileText(outputPath())), (std::vector<int>{first, last, second200}));
    EXPECT_THAT(script_->prompts().back(), IsMessage({.text = text(2210), .title = text(2211)}));
}

TEST_F(PrintWindowTest, AllSelectTicksAndClearsTheEntriesOfEveryHundred)
{
    frmPrintFile& window = openWindow();
    click(window.chkAll);
    // The click must reach the entries of hundreds that the grid has not shown yet.
    EXPECT_EQ(tickedMmcs().size(), window.matPrintItems.size());
    chooseHundred("800");
    for (int row = 1; row < window.grdMMC->Rows(); ++row)
        EXPECT_EQ(window.grdMMC->cellChecked(row, kTickCol), grid::flexChecked) << row;
    doubleClickTick(1);
    EXPECT_EQ(tickedMmcs().size(), window.matPrintItems.size() - 1);
    // Clearing one entry leaves "All Select" itself ticked, so this click unticks it and clears
    // the entries that remain.
    click(window.chkAll);
    EXPECT_THAT(tickedMmcs(), IsEmpty());
    EXPECT_EQ(window.grdMMC->cellChecked(1, kTickCol), grid::flexUnchecked);
}

TEST_F(PrintWindowTest, AnExistingFileIsAskedAboutOnceInTheDialogAndNotByTheRun)
{
    frmPrintFile& window = openWindow();
    QDir().mkpath(pathOf("out"));
    QFile existing(outputPath());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString defaultPath = window.lblPath->text();

    // The reply to the question is queued before the path dialog opens, as the question follows
    // within the same click.
    script_->answer(dialogs::No);
    choosePath(outputPath());
    EXPECT_EQ(window.lblPath->text(), defaultPath) << "No keeps the old path";
    script_->answer(dialogs::Yes);
    choosePath(outputPath());
    EXPECT_EQ(window.lblPath->text(), outputPath());
    choosePath("");   // cancelled
    EXPECT_EQ(window.lblPath->text(), outputPath());

    doubleClickTick(1);
    script_->answer(dialogs::OK);
    click(window.cmdButton[0]);

    const auto& prompts = script_->prompts();
    // The six are dialog, question (No), dialog, question (Yes), cancelled dialog and completion
    // message. A second question from the run itself would make it seven.
    ASSERT_EQ(prompts.size(), 6u);
    EXPECT_EQ(prompts[0].kind, dialogs::PromptKind::SaveFile);
    EXPECT_EQ(prompts[0].text, text(9190));
    EXPECT_EQ(prompts[0].defaultText, programDir());
    EXPECT_EQ(prompts[0].filter, text(2212) + " (*.*);;" + text(2213) + " (*.txt)");
    EXPECT_EQ(prompts[0].selectedFilter, text(2213) + " (*.txt)");
    const ExpectedMessage replace{.text = text(2110), .title = text(2211),
                                  .style = dialogs::YesNo | dialogs::Question | dialogs::DefaultButton2};
    EXPECT_THAT(prompts[1], IsMessage(replace));
    EXPECT_THAT(prompts[3], IsMessage(replace));
    EXPECT_EQ(prompts[4].kind, dialogs::PromptKind::SaveFile);
    EXPECT_THAT(prompts[5], IsMessage({.text = text(2210)}));
    EXPECT_EQ(sectionsOf(fileText(outputPath())).size(), 1u);
}

TEST_F(PrintWindowTest, AnEmptyPathIsRefusedAndTheWindowStays)
{
    frmPrintFile& window = openWindow();
    // A path of blanks counts as empty. An MMC is ticked below, so the refusal can only be about
    // the path.
    window.lblPath->setText("  ");
    doubleClickTick(1);
    script_->answer(dialogs::OK);
    click(window.cmdButton[0]);
    EXPECT_THAT(script_->prompts(), ElementsAre(IsMessage({.text = text(9188), .style = dialogs::Information})));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(PrintWindowTest, AFileThatCannotBeWrittenIsReportedInPlaceOfTheCompletion)
{
    frmPrintFile& window = openWindow();
    const QString path = "/proc/Database_100D.txt";   // a folder nobody may create files in
    choosePath(path);
    doubleClickTick(1);
    script_->answer(dialogs::OK);
    click(window.cmdButton[0]);
    // The file does not exist, so the dialog asks nothing. The error takes the place of the
    // completion message, with the path on its second line.
    EXPECT_THAT(script_->prompts(),
                ElementsAre(::testing::_, IsMessage({.text = text(9570) + "\n" + path, .style = dialogs::Critical})));
    // A failed run must clean up like a finished one: no sheet left behind, the window usable
    // again and no busy cursor still set for the application.
    EXPECT_EQ(gobjOffscreenSheet, nullptr);
    EXPECT_EQ(gobjSheetHost, nullptr);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintWindowTest, CancelClosesTheWindowWithoutARun)
{
    frmPrintFile& window = openWindow();
    // With an entry ticked a run would have something to print and would end in a message, so the
    // empty prompt list shows that none took place.
    doubleClickTick(1);
    click(window.cmdButton[1]);
    EXPECT_FALSE(window.isVisible());
    EXPECT_THAT(script_->prompts(), IsEmpty());
}

} // namespace
