// The find dialog: its column list and each search rule, driven through its events.

#include "sheetwin_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/frmFind.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace {

class FindTest : public SheetWindowTest {
protected:
    // Opens the sheet with these cells and a find dialog over it.
    frmChild* openWith(int mmc, std::map<std::pair<int, int>, QString> cells, int rows = 4)
    {
        // Cells are keyed by row and column. The data is recorded before the sheet opens, and the
        // dialog comes last because showing it fills its column list from the open sheet.
        SheetData data;
        data.rows = rows;
        data.cells = std::move(cells);
        recording().data[mmc] = data;
        frmChild* sheet = open(mmc);
        dialog_ = std::make_unique<frmFind>();
        dialog_->show();
        return sheet;
    }
    void search(const QString& text)
    {
        dialog_->txtFind->setText(text);
        dialog_->cmdFind_Click();
    }
    static std::pair<int, int> current(frmChild* sheet)
    {
        return {sheet->grdForm().Row(), sheet->grdForm().Col()};
    }

    // Kept by the fixture, so a test can still look at the dialog after a hit has hidden it.
    std::unique_ptr<frmFind> dialog_;
};

TEST_F(FindTest, AColumnByItsHeaderFindsTheWholeTextInAnyCase)
{
    frmChild* sheet = openWith(100, {{{0, 1}, "Name"}, {{2, 1}, "ABC"}, {{3, 1}, "abcd"}});
    ASSERT_EQ(dialog_->cboFind->count(), 1);
    EXPECT_EQ(dialog_->cboFind->currentText(), "Name");
    // The blanks are trimmed and case is ignored, so this stops at ABC in row 2; the hit also
    // hides the dialog.
    search("  abc ");
    EXPECT_EQ(current(sheet), std::make_pair(2, 1));
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(FindTest, NotFoundTellsAndStaysOpen)
{
    openWith(100, {{{0, 1}, "Name"}});
    // The answer is queued before the search, since the message box comes up while the click is
    // still being handled.
    user_.answer(dialogs::OK);
    search("nowhere");
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2247));
    EXPECT_EQ(user_.prompts()[0].title, text(2013));
    EXPECT_EQ(user_.prompts()[0].style, dialogs::OKOnly | dialogs::Information);
    EXPECT_EQ(dialog_->txtFind->text(), "");
    EXPECT_TRUE(dialog_->isVisible());
    search("   ");   // blanks do nothing
    EXPECT_EQ(user_.prompts().size(), 1u);
}

TEST_F(FindTest, HitsInRowsWithoutHeightArePassedOver)
{
    frmChild* sheet = openWith(100, {{{0, 1}, "Name"}, {{2, 1}, "x"}, {{4, 1}, "x"}});
    // A height of zero hides row 2, so the first x is skipped and the search goes on to row 4.
    sheet->grdForm().setRowHeight(2, 0);
    search("x");
    EXPECT_EQ(current(sheet), std::make_pair(4, 1));
}

TEST_F(FindTest, AHitInAFixedColumnSelectsTheFirstDataCell)
{
    frmChild* sheet = openWith(724, {{{0, 0}, "Port"}, {{0, 1}, "Number"}, {{3, 0}, "P5"}});
    EXPECT_GE(dialog_->cboFind->count(), 2);
    // The match will be in fixed column 0, so the cursor goes to column 1 of the same row.
    dialog_->cboFind->setCurrentIndex(dialog_->cboFind->findText("Port"));
    search("p5");
    EXPECT_EQ(current(sheet), std::make_pair(3, 1));
}

// A heading of two lines is offered on one line, a word hyphenated across them joined whole,
// and that name finds its column.
TEST_F(FindTest, ATwoLineHeadingIsOfferedOnOneLine)
{
    frmChild* sheet = openWith(724, {{{0, 0}, "Переадре-\r\nсация"}, {{0, 1}, "Station\r\nNo."}, {{3, 0}, "P5"}});
    EXPECT_GE(dialog_->cboFind->findText("Station No."), 0);
    const int joined = dialog_->cboFind->findText("Переадресация");
    ASSERT_GE(joined, 0);
    dialog_->cboFind->setCurrentIndex(joined);
    search("p5");
    EXPECT_EQ(current(sheet), std::make_pair(3, 1));
}

