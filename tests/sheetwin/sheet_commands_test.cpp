// The sheet commands: which are offered per MMC, Save with its checks, Close, Reload, Help,
// Print and Previous / Next.

#include "sheetwin_fixture.h"

#include "app/help.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "print/frmPrint.h"
#include "printdoc/print_control.h"
#include "sheetwin/sheet_setup.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>

#include <set>

namespace {

// The tests run a sheet's commands by passing a kCmd constant to ExcutetbrChildFunction, and in a
// few cases by a key or the frame's close box. Results are read from the recorded saves and fills,
// the prompts, the open windows and the globals gnOpenSheets and gbSheetModified. A sheet takes
// its cells from recording().data when it is filled, so a test's data must be in place before
// open(). Answers must likewise be queued before the command that asks. Commands that leave a
// changed sheet go through the save question, and a cancelled, failed or refused save keeps the
// window.
class SheetCommandTest : public SheetWindowTest {};

// Collects the enabled buttons in the fixed order of the loop, so the lists it is compared with
// must keep that order. Close, Reload, Help, Previous and Next are not looked at.
std::vector<int> enabledButtons(frmChild& sheet)
{
    std::vector<int> enabled;
    for (int button : {kCmdSave, kCmdPrint, kCmdCut, kCmdCopy, kCmdPaste, kCmdFind})
        if (sheet.tbrChild().ButtonEnabled(button))
            enabled.push_back(button);
    return enabled;
}

TEST_F(SheetCommandTest, EachMmcOffersItsCommands)
{
    struct Case {
        int mmc;
        std::vector<int> enabled;
    };
    const Case cases[] = {
        {100, {kCmdSave, kCmdPrint, kCmdCut, kCmdCopy, kCmdPaste, kCmdFind}},
        {724, {kCmdSave, kCmdPrint, kCmdCut, kCmdFind}},
        {108, {kCmdPrint, kCmdFind}},
        {606, {kCmdSave, kCmdPrint, kCmdFind}},
        {602, {kCmdSave, kCmdPrint, kCmdCut, kCmdCopy, kCmdPaste, kCmdFind}},
        {811, {kCmdSave, kCmdCut, kCmdCopy, kCmdPaste}},
    };
    // The windows stay open from one case to the next; six of them remain below the limit of ten,
    // which further cases would have to respect.
    for (const Case& c : cases)
        EXPECT_EQ(enabledButtons(*open(c.mmc)), c.enabled) << c.mmc;

    // OffersFind is asked without opening a sheet, so these numbers take up no windows.
    for (int mmc : {706, 1021, 1081, 3041, 3141, 4251, 4331, 853})
        EXPECT_TRUE(OffersFind(mmc)) << mmc;
    for (int mmc : {105, 420, 605, 704, 8411})
        EXPECT_FALSE(OffersFind(mmc)) << mmc;
}

TEST_F(SheetCommandTest, TheHintLineFollowsTheMmc)
{
    const std::pair<int, int> textHints[] = {{100, 9971}, {102, 9972}, {115, 9973}, {601, 9974}, {722, 9970},
                                             {723, 9970}, {820, 9992}, {829, 9993}, {838, 9993}, {842, 9993},
                                             {845, 9993}, {848, 9993}, {8411, 9993}};
    for (const auto& [mmc, textId] : textHints) {
        std::set<QString> hints;   // in each language its own
        for (const std::uint8_t language : {0, 1, 7, 8, 10}) {
            // Must be set before the texts are read, as both the hint and the expected text follow
            // the current language.
            gnLanguage = language;
            EXPECT_EQ(HintLineOf(mmc), " " + text(textId)) << mmc << ", language " << int(language);
            // An MMC without a hint adds an empty string here instead of reading a value that is
            // not there.
            hints.insert(HintLineOf(mmc).value_or(QString()));
        }
        // Five languages must give five different hints. A hint that ignored the language would
        // leave a single entry in the set.
        EXPECT_EQ(hints.size(), 5u) << mmc;
    }
    // The language is global and the loop leaves it at 10.
    gnLanguage = 0;
    // No value and an empty line are different answers: MMC 117 has no value at all, while MMC 101
    // has one that is an empty string.
    EXPECT_EQ(HintLineOf(117), std::nullopt);
    EXPECT_EQ(HintLineOf(101), QString());

    frmChild* hinted = open(100);
    EXPECT_TRUE(hinted->lblInfo().Visible());
    EXPECT_EQ(hinted->lblInfo().Caption(), " " + text(9971));
    EXPECT_FALSE(hinted->cboTenant().Enabled());
    frmChild* plain = open(210);
    EXPECT_FALSE(plain->lblInfo().Visible());
    EXPECT_TRUE(open(701)->cboTenant().Enabled());
}

TEST_F(SheetCommandTest, ADisabledCommandDoesNothingFromItsShortcut)
{
    frmChild* sheet = open(108);
    // Set by hand, since no typing is done here. A save that went through would clear it, so the
    // flag still being -1 shows that the shortcut was ignored.
    gbSheetModified = -1;
    // Control characters number the letters from 1, and S is the 19th letter.
    sheet->Form_KeyPress(19);   // Ctrl+S
    EXPECT_TRUE(recording().saves.empty());
    EXPECT_EQ(gbSheetModified, -1);
    // The flag is global and would otherwise still report a change once the test is over.
    gbSheetModified = 0;
}

TEST_F(SheetCommandTest, CtrlSOnTheGridSaves)
{
    frmChild* sheet = open(100);
    // Carries the control character 19 as its text, as a real Ctrl+S does, and goes to the grid
    // instead of the window, so the way from the grid to the command is covered too.
    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
    QApplication::sendEvent(sheet->grdFormView(), &ctrlS);
    // Nothing was typed, so Save writes an unchanged sheet as well; it is Close that looks at the
    // flag first.
    EXPECT_EQ(recording().saves, std::vector<QString>{"100 0 0"});
    EXPECT_EQ(gbSheetModified, 0);
}

TEST_F(SheetCommandTest, Mmc844SavesAtMostThirtyTwoOfItsItem)
{
    const QString item = "IP Keyset";   // the item of code 1 in the definitions

    // The two sides of the limit: 32 rows with the item are saved, 33 are refused.
    for (int count : {32, 33}) {
        SheetData data;
        // More rows than either count needs, so the rest stay without the item and are not
        // counted.
        data.rows = 40;
        for (int row = 1; row <= count; ++row)
            data.cells[{row, 2}] = item;
        recording().data[844] = data;
        // The recording lasts for the whole test, so it is emptied to let each round count from
        // zero.
        recording().saves.clear();
        recording().fills.clear();
        frmChild* sheet = open(844);
        dialogs::Script user;
        // Only the refused round shows a message, so only that one needs an answer.
        if (count > 32)
            user.answer(dialogs::OK);
        sheet->ExcutetbrChildFunction(kCmdSave);
        if (count == 32) {
            EXPECT_EQ(recording().saves.size(), 1u);
            continue;
        }
        EXPECT_TRUE(recording().saves.empty());
        ASSERT_EQ(user.prompts().size(), 1u);
        EXPECT_EQ(user.prompts()[0].text, text(9341) + " " + item + text(9342) + " 32.");
        // One fill comes from opening the sheet and the second from the refused save.
        EXPECT_EQ(recording().fills.size(), 2u);   // laid out and filled again
    }
}

TEST_F(SheetCommandTest, Mmc8411KeepsItsBudget)
{
    SheetData data;
    data.rows = 125;
    for (int row = 111; row <= 118; ++row)
        data.cells[{row, 2}] = "2.5";   // the sum rounds half to even at each step: 2, 4, 6 ... 16
    // Row 121 holds the limit for the rounded sum of rows 111 to 118. The exact sum would be 8 *
    // 2.5 = 20 and exceed 16; rounding at each step (2.5 to 2, 4.5 to 4, 6.5 to 6 and so on) gives
    // exactly 16, which is still allowed.
    data.cells[{121, 2}] = "16";
    recording().data[8411] = data;
    frmChild* sheet = open(8411);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(recording().saves.size(), 1u);
    // With a sum of 16 against the 16 of row 121, row 110 ends up at 0.
    EXPECT_EQ(sheet->grdForm().TextMatrix(110, 2), "0");

    // One below the sum of 16, so the same rows are now refused and the message ends with the 15
    // of this cell.
    sheet->grdForm().setTextMatrix(121, 2, "15");
    user_.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdSave);
    // Still the one save from before, so the refused one wrote nothing.
    EXPECT_EQ(recording().saves.size(), 1u);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(9343) + " 15");
}

