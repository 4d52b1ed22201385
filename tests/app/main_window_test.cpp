// The main window: translated captions, the command line, the language menu, the way out,
// the tree panel and the tree selection.

#include "shell_fixture.h"

#include "../common/prompt_matchers.h"

#include "app/derEdevud.h"
#include "app/frmAbout.h"
#include "app/main_modes.h"
#include "app/startup.h"
#include "core/wait.h"
#include "sheetdef/menu_items.h"
#include "shellstate/shell_globals.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTest>
#include <QTimer>

namespace {

using ::testing::ElementsAre;

using MainWindowTest = ShellTest;

// Captions are compared with text() by id, so the ids have to follow the order of the entries: a
// new entry in the middle of a menu shifts the ids of those after it.
TEST_F(MainWindowTest, MenusAndToolbarAreTranslatedThroughTextIds)
{
    derEdevud& window = startProgram();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.mnuMain[i]->title(), text(i));
    // Each menu has a base id and an entry adds its index: mnuFile[1] shows text 21 and mnuLink[2]
    // text 37. A separator uses up its index, but its id is not checked.
    const std::pair<const std::vector<QAction*>*, int> menus[] = {
        {&window.mnuFile, 20}, {&window.mnuLink, 35}, {&window.mnuOption, 50},
        {&window.mnuWindow, 70}, {&window.mnuHelp, 85}};
    for (const auto& [items, base] : menus) {
        for (int i = 0; i < int(items->size()); ++i) {
            if (!(*items)[i]->isSeparator()) {
                EXPECT_EQ((*items)[i]->text(), text(base + i)) << "text " << base + i;
            }
        }
    }
    // A literal caption shows that the texts really were loaded; comparing with text() alone would
    // also pass if both sides were empty.
    EXPECT_EQ(window.mnuFile[0]->text(), "&New...");
    EXPECT_EQ(window.mnuOption1[8]->text(), "Spanish");   // language names stay as they are
    // The tips run from 100 to 113 without gaps while the button numbers do not. The buttons left
    // out, 4, 6, 9, 12, 14, 17 and 19, must be separators.
    const std::map<int, int> tipOfButton = {{1, 100}, {2, 101}, {3, 102}, {5, 103}, {7, 104},
                                            {8, 105}, {10, 106}, {11, 107}, {13, 108}, {15, 109},
                                            {16, 110}, {18, 111}, {20, 112}, {21, 113}};
    for (int button = 1; button <= 21; ++button) {
        QAction* action = window.tbrButtons[button];
        // This has to stop the test on failure, since at() below throws for a button that has no
        // tip.
        ASSERT_EQ(action->isSeparator(), tipOfButton.count(button) == 0) << "button " << button;
        if (action->isSeparator())
            continue;
        EXPECT_EQ(action->toolTip(), text(tipOfButton.at(button)));
        EXPECT_FALSE(action->toolTip().isEmpty()) << "tip of button " << button;
        EXPECT_EQ(action->text(), "");
    }
    EXPECT_EQ(window.windowTitle(), "Vizodize Vovedod ( Corvanta 100 )");
}

TEST_F(MainWindowTest, TheStoredLanguageTranslatesTheMenus)
{
    writeSettings("[FORMDEF]\nAPPRUN=1\nUSE_LANG=1\n");
    derEdevud& window = startProgram();
    EXPECT_EQ(window.mnuMain[0]->title(), QString::fromUtf8("파일(&F)"));
    EXPECT_EQ(window.mnuFile[1]->text(), QString::fromUtf8("열기(&O)..."));
    EXPECT_TRUE(window.mnuOption1[1]->isChecked());
}

TEST_F(MainWindowTest, OnlyTheOfferedLanguagesShow)
{
    derEdevud& window = startProgram();
    for (int i = 0; i < int(window.mnuOption1.size()); ++i) {
        // An entry that is not offered must be both hidden and disabled. The indexes are the
        // language numbers, so the gaps between them stay.
        const bool offered = i == 0 || i == 1 || i == 7 || i == 8 || i == 10;
        EXPECT_EQ(window.mnuOption1[i]->isVisible(), offered) << i;
        EXPECT_EQ(window.mnuOption1[i]->isEnabled(), offered) << i;
    }
}

TEST_F(MainWindowTest, OffSwitchOpensTheFileDialogAtOnce)
{
    dialogs::Script user;
    // An empty file name plays the user who cancels the file dialog.
    user.file("");
    startProgram("/off");
    // The size is asserted before the first prompt is read, because indexing an empty list is
    // undefined.
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].kind, dialogs::PromptKind::OpenFile);
    EXPECT_EQ(user.prompts()[0].title, text(2140));
}

