/*
 * Checks the program's prompts, which are message, input and file boxes, on three routes. A Script
 * on the stack answers from queues and records prompts, without being passed to the prompt
 * functions; an UnscriptedGuard reports a prompt that has no script and answers it as Escape
 * would; otherwise a real modal window opens. Such a window blocks its caller, so those tests
 * start a QTimer first, whose timeouts find the window and press its keys. Scripts, guards and
 * holders act by lifetime, so the blocks around them set the order of events.
 */
#include "core/dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace dialogs {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Prompt;
// a failed comparison of prompt lists then prints readable fields.
void PrintTo(const Prompt& p, std::ostream* os)
{
    *os << int(p.kind) << " \"" << p.text.toStdString() << "\" style " << p.style << " \"" << p.title.toStdString()
        << "\" \"" << p.defaultText.toStdString() << "\" \"" << p.filter.toStdString() << '"';
}
} // namespace dialogs

using namespace dialogs;

namespace {

TEST(DialogScriptTest, AnswersFromItsQueuesAndRecordsEveryPrompt)
{
    Script script;
    // Answers, inputs and files wait in separate queues, so only the order within a kind counts:
    // OK, queued second, goes to the last message box, after both inputs and both files. The null
    // file name plays a cancelled file dialog.
    script.answer(No).answer(OK).input(QStringLiteral("1234")).cancelInput()
        .file(QStringLiteral("/data/a.xls")).file(QString());

    EXPECT_EQ(msgBox(QStringLiteral("Save changes?"), YesNoCancel + Question + DefaultButton2, QStringLiteral("Sheet")), No);
    bool cancelled = true;
    EXPECT_EQ(inputBox(QStringLiteral("Passcode"), QStringLiteral("Login"), QStringLiteral("0000"), &cancelled),
              QStringLiteral("1234"));
    EXPECT_FALSE(cancelled);
    // A null QString compares equal to an empty one, so the flag is what tells a cancel from an
    // accepted empty text.
    EXPECT_EQ(inputBox(QStringLiteral("Passcode"), {}, {}, &cancelled), QString());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(openFileName(QStringLiteral("Import"), QStringLiteral("/data"), QStringLiteral("Workbooks (*.xls)")),
              QStringLiteral("/data/a.xls"));
    EXPECT_EQ(saveFileName(QStringLiteral("Save as"), QStringLiteral("/data"), QStringLiteral("*.dpl")), QString());
    EXPECT_EQ(msgBox(QStringLiteral("Done")), OK);

    // File prompts hold their caption as both text and title and their start folder as
    // defaultText; input and file prompts have style 0.
    const std::vector<Prompt> expected = {
        {PromptKind::Message, "Save changes?", YesNoCancel + Question + DefaultButton2, "Sheet", {}, {}},
        {PromptKind::Input, "Passcode", 0, "Login", "0000", {}},
        {PromptKind::Input, "Passcode", 0, {}, {}, {}},
        {PromptKind::OpenFile, "Import", 0, "Import", "/data", "Workbooks (*.xls)"},
        {PromptKind::SaveFile, "Save as", 0, "Save as", "/data", "*.dpl"},
        {PromptKind::Message, "Done", OKOnly, {}, {}, {}},
    };
    EXPECT_EQ(script.prompts(), expected);
    EXPECT_TRUE(script.finished());
}

TEST(DialogScriptTest, UnscriptedPromptThrowsWithItsText)
{
    Script script;
    script.input(QStringLiteral("not for a message box"));

    try {
        msgBox(QStringLiteral("Delete the group?"), YesNo);
        FAIL() << "an unscripted message box must throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Delete the group?"), std::string::npos) << e.what();
    }
    // The prompt is recorded before the throw, and the input meant for another kind stays queued,
    // which keeps the script unfinished.
    ASSERT_EQ(script.prompts().size(), 1u);
    EXPECT_FALSE(script.finished());
}