TEST_F(SheetCommandTest, CloseAsksOnlyForChanges)
{
    open(100)->ExcutetbrChildFunction(kCmdClose);
    QApplication::processEvents();
    EXPECT_EQ(gnOpenSheets, 0);
    // No answer was queued for this first close, as a sheet without changes must not ask.
    EXPECT_TRUE(user_.prompts().empty());

    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    user_.answer(dialogs::Yes);
    sheet->ExcutetbrChildFunction(kCmdClose);
    QApplication::processEvents();
    EXPECT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(recording().saves, std::vector<QString>{"100 0 0"});
    EXPECT_EQ(gnOpenSheets, 0);
}

TEST_F(SheetCommandTest, CloseAfterAFailedSaveKeepsTheWindow)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    recording().failSave = true;
    // Yes belongs to the save question and OK to the message about the failure, in that order.
    user_.answer(dialogs::Yes).answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdClose);
    QApplication::processEvents();
    EXPECT_EQ(gnOpenSheets, 1);
    // The change is still unsaved, so the flag must stay for the next attempt to close to ask
    // again.
    EXPECT_EQ(gbSheetModified, -1);
}

// Yes to the question of Close, and the sheet's own check refuses the save (more than 32 rows of
// MMC 844's item): the window stays with its change.
TEST_F(SheetCommandTest, CloseAfterARefusedSaveKeepsTheWindowAndItsChange)
{
    SheetData data;
    data.rows = 40;
    // One row above the limit of 32, enough for the check to refuse the save.
    for (int row = 1; row <= 33; ++row)
        data.cells[{row, 2}] = "IP Keyset";
    recording().data[844] = data;
    frmChild* sheet = open(844);
    // Close asks only about a changed sheet, so something has to be typed. It goes into column 1,
    // which leaves the 33 items in column 2 as they are.
    typeInto(sheet->grdForm(), 1, 1, "changed");
    user_.answer(dialogs::Yes).answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdClose);
    QApplication::processEvents();
    ASSERT_EQ(user_.prompts().size(), 2u);
    EXPECT_EQ(user_.prompts()[1].text, text(9341) + " IP Keyset" + text(9342) + " 32.");
    EXPECT_TRUE(recording().saves.empty());
    EXPECT_EQ(gnOpenSheets, 1);
    EXPECT_EQ(gbSheetModified, -1);
    // A refused Save command fills the sheet again, as the test of the 32 rows shows; when the
    // refusal comes during Close, the typed text has to survive.
    EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "changed");
}

