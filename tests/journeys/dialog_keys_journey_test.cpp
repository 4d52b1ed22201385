// The keys a desktop user expects in every dialog of the program: Return on a focused button
// presses it, and Escape closes the dialog (through the question its Close or Cancel asks about
// changes, where there are none here).

#include "journey.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "core/dialogs.h"
#include "shellstate/shell_globals.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <deque>
#include <functional>
#include <utility>
#include <vector>
#include <string>

namespace {

// Runs one parameterised test over a table of dialogs, and a separate test for the passcode
// window. Each DialogCase carries the command that opens its dialog; that call returns only when
// the modal dialog has closed, so the key presses are handed to whenWindowActive beforehand and
// run while the dialog is up. They leave their findings in local variables, which are checked
// after the command returns.
class DialogKeysJourney;

struct DialogCase {
    const char* name;
    const char* className;
    std::function<void(DialogKeysJourney&)> open;   // the command that shows the dialog modally
    bool onFile = true;                              // shown with the fixture file open
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.name;
}

class DialogKeysJourney : public JourneyTest, public ::testing::WithParamInterface<DialogCase> {
public:
    // These public forwards let the lambdas in kDialogs, which are not members of the fixture,
    // press keys and open sheets.
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { press(key, modifiers); }
    void openSheet(int mmc) { openSheetByKeys(mmc); }

    static QDialog* activeDialogOf(const char* className)
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Either the class or the object name may match, so a dialog whose class has another name
        // is still found by its objectName. A modal widget that is no QDialog gives null.
        const bool named = modal && (modal->inherits(className) || modal->objectName() == QLatin1String(className));
        return named ? qobject_cast<QDialog*>(modal) : nullptr;
    }
};

void trigger(QAction* command)
{
    MainWindow()->activateWindow();
    command->trigger();
}

const DialogCase kDialogs[] = {
    {"About", "frmAbout", [](DialogKeysJourney&) { DialogKeysJourney::key(Qt::Key_A, Qt::ControlModifier); }},
    {"DisplaySetup", "frmDisplay", [](DialogKeysJourney&) { trigger(MainWindow()->mnuWindow[0]); }},
    {"CommSetup", "frmLink", [](DialogKeysJourney&) { trigger(MainWindow()->mnuLink[5]); }},
    {"PrintToFile", "frmPrintFile", [](DialogKeysJourney&) { DialogKeysJourney::key(Qt::Key_P, Qt::ControlModifier); }},
    {"DatabaseConversion", "frmConvDb", [](DialogKeysJourney&) { trigger(MainWindow()->mnuOption[3]); }, false},
    {"FileImport", "frmImport", [](DialogKeysJourney&) { trigger(MainWindow()->mnuOption[0]); }},
    {"UploadOffLine", "frmFileUploadOffline", [](DialogKeysJourney&) { trigger(MainWindow()->mnuOption[2]); }, false},
    {"Find", "frmFind",
     [](DialogKeysJourney& journey) {
         // The sheet has to be open before Ctrl+F, so this case takes two steps.
         journey.openSheet(104);
         DialogKeysJourney::key(Qt::Key_F, Qt::ControlModifier);
     }},
};

TEST_P(DialogKeysJourney, ReturnPressesTheFocusedButtonAndEscapeCloses)
{
    const DialogCase& c = GetParam();
    if (c.onFile)
        startOnFixture();
    else
        start();
    // A deque keeps references to its elements valid while it grows at the end. The click handlers
    // hold such references; a vector could move its elements and leave them dangling.
    std::deque<std::pair<std::string, int>> pressed;   // each focused button: how often Return pressed it
    bool closedByEscape = false;
    whenWindowActive([&c] { return static_cast<QWidget*>(DialogKeysJourney::activeDialogOf(c.className)); }, [&] {
        QDialog* dialog = DialogKeysJourney::activeDialogOf(c.className);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (!button->isVisible() || !button->isEnabled() || button->focusPolicy() == Qt::NoFocus)
                continue;
            pressed.emplace_back(button->text().toStdString(), 0);
            int& times = pressed.back().second;
            // With its own handlers gone, a button such as Close cannot end the dialog before the
            // remaining buttons have had their turn.
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);   // counted, not acted on
            QObject::connect(button, &QPushButton::clicked, [&times] { ++times; });
            button->setFocus();
            press(Qt::Key_Return);
        }
        dialog->activateWindow();
        press(Qt::Key_Escape);
        closedByEscape = !dialog->isVisible();
        // A dialog still open here would keep c.open from returning, so it is ended by force after
        // the failure has been noted.
        if (!closedByEscape)
            dialog->done(QDialog::Rejected);   // the journey goes on
    });
    c.open(*this);
    EXPECT_FALSE(pressed.empty()) << "the dialog did not show";
    // Exactly one click is required: 0 means Return was ignored, 2 that it was handled twice.
    for (const auto& [name, times] : pressed)
        EXPECT_EQ(times, 1) << "Return on the focused button \"" << name << "\"";
    EXPECT_TRUE(closedByEscape) << "Escape did not close " << c.className;
}

// GoogleTest builds the test names from these, so each name in kDialogs must be unique and made of
// letters and digits.
std::string nameOf(const ::testing::TestParamInfo<DialogCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeysJourney, ::testing::ValuesIn(kDialogs), nameOf);

// The passcode window of File / Open: Escape is its Cancel, which asks first.
TEST_F(JourneyTest, EscapeInThePasscodeWindowAsksAsCancelDoes)
{
    start();
    const QString path = pathOf("DB_USER/site.dpl");
    MakeFixtureFile(path, "Ab12");
    dialogs::Script user;
    // The first answer picks the file, the second confirms the question that Escape raises; the
    // two prompts counted below are these, in this order.
    user.file(path).answer(dialogs::Yes);
    bool closed = false;
    whenWindowActive([] { return QApplication::activeModalWidget(); }, [&closed] {
        QWidget* passcode = QApplication::activeModalWidget();
        press(Qt::Key_Escape);
        closed = !passcode->isVisible();
    });
    window_->activateWindow();
    press(Qt::Key_O, Qt::ControlModifier);
    // Stops the test if a prompt is missing, since the next line reads the second one.
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_EQ(user.prompts()[1].text, text(2200));
    EXPECT_TRUE(closed);
    EXPECT_EQ(gdbWork, nullptr) << "the file was opened after all";
}

} // namespace