TEST_F(MainWindowTest, OnSwitchGoesOnLineAndOutranksOff)
{
    // A serial link on a port that does not exist: the link reports it and the start stays off-line.
    writeSettings("[FORMDEF]\nAPPRUN=1\n[COMMSETUP]\nLINKKIND=0\nCOMPORT=99\n");
    dialogs::Script user;
    user.answer(dialogs::OK);
    startProgram("/off /on:");
    // The database file shows that the on-line start got under way. The loop below then rules out
    // the file dialog that /off alone would have opened.
    EXPECT_TRUE(QFile::exists(pathOf("DB_100D/workdb.mdb")));
    for (const dialogs::Prompt& prompt : user.prompts())
        EXPECT_EQ(prompt.kind, dialogs::PromptKind::Message) << prompt.text.toStdString();
    EXPECT_EQ(gbOnLine, 0);
}

TEST_F(MainWindowTest, ChoosingTheLanguageInUseAsksNothing)
{
    derEdevud& window = startProgram();
    dialogs::Script user;
    window.mnuOption1_Click(0);
    EXPECT_TRUE(user.prompts().empty());
    EXPECT_FALSE(ProgramEnded());
}

TEST_F(MainWindowTest, ChangingTheLanguageStoresItAndEnds)
{
    derEdevud& window = startProgram();
    {
        // The inner block ends this script before the next one begins, so the refusal and the
        // consent each have their own answers and prompts.
        dialogs::Script user;
        user.answer(dialogs::No);
        window.mnuOption1_Click(10);
        // Refusing must leave the setting unwritten, not written with the old language.
        EXPECT_EQ(stored("FORMDEF", "USE_LANG"), "<none>");
        EXPECT_FALSE(ProgramEnded());
    }
    // The question is fetched now because text() follows the language in use: after the change it
    // would give the Russian wording, while the user was asked in English.
    const QString question = text(9195);
    dialogs::Script user;
    // The answers are used in order: Yes to the question, OK to the notice that follows it.
    user.answer(dialogs::Yes).answer(dialogs::OK);
    window.mnuOption1_Click(10);
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = question, .style = dialogs::YesNo | dialogs::Question}),
                                            IsMessage({.text = text(9196)})));   // already in the new language
    EXPECT_EQ(stored("FORMDEF", "USE_LANG"), "10");
    EXPECT_TRUE(window.mnuOption1[10]->isChecked());
    EXPECT_FALSE(window.mnuOption1[0]->isChecked());
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(MainWindowTest, ExitAsksFirst)
{
    derEdevud& window = startProgram();
    {
        dialogs::Script user;
        user.answer(dialogs::No);
        // File/Exit here and toolbar button 18 below lead to the same question, so one is used for
        // the refusal and the other for the consent.
        window.mnuFile_Click(7);
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(2275), .title = text(2276)})));
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(ProgramEnded());
    }
    dialogs::Script user;
    user.answer(dialogs::Yes);
    window.tbrMmc_ButtonClick(18);
    EXPECT_TRUE(ProgramEnded());
    // Ending the program also lets go of the sheet information database, so later code must not
    // expect it to be open.
    EXPECT_FALSE(gdbSheetInfo);
}

TEST_F(MainWindowTest, DownloadCancelledResetsTheTransferMode)
{
    derEdevud& window = startProgram();
    dialogs::Script user;
    user.answer(dialogs::Cancel);
    window.mnuLink_Click(2);
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9192) + "\n" + text(9193) + "\n" + text(9194),
                                                       .title = text(2274),
                                                       .style = dialogs::YesNoCancel | dialogs::Question})));
    EXPECT_EQ(gnTransferMode, 0);
}

TEST_F(MainWindowTest, DownloadIntoAnExistingFileOpensTheFileDialog)
{
    derEdevud& window = startProgram();
    dialogs::Script user;
    // No means a file that already exists, which leads to the file dialog; the empty name then
    // cancels that too.
    user.answer(dialogs::No).file("");
    window.mnuLink_Click(2);
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_EQ(user.prompts()[1].kind, dialogs::PromptKind::OpenFile);
    EXPECT_EQ(gnTransferMode, 0);   // the empty choice resets it
}