// Cancel (also Escape and the question's close box) keeps the window, its change and its cell.
TEST_F(SheetCommandTest, CloseAnsweredCancelKeepsTheWindowItsChangeAndItsCell)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 2, 1, "changed");
    // Fixes the current cell before the question, so the row and column below can show that it was
    // kept.
    sheet->grdForm().Select(2, 1);
    user_.answer(dialogs::Cancel);
    sheet->ExcutetbrChildFunction(kCmdClose);
    QApplication::processEvents();
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_TRUE(recording().saves.empty());
    EXPECT_EQ(gnOpenSheets, 1);
    EXPECT_EQ(gbSheetModified, -1);
    EXPECT_EQ(sheet->grdForm().TextMatrix(2, 1), "changed");
    EXPECT_EQ(sheet->grdForm().Row(), 2);
    EXPECT_EQ(sheet->grdForm().Col(), 1);
}

TEST_F(SheetCommandTest, TheCloseBoxGoesThroughTheCloseCommand)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    user_.answer(dialogs::No);
    // The sheet sits inside an MDI frame, and it is the frame that receives the close box's event.
    auto* frame = qobject_cast<QMdiSubWindow*>(sheet->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->close();
    QApplication::processEvents();
    // Exactly one question: closing the frame and running the command must not each ask.
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2010));
    EXPECT_EQ(gnOpenSheets, 0);
    EXPECT_TRUE(OpenSheetWindows().empty());
}

