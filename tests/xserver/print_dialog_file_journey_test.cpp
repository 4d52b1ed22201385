// The print window's Print, typed through the X server into the toolkit's printer dialog: "Print
// to File (PDF)" and, as its output file, a name no printout goes into (a named pipe, a device, a
// folder), then Return. The program refuses the name with its own box, in the language it runs
// in, before the dialog tests the name by opening it: nothing ever opens the pipe, no other box
// comes, and after the box the dialog is in front with the keys in its file name, to be typed
// over. Escape then leaves the dialog, and the print window is in front again.

#include "x_journey.h"

#include "../common/unanswered_pipe.h"

#include "app/derEdevud.h"
#include "print/frmPrint.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "shellstate/write_target.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QTimer>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kNamesSheet = 104;
constexpr int kPrintItem = 0;
constexpr std::int16_t kPrintCaption = 360;   // the print window's title
constexpr int kMostReturns = 3;   // the first may only close the list of names the dialog offers

enum class Kind { Pipe, Device, Folder };

struct OutputCase {
    const char* name;
    Kind kind;
    int language;   // the settings' USE_LANG
};

void PrintTo(const OutputCase& c, std::ostream* out)
{
    *out << c.name;
}

const OutputCase kCases[] = {
    {"PipeInEnglish", Kind::Pipe, 0},     {"PipeInSpanish", Kind::Pipe, 8},       {"DeviceInKorean", Kind::Device, 1},
    {"DeviceInItalian", Kind::Device, 7}, {"FolderInRussian", Kind::Folder, 10},
};

// Counts the Returns the program has received, whichever widget took them (one that goes on to
// the widget's parents is counted once).
class ReturnWatch : public QObject {
public:
    ReturnWatch() { qApp->installEventFilter(this); }
    ~ReturnWatch() override { qApp->removeEventFilter(this); }
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() == Qt::Key_Return && press->timestamp() != lastAt_)
            ++seen;
        lastAt_ = press->timestamp();
        return false;
    }

private:
    quint64 lastAt_ = 0;
};

enum class Step { Dialog, Typing, Submitting, Answering, Leaving, Done };

// A box as it showed.
struct Box {
    QString text;
    QString title;
    QMessageBox::Icon icon;
    bool overTheDialog;   // a child of the printer dialog
};

class PrintDialogFileJourney : public XJourneyTest, public ::testing::WithParamInterface<OutputCase> {
protected:
    void SetUp() override
    {
        XJourneyTest::SetUp();
        writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=%1\n").arg(GetParam().language));
    }

    // A sheet's Print command (Ctrl+P): its print window in front.
    frmPrint* printWindow()
    {
        startOnXFixture();
        if (!openSheetWithReturn(kNamesSheet))
            return nullptr;
        key('p', {xkey::kControl});
        return waitUntil([this] { return PrintWindow() && inFront(*PrintWindow()); }) ? PrintWindow() : nullptr;
    }

    bool inFront(QWidget& window) { return isActiveOnScreen(window) && onTopAt(&window, window.rect().center()); }

    // The print window's menu opened with a click on its title, Print clicked in it.
    void choosePrint(frmPrint& window)
    {
        QMenuBar& bar = *window.menuBar();
        clickAt(&bar, bar.actionGeometry(window.mnuPrint->menuAction()).center());
        if (!waitUntil([&] { return window.mnuPrint->isVisible(); }))
            throw std::runtime_error("the print window's menu did not open: " + whereTheKeysGo());
        clickAt(window.mnuPrint, window.mnuPrint->actionGeometry(window.mnuPrint1[kPrintItem]).center());
    }

