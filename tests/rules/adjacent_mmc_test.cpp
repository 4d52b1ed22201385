// Previous and Next: the neighbouring entry of the MMC item list, passing over the on-line
// groups 6 and 8 while off-line, with a message at either end.

#include "../sheetwin/sheetwin_fixture.h"

#include "app/main_modes.h"
#include "grid/grid_model.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

class AdjacentMmcTest : public SheetWindowTest {
protected:
    // Both messages put the MMC number between two texts; 2017 closes the one for the start and
    // 2019 the one for the end.
    QString startOfList(int mmc) const { return text(2016) + " " + QString::number(mmc) + " " + text(2017); }
    QString endOfList(int mmc) const { return text(2016) + " " + QString::number(mmc) + " " + text(2019); }
};

// The test list runs ... 104 (1), ... 750 (5), 899 (5), 806 (8), 8061 (8), ... 853 (8); 900 (6)
// stands between 103 and 104.
TEST_F(AdjacentMmcTest, StepsThroughTheItemList)
{
    // Off-line, 103 goes to 104 past 900 of group 6. The entries after 899 are of group 8, so 899
    // counts as the end although the list goes on, while on-line the same step opens 806.
    const struct {
        bool online;
        int from;
        int command;
        int opened;          // 0: none, a message instead
        QString message;
    } cases[] = {
        {false, 103, kCmdNext, 104, {}},
        {false, 104, kCmdPrevious, 103, {}},
        {false, 806, kCmdPrevious, 899, {}},
        {false, 899, kCmdNext, 0, endOfList(899)},
        {false, 100, kCmdPrevious, 0, startOfList(100)},
        {true, 103, kCmdNext, 900, {}},
        {true, 899, kCmdNext, 806, {}},
        {true, 853, kCmdNext, 0, endOfList(853)},
        {true, 100, kCmdPrevious, 0, startOfList(100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 from %3").arg(c.online ? "on-line" : "off-line").arg(c.command).arg(c.from).toStdString());
        // Each case starts with its own sheet as the only one, so active() cannot find one left by
        // the case before.
        CloseAllSheets();
        gbOnLine = c.online ? -1 : 0;
        frmChild* sheet = open(c.from);
        // The prompts add up over the cases, so each case is measured against the count before its
        // step.
        const std::size_t promptsBefore = user_.prompts().size();
        // An answer is queued only where a message is due, as an unused one would be left over for
        // a later case.
        if (!c.message.isEmpty())
            user_.answer(dialogs::OK);
        sheet->ExcutetbrChildFunction(c.command);
        // Where a message is shown, the sheet the step started from must still be the active one.
        EXPECT_EQ(active()->MmcNumber(), c.opened ? c.opened : c.from);
        if (c.message.isEmpty()) {
            EXPECT_EQ(user_.prompts().size(), promptsBefore);
            continue;
        }
        ASSERT_EQ(user_.prompts().size(), promptsBefore + 1);
        const dialogs::Prompt& shown = user_.prompts().back();
        EXPECT_EQ(shown.text, c.message);
        EXPECT_EQ(shown.title, text(c.command == kCmdNext ? 2020 : 2018));
        EXPECT_EQ(shown.style, dialogs::Information);
    }
}

TEST_F(AdjacentMmcTest, AModifiedSheetIsAskedAboutEvenAtTheEnd)
{
    frmChild* sheet = open(899);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    ASSERT_EQ(gbSheetModified, -1);
    // The answers are used in order: No to the question about the changes, then OK to the message
    // at the end of the list.
    user_.answer(dialogs::No).answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdNext);
    ASSERT_EQ(user_.prompts().size(), 2u);
    EXPECT_EQ(user_.prompts()[0].text, text(2010));
    EXPECT_EQ(user_.prompts()[0].title, text(2011));
    EXPECT_EQ(user_.prompts()[1].text, endOfList(899));
    // No drops the changes: the flag is cleared and nothing is saved, although the sheet stays
    // open.
    EXPECT_EQ(gbSheetModified, 0);
    EXPECT_TRUE(recording().saves.empty());
}

TEST_F(AdjacentMmcTest, ThePreviousWindowStaysOpen)
{
    open(103)->ExcutetbrChildFunction(kCmdNext);
    // The step opens a second sheet beside 103 and does not reuse its window.
    EXPECT_EQ(gnOpenSheets, 2);
    EXPECT_EQ(active()->MmcNumber(), 104);
}

} // namespace
