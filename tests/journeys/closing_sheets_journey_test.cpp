// Every command that closes the sheet windows lets a modified sheet ask its save question
// first: Yes saves what was typed, No discards it, Cancel stops the command with the sheet as
// it was, and a save that fails keeps the sheet with its change and stops the command.

#include "journey.h"

#include "../common/prompt_matchers.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "app/startup.h"
#include "sheetdef/save_failure.h"
#include "sheetwin/frmChild.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <functional>
#include <optional>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Matcher;

constexpr int kNameCol = 2;
constexpr int kRowOfPort1 = 2;
const QString kNameOfPort1 = QStringLiteral("SELECT name FROM 104 WHERE port_no = 1");
const QString kWelcomeText = QStringLiteral("SELECT text1 FROM 717");
// The Window menu's items; the list of the open windows follows them behind a separator.
constexpr int kWindowItems = 8;

// The sheet's save question, with Cancel.
ExpectedMessage saveQuestion()
{
    return {.text = text(kSaveQuestion), .title = text(kSaveQuestionTitle),
            .style = dialogs::YesNoCancel | dialogs::Question};
}

class ClosingSheetsJourney : public JourneyTest {
public:
    static void pressKey(int key, Qt::KeyboardModifiers modifiers) { press(key, modifiers); }

    // A menu opened with a click on its title and an item, which must be enabled, clicked.
    void chooseEnabledItem(int menu, QAction* item)
    {
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        chooseFromMenu(menu, item);
    }

    // Escape closes the import window once it shows; `shown` tells whether it did.
    void escapeImportWindowWhenShown(bool& shown)
    {
        shown = false;
        whenWindowActive([] { return QApplication::activeModalWidget(); },
                         [&shown] {
                             shown = QApplication::activeModalWidget()->inherits("frmImport");
                             press(Qt::Key_Escape);
                         });
    }

protected:
    // The fixture file in a folder of its own, so that the folder can be replaced under it.
    void startInFolder()
    {
        start();
        folder_ = pathOf("DB_USER/site");
        QDir().mkpath(folder_);
        fixturePath_ = folder_ + "/plant.dpl";
        MakeFixtureFile(fixturePath_, "Ab12");
        openByMenu(fixturePath_, "Ab12");
        ASSERT_NE(gdbWork, nullptr);
    }

    // The folder removed and made again with a copy of the file: the open handle holds the
    // removed file, so the next save is refused.
    void replaceTheFolder()
    {
        const QString copy = pathOf("DB_USER/plant copy.dpl");
        ASSERT_TRUE(QFile::copy(fixturePath_, copy));
        ASSERT_TRUE(QDir(folder_).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder_));
        ASSERT_TRUE(QFile::copy(copy, fixturePath_));
    }

    // The Window menu's entry of the `index`th window opened.
    void chooseFromWindowList(int index)
    {
        QMenuBar& bar = *window_->menuBar();
        QMenu& menu = *window_->mnuMain[3];
        window_->activateWindow();
        click(&bar, bar.actionGeometry(menu.menuAction()).center());
        ASSERT_TRUE(menu.isVisible()) << "the Window menu did not open";
        QAction* entry = menu.actions().value(kWindowItems + 1 + index);
        ASSERT_NE(entry, nullptr);
        click(&menu, menu.actionGeometry(entry).center());
    }

    // The names sheet (104) and the welcome sheet (717) both changed, the names sheet in front,
    // with what the file held before.
    struct TwoChangedSheets {
        frmChild& names;
        frmChild& welcome;
        std::vector<QStringList> namesBefore;
        std::vector<QStringList> welcomeBefore;
    };
    TwoChangedSheets changeTwoSheets()
    {
        const std::vector<QStringList> namesBefore = recordsOfSavedFile(kNameOfPort1);
        const std::vector<QStringList> welcomeBefore = recordsOfSavedFile(kWelcomeText);
        frmChild& names = openSheetByKeys(104);
        frmChild& welcome = openSheetByKeys(717);
        typeInCell(welcome, 1, 1, "Welcome");
        chooseFromWindowList(0);
        EXPECT_EQ(ActiveSheetWindow(), &names);
        typeIntoCell(names, kRowOfPort1, kNameCol, "Lobby");
        return {names, welcome, namesBefore, welcomeBefore};
    }

    QString folder_;
};