TEST(DialogScriptTest, AnswerThatIsNotAButtonOfTheBoxThrows)
{
    Script script;
    // OKOnly has no Yes button, so the script throws instead of returning a result the real box
    // could not give.
    script.answer(Yes);
    EXPECT_THROW(msgBox(QStringLiteral("Saved."), OKOnly + Information), std::logic_error);
}

TEST(DialogScriptTest, NestedScriptAnswersUntilItEnds)
{
    Script outer;
    outer.answer(Retry);
    {
        // The inner script takes over both the answering and the recording for its lifetime: Abort
        // comes from it, while the outer one keeps its Retry and counts only the second box.
        Script inner;
        inner.answer(Abort);
        EXPECT_EQ(msgBox(QStringLiteral("Link lost"), AbortRetryIgnore), Abort);
    }
    EXPECT_EQ(msgBox(QStringLiteral("Link lost"), RetryCancel), Retry);
    EXPECT_EQ(outer.prompts().size(), 1u);
}

// A box with a short text and a long title: the window manager would cut the title of a box
// sized by its text alone ("I..." for "No data."). Both kinds of box are measured as shown.
// Boxes with OK alone wait for the end of the holder (of a write transaction), in order; a
// question is asked at once; the outermost holder shows them.
// Under a guard, a prompt that no script answers shows no window: the guard is told of it, and
// it is answered as the window's Escape would; a script still answers first.
TEST(UnscriptedGuardTest, APromptNoScriptAnswersIsReportedAndAnsweredAsItsEscape)
{
    std::vector<QString> reported;
    const UnscriptedGuard guard([&reported](const Prompt& prompt) { reported.push_back(prompt.text); });
    // Escape depends on the buttons: OK where it is the only one, Cancel where there is one, and
    // No for YesNo.
    EXPECT_EQ(msgBox(QStringLiteral("Saved."), OKOnly), OK);
    EXPECT_EQ(msgBox(QStringLiteral("Save the changes?"), YesNoCancel), Cancel);
    EXPECT_EQ(msgBox(QStringLiteral("Replace it?"), YesNo), No);
    bool cancelled = false;
    EXPECT_EQ(inputBox(QStringLiteral("Name?"), {}, QStringLiteral("typed"), &cancelled), QString());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(saveFileName(QStringLiteral("Save As"), {}, {}), QString());
    {
        Script user;
        user.answer(Yes);
        EXPECT_EQ(msgBox(QStringLiteral("Save the changes?"), YesNoCancel), Yes);
    }
    // Six prompts were made but five are reported: the second "Save the changes?" was answered Yes
    // by the script and so did not reach the guard.
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("Saved."), QStringLiteral("Save the changes?"),
                                              QStringLiteral("Replace it?"), QStringLiteral("Name?"),
                                              QStringLiteral("Save As")}));
}

// A test that answers the window itself lets it show under the guard.
TEST(UnscriptedGuardTest, ShownWindowsLetTheBoxShow)
{
    int reported = 0;
    const UnscriptedGuard guard([&reported](const Prompt&) { ++reported; });
    const ShownWindows shown;
    QTimer poll;
    // msgBox returns only after the box closes, so the answer must come from a timeout handled
    // inside the box's event loop. A tick that finds no message box leaves the work to the next.
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        }
    });
    poll.start(5);
    EXPECT_EQ(msgBox(QStringLiteral("Save the changes?"), YesNo), Yes);
    EXPECT_EQ(reported, 0);
}

