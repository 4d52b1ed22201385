#pragma once
// The one way the program shows message boxes, input boxes and file dialogs.
//
// Styles and answers use the Visual Basic numbers the window code was written with.
// A test installs a Script: every prompt is then recorded and answered from the script's
// queues instead of showing a window; a prompt the script has no answer for throws.

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace dialogs {

// Message box style = buttons + icon + default button, e.g. YesNo + Question + DefaultButton2.
enum Buttons { OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton1 = 0;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;
enum Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Returns an Answer. An empty title shows the application's name.
int msgBox(const QString& prompt, int style = OKOnly, const QString& title = {});

// The entered text; the empty text and *cancelled = true when the user cancels.
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                 bool* cancelled = nullptr);

// As inputBox, with the typed characters masked and no default text: for passcodes.
QString passcodeBox(const QString& prompt, const QString& title = {}, bool* cancelled = nullptr);

// `filter` in Qt form ("Workbooks (*.xls);;All files (*)"). The empty text means cancelled.
// With `existingOnly` false the dialog also takes a typed name of a file that does not exist
// (yet), as it was typed: the caller adds an extension or offers to create the file.
QString openFileName(const QString& title, const QString& dir, const QString& filter, bool existingOnly = true);
// `selectedFilter`: the filter chosen when the dialog opens (empty: the first). Without
// `confirmReplace` choosing an existing file asks nothing: the caller asks its own question.
QString saveFileName(const QString& title, const QString& dir, const QString& filter,
                     const QString& selectedFilter = {}, bool confirmReplace = true);

// The least width of a window whose title shows in full in the title bar, beside the icon and
// the frame's buttons.
int widthForTitle(const QString& title);

// The main window: the window a prompt belongs to when no other window of the program asks it;
// none by default.
void setParentWindow(QWidget* parent);

// The window that asks a prompt now, whose child the prompt is (the window manager gives it the
// keys back after the prompt): the modal window up, else the active window, else the main window.
// A window that opens a modal window of its own makes it a child of this one too.
QWidget* askingWindow();

// Run before every prompt, shown or scripted (the shell ends its read transactions there).
void setBeforePrompt(std::function<void()> hook);

// While one lives, a message box with an OK button alone waits, answered OK, and shows when
// the holder ends, in the order asked. A routine that keeps a write transaction open across
// calls that may tell something holds their boxes, ends the transaction and then releases
// them: no box is ever up inside the transaction. A question is never held. Holders nest: the
// outermost shows them.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages() noexcept(false);
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // Shows the boxes held so far; they are not shown again.
    void release();

private:
    friend int msgBox(const QString&, int, const QString&);
    struct Held {
        QString prompt;
        int style;
        QString title;
    };
    bool outermost_;
    std::vector<Held> held_;
};

enum class PromptKind { Message, Input, OpenFile, SaveFile };

// One prompt as the program asked it. For file dialogs `text` is the dialog title,
// `defaultText` the start folder and `filter` the filter.
struct Prompt {
    PromptKind kind;
    QString text;
    int style = 0;          // message boxes only
    QString title;
    QString defaultText;    // input boxes and file dialogs
    QString filter;         // file dialogs
    QString selectedFilter; // save dialogs: the filter chosen at the start, when given
    bool masked = false;    // input boxes: the typed text shows as bullets

    bool operator==(const Prompt&) const = default;
};

// Tests: while one lives, a prompt that no Script answers (none is installed) shows no window:
// `report` is told of it (the test fails there, naming its text) and it is answered as the
// window's Escape would (Cancel, else No, else its first button; an input box or a file dialog
// cancelled), so that a test never waits for a window nobody answers. Guards nest: the newest
// reports.
class UnscriptedGuard {
public:
    explicit UnscriptedGuard(std::function<void(const Prompt&)> report);
    ~UnscriptedGuard();
    UnscriptedGuard(const UnscriptedGuard&) = delete;
    UnscriptedGuard& operator=(const UnscriptedGuard&) = delete;

private:
    friend struct GuardAccess; // the dialog functions
    UnscriptedGuard* previous_;
    std::function<void(const Prompt&)> report_;
};

// While one lives, a prompt that no Script answers shows its window again, whatever guard is
// installed: for a test that answers the shown window itself, with keys.
class ShownWindows {
public:
    ShownWindows();
    ~ShownWindows();
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;
};

// A scripted user for tests. Installed while it lives (scripts nest: the newest answers).
// Answers are consumed in order, one queue per kind of prompt: answer() for message boxes,
// input()/cancelInput() for input boxes, file() for both file dialogs (the empty text cancels).
// A prompt with nothing queued for it, or an answer that is not a button of the message box,
// throws std::logic_error naming the prompt.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& answer(int answer);
    // The same after `whileUp` ran, as what happens while the box is up before it is answered:
    // it runs inside an event loop of the box's own, as a shown box's events do.
    Script& answer(int answer, std::function<void(const Prompt&)> whileUp);
    Script& input(const QString& text);
    Script& cancelInput();
    Script& file(const QString& path);

    const std::vector<Prompt>& prompts() const { return prompts_; }
    // Whether every queued answer has been used.
    bool finished() const;

private:
    friend struct ScriptAccess; // the dialog functions
    int takeAnswer(const Prompt& prompt);
    QString takeInput(const Prompt& prompt, bool* cancelled);
    QString takeFile(const Prompt& prompt);

    struct ScriptedInput {
        QString text;
        bool cancelled;
    };
    [[noreturn]] void unscripted(const Prompt& prompt, const char* why) const;

    Script* previous_;
    struct ScriptedAnswer {
        int answer;
        std::function<void(const Prompt&)> whileUp;
    };
    std::deque<ScriptedAnswer> answers_;
    std::deque<ScriptedInput> inputs_;
    std::deque<QString> files_;
    std::vector<Prompt> prompts_;
};

} // namespace dialogs