    static QLineEdit* fileNameOf(QPrintDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("filename")); }

    // "Print to File (PDF)", the last of the dialog's printers, chosen where another is; then the
    // name typed over the one the dialog offers.
    void typeOutputFile(QPrintDialog& dialog)
    {
        QLineEdit* name = fileNameOf(dialog);
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        if (!name || !printers)
            throw std::runtime_error("the printer dialog has no file name or no list of printers");
        if (!name->isEnabled()) {
            clickAt(printers, printers->rect().center());
            key(xkey::kEnd);
            key(xkey::kReturn);
            waitUntil([&] { return name->isEnabled(); });
        }
        clickAt(name, name->rect().center());
        waitUntil([&] { return name->hasFocus(); });
        key('a', {xkey::kControl});
        typeText(typed_);
        if (!waitUntil([&] { return name->text() == typed_; }))
            ADD_FAILURE() << "the name typed reads " << name->text().toStdString();
        screenshotOfScreen(QStringLiteral("print_dialog_%1_typed").arg(QLatin1String(GetParam().name)));
        returnsBefore_ = returns_.seen;   // one may have chosen the printer
        step_ = Step::Submitting;
    }

    // What the technician does next, from what the screen shows.
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        auto* box = qobject_cast<QMessageBox*>(modal);
        switch (step_) {
        case Step::Dialog:
            if (dialog && isActiveOnScreen(*dialog)) {
                step_ = Step::Typing;
                dialog_ = dialog;
                QTimer::singleShot(0, qApp, [this, dialog] { typeOutputFile(*dialog); });
            }
            break;
        case Step::Typing:
            break;
        case Step::Submitting:
            if (box && isActiveOnScreen(*box)) {
                screenshotOfScreen(QStringLiteral("print_dialog_%1_refused").arg(QLatin1String(GetParam().name)));
                step_ = Step::Answering;
                answer(*box);
            } else if (dialog && isActiveOnScreen(*dialog) && returnsArrived()) {
                sendReturn();
            }
            break;
        case Step::Answering:
            if (box && box != box_ && isActiveOnScreen(*box)) {
                answer(*box);
            } else if (box && box == box_ && isActiveOnScreen(*box) && returnsArrived()) {
                // The Return went to what held the keys a moment before (the list of names the
                // dialog offers, which the file system filled late): the box takes the next one.
                sendReturn();
            } else if (dialog && dialog == dialog_ && isActiveOnScreen(*dialog)) {
                QLineEdit* name = fileNameOf(*dialog);
                dialogInFront_ = inFront(*dialog);
                keysInTheName_ = name && name->hasFocus();
                nameAfter_ = name ? name->text() : QString();
                screenshotOfScreen(QStringLiteral("print_dialog_%1_after").arg(QLatin1String(GetParam().name)));
                step_ = Step::Leaving;
                QTimer::singleShot(0, qApp, [this] { key(xkey::kEscape); });
            }
            break;
        case Step::Leaving:
            if (!modal && PrintWindow() && inFront(*PrintWindow()))
                step_ = Step::Done;
            break;
        case Step::Done:
            break;
        }
    }

    // A box as it shows, answered with Return.
    void answer(QMessageBox& box)
    {
        boxes_.push_back({box.text(), box.windowTitle(), box.icon(), dialog_ && box.parentWidget() == dialog_});
        box_ = &box;
        returnsBefore_ = returns_.seen;
        returnsSent_ = 0;
        sendReturn();
    }

    // Every Return sent to the window in front has reached the program, and fewer than the most
    // were sent.
    bool returnsArrived() const { return returns_.seen - returnsBefore_ == returnsSent_ && returnsSent_ < kMostReturns; }

    void sendReturn()
    {
        ++returnsSent_;
        QTimer::singleShot(0, qApp, [this] { key(xkey::kReturn); });
    }

    QString typed_;
    Step step_ = Step::Dialog;
    QPointer<QMessageBox> box_;
    QPointer<QPrintDialog> dialog_;
    ReturnWatch returns_;
    int returnsBefore_ = 0;
    int returnsSent_ = 0;
    std::vector<Box> boxes_;
    bool dialogInFront_ = false;
    bool keysInTheName_ = false;
    QString nameAfter_;
};

TEST_P(PrintDialogFileJourney, TheNameIsRefusedAtOnceAndTheDialogStaysInFront)
{
    const OutputCase& c = GetParam();
    std::unique_ptr<UnansweredPipe> pipe;
    switch (c.kind) {
    case Kind::Pipe:
        typed_ = pathOf(QStringLiteral("DB_USER/printout.pdf"));
        pipe = std::make_unique<UnansweredPipe>(typed_, UnansweredPipe::Waiter::Writer);
        ASSERT_TRUE(pipe->made());
        break;
    case Kind::Device: typed_ = QStringLiteral("/dev/null"); break;
    case Kind::Folder: typed_ = pathOf(QStringLiteral("DB_USER")); break;
    }
    frmPrint* print = printWindow();
    ASSERT_NE(print, nullptr) << "the print window did not come in front: " << whereTheKeysGo();
    ASSERT_EQ(gnLanguage, c.language);

    QTimer steps;
    steps.setInterval(1);
    QObject::connect(&steps, &QTimer::timeout, [this] { poll(); });
    steps.start();
    choosePrint(*print);
    const bool ended = waitUntil([this] { return step_ == Step::Done; });
    steps.stop();
    ASSERT_TRUE(ended) << "at step " << int(step_) << ", " << boxes_.size() << " boxes, Returns sent " << returnsSent_
                       << " and seen " << returns_.seen - returnsBefore_ << ": " << modalState() << "; " << whereTheKeysGo();

    ASSERT_EQ(boxes_.size(), 1u) << "the second box said: " << boxes_.back().text.toStdString();
    EXPECT_EQ(boxes_[0].text, LoadTitleString(kTextTargetNotOrdinary) + QLatin1Char('\n') + typed_);
    EXPECT_EQ(boxes_[0].title, LoadTitleString(kPrintCaption));
    EXPECT_EQ(boxes_[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes_[0].overTheDialog) << "the box is not the printer dialog's";
    EXPECT_TRUE(dialogInFront_) << "the printer dialog is not in front after the box";
    EXPECT_TRUE(keysInTheName_) << "the keys are not in the file name after the box";
    EXPECT_EQ(nameAfter_, typed_);
    if (pipe)
        EXPECT_FALSE(pipe->released()) << "the pipe was opened";
}

INSTANTIATE_TEST_SUITE_P(Outputs, PrintDialogFileJourney, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

} // namespace