TEST(DialogScriptTest, HeldBoxesShowWhenTheHolderEnds)
{
    dialogs::Script user;
    // The answers are queued in the order of showing, not of calling: the question takes Yes at
    // once, and the two held boxes take their OK when outer ends.
    user.answer(dialogs::Yes).answer(dialogs::OK).answer(dialogs::OK);
    {
        const dialogs::HeldMessages outer;
        {
            const dialogs::HeldMessages inner;
            // A held box returns OK at once, which is possible because it has no other button;
            // nothing is taken from the script yet.
            EXPECT_EQ(dialogs::msgBox("first", dialogs::OKOnly | dialogs::Critical, "T"), dialogs::OK);
        }
        EXPECT_TRUE(user.prompts().empty()) << "the inner holder leaves them to the outer one";
        EXPECT_EQ(dialogs::msgBox("asked", dialogs::YesNo | dialogs::Question), dialogs::Yes);
        dialogs::msgBox("second");
        ASSERT_EQ(user.prompts().size(), 1u);
        EXPECT_EQ(user.prompts()[0].text, "asked");
    }
    ASSERT_EQ(user.prompts().size(), 3u);
    EXPECT_EQ(user.prompts()[1].text, "first");
    EXPECT_EQ(user.prompts()[1].style, dialogs::OKOnly | dialogs::Critical);
    EXPECT_EQ(user.prompts()[1].title, "T");
    EXPECT_EQ(user.prompts()[2].text, "second");
    EXPECT_TRUE(user.finished());
}

TEST(RealDialogTest, MessageAndInputBoxesAreAsWideAsTheirTitles)
{
    // The boxes' text is the single letter "I", so the width they need comes from this title and
    // not from their text.
    const QString title = QStringLiteral("Value Out of Range in the Station Class Sheet");
    const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(title);
    int shownWidth = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        shownWidth = dialog->width();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
    });
    poll.start(5);

    msgBox(QStringLiteral("I"), OKOnly, title);
    EXPECT_GT(shownWidth, titleWidth) << "message box";
    // Cleared so that the input box cannot pass on the message box's width; the poll is still
    // running and measures the second box too.
    shownWidth = 0;
    inputBox(QStringLiteral("I"), title);
    EXPECT_GT(shownWidth, titleWidth) << "input box";
}

// The passcode box masks what is typed and gives back the typed text.
TEST(RealDialogTest, ThePasscodeBoxMasksTheTypedText)
{
    QLineEdit::EchoMode shownAs = QLineEdit::Normal;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* entry = dialog && dialog->isVisible() ? dialog->findChild<QLineEdit*>() : nullptr;
        if (!entry)
            return;
        poll.stop();
        shownAs = entry->echoMode();
        QTest::keyClicks(entry, QStringLiteral("Ab12"));
        QTest::keyClick(entry, Qt::Key_Return);
    });
    poll.start(5);
    EXPECT_EQ(passcodeBox(QStringLiteral("Input the passcode..")), QStringLiteral("Ab12"));
    EXPECT_EQ(shownAs, QLineEdit::Password);
}

// The open dialog that may name a new file takes a typed name that does not exist, as typed;
// the one for existing files only does not.
TEST(RealDialogTest, TheOpenDialogTakesATypedNewNameWhenAllowed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool existingOnly : {false, true}) {
        SCOPED_TRACE(existingOnly);
        bool typed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // When the dialog refuses the name it opens a message box on top, which becomes the
            // active modal widget; closing it hands control back to the file dialog.
            if (auto* notFound = qobject_cast<QMessageBox*>(modal)) {
                notFound->done(0);
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // fileNameEdit is the object name Qt gives the name box of its own file dialog, so
            // this relies on the dialog not being the platform's native one.
            auto* name = dialog && dialog->isVisible() ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name)
                return;
            // The first tick that finds the name box schedules the typing; a later tick that still
            // finds the dialog open rejects it, which ends the blocked call.
            if (!typed) {
                typed = true;
                // Typed from outside the poll: a refusal's message box must not block it.
                QTimer::singleShot(0, name, [name] {
                    QTest::keyClicks(name, QStringLiteral("plant"));
                    QTest::keyClick(name, Qt::Key_Return);
                });
                return;
            }
            poll.stop();   // still open: the name was refused
            dialog->reject();
        });
        poll.start(20);
        const QString chosen = openFileName(QStringLiteral("Open"), folder.path(), QStringLiteral("Files (*.dpl)"), existingOnly);
        // A new name comes back as the folder plus /plant, with no .dpl added from the filter;
        // with existingOnly the rejected dialog yields an empty string.
        EXPECT_EQ(chosen, existingOnly ? QString() : folder.path() + QStringLiteral("/plant"));
    }
}

