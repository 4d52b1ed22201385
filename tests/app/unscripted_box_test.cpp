// A box that no test scripted, asked where no script is installed (after a test's own script has
// ended, in its tear-down), fails the test at once with its text and never shows a window that
// waits for a click nobody gives.

#include "shell_fixture.h"

#include "app/derEdevud.h"

#include <gtest/gtest-spi.h>

namespace {

class UnscriptedBox : public ShellTest {};

TEST_F(UnscriptedBox, FailsTheTestAtOnceNamingItsText)
{
    startProgram();
    {
        dialogs::Script user;
        user.answer(dialogs::OK);
        EXPECT_EQ(dialogs::msgBox(QStringLiteral("Scripted.")), dialogs::OK);
    }
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialogs::msgBox(QStringLiteral("Nobody answers this."), dialogs::YesNoCancel),
                                      dialogs::Cancel),
                            "a box no test scripted: \"Nobody answers this.\"");
}

} // namespace
