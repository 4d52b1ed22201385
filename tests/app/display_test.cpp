// The display setup window: the sample grid, the alternate-row option, storing the six values
// and recolouring the active sheet window.

#include "shell_fixture.h"

#include "../common/prompt_matchers.h"

#include "app/derEdevud.h"
#include "app/frmDisplay.h"
#include "grid/grid_model.h"
#include "sheetwin/grid_colors.h"
#include "shellstate/shell_globals.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>

#include <deque>

namespace {

// Drives the window through its click handlers and checks the outcome in the sample grid and
// swatches, in the shell's global values and in the stored OPTION entries. No colour dialog opens,
// because the fixture installs a chooser that serves queued answers, so a test fills the queue
// before the click that uses it. Buttons go by index: cmdColor 0 to 4 pick a colour, while
// cmdButton 0 stores, 1 restores the defaults and 2 closes.
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kGreen = 0x00FF00;
// Red sits in the lowest byte and blue in the third, so kBlue is 255 * 65536 = 16711680, and that
// decimal text is what the store must hold.
constexpr std::int32_t kBlue = 0xFF0000;

class DisplayTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        window_ = &startProgram();
        // Each call records what the window asked for before it answers, so a cancelled choice
        // leaves its title and initial colour behind too.
        SetColorChooser([this](const QString& title, std::int32_t initial) -> std::optional<std::int32_t> {
            titles_.push_back(title);
            initials_.push_back(initial);
            // An empty queue stands for a cancelled dialog.
            if (choices_.empty())
                return std::nullopt;
            const std::int32_t color = choices_.front();
            choices_.pop_front();
            return color;
        });
    }
    void TearDown() override
    {
        // The chooser holds this test's address, so it is taken out before the test object goes.
        SetColorChooser(nullptr);
        ShellTest::TearDown();
    }

    // The order is that of the cmdColor and swatch indexes and of GridColors: fixed back, fixed
    // fore, field back, field fore, alternate. The comparisons below rely on it.
    std::array<grid::Color, 5> globals() const
    {
        return {gnFixedBackColor, gnFixedForeColor, gnFieldBackColor, gnFieldForeColor, gnAlternateBackColor};
    }

    derEdevud* window_ = nullptr;
    std::deque<std::int32_t> choices_;
    std::vector<QString> titles_;
    std::vector<std::int32_t> initials_;
};

TEST_F(DisplayTest, LoadShowsTheStoredColours)
{
    frmDisplay display;
    EXPECT_EQ(display.windowTitle(), text(240));
    EXPECT_EQ(display.cmdColor[0]->text(), text(245));
    EXPECT_EQ(display.cmdColor[1]->text(), text(246));
    EXPECT_EQ(display.cmdButton[1]->text(), text(249));
    EXPECT_EQ(GridColors(*display.grdSheet), globals());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(display.swatchColor(i), globals()[i]);
    EXPECT_EQ(display.grdSheet->TextMatrix(0, 0), "ABC");
    EXPECT_EQ(display.grdSheet->TextMatrix(1, 2), "456");
    EXPECT_FALSE(display.chkAlter->isChecked());
    EXPECT_FALSE(display.cmdColor[4]->isEnabled());
}

