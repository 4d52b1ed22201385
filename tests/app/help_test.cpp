// Help: the file of the language, opened at a topic; a missing file is reported.

#include "shell_fixture.h"

#include "../common/prompt_matchers.h"

#include "app/derEdevud.h"
#include "app/help.h"
#include "core/paths.h"
#include "shellstate/shell_globals.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>

namespace {

using HelpTest = ShellTest;

// The path is worked out from gnLanguage at each call, so the test changes that one global between
// calls and needs no window. Language 1 gets the Korean file; 0, 7, 8 and 10 share the English
// one.
TEST_F(HelpTest, TheLanguageChoosesTheFile)
{
    gnLanguage = 1;
    EXPECT_EQ(HelpFilePath(), programDir() + "/help/Help_kor.hlp");
    for (std::uint8_t language : {0, 7, 8, 10}) {
        gnLanguage = language;
        EXPECT_EQ(HelpFilePath(), programDir() + "/help/Help_eng.hlp");
    }
}

TEST_F(HelpTest, AMissingFileIsReported)
{
    derEdevud& window = startProgram();
    dialogs::Script user;
    // The answer is queued before the click, because the message box asks for it while
    // mnuHelp_Click is still running.
    user.answer(dialogs::OK);
    window.mnuHelp_Click(0);
    EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage({.text = text(9500) + "\n" + HelpFilePath()})));
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(HelpTest, TheBuiltHelpOpensAtItsContents)
{
    // QFile::copy creates no folders, so the help folder has to exist before the file is copied
    // into it.
    QDir().mkpath(pathOf("help"));
    ASSERT_TRUE(QFile::copy(QString(CORV_PROGRAM_DIR) + "/help/Help_eng.hlp", pathOf("help/Help_eng.hlp")));
    derEdevud& window = startProgram();
    window.tbrMmc_ButtonClick(21);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());
    // Context 0 stands for the contents; a topic has its own number as context, as 724 does in the
    // last test.
    EXPECT_EQ(HelpWindow()->currentContext(), 0);
    EXPECT_TRUE(HelpWindow()->txtTopic->toHtml().contains("Corvanta 100"));
}

// A sheet's topic lists its columns as the sheet shows them: a heading of two texts is one
// entry, on one line.
TEST_F(HelpTest, ATopicListsATwoLineHeadingAsOneColumn)
{
    QFile file(QString(CORV_PROGRAM_DIR) + "/help/Help_eng.hlp");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(file.readAll());
    const qsizetype from = help.indexOf("name=\"mmc502\"");
    ASSERT_GE(from, 0);
    const QString topic = help.mid(from, help.indexOf("<hr>", from) - from);
    QStringList items;
    // The pattern takes only entries without markup inside. A heading broken by a tag such as <br>
    // would drop out of the list, and the exact comparison below would fail.
    static const QRegularExpression item("<li>([^<]*)</li>");
    for (auto it = item.globalMatch(topic); it.hasNext();)
        items << it.next().captured(1);
    EXPECT_THAT(items, ::testing::ElementsAre("Port No.", "Station No.", "No Answer (s)", "Hold Recall (s)",
                                              "Off-Hook Alarm (s)", "Tenant"));
}

TEST_F(HelpTest, ATopicIsShownAtItsMmc)
{
    QDir().mkpath(pathOf("help"));
    QFile file(pathOf("help/Help_eng.hlp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><a name=\"contents\"></a><p>Contents</p>"
               "<h2><a name=\"mmc724\"></a>724 : Dial Number Plan</h2></body></html>");
    // Closing flushes the written page to disk before ShowHelp reads it.
    file.close();
    ShowHelp(HelpFilePath(), 724);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->currentContext(), 724);
    EXPECT_TRUE(HelpWindow()->txtTopic->toPlainText().contains("724 : Dial Number Plan"));
}

} // namespace