// A folder entered by its typed name: the name box is empty for the file's name, the list of
// names it offered is gone from over the box of file types, which keeps the chosen type; the
// name typed next is a file in that folder.
TEST(RealDialogTest, AFolderEnteredByItsNameLeavesTheNameEmptyAndTheTypesShown)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("plans")));
    const QString textFiles = QStringLiteral("Text Files (*.txt)");
    // These start values fail the checks at the end unless the poll reaches its second step and
    // overwrites them.
    QString nameAfter = QStringLiteral("not seen");
    QString typeAfter;
    bool listUp = true;
    // Step 0 types the folder's name, step 1 waits until the dialog has entered it, and step 2
    // leaves the dialog alone, so each name is typed once.
    int step = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog && dialog->isVisible() ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return;
        if (step == 0) {
            ++step;
            QTimer::singleShot(0, name, [name] {
                QTest::keyClicks(name, QStringLiteral("plans"));
                QTest::keyClick(name, Qt::Key_Return);
            });
        } else if (step == 1 && dialog->directory().dirName() == QLatin1String("plans")) {
            ++step;
            nameAfter = name->text();
            typeAfter = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
            listUp = name->completer() && name->completer()->popup()->isVisible();
            QTimer::singleShot(0, name, [name] {
                QTest::keyClicks(name, QStringLiteral("cfg.txt"));
                QTest::keyClick(name, Qt::Key_Return);
            });
        }
    });
    poll.start(20);
    // The wanted type is the second filter and is passed as the selected one; entering the folder
    // must not reset it to the first, All Files.
    const QString chosen = saveFileName(QStringLiteral("Print to"), folder.path(),
                                        QStringLiteral("All Files (*.*);;") + textFiles, textFiles, false);
    EXPECT_EQ(chosen.toStdString(), folder.path().toStdString() + "/plans/cfg.txt");
    EXPECT_EQ(nameAfter.toStdString(), "") << "the folder's name stays as the file's name";
    EXPECT_EQ(typeAfter.toStdString(), textFiles.toStdString());
    EXPECT_FALSE(listUp) << "the list of names stays over the box of file types";
}

// Without a script the real message box shows; it is answered through its keys.
struct KeyCase {
    int style;
    int key;
    int expected;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << "style " << c.style << " key " << c.key;
}

class RealMessageBoxTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RealMessageBoxTest, KeysChooseTheDefaultOrTheEscapeButton)
{
    const KeyCase c = GetParam();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        }
    });
    poll.start(5);
    EXPECT_EQ(msgBox(QStringLiteral("Question"), c.style, QStringLiteral("Title")), c.expected);
}

// Return follows the default button: YesNo gives its first, Yes, and YesNoCancel with
// DefaultButton3 its third, Cancel. Escape gives Cancel in OKCancel but OK in OKOnly, which has
// nothing else to choose. An icon in the style must not change the result.
INSTANTIATE_TEST_SUITE_P(Styles, RealMessageBoxTest,
                         ::testing::Values(KeyCase{OKOnly, Qt::Key_Return, OK},
                                           KeyCase{OKOnly, Qt::Key_Escape, OK},
                                           KeyCase{OKCancel, Qt::Key_Return, OK},
                                           KeyCase{OKCancel, Qt::Key_Escape, Cancel},
                                           KeyCase{YesNoCancel + DefaultButton2, Qt::Key_Return, No},
                                           KeyCase{YesNoCancel + DefaultButton3, Qt::Key_Return, Cancel},
                                           KeyCase{YesNo + Critical, Qt::Key_Return, Yes},
                                           KeyCase{RetryCancel + Exclamation + DefaultButton2, Qt::Key_Return, Cancel},
                                           KeyCase{AbortRetryIgnore + DefaultButton2, Qt::Key_Return, Retry}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // GoogleTest needs unique names of letters, digits and underscores:
                             // the two OKOnly cases share a style number and differ by the key. A
                             // key other than Escape is named Return.
                             return "Style" + std::to_string(info.param.style)
                                 + (info.param.key == Qt::Key_Escape ? "Escape" : "Return");
                         });

} // namespace