// Of two open sheets the one opened last is active, and it alone may take the new colours; the
// other is compared with its colours from before.
TEST_F(DisplayTest, OkStoresTheSixValuesAndRecoloursTheActiveSheet)
{
    StandInSheet* other = openStandInSheet(*window_);
    StandInSheet* active = openStandInSheet(*window_);
    const std::array<grid::Color, 5> untouched = GridColors(*other->grdForm);

    frmDisplay display;
    // Spent in click order: red goes to index 0, green to 3, blue to 4. Indexes 1 and 2 are not
    // clicked, so their system colours must come through unchanged.
    choices_ = {kRed, kGreen, kBlue};
    display.cmdColor_Click(0);
    display.cmdColor_Click(3);
    // Ticked before index 4 is picked: with the option off that button is disabled and its swatch
    // follows index 2.
    display.chkAlter->setChecked(true);
    display.cmdColor_Click(4);
    display.cmdButton_Click(0);

    const std::array<grid::Color, 5> expected = {kRed, grid::kColorButtonText, grid::kColorWindowBackground, kGreen,
                                                  kBlue};
    EXPECT_EQ(globals(), expected);
    // True is -1 in the global but the word "True" in the store.
    EXPECT_EQ(gbAlternateRows, -1);
    EXPECT_EQ(stored("OPTION", "FIXEDBACK"), QString::number(kRed));
    // A system colour has its top bit set and is stored as a signed number: 0x80000012 is
    // 2147483666, less 4294967296 gives -2147483630.
    EXPECT_EQ(stored("OPTION", "FIXEDFONT"), "-2147483630");
    EXPECT_EQ(stored("OPTION", "FIELDBACK"), "-2147483643");
    EXPECT_EQ(stored("OPTION", "FIELDFONT"), QString::number(kGreen));
    EXPECT_EQ(stored("OPTION", "ALTERCOLOR"), QString::number(kBlue));
    EXPECT_EQ(stored("OPTION", "ALTERNATE"), "True");
    ASSERT_EQ(window_->ActiveForm(), active);
    EXPECT_EQ(GridColors(*active->grdForm), expected);
    EXPECT_EQ(GridColors(*other->grdForm), untouched);
}

// Only index 2 is picked, yet swatch 4 and the stored ALTERCOLOR turn green with it, while
// ALTERNATE records that the option is off.
TEST_F(DisplayTest, WithTheOptionOffAlternateRowsFollowTheDataBackground)
{
    frmDisplay display;
    choices_ = {kGreen};
    display.cmdColor_Click(2);
    EXPECT_EQ(display.grdSheet->BackColorAlternate(), kGreen);
    EXPECT_EQ(display.swatchColor(4), kGreen);
    display.cmdButton_Click(0);
    EXPECT_EQ(stored("OPTION", "ALTERCOLOR"), QString::number(kGreen));
    EXPECT_EQ(stored("OPTION", "ALTERNATE"), "False");
}

// Unticking shows the data background in the alternate rows but must not forget the blue picked
// earlier, since ticking again brings it back without another choice.
TEST_F(DisplayTest, TheAlternateColourReturnsWhenTheOptionComesBack)
{
    frmDisplay display;
    display.chkAlter->setChecked(true);
    choices_ = {kBlue};
    display.cmdColor_Click(4);
    display.chkAlter->setChecked(false);
    EXPECT_FALSE(display.cmdColor[4]->isEnabled());
    EXPECT_EQ(display.grdSheet->BackColorAlternate(), display.swatchColor(2));
    display.chkAlter->setChecked(true);
    EXPECT_EQ(display.grdSheet->BackColorAlternate(), kBlue);
    EXPECT_EQ(display.swatchColor(4), kBlue);
}

// Nothing is queued, so the chooser returns no colour. It must still have been offered the current
// colour to start from, under the button's own caption as title.
TEST_F(DisplayTest, ACancelledColourDialogKeepsTheColour)
{
    frmDisplay display;
    display.cmdColor_Click(1);
    ASSERT_EQ(titles_.size(), 1u);
    EXPECT_EQ(titles_[0], text(246));
    EXPECT_EQ(initials_[0], grid::kColorButtonText);
    EXPECT_EQ(display.grdSheet->ForeColorFixed(), grid::kColorButtonText);
}