ExpectedMessage exitQuestion()
{
    return {.text = text(2275), .title = text(2276)};
}

// Download from System: into a new file (Yes, File / New) or an existing one (No, File / Open).
ExpectedMessage newOrOpenQuestion()
{
    return {.text = text(9192) + "\n" + text(9193) + "\n" + text(9194)};
}

bool asked(const dialogs::Script& user, dialogs::PromptKind kind)
{
    for (const dialogs::Prompt& prompt : user.prompts()) {
        if (prompt.kind == kind)
            return true;
    }
    return false;
}

// A command that closes the sheets, with what it asks besides the sheet's question.
struct ClosingCommand {
    const char* name;
    std::function<void(ClosingSheetsJourney&)> run;
    bool asksToExit;   // answered Yes
    // The answer to the question new or open file, if asked: before the sheet's question.
    int newOrOpen;
    // The file dialog shown once the sheets closed (cancelled).
    std::optional<dialogs::PromptKind> fileDialog;
    // Whether the command went through.
    std::function<bool(const dialogs::Script&)> wentThrough;
};

bool importWindowShown = false;

std::vector<ClosingCommand> closingCommands()
{
    using J = ClosingSheetsJourney;
    using dialogs::PromptKind;
    return {
        {"Exit", [](J&) { J::pressKey(Qt::Key_E, Qt::ControlModifier); }, true, 0, {},
         [](const dialogs::Script&) { return ProgramEnded(); }},
        {"CloseBox",
         [](J&) {
             MainWindow()->windowHandle()->close();
             QApplication::processEvents();
         },
         true, 0, {}, [](const dialogs::Script&) { return ProgramEnded(); }},
        {"CloseAll", [](J& journey) { journey.chooseEnabledItem(3, MainWindow()->mnuWindow[7]); }, false, 0, {},
         [](const dialogs::Script&) { return OpenSheetWindows().empty() && gdbWork != nullptr; }},
        {"FileClose", [](J& journey) { journey.chooseEnabledItem(0, MainWindow()->mnuFile[2]); }, false, 0, {},
         [](const dialogs::Script&) { return gdbWork == nullptr; }},
        {"DownloadIntoNewFile", [](J& journey) { journey.chooseEnabledItem(1, MainWindow()->mnuLink[2]); }, false,
         dialogs::Yes, PromptKind::SaveFile,
         [](const dialogs::Script& user) { return asked(user, PromptKind::SaveFile); }},
        {"DownloadIntoOpenedFile", [](J& journey) { journey.chooseEnabledItem(1, MainWindow()->mnuLink[2]); }, false,
         dialogs::No, PromptKind::OpenFile,
         [](const dialogs::Script& user) { return asked(user, PromptKind::OpenFile); }},
        {"OptionFileImport",
         [](J& journey) {
             journey.escapeImportWindowWhenShown(importWindowShown);
             journey.chooseEnabledItem(2, MainWindow()->mnuOption[0]);
         },
         false, 0, {}, [](const dialogs::Script&) { return importWindowShown; }},
    };
}

enum class Answer { Yes, No, Cancel, FailingSave };

struct Case {
    ClosingCommand command;
    Answer answer;
};


std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const ClosingCommand& command : closingCommands()) {
        for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel, Answer::FailingSave})
            cases.push_back({command, answer});
    }
    return cases;
}

class ClosingCommandJourney : public ClosingSheetsJourney, public ::testing::WithParamInterface<Case> {};