TEST_F(MainWindowTest, TheSplitterKeepsThePanelBetweenItsBounds)
{
    derEdevud& window = startProgram();
    const int start = window.PanelWidth();
    // The panel changes by the distance dragged and not by where the drag ends: 1000 - 1600 =
    // -600, give or take 15. The starting width must leave room for this above the lower bound of
    // 1800.
    window.DragSplitter(1600, 1000);
    EXPECT_NEAR(window.PanelWidth(), start - 600, 15);
    // A drag of -5000 would make the width negative, so it stops at 1800; the drag of +9000 below
    // stops at 4800.
    window.DragSplitter(5000, 0);
    EXPECT_EQ(window.PanelWidth(), 1800);
    window.DragSplitter(0, 9000);
    EXPECT_EQ(window.PanelWidth(), 4800);
}

TEST_F(MainWindowTest, HidingAndShowingThePanelKeepsTheGrouping)
{
    derEdevud& window = startProgram();
    SetMainMode(2);
    // The grouping is set by hand to the value that a mere toggle would change, so showing the
    // panel again can be told apart from switching the grouping.
    gbTreeByFunction = -1;
    window.imgCancel_Click();
    EXPECT_TRUE(window.picForm->isHidden());
    // With the panel hidden, button 5 only shows it and keeps the grouping. The second click, with
    // the panel visible, switches the grouping, and caption and stored setting follow: text 6000
    // with 1, then 6001 with 0.
    window.tbrMmc_ButtonClick(5);
    EXPECT_FALSE(window.picForm->isHidden());
    EXPECT_EQ(gbTreeByFunction, -1);
    EXPECT_EQ(window.lblMode->text(), text(6000));
    EXPECT_EQ(stored("FORMDEF", "MENUDISPLAY"), "1");
    window.tbrMmc_ButtonClick(5);
    EXPECT_EQ(window.lblMode->text(), text(6001));
    EXPECT_EQ(stored("FORMDEF", "MENUDISPLAY"), "0");
}

TEST_F(MainWindowTest, ANodeClickSelectsItemsAndNotGroups)
{
    derEdevud& window = startProgram();
    auto* group = new QTreeWidgetItem(window.tvTreeView, QStringList("Stations"));
    group->setData(0, kNodeKeyRole, "st");
    auto* item = new QTreeWidgetItem(group, QStringList("100 : Station"));
    item->setData(0, kNodeKeyRole, "st12");
    // This group's key ends in digits just as an item's does, so digits at the end of a key are
    // not enough to make it a selection.
    auto* numberGroup = new QTreeWidgetItem(window.tvTreeView, QStringList("100..."));
    numberGroup->setData(0, kNodeKeyRole, "MMC100");

    window.tvTreeView_NodeClick(item);
    // The selection is the number behind the prefix: "st12" gives "12". Clicking either group
    // afterwards must keep that value and not empty it.
    EXPECT_EQ(gsSelectedItem, "12");
    window.tvTreeView_NodeClick(group);
    window.tvTreeView_NodeClick(numberGroup);
    EXPECT_EQ(gsSelectedItem, "12");
}