// The technician's tick is a change as a colour is; the window's own load of the option is not.
TEST_F(DisplayTest, CloseAsksOnlyAfterAChange)
{
    {
        // Set before the window is made, so that its load ticks the box; a load counted as a
        // change would make the close ask.
        gbAlternateRows = -1;
        frmDisplay display;
        dialogs::Script user;
        display.cmdButton_Click(2);
        EXPECT_TRUE(user.prompts().empty());
        // Back to off, so that the click in the next block is a real change from unticked to
        // ticked.
        gbAlternateRows = 0;
    }
    {
        frmDisplay display;
        dialogs::Script user;
        user.answer(dialogs::No);
        // click() emits clicked() as a user's click does; setChecked() would emit only toggled().
        display.chkAlter->click();
        display.cmdButton_Click(2);
        EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage({.text = text(2010), .title = text(2011)})));
        EXPECT_EQ(gbAlternateRows, 0) << "No stored the tick";
    }
    frmDisplay display;
    dialogs::Script user;
    user.answer(dialogs::No);
    // One red for the single colour click; Default takes nothing from the queue.
    choices_ = {kRed};
    display.cmdButton_Click(1);   // Default
    display.cmdColor_Click(0);
    display.cmdButton_Click(2);
    EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage({.text = text(2010), .title = text(2011)})));
    // After No neither the store nor the global may hold red: both still have 0x8000000F, which is
    // -2147483633 as a signed number.
    EXPECT_EQ(stored("OPTION", "FIXEDBACK"), "-2147483633");
    EXPECT_EQ(gnFixedBackColor, std::int32_t(0x8000000F));
}

// Cancel (also Escape and the question's close box) keeps the window with the colours chosen
// so far, and stores nothing.
TEST_F(DisplayTest, CancelOnTheQuestionKeepsTheWindowAndItsColours)
{
    const QString storedBefore = stored("OPTION", "FIXEDBACK");
    frmDisplay display;
    display.show();
    dialogs::Script user;
    user.answer(dialogs::Cancel);
    choices_ = {kRed};
    display.cmdColor_Click(0);
    display.cmdButton_Click(2);
    EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage({.text = text(2010), .title = text(2011)})));
    EXPECT_TRUE(display.isVisible());
    EXPECT_EQ(GridColors(*display.grdSheet)[0], kRed);
    EXPECT_EQ(stored("OPTION", "FIXEDBACK"), storedBefore);
    EXPECT_NE(gnFixedBackColor, kRed);
}

// The globals are seeded with plain colours and the option on, so that the window loads something
// Default has to change. It must also untick the option, which disables the fifth button again.
TEST_F(DisplayTest, DefaultRestoresTheSystemColours)
{
    gnFixedBackColor = kRed;
    gnFieldBackColor = kGreen;
    gnAlternateBackColor = kBlue;
    gbAlternateRows = -1;
    frmDisplay display;
    EXPECT_TRUE(display.chkAlter->isChecked());
    display.cmdButton_Click(1);
    const std::array<grid::Color, 5> defaults = {grid::kColorButtonFace, grid::kColorButtonText,
                                                 grid::kColorWindowBackground, grid::kColorWindowText,
                                                 grid::kColorWindowBackground};
    EXPECT_EQ(GridColors(*display.grdSheet), defaults);
    EXPECT_FALSE(display.chkAlter->isChecked());
    EXPECT_FALSE(display.cmdColor[4]->isEnabled());
}

// No sheet is opened here, so OK has nothing to recolour and must still reach the store.
TEST_F(DisplayTest, OkWithoutASheetWindowStillStores)
{
    frmDisplay display;
    choices_ = {kRed};
    display.cmdColor_Click(0);
    display.cmdButton_Click(0);
    EXPECT_EQ(stored("OPTION", "FIXEDBACK"), QString::number(kRed));
}

TEST_F(DisplayTest, SwatchesShowSystemColoursThroughThePalette)
{
    frmDisplay display;
    EXPECT_EQ(display.lblColor[0]->palette().color(QPalette::Window),
              QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
    // Index 3 is the data text, which is expected in the palette's Text role, not WindowText.
    EXPECT_EQ(display.lblColor[3]->palette().color(QPalette::Window),
              QGuiApplication::palette().color(QPalette::Active, QPalette::Text));
}

} // namespace