TEST_F(FindTest, QuestionSearchAsksAtEachHitFromRowOne)
{
    frmChild* sheet = openWith(210, {{{0, 1}, "apex"}, {{1, 1}, "Apple"}, {{2, 1}, "apricot"}, {{3, 1}, "banana"}});
    // Yes goes on to the next hit and No stops at the current one. Row 0's apex also begins with
    // the letters but is not asked about; Apple in row 1 gets Yes, apricot in row 2 gets No, and
    // the cursor ends at row 2, column 2.
    user_.answer(dialogs::Yes).answer(dialogs::No);
    search("AP");
    ASSERT_EQ(user_.prompts().size(), 2u);
    EXPECT_EQ(user_.prompts()[0].text, "Apple : 1.2\r\n" + text(2251));
    EXPECT_EQ(user_.prompts()[0].style, dialogs::YesNo | dialogs::Question);
    EXPECT_EQ(user_.prompts()[1].text, "apricot : 2.2\r\n" + text(2251));
    EXPECT_EQ(current(sheet), std::make_pair(2, 2));
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(FindTest, QuestionSearchEndsWithTheNotFoundMessage)
{
    openWith(210, {{{1, 1}, "Apple"}});
    // Yes to the last hit runs the search out of rows, so the same not-found message follows
    // although one hit was shown.
    user_.answer(dialogs::Yes).answer(dialogs::OK);
    search("apple");
    ASSERT_EQ(user_.prompts().size(), 2u);
    EXPECT_EQ(user_.prompts()[1].text, text(2247));
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(FindTest, Mmc601LooksForADataColumnByItsRowOneText)
{
    frmChild* sheet = openWith(601, {{{1, 0}, "Z"}, {{1, 1}, "X"}, {{1, 2}, "Y"}});
    // Here the text picks a column, not a row: Y stands in row 1 of column 2, and the cursor goes
    // there.
    search("Y");
    EXPECT_EQ(current(sheet), std::make_pair(1, 2));

    dialog_->show();
    user_.answer(dialogs::OK);
    search("Z");   // a fixed column is not compared
    EXPECT_EQ(user_.prompts().size(), 1u);
}

TEST_F(FindTest, Mmc604SearchesTheColumnNamedInRowOneExactly)
{
    frmChild* sheet = openWith(604, {{{1, 1}, "Member"}, {{1, 2}, "Key"}, {{2, 2}, "ab"}, {{3, 2}, "AB"}});
    ASSERT_GE(dialog_->cboFind->findText("Key"), 0);
    dialog_->cboFind->setCurrentIndex(dialog_->cboFind->findText("Key"));
    // Case counts here: ab in row 2 is passed over and AB in row 3 is taken.
    search("AB");
    EXPECT_EQ(current(sheet), std::make_pair(3, 2));
}

TEST_F(FindTest, AnEmptySheetOffersNoColumn)
{
    frmChild* sheet = open(100);
    // Leaves just the fixed columns, so there is no data column to offer.
    sheet->grdForm().setCols(sheet->grdForm().FixedCols());
    frmFind dialog;
    dialog.Form_Activate();
    ASSERT_EQ(dialog.cboFind->count(), 1);
    EXPECT_EQ(dialog.cboFind->currentText(), text(10000));
    EXPECT_FALSE(dialog.cboFind->isEnabled());
}

TEST_F(FindTest, ASheetWithoutAColumnRuleOffersNothingSelected)
{
    open(602);
    frmFind dialog;
    dialog.Form_Activate();
    EXPECT_EQ(dialog.cboFind->count(), 0);
    EXPECT_EQ(dialog.cboFind->currentIndex(), -1);
}

TEST_F(FindTest, TheFindCommandShowsTheDialogModally)
{
    frmChild* sheet = open(100);
    bool shown = false;
    // Queued before the command, which does not return until the modal dialog closes; the timer
    // fires inside the dialog's event loop and closes it, or the test would wait there.
    QTimer::singleShot(0, [&shown] {
        if (auto* dialog = qobject_cast<frmFind*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->close();
        }
    });
    sheet->ExcutetbrChildFunction(kCmdFind);
    EXPECT_TRUE(shown);
}

} // namespace