// What the window prepares once it has first drawn (the sheet windows' selectors among it) waits
// for the top of the event loop: run inside a routine's wait, a bulk run's mandated pause
// between two tables, it would lengthen the pause.
TEST_F(MainWindowTest, WhatIsPreparedAfterTheFirstDrawingWaitsForTheTopOfTheEventLoop)
{
    derEdevud& window = startProgram();
    // The named holder widget is the visible trace of the preparation, so finding it among the
    // window's children tells whether that has run.
    const auto prepared = [&window] {
        return window.findChild<QWidget*>(QStringLiteral("spareSelectorHolder")) != nullptr;
    };
    // If the preparation had already run, the checks below would say nothing about when it
    // happens.
    ASSERT_FALSE(prepared());
    window.repaint();   // the first drawing, where it has not come yet
    // The condition is never true, so the wait lasts its full time and processes events inside the
    // routine. Work queued by the first drawing gets its chance here and must decline it.
    waitUntil([] { return false; }, 100'000);   // a routine's wait, far beyond the preparation's time
    EXPECT_FALSE(prepared());
    // Now no routine is waiting, and the postponed work has to come by itself. Without this check,
    // a preparation that never ran would pass the test.
    EXPECT_TRUE(QTest::qWaitFor(prepared));
}

TEST_F(MainWindowTest, ADoubleClickOpensOnlyValidSelections)
{
    derEdevud& window = startProgram();
    // With 300 entries the valid selections are 0 to 299. The cases are no number at all, one far
    // beyond the end, the first one past it and a negative one.
    gaMenuItems.assign(300, TMenuItem{});
    for (const char* selection : {"", "1000", "300", "-1"}) {
        gsSelectedItem = selection;
        dialogs::Script user;   // nothing may be asked
        window.tvTreeView_DblClick();
        EXPECT_TRUE(user.prompts().empty()) << selection;
    }
}

TEST_F(MainWindowTest, TheCardButtonWithoutMmc806DoesNothing)
{
    derEdevud& window = startProgram();
    SetMainMode(2);
    // The menu has a single entry, for 100, so the search for 806 finds nothing. The selection
    // must then stay empty and not fall on the entry that is there.
    gaMenuItems = {TMenuItem{0, 1, 100, 1, "100 : Station", 255}};
    dialogs::Script user;
    window.tbrMmc_ButtonClick(13);
    EXPECT_TRUE(user.prompts().empty());
    EXPECT_EQ(gsSelectedItem, "");
}

TEST_F(MainWindowTest, WindowCommandsArrangeTheSheetWindows)
{
    derEdevud& window = startProgram();
    // A fixed size keeps the positions compared below independent of the window's default size.
    window.resize(1000, 800);
    openStandInSheet(window);
    openStandInSheet(window);
    // Minimizing comes first, so the arranging that follows also has to restore the windows.
    window.mnuWindow_Click(5);
    for (QMdiSubWindow* child : window.mdiArea->subWindowList())
        EXPECT_TRUE(child->isMinimized());
    window.mnuWindow_Click(4);   // side by side
    // The list is taken once and used for both arrangements, so the same two windows are compared.
    // Its pointers are not to be used after command 7, which closes them.
    const QList<QMdiSubWindow*> children = window.mdiArea->subWindowList();
    EXPECT_FALSE(children[0]->isMinimized());
    EXPECT_EQ(children[0]->geometry().top(), children[1]->geometry().top());
    EXPECT_LT(children[0]->geometry().left(), children[1]->geometry().left());
    window.mnuWindow_Click(3);   // one above the other
    EXPECT_EQ(children[0]->geometry().left(), children[1]->geometry().left());
    EXPECT_LT(children[0]->geometry().top(), children[1]->geometry().top());
    window.mnuWindow_Click(7);
    EXPECT_EQ(gnOpenSheets, 0);
}

TEST_F(MainWindowTest, AboutShowsTitleVersionAndNotice)
{
    derEdevud& window = startProgram();
    // The dialog is a local object with the window as its parent. It is destroyed at the end of
    // the test and so leaves the parent's children before the parent could delete it.
    frmAbout about(&window);
    EXPECT_EQ(about.windowTitle(), text(130));
    EXPECT_EQ(about.lblMajor->text(), "T3.75b 2009.01.23");
    EXPECT_EQ(about.lblDisclaimer->text(), text(131));
    EXPECT_EQ(about.Label1->text(), text(132));
    about.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the result can be checked at once without
    // running the event loop.
    QApplication::sendEvent(&about, &escape);
    EXPECT_FALSE(about.isVisible());
}

// The words Qt gives the standard buttons, in the language the program starts in. A real box
// shows: the scripted user would never see its buttons.
struct ButtonWords {
    int language;
    QStringList yesNo;
};

// ShellTest already brings the test base class, so only the parameter interface is added to it.
class LanguageOfTheButtons : public ShellTest, public ::testing::WithParamInterface<ButtonWords> {};

TEST_P(LanguageOfTheButtons, AMessageBoxShowsItsButtonsInTheLanguageInUse)
{
    // This has to stay alive until msgBox returns; it is what lets the real box appear.
    const dialogs::ShownWindows shownForReal;
    writeSettings(QStringLiteral("[FORMDEF]\nAPPRUN=1\nUSE_LANG=%1\n").arg(GetParam().language));
    startProgram();
    QStringList shown;
    QTimer poll;
    // msgBox does not return until the box closes, so the buttons can be read only from a timer
    // that fires inside the box's own event loop. The same timer has to close the box, or the test
    // would hang.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible())
                continue;
            // Polling stops at the first box found, so its button texts are not collected twice.
            poll.stop();
            for (QAbstractButton* button : box->buttons())
                shown << button->text();
            // A picture is saved only when the environment variable names a folder; the check does
            // not depend on it.
            if (const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR"); !dir.isEmpty())
                box->grab().save(QStringLiteral("%1/message_box_language%2.png").arg(dir).arg(GetParam().language));
            // The box is closed without a button being pressed. The answer does not matter here,
            // and the result of msgBox is not used.
            box->done(0);
        }
    });
    // The timer is started before the box opens, since no line after msgBox runs while the box is
    // up.
    poll.start(5);
    dialogs::msgBox(text(2010), dialogs::YesNo | dialogs::Question, text(2011));
    EXPECT_EQ(shown, GetParam().yesNo);
}

