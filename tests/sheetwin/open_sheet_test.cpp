// Opening sheet windows off-line: caption, clipboard, window limit, same-MMC replacement,
// feature refusals and the save question of the sheet that is left.

#include "sheetwin_fixture.h"

#include "app/derEdevud.h"
#include "app/main_modes.h"
#include "grid/grid_model.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>

namespace {

using dialogs::PromptKind;

// The tests put the index of an entry of gaMenuItems, as text, into gsSelectedItem and open it,
// mostly through the fixture's open() and otherwise by calling OpenMmcSheet directly. What
// happened is then read from the globals gnOpenSheets, gbSheetModified and gsSelectedItem, from
// the prompts shown and from the saves and fills that the recording notes. Answers to prompts have
// to be queued before the call that raises them. Whether a sheet opens, is refused or is kept by
// its save question, gsSelectedItem is expected to end up empty.
class OpenSheetTest : public SheetWindowTest {};

TEST_F(OpenSheetTest, TheCaptionNamesTheGroupAndTheFirstEntryOfTheMmc)
{
    gaMenuItems[std::size_t(indexOf(100))].Text = "100 : Station Type";
    frmChild* sheet = open(100);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), text(6002) + " -> 100 : Station Type");
    EXPECT_EQ(sheet->lblTitle().Caption(), sheet->windowTitle());
    EXPECT_EQ(sheet->txtMmc().Text(), "100");
    EXPECT_EQ(sheet->lblIndex1().Caption(), "0");
    EXPECT_EQ(sheet->lblIndex2().Caption(), "0");
    EXPECT_EQ(gobjSheetHost, sheet);
    EXPECT_EQ(gnOpenSheets, 1);
    EXPECT_EQ(gsSelectedItem, "");
    // A fill is noted as the MMC followed by the two indexes that lblIndex1 and lblIndex2 show, so
    // a sheet that has just opened reads "100 0 0".
    EXPECT_EQ(recording().fills, std::vector<QString>{"100 0 0"});
    // The caption takes the first entry of the MMC, whichever entry was chosen.
    gaMenuItems[std::size_t(indexOf(750))].Text = "750 : first";
    // One past the first entry of MMC 750, so the chosen entry and the one whose text was changed
    // are different rows of the list.
    gsSelectedItem = QString::number(indexOf(750) + 1);
    OpenMmcSheet();
    EXPECT_EQ(active()->windowTitle(), text(6006) + " -> 750 : first");
}

TEST_F(OpenSheetTest, EachNewWindowEmptiesWhatWasCopiedBeforeIt)
{
    QClipboard* clipboard = QApplication::clipboard();
    for (int mmc : {100, 103, 104}) {
        // Filled again before each window: a version that emptied the clipboard for the first
        // window alone would pass at 100 and fail at 103.
        clipboard->setText("copied before " + QString::number(mmc));
        open(mmc);
        EXPECT_EQ(clipboard->text(), "") << mmc;
    }
}

// Emptying it again is left out while nothing was copied since: the clipboard is not touched.
TEST_F(OpenSheetTest, AClipboardEmptiedBeforeIsLeftAlone)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("copied before");
    open(100);
    int changes = 0;
    // Counting starts after the first window, whose opening does empty the clipboard and would
    // otherwise be counted.
    const QMetaObject::Connection counting = QObject::connect(clipboard, &QClipboard::changed, [&] { ++changes; });
    open(103);
    open(104);
    // The clipboard outlives this test and the lambda holds a reference to the local counter, so
    // the connection must not stay behind.
    QObject::disconnect(counting);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(clipboard->text(), "");
}

TEST_F(OpenSheetTest, TheEleventhWindowIsRefusedButAnOpenMmcOpensAgain)
{
    // Ten different MMCs are needed to reach the limit, since opening one of them twice replaces
    // its window and leaves the count as it was.
    const int mmcs[] = {100, 103, 104, 105, 109, 110, 111, 112, 113, 114};
    for (int mmc : mmcs)
        open(mmc);
    ASSERT_EQ(gnOpenSheets, 10);
    user_.answer(dialogs::OK);
    gsSelectedItem = QString::number(indexOf(119));
    OpenMmcSheet();
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2320));
    EXPECT_EQ(user_.prompts()[0].title, text(2321));
    EXPECT_EQ(gnOpenSheets, 10);
    EXPECT_EQ(gsSelectedItem, "");

    // Re-opening the MMC of the third window replaces it.
    frmChild* again = open(104);
    // The limit does not stop an MMC that already has a window: one goes and one comes, so the
    // count stays at ten.
    EXPECT_EQ(gnOpenSheets, 10);
    EXPECT_EQ(again->MmcNumber(), 104);
    // Runs what the replacement may have left to the event loop before the windows are counted.
    QApplication::processEvents();
    int shown104 = 0;
    for (frmChild* sheet : OpenSheetWindows())
        shown104 += sheet->MmcNumber() == 104;
    EXPECT_EQ(shown104, 1);
    // The replacement joins the end of the list and does not take over the third place.
    EXPECT_EQ(OpenSheetWindows().back(), again);
}

