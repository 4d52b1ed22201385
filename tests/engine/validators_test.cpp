/*
 * Calls the edit validators directly on the form grid, without any grid events. A validator
 * answers through shared state: it leaves gbEditAccepted at -1 or sets it to 0, may rewrite the
 * cell or put gsCellTextBefore back, and speaks to the user through the script. judge() sets that
 * state up before it runs the validator, so one verdict does not leak into the next.
 */
#include "engine_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/edit_validators.h"
#include "sheetwin/sheetwin_globals.h"

namespace {

class ValidatorTest : public EngineTest {
protected:
    grid::GridModel& grid() { return sheet_.grdForm(); }
    // The validator's verdict on `typed` in cell (1, 1), with "old" as the text before.
    void judge(const QString& typed, const std::function<void()>& validator)
    {
        gsCellTextBefore = "old";
        gbEditAccepted = -1;
        grid().setTextMatrix(1, 1, typed);
        validator();
    }
};

TEST_F(ValidatorTest, IpAddressesAreWrittenDottedWithoutLeadingZeros)
{
    struct Case {
        QString typed;
        QString cell;    // afterwards
        QString message; // empty: none
    };
    const QString range = T(2025) + " 0 " + T(2026) + " 255 " + T(2027);
    // Digits without dots are cut into threes from the left: 010020030040 gives 010, 020, 030 and
    // 040, and 1921680011 gives 192, 168, 001 and the single digit 1. Nine digits leave nothing
    // for the fourth value, hence the message that names 10. An empty cell passes.
    const Case cases[] = {
        {"010020030040", "10.20.30.40", ""},
        {"10.20.30.040", "10.20.30.40", ""},
        {"1.2.3.4.5", "1.2.3.4", ""},            // the fourth value is read by its leading number
        {"1921680011", "192.168.1.1", ""},       // ten digits: the last value from the tenth alone
        {"", "", ""},
        {"256.1.1.1", "old", range},
        {"1.2.3", "old", range},
        {"1.2.3.300", "old", range},
        {"123456789", "old", T(2033) + " (10) " + T(2034)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A new script for each case keeps the prompts of earlier cases out of the comparison
        // below.
        newScript();
        if (!c.message.isEmpty())
            script_->answer(dialogs::OK);
        judge(c.typed, [&] { CheckIpAddress(grid(), c.typed, 1, 1); });
        EXPECT_EQ(grid().TextMatrix(1, 1), c.cell);
        EXPECT_EQ(gbEditAccepted, c.message.isEmpty() ? -1 : 0);
        EXPECT_EQ(promptTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        for (const dialogs::Prompt& prompt : script_->prompts())
            EXPECT_EQ(prompt.title, "");
    }
}

TEST_F(ValidatorTest, MaximumLengthAsksToCutTheText)
{
    script_->answer(dialogs::Yes);
    // 8 is the maximum the message names and 10 the length of the typed text; Yes keeps the first
    // eight characters and the edit stands.
    judge("abcdefghij", [&] { ConfirmMaximumLength(grid(), 1, 1, 8, 10); });
    EXPECT_EQ(grid().TextMatrix(1, 1), "abcdefgh");
    EXPECT_EQ(gbEditAccepted, -1);
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts().front().text, T(2392) + " 8 " + T(2393) + "\r\n" + T(2394));
    EXPECT_EQ(script_->prompts().front().style, dialogs::YesNo + dialogs::Question);
}

TEST_F(ValidatorTest, DuplicatesInAColumnIgnoreTheEditedRowAndEmptyCells)
{
    layGrid(6, 3);
    grid().setTextMatrix(2, 1, "7");
    grid().setTextMatrix(3, 1, "");
    script_->answer(dialogs::OK);
    // The blanks do not count: " 7 " is refused because row 2 holds "7".
    judge(" 7 ", [&] { CheckDuplicateInColumn(grid(), 1, 5, 1, 1); });
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(promptTexts(), QStringList{T(2036)});

    newScript();
    // Now "7" stands in the edited row alone, and the empty text judged next has an empty cell in
    // row 3 for company; neither is a duplicate.
    grid().setTextMatrix(2, 1, "8");
    judge("7", [&] { CheckDuplicateInColumn(grid(), 1, 5, 1, 1); });
    judge("", [&] { CheckDuplicateInColumn(grid(), 1, 5, 1, 1); });
    // judge() sets the flag anew, so this is the verdict on the empty text, while the empty prompt
    // list speaks for both calls.
    EXPECT_EQ(gbEditAccepted, -1);
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(ValidatorTest, MinimumLengthNamesTheMinimum)
{
    script_->answer(dialogs::OK);
    // Two characters where three are needed: the message names the 3 and the old text comes back.
    judge("ab", [&] { CheckMinimumLength(grid(), 1, 1, 3, 2); });
    EXPECT_EQ(promptTexts(), QStringList{T(2033) + " 3 " + T(2034)});
    EXPECT_EQ(script_->prompts().front().title, T(2024));
    EXPECT_EQ(grid().TextMatrix(1, 1), "old");
}

} // namespace