// The words are listed in the order the box holds its buttons, Yes before No, with & marking the
// shortcut letter. The tests are named by number: Language0, Language1 and Language10.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageOfTheButtons,
                         ::testing::Values(ButtonWords{0, {"&Yes", "&No"}},
                                           ButtonWords{1, {QString::fromUtf8("예(&Y)"), QString::fromUtf8("아니요(&N)")}},
                                           ButtonWords{10, {QString::fromUtf8("&Да"), QString::fromUtf8("&Нет")}}),
                         [](const auto& info) { return "Language" + std::to_string(info.param.language); });

// The status bar writes the date as the language in use writes it, from the start and after
// the language menu changed it.
TEST_F(MainWindowTest, TheStatusBarDateFollowsTheLanguage)
{
    // The expected text is built from today's date at each call, with Qt's short form for the
    // given language, so no date is fixed in the test.
    const auto dateIn = [](QLocale::Language language) {
        return QLocale(language).toString(QDate::currentDate(), QLocale::ShortFormat);
    };
    writeSettings("[FORMDEF]\nAPPRUN=1\nUSE_LANG=10\n");
    derEdevud& window = startProgram();
    EXPECT_EQ(window.sbPanels[5]->text(), dateIn(QLocale::Russian));

    dialogs::Script user;
    user.answer(dialogs::Yes).answer(dialogs::OK);
    // The change also ends the program, but the window still exists and its date panel must
    // already be in the new form.
    window.mnuOption1_Click(1);
    EXPECT_EQ(window.sbPanels[5]->text(), dateIn(QLocale::Korean));
    EXPECT_NE(dateIn(QLocale::Korean), dateIn(QLocale::Russian)) << "the two forms tell the languages apart";
}

// Each toolbar button shows a picture of its own, enabled and disabled, in every style Qt offers
// the program.
class ToolbarPictures : public ShellTest, public ::testing::WithParamInterface<QString> {
protected:
    // The style is changed after the base class is ready but before the test calls startProgram,
    // so the window is built in the style under test.
    void SetUp() override
    {
        ShellTest::SetUp();
        // The style belongs to the whole application, so its name is kept to put it back for the
        // tests that follow.
        styleBefore_ = QApplication::style()->name();
        QApplication::setStyle(GetParam());
    }
    void TearDown() override
    {
        // The fixture is taken down first, while the style under test is still set; the earlier
        // style comes back after that.
        ShellTest::TearDown();
        QApplication::setStyle(styleBefore_);
    }

private:
    QString styleBefore_;
};

TEST_P(ToolbarPictures, EveryButtonLooksUnlikeEveryOther)
{
    derEdevud& window = startProgram();
    for (const bool enabled : {true, false}) {
        std::vector<std::pair<int, QImage>> shown;
        for (int button = 1; button <= 21; ++button) {
            QAction* action = window.tbrButtons[button];
            if (action->isSeparator())
                continue;
            // The state is set on the action directly, past the main modes, so that each button
            // can be seen both enabled and disabled.
            action->setEnabled(enabled);
            // The picture is taken of the toolbar's widget and not of the icon, because the style
            // decides how a disabled button is drawn.
            auto* tool = qobject_cast<QToolButton*>(window.tbrMmc->widgetForAction(action));
            ASSERT_NE(tool, nullptr) << "button " << button;
            shown.emplace_back(button, tool->grab().toImage());
        }
        if (const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR"); !dir.isEmpty())
            window.tbrMmc->grab().save(QStringLiteral("%1/toolbar_%2_%3.png").arg(dir, GetParam(), enabled ? "enabled" : "disabled"));
        // Starting j at i + 1 compares each pair once: 14 buttons give 14 * 13 / 2 = 91 pairs.
        // Pictures are compared within one state only, so a button's enabled and disabled looks
        // are not compared with each other.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_NE(shown[i].second, shown[j].second)
                    << "buttons " << shown[i].first << " and " << shown[j].first << (enabled ? " enabled" : " disabled");
            }
        }
    }
}

// The styles are those Qt finds on the machine, so the number of tests differs between platforms.
// Each key also serves as the test's name, which GoogleTest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Styles, ToolbarPictures, ::testing::ValuesIn(QStyleFactory::keys()),
                         [](const auto& info) { return info.param.toStdString(); });

} // namespace
