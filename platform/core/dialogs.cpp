#include "core/dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <array>
#include <exception>
#include <stdexcept>

namespace dialogs {
namespace {

constexpr int kButtonsMask = 0x7;
constexpr int kIconMask = 0x70;
constexpr int kDefaultMask = 0x300;

// The buttons of each VB button style, left to right.
const std::array<std::vector<Answer>, 6> kButtonRows = {{
    {OK},
    {OK, Cancel},
    {Abort, Retry, Ignore},
    {Yes, No, Cancel},
    {Yes, No},
    {Retry, Cancel},
}};

const std::vector<Answer>& buttonsOf(int style)
{
    const int row = style & kButtonsMask;
    return kButtonRows.at(row < int(kButtonRows.size()) ? row : OKOnly);
}

QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case OK: return QMessageBox::Ok;
    case Cancel: return QMessageBox::Cancel;
    case Abort: return QMessageBox::Abort;
    case Retry: return QMessageBox::Retry;
    case Ignore: return QMessageBox::Ignore;
    case Yes: return QMessageBox::Yes;
    case No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon messageIcon(int style)
{
    switch (style & kIconMask) {
    case Critical: return QMessageBox::Critical;
    case Question: return QMessageBox::Question;
    case Exclamation: return QMessageBox::Warning;
    case Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QPointer<QWidget>& parentWindow()
{
    static QPointer<QWidget> parent;
    return parent;
}

std::function<void()>& beforePrompt()
{
    static std::function<void()> hook;
    return hook;
}

// Every prompt, shown or scripted, runs the hook first: a scripted prompt stands for a shown one.
void runBeforePrompt()
{
    if (beforePrompt())
        beforePrompt()();
}

Script*& installedScript()
{
    static Script* script = nullptr;
    return script;
}

QString windowTitle(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// A message box sizes itself from its layout alone; an empty row as wide as the title widens it.
void widenForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(widthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

const char* kindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Message: return "message box";
    case PromptKind::Input: return "input box";
    case PromptKind::OpenFile: return "open-file dialog";
    case PromptKind::SaveFile: return "save-file dialog";
    }
    return "prompt";
}

// A prompt is a child of the window that asks it, and may go with that window while it is up
// (a window closes with its session): it lives on the heap, watched, and is gone after its use.
template <typename Prompted>
class OwnedPrompt {
public:
    template <typename... Args>
    explicit OwnedPrompt(Args&&... args) : prompt_(new Prompted(std::forward<Args>(args)...))
    {
    }
    ~OwnedPrompt() { delete prompt_.data(); }
    OwnedPrompt(const OwnedPrompt&) = delete;
    OwnedPrompt& operator=(const OwnedPrompt&) = delete;

    // Null once its window took it away.
    Prompted* get() const { return prompt_.data(); }
    Prompted* operator->() const { return prompt_.data(); }

private:
    QPointer<Prompted> prompt_;
};

int showMessageBox(const QString& prompt, int style, const QString& title)
{
    const std::vector<Answer>& answers = buttonsOf(style);
    OwnedPrompt<QMessageBox> box(messageIcon(style), windowTitle(title), prompt, QMessageBox::NoButton, askingWindow());
    std::vector<QPushButton*> buttons;
    for (Answer answer : answers)
        buttons.push_back(box->addButton(standardButton(answer)));
    const size_t defaultIndex = size_t((style & kDefaultMask) >> 8);
    box->setDefaultButton(buttons.at(defaultIndex < buttons.size() ? defaultIndex : 0));
    widenForTitle(*box.get());
    box->exec();
    if (!box.get())
        return Cancel;   // it went with its window, unanswered
    // A box closed without a click (Esc, the close button) answers as its escape button.
    const QAbstractButton* chosen = box->clickedButton() ? box->clickedButton() : box->escapeButton();
    const auto found = std::find(buttons.begin(), buttons.end(), chosen);
    return found == buttons.end() ? int(Cancel) : int(answers[size_t(found - buttons.begin())]);
}

// What happens while a scripted box is up runs inside an event loop of the box's own, as it
// would behind a shown box: the program is not at the top of its event loop meanwhile.
void whileBoxIsUp(const std::function<void()>& happen)
{
    QEventLoop up;
    std::exception_ptr failure;
    QTimer::singleShot(0, &up, [&] {
        try {
            happen();
        } catch (...) {
            failure = std::current_exception();
        }
        up.quit();
    });
    up.exec();
    if (failure)
        std::rethrow_exception(failure);
}

// A folder entered by typing its name and Return leaves the name typed in the name box, and a
// second Return would take it as a file inside that folder; the list of names it offered stays
// up, empty, over the box of file types. A folder entered by its typed name empties the name
// box; entering any folder closes the list.
void clearTheNameOnEnteringAFolder(QFileDialog& dialog)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!name || !files)
        return;
    auto shown = std::make_shared<QString>(dialog.directory().absolutePath());
    QObject::connect(files, &QFileSystemModel::rootPathChanged, name, [name, shown](const QString& entered) {
        const QString typed = name->text().trimmed();
        const QString folder = QFileInfo(entered).canonicalFilePath();
        if (!typed.isEmpty() && !folder.isEmpty() && QFileInfo(QDir(*shown), typed).canonicalFilePath() == folder)
            name->clear();
        if (name->completer())
            name->completer()->popup()->hide();
        *shown = entered;
    });
}

QString chosenFile(const OwnedPrompt<QFileDialog>& dialog)
{
    clearTheNameOnEnteringAFolder(*dialog.get());
    if (dialog->exec() != QDialog::Accepted || !dialog.get() || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

} // namespace

struct ScriptAccess {
    static int answer(const Prompt& p) { return installedScript()->takeAnswer(p); }
    static QString input(const Prompt& p, bool* cancelled) { return installedScript()->takeInput(p, cancelled); }
    static QString file(const Prompt& p) { return installedScript()->takeFile(p); }
};

namespace {

UnscriptedGuard*& installedGuard()
{
    static UnscriptedGuard* guard = nullptr;
    return guard;
}

// ShownWindows alive.
int& windowsShown()
{
    static int shown = 0;
    return shown;
}

// The button a box's Escape takes.
int escapeAnswer(int style)
{
    const std::vector<Answer>& buttons = buttonsOf(style);
    for (const Answer escape : {Cancel, No}) {
        if (std::find(buttons.begin(), buttons.end(), escape) != buttons.end())
            return escape;
    }
    return buttons.front();
}

} // namespace

struct GuardAccess {
    // Whether a guard stands in for the window of a prompt no Script answers; it is told of it.
    static bool reported(const Prompt& prompt)
    {
        UnscriptedGuard* guard = installedScript() || windowsShown() > 0 ? nullptr : installedGuard();
        if (!guard)
            return false;
        guard->report_(prompt);
        return true;
    }
};

UnscriptedGuard::UnscriptedGuard(std::function<void(const Prompt&)> report)
    : previous_(installedGuard())
    , report_(std::move(report))
{
    installedGuard() = this;
}

UnscriptedGuard::~UnscriptedGuard()
{
    installedGuard() = previous_;
}

ShownWindows::ShownWindows()
{
    ++windowsShown();
}

ShownWindows::~ShownWindows()
{
    --windowsShown();
}

namespace {

HeldMessages*& holder()
{
    static HeldMessages* current = nullptr;
    return current;
}

} // namespace

HeldMessages::HeldMessages() : outermost_(holder() == nullptr)
{
    if (outermost_)
        holder() = this;
}

HeldMessages::~HeldMessages() noexcept(false)
{
    release();
    if (outermost_)
        holder() = nullptr;
}

void HeldMessages::release()
{
    if (!outermost_)
        return;
    holder() = nullptr;
    std::vector<Held> boxes;
    boxes.swap(held_);
    for (const Held& box : boxes)
        msgBox(box.prompt, box.style, box.title);
    holder() = this;
}

int msgBox(const QString& prompt, int style, const QString& title)
{
    if (HeldMessages* held = holder(); held && (style & kButtonsMask) == OKOnly) {
        held->held_.push_back({prompt, style, title});
        return OK;
    }
    runBeforePrompt();
    const Prompt asked{PromptKind::Message, prompt, style, title, {}, {}};
    if (installedScript())
        return ScriptAccess::answer(asked);
    if (GuardAccess::reported(asked))
        return escapeAnswer(style);
    return showMessageBox(prompt, style, title);
}

namespace {

QString askForText(const Prompt& asked, bool* cancelled)
{
    runBeforePrompt();
    bool wasCancelled = false;
    QString text;
    if (installedScript()) {
        text = ScriptAccess::input(asked, &wasCancelled);
    } else if (GuardAccess::reported(asked)) {
        wasCancelled = true;
    } else {
        OwnedPrompt<QInputDialog> dialog(askingWindow());
        dialog->setWindowTitle(windowTitle(asked.title));
        dialog->setLabelText(asked.text);
        dialog->setTextValue(asked.defaultText);
        dialog->setTextEchoMode(asked.masked ? QLineEdit::Password : QLineEdit::Normal);
        // The dialog's layout sets its minimum size from its widgets: the entry field widens it.
        if (auto* entry = dialog->findChild<QLineEdit*>())
            entry->setMinimumWidth(widthForTitle(dialog->windowTitle()));
        wasCancelled = dialog->exec() != QDialog::Accepted || !dialog.get();
        text = wasCancelled ? QString() : dialog->textValue();
    }
    if (cancelled)
        *cancelled = wasCancelled;
    return wasCancelled ? QString() : text;
}

} // namespace

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* cancelled)
{
    return askForText({PromptKind::Input, prompt, 0, title, defaultText, {}}, cancelled);
}

QString passcodeBox(const QString& prompt, const QString& title, bool* cancelled)
{
    return askForText({.kind = PromptKind::Input, .text = prompt, .title = title, .masked = true}, cancelled);
}

QString openFileName(const QString& title, const QString& dir, const QString& filter, bool existingOnly)
{
    runBeforePrompt();
    const Prompt asked{PromptKind::OpenFile, title, 0, title, dir, filter};
    if (installedScript())
        return ScriptAccess::file(asked);
    if (GuardAccess::reported(asked))
        return {};
    const OwnedPrompt<QFileDialog> dialog(askingWindow(), title, dir, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return chosenFile(dialog);
}

QString saveFileName(const QString& title, const QString& dir, const QString& filter,
                     const QString& selectedFilter, bool confirmReplace)
{
    runBeforePrompt();
    const Prompt asked{PromptKind::SaveFile, title, 0, title, dir, filter, selectedFilter};
    if (installedScript())
        return ScriptAccess::file(asked);
    if (GuardAccess::reported(asked))
        return {};
    const OwnedPrompt<QFileDialog> dialog(askingWindow(), title, dir, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !confirmReplace);
    if (!selectedFilter.isEmpty())
        dialog->selectNameFilter(selectedFilter);
    return chosenFile(dialog);
}

// The window manager cuts a title that is wider than its window; it is measured in the title
// bar's bold font, beside the icon and the three frame buttons (each about a title bar high and
// wide) and the margins the window manager keeps around the title (about two more).
int widthForTitle(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int titleBarHeight = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(font).horizontalAdvance(title) + 6 * titleBarHeight;
}

namespace {

// The window the technician was last in and the windows it was opened over, nearest first.
std::vector<QPointer<QWidget>>& lastActiveWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

void noteTheActiveWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return;
    std::vector<QPointer<QWidget>>& windows = lastActiveWindows();
    windows.clear();
    for (QWidget* window = active; window; window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        windows.emplace_back(window);
}

QWidget* firstShown(const std::vector<QPointer<QWidget>>& windows)
{
    for (const QPointer<QWidget>& window : windows) {
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

void setParentWindow(QWidget* parent)
{
    parentWindow() = parent;
    static bool watching = false;
    if (parent && !watching && qApp) {
        watching = true;
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, noteTheActiveWindow);
    }
}

// A dialog or box that has just closed stays the active window until the window manager has
// given the keys back, or is gone with none active: the window it was opened over asks.
QWidget* askingWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    noteTheActiveWindow();
    if (QWidget* window = firstShown(lastActiveWindows()))
        return window;
    return parentWindow();
}

void setBeforePrompt(std::function<void()> hook)
{
    beforePrompt() = std::move(hook);
}

Script::Script() : previous_(installedScript())
{
    installedScript() = this;
}

Script::~Script()
{
    installedScript() = previous_;
}

Script& Script::answer(int answer)
{
    answers_.push_back({answer, {}});
    return *this;
}

Script& Script::answer(int answer, std::function<void(const Prompt&)> whileUp)
{
    answers_.push_back({answer, std::move(whileUp)});
    return *this;
}

Script& Script::input(const QString& text)
{
    inputs_.push_back({text, false});
    return *this;
}

Script& Script::cancelInput()
{
    inputs_.push_back({QString(), true});
    return *this;
}

Script& Script::file(const QString& path)
{
    files_.push_back(path);
    return *this;
}

bool Script::finished() const
{
    return answers_.empty() && inputs_.empty() && files_.empty();
}

void Script::unscripted(const Prompt& prompt, const char* why) const
{
    throw std::logic_error(QStringLiteral("%1 for %2 \"%3\" (title \"%4\")")
                               .arg(QLatin1String(why), QLatin1String(kindName(prompt.kind)), prompt.text, prompt.title)
                               .toStdString());
}

int Script::takeAnswer(const Prompt& prompt)
{
    prompts_.push_back(prompt);
    if (answers_.empty())
        unscripted(prompt, "no scripted answer");
    const ScriptedAnswer answer = answers_.front();
    answers_.pop_front();
    const std::vector<Answer>& buttons = buttonsOf(prompt.style);
    if (std::find(buttons.begin(), buttons.end(), answer.answer) == buttons.end())
        unscripted(prompt, "scripted answer is not a button");
    if (answer.whileUp)
        whileBoxIsUp([&] { answer.whileUp(prompt); });
    return answer.answer;
}

QString Script::takeInput(const Prompt& prompt, bool* cancelled)
{
    prompts_.push_back(prompt);
    if (inputs_.empty())
        unscripted(prompt, "no scripted input");
    const ScriptedInput input = inputs_.front();
    inputs_.pop_front();
    *cancelled = input.cancelled;
    return input.text;
}

QString Script::takeFile(const Prompt& prompt)
{
    prompts_.push_back(prompt);
    if (files_.empty())
        unscripted(prompt, "no scripted file");
    const QString path = files_.front();
    files_.pop_front();
    return path;
}

} // namespace dialogs