TEST_F(SheetCommandTest, ReloadOfASheetWithoutChangesOpensItAgainWithoutAsking)
{
    frmChild* sheet = open(210);
    sheet->ExcutetbrChildFunction(kCmdReload);
    QApplication::processEvents();
    EXPECT_TRUE(user_.prompts().empty());
    EXPECT_EQ(gnOpenSheets, 1);
    ASSERT_NE(active(), nullptr);
    // The old pointer is compared but no longer followed, because the reload has closed that
    // window.
    EXPECT_NE(active(), sheet);
    // The first fill belongs to open(), the second to the window that the reload opened.
    EXPECT_EQ(recording().fills, (std::vector<QString>{"210 0 0", "210 0 0"}));
}

// Reload closes the sheet: its typing is asked about first. Yes saves it, No drops it, and
// Cancel (Escape, the close box) keeps the window with its typing.
struct ReloadAnswer {
    // One answer to the save question with what must follow: the saves recorded, and whether a new
    // window takes the place of the old one.
    dialogs::Answer answer;
    std::vector<QString> saves;
    bool reopened;
};

// The fixture already brings the test base class, so the parameter is added through the interface;
// TestWithParam would bring that base in a second time.
class ReloadOfAChangedSheet : public SheetWindowTest, public ::testing::WithParamInterface<ReloadAnswer> {};

TEST_P(ReloadOfAChangedSheet, AsksItsSaveQuestion)
{
    const ReloadAnswer& c = GetParam();
    frmChild* sheet = open(210);
    // Drops the fill made by open(), so what is recorded from here on comes from the reload alone.
    recording().fills.clear();
    typeInto(sheet->grdForm(), 1, 1, "changed");
    user_.answer(c.answer);
    sheet->ExcutetbrChildFunction(kCmdReload);
    QApplication::processEvents();
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2010));
    EXPECT_EQ(recording().saves, c.saves);
    EXPECT_EQ(gnOpenSheets, 1);
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active() != sheet, c.reopened);
    EXPECT_EQ(recording().fills, c.reopened ? std::vector<QString>{"210 0 0"} : std::vector<QString>{});
    // The old sheet may be read only when it was kept; after Yes or No its window has been closed.
    if (!c.reopened) {
        EXPECT_EQ(gbSheetModified, -1);
        EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "changed");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ReloadOfAChangedSheet,
                         ::testing::Values(ReloadAnswer{dialogs::Yes, {"210 0 0"}, true},
                                           ReloadAnswer{dialogs::No, {}, true},
                                           ReloadAnswer{dialogs::Cancel, {}, false}),
                         [](const auto& info) {
                             // Gives each case a readable name in the test report instead of a
                             // number.
                             return std::string(info.param.answer == dialogs::Yes  ? "Yes"
                                                : info.param.answer == dialogs::No ? "No"
                                                                                   : "Cancel");
                         });

TEST_F(SheetCommandTest, HelpOpensTheTopicOfTheMmc)
{
    user_.answer(dialogs::OK);   // the test folder has no help file
    open(724)->ExcutetbrChildFunction(kCmdHelp);
    ASSERT_EQ(user_.prompts().size(), 1u);
    // The missing file is what makes the command visible here: the message names the file it tried
    // to open.
    EXPECT_TRUE(user_.prompts()[0].text.contains("Help_eng.hlp"));
}