TEST_P(ClosingCommandJourney, TheModifiedSheetAsksFirst)
{
    const Case& c = GetParam();
    startInFolder();
    const std::vector<QStringList> before = recordsOfSavedFile(kNameOfPort1);
    frmChild& sheet = openSheetByKeys(104);
    typeIntoCell(sheet, kRowOfPort1, kNameCol, "Desk");
    if (c.answer == Answer::FailingSave)
        replaceTheFolder();

    dialogs::Script user;
    std::vector<Matcher<const dialogs::Prompt&>> expected;
    if (c.command.asksToExit) {
        user.answer(dialogs::Yes);
        expected.push_back(IsMessage(exitQuestion()));
    }
    if (c.command.newOrOpen != 0) {
        user.answer(c.command.newOrOpen);
        expected.push_back(IsMessage(newOrOpenQuestion()));
    }
    const int saveAnswer = c.answer == Answer::No ? dialogs::No : c.answer == Answer::Cancel ? dialogs::Cancel : dialogs::Yes;
    user.answer(saveAnswer);
    expected.push_back(IsMessage(saveQuestion()));
    const bool goesOn = c.answer == Answer::Yes || c.answer == Answer::No;
    if (c.answer == Answer::FailingSave) {
        user.answer(dialogs::OK);
        expected.push_back(IsMessage({.text = text(kTextSaveFileReplaced)}));
    }
    if (goesOn && c.command.fileDialog) {
        user.file(QString());
        expected.push_back(::testing::Field(&dialogs::Prompt::kind, *c.command.fileDialog));
    }

    c.command.run(*this);
    QApplication::processEvents();

    EXPECT_THAT(user.prompts(), ElementsAreArray(expected));
    EXPECT_EQ(c.command.wentThrough(user), goesOn);
    if (goesOn) {
        EXPECT_TRUE(OpenSheetWindows().empty());
        EXPECT_EQ(recordsOfSavedFile(kNameOfPort1),
                  c.answer == Answer::Yes ? std::vector<QStringList>{{"Desk"}} : before);
    } else {
        ASSERT_EQ(OpenSheetWindows().size(), 1u) << "the sheet stays open";
        EXPECT_EQ(cell(sheet, kRowOfPort1, kNameCol), "Desk") << "with its change";
        EXPECT_EQ(recordsOfSavedFile(kNameOfPort1), before);
        EXPECT_EQ(ActiveSheetWindow(), &sheet);
        // Asked again, the sheet still knows it was changed.
        dialogs::Script again;
        again.answer(dialogs::No);
        closeSheet(sheet);
        EXPECT_THAT(again.prompts(), ElementsAre(IsMessage({.text = text(kSaveQuestion)})));
    }
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.command.name << " answered " << int(c.answer);
}

std::string nameOf(const ::testing::TestParamInfo<Case>& info)
{
    static const char* answers[] = {"Yes", "No", "Cancel", "FailingSave"};
    return std::string(info.param.command.name) + answers[int(info.param.answer)];
}

INSTANTIATE_TEST_SUITE_P(Commands, ClosingCommandJourney, ::testing::ValuesIn(allCases()), nameOf);

// Two sheets changed, one behind the other: each asks for itself, in front, and a Cancel on
// the second leaves the first as changed as it was although it was answered No.
TEST_F(ClosingSheetsJourney, EverySheetChangedBehindAnotherAsksForItself)
{
    startInFolder();
    const auto [names, welcome, namesBefore, welcomeBefore] = changeTwoSheets();
    ASSERT_FALSE(HasFailure()) << "the names sheet did not come to the front";
    chooseFromWindowList(1);
    ASSERT_EQ(ActiveSheetWindow(), &welcome);

    // Read while the program runs: its texts go with it.
    const ExpectedMessage exit = exitQuestion();
    const ExpectedMessage question{.text = text(kSaveQuestion)};
    std::vector<frmChild*> asking;
    const auto noteAsking = [&asking](const dialogs::Prompt&) { asking.push_back(ActiveSheetWindow()); };
    {
        dialogs::Script user;
        user.answer(dialogs::Yes).answer(dialogs::No, noteAsking).answer(dialogs::Cancel, noteAsking);
        press(Qt::Key_E, Qt::ControlModifier);
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage(exit), IsMessage(question), IsMessage(question)));
    }
    EXPECT_FALSE(ProgramEnded());
    EXPECT_EQ(asking, (std::vector<frmChild*>{&names, &welcome})) << "each sheet asks in front";
    EXPECT_EQ(OpenSheetWindows().size(), 2u);
    EXPECT_EQ(cell(names, kRowOfPort1, kNameCol), "Lobby");
    EXPECT_EQ(cell(welcome, 1, 1), "Welcome");

    dialogs::Script user;
    user.answer(dialogs::Yes).answer(dialogs::Yes).answer(dialogs::No);
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage(exit), IsMessage(question), IsMessage(question)));
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(recordsOfSavedFile(kNameOfPort1), std::vector<QStringList>{{"Lobby"}});
    EXPECT_EQ(recordsOfSavedFile(kWelcomeText), welcomeBefore);
    EXPECT_NE(namesBefore, recordsOfSavedFile(kNameOfPort1));
}