TEST_F(OpenSheetTest, ItemsTheSystemLacksAreRefused)
{
    // setUp is a plain function pointer, so its lambdas can capture nothing and work on the
    // globals alone.
    struct Case {
        int mmc;
        void (*setUp)();
        QString message;
    };
    const Case cases[] = {
        {701, [] { gbSystemOption5 = 0; }, text(2322) + "\r\n" + text(2323)},
        {301, [] { gnWbsType = 2; }, text(2409)},
        {302, [] { gbSystemOption39 = -1; }, text(2411)},
        {303, [] { gbSystemOption39 = -1; }, text(2411)},
    };
    for (const Case& c : cases) {
        // Every case starts from settings that refuse none of these items, so what an earlier case
        // changed cannot cause the refusal. The options differ in sense: MMC 701 is refused when
        // its option is 0, MMC 302 and 303 when theirs is -1.
        gbSystemOption5 = -1;
        gnWbsType = 0;
        gbSystemOption39 = 0;
        c.setUp();
        // A script of its own for each case keeps the count of prompts at one instead of adding up
        // over the loop.
        dialogs::Script user;
        user.answer(dialogs::OK);
        gsSelectedItem = QString::number(indexOf(c.mmc));
        OpenMmcSheet();
        ASSERT_EQ(user.prompts().size(), 1u) << c.mmc;
        EXPECT_EQ(user.prompts()[0].text, c.message) << c.mmc;
        EXPECT_EQ(user.prompts()[0].style, dialogs::OKOnly | dialogs::Information);
        EXPECT_EQ(gnOpenSheets, 0) << c.mmc;
        EXPECT_EQ(gsSelectedItem, "");
    }
    // Without the refusing setting each opens.
    gbSystemOption5 = -1;
    // MMC 301 was refused above with the value 2; with 1 it opens.
    gnWbsType = 1;
    gbSystemOption39 = 0;
    for (int mmc : {701, 301, 302, 303})
        EXPECT_EQ(open(mmc)->MmcNumber(), mmc);
}

TEST_F(OpenSheetTest, LeavingAModifiedSheetAsksAndNoDropsTheChanges)
{
    frmChild* first = open(100);
    typeInto(first->grdForm(), 1, 1, "changed");
    // Without the flag set by the typing, no question would come and the checks below would mean
    // nothing.
    ASSERT_EQ(gbSheetModified, -1);
    user_.answer(dialogs::No);
    frmChild* second = open(103);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2010));
    EXPECT_EQ(user_.prompts()[0].title, text(2011));
    EXPECT_EQ(user_.prompts()[0].style, dialogs::YesNoCancel | dialogs::Question);
    EXPECT_TRUE(recording().saves.empty());
    // No clears the flag although nothing was saved, so the dropped change is not asked about
    // again.
    EXPECT_EQ(gbSheetModified, 0);
    EXPECT_EQ(second->MmcNumber(), 103);
}

TEST_F(OpenSheetTest, YesSavesTheSheetThatIsLeft)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 2, 1, "changed");
    user_.answer(dialogs::Yes);
    open(100);   // the same MMC: saved, closed and opened again from the table
    EXPECT_EQ(recording().saves, std::vector<QString>{"100 0 0"});
    EXPECT_EQ(gnOpenSheets, 1);
    EXPECT_EQ(gbSheetModified, 0);
}

// Cancel (also Escape and the question's close box) keeps the sheet in front with its change
// and its cell, and opens nothing.
TEST_F(OpenSheetTest, CancelKeepsTheSheetItsChangeAndItsCellAndOpensNothing)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 2, 1, "changed");
    // Puts the current cell at a known place, so that the row and column checked at the end show
    // that Cancel did not move it.
    sheet->grdForm().Select(2, 1);
    user_.answer(dialogs::Cancel);
    gsSelectedItem = QString::number(indexOf(103));
    OpenMmcSheet();
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_TRUE(recording().saves.empty());
    EXPECT_EQ(gbSheetModified, -1);
    EXPECT_EQ(gnOpenSheets, 1);
    EXPECT_EQ(active(), sheet);
    EXPECT_EQ(sheet->grdForm().TextMatrix(2, 1), "changed");
    EXPECT_EQ(sheet->grdForm().Row(), 2);
    EXPECT_EQ(sheet->grdForm().Col(), 1);
    EXPECT_EQ(gsSelectedItem, "");
}

TEST_F(OpenSheetTest, AFailedSaveKeepsTheSheetAndOpensNothing)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    recording().failSave = true;
    // Answers are used in the order they are queued, so swapping these two would answer the save
    // question with OK.
    user_.answer(dialogs::Yes).answer(dialogs::OK);   // the save question, then the failure
    gsSelectedItem = QString::number(indexOf(103));
    OpenMmcSheet();
    ASSERT_EQ(user_.prompts().size(), 2u);
    // The style is a set of bits, so the critical bit is masked out and the buttons are left
    // unchecked.
    EXPECT_EQ(user_.prompts()[1].style & dialogs::Critical, dialogs::Critical);
    // The flag has to survive the failure, or the unsaved change could later be left without a
    // question.
    EXPECT_EQ(gbSheetModified, -1);
    EXPECT_EQ(gnOpenSheets, 1);
    EXPECT_EQ(active(), sheet);
    EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "changed");
    EXPECT_EQ(gsSelectedItem, "");
}

TEST_F(OpenSheetTest, TheTreeOpensTheSelectedItem)
{
    gsSelectedItem = QString::number(indexOf(210));
    // The handler is called directly and takes its item from gsSelectedItem; no node of the tree
    // is clicked.
    main_->tvTreeView_DblClick();
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->MmcNumber(), 210);
    EXPECT_EQ(gsSelectedItem, "");
}

TEST_F(OpenSheetTest, CloseAllSheetsClosesWithoutAQuestion)
{
    open(100);
    frmChild* sheet = open(103);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    // No answer is queued although the front sheet has a change: closing all of them drops it,
    // which the empty list of prompts confirms.
    CloseAllSheets();
    QApplication::processEvents();
    EXPECT_TRUE(OpenSheetWindows().empty());
    EXPECT_EQ(gnOpenSheets, 0);
    EXPECT_TRUE(user_.prompts().empty());
}

} // namespace