TEST_F(SheetCommandTest, PrintShowsOnePrintWindowThatKeepsItsSheet)
{
    frmChild* sheet = open(100);
    sheet->ExcutetbrChildFunction(kCmdPrint);
    // A QPointer turns null when the window is deleted, which the check after closing the sheet
    // relies on.
    QPointer<frmPrint> window = PrintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // It must not block the other windows, since another sheet is opened and printed while it
    // shows.
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->Sheet().mmc, 100);
    const QString caption = sheet->windowTitle();
    EXPECT_EQ(window->vpPrint->header(), caption);
    // Kept as a copy to compare with the rebuild made later while another sheet is active.
    const QStringList printed = window->vpPrint->paragraphs();
    EXPECT_FALSE(printed.isEmpty());

    open(104)->ExcutetbrChildFunction(kCmdPrint);
    EXPECT_EQ(PrintWindow(), window) << "the loaded window only comes to the front";
    EXPECT_EQ(window->Sheet().mmc, 100);

    // With another sheet active a rebuild prints the same sheet.
    std::int16_t mmc = window->Sheet().mmc;
    window->PrintForEachMMC(mmc);
    EXPECT_EQ(window->vpPrint->header(), caption);
    EXPECT_EQ(window->vpPrint->paragraphs(), printed);

    // The other sheet closed, the window stays; its own sheet closed, the window goes with it.
    active()->Unload();
    EXPECT_TRUE(window && window->isVisible());
    sheet->Unload();
    // Both outcomes are accepted, already deleted or merely hidden, as long as PrintWindow() no
    // longer returns it.
    EXPECT_TRUE(window == nullptr || window->isHidden());
    EXPECT_EQ(PrintWindow(), nullptr);
    EXPECT_TRUE(user_.prompts().empty());
    // Removes a window that was only hidden; if it is already gone the pointer is null and the
    // delete does nothing.
    delete window.data();
}

TEST_F(SheetCommandTest, PreviousAndNextWalkTheItemList)
{
    open(103)->ExcutetbrChildFunction(kCmdNext);   // passes over the on-line-only 900
    // The neighbours in the list are 100, 103, 900 and 104, so Next goes from 103 to 104, and
    // Previous passes over 900 on the way back too.
    EXPECT_EQ(active()->MmcNumber(), 104);
    active()->ExcutetbrChildFunction(kCmdPrevious);
    EXPECT_EQ(active()->MmcNumber(), 103);
    active()->ExcutetbrChildFunction(kCmdPrevious);
    EXPECT_EQ(active()->MmcNumber(), 100);

    // MMC 100 is the first of the list, so Previous has nowhere to go: it shows a message and the
    // sheet stays active.
    user_.answer(dialogs::OK);
    active()->ExcutetbrChildFunction(kCmdPrevious);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2016) + " 100 " + text(2017));
    EXPECT_EQ(user_.prompts()[0].title, text(2018));
    EXPECT_EQ(active()->MmcNumber(), 100);

    user_.answer(dialogs::OK);
    open(853)->ExcutetbrChildFunction(kCmdNext);
    // The prompt from the start of the list is still recorded, so the last one is read. MMC 853
    // ends the list, and its message closes with a different text.
    EXPECT_EQ(user_.prompts().back().text, text(2016) + " 853 " + text(2019));
}

TEST_F(SheetCommandTest, NextAsksBeforeLeavingAModifiedSheet)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    user_.answer(dialogs::Yes);
    sheet->ExcutetbrChildFunction(kCmdNext);
    // The save names MMC 100, the sheet being left, and not 103, which Next opens afterwards.
    EXPECT_EQ(recording().saves, std::vector<QString>{"100 0 0"});
    EXPECT_EQ(active()->MmcNumber(), 103);
}

} // namespace