// Download from System asks where the data go while the sheets are still open: Cancel there
// leaves both changed sheets as they were, and each still asks its question when it closes.
TEST_F(ClosingSheetsJourney, ACancelAtTheDownloadsQuestionLeavesEverySheetAsItWas)
{
    startInFolder();
    const auto [names, welcome, namesBefore, welcomeBefore] = changeTwoSheets();
    ASSERT_FALSE(HasFailure()) << "the names sheet did not come to the front";

    {
        dialogs::Script user;
        user.answer(dialogs::Cancel);
        chooseEnabledItem(1, MainWindow()->mnuLink[2]);
        QApplication::processEvents();
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage(newOrOpenQuestion())));
    }
    EXPECT_EQ(gnTransferMode, 0);
    ASSERT_EQ(OpenSheetWindows().size(), 2u);
    EXPECT_EQ(cell(names, kRowOfPort1, kNameCol), "Lobby");
    EXPECT_EQ(cell(welcome, 1, 1), "Welcome");
    EXPECT_EQ(recordsOfSavedFile(kNameOfPort1), namesBefore);
    EXPECT_EQ(recordsOfSavedFile(kWelcomeText), welcomeBefore);

    const ExpectedMessage question{.text = text(kSaveQuestion)};
    dialogs::Script user;
    user.answer(dialogs::No).answer(dialogs::No);
    chooseEnabledItem(3, MainWindow()->mnuWindow[7]);
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage(question), IsMessage(question)));
    EXPECT_TRUE(OpenSheetWindows().empty());
}

} // namespace

// Leaving a changed sheet for another one (from the tree, or by the toolbar's Next) and
// answering No discards the change: the sheet that stays open shows what the file holds, so
// the commands that close it later have nothing to ask.
TEST_F(ClosingSheetsJourney, NoWhenLeavingASheetShowsTheFileAgain)
{
    const struct {
        const char* how;
        std::function<void(frmChild&)> leave;
    } ways[] = {
        {"another sheet from the tree", [this](frmChild&) { openSheetByKeys(717); }},
        {"the toolbar's Next", [](frmChild& sheet) { clickToolbarButton(sheet, kCmdNext); }},
    };
    startInFolder();
    const std::vector<QStringList> before = recordsOfSavedFile(kNameOfPort1);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        frmChild& names = openSheetByKeys(104);
        const QString stored = cell(names, kRowOfPort1, kNameCol);
        typeIntoCell(names, kRowOfPort1, kNameCol, "Desk");
        {
            dialogs::Script user;
            user.answer(dialogs::No);
            way.leave(names);
            EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(kSaveQuestion)})));
        }
        ASSERT_EQ(OpenSheetWindows().size(), 2u) << "the sheet left stays open";
        EXPECT_EQ(cell(names, kRowOfPort1, kNameCol), stored) << "the discarded value is still shown";
        EXPECT_EQ(names.Modified(), 0);
        dialogs::Script nothingAsked;
        chooseEnabledItem(3, MainWindow()->mnuWindow[7]);   // Window / Close All
        EXPECT_TRUE(nothingAsked.prompts().empty());
        EXPECT_TRUE(OpenSheetWindows().empty());
        EXPECT_EQ(recordsOfSavedFile(kNameOfPort1), before);
    }
}

// Ctrl+F4 closes the active sheet as its close box does, after the sheet's question; from an
// open cell editor too.
TEST_F(ClosingSheetsJourney, CtrlF4ClosesTheActiveSheetAfterItsQuestion)
{
    startInFolder();
    const std::vector<QStringList> before = recordsOfSavedFile(kNameOfPort1);
    frmChild& names = openSheetByKeys(104);
    typeIntoCell(names, kRowOfPort1, kNameCol, "Desk");
    clickCell(names, kRowOfPort1, kNameCol);
    clickCell(names, kRowOfPort1, kNameCol);
    ASSERT_NE(cellEditor(names), nullptr);
    dialogs::Script user;
    user.answer(dialogs::No);
    press(Qt::Key_F4, Qt::ControlModifier);
    for (int pass = 0; pass < 100 && !OpenSheetWindows().empty(); ++pass)
        QApplication::processEvents();
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(kSaveQuestion)})));
    EXPECT_TRUE(OpenSheetWindows().empty()) << "Ctrl+F4 left the sheet open";
    EXPECT_EQ(recordsOfSavedFile(kNameOfPort1), before);
}
