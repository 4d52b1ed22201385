// File / Print to a file typed through the X server: an MMC ticked, the target's name typed into
// the file dialog, and a file the program lives on (the open file, its definitions, the program
// and its libraries), another site's database or a pipe is refused with its box when chosen. The
// refused files keep every byte, the pipe is never opened, and the program goes on opening
// sheets. File / New typed as the program's definitions or a library of it is refused the same
// way, and the program starts again. A folder entered by its typed name in the print window's
// file dialog leaves the box of file types in sight. One click on a tick ticks its MMC.

#include "x_journey.h"

#include "../common/unanswered_pipe.h"

#include "app/derEdevud.h"
#include "app/startup.h"
#include "core/paths.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "print/frmPrintFile.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "shellstate/write_target.h"

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTickCol = 2;
constexpr int kMenuPrintIndex = 5;
constexpr int kPrintTitle = 2211;
constexpr int kTextFilesTitle = 2213;
constexpr int kPrintDone = 2210;

struct Target {
    const char* name;
    const char* typed;   // as typed into the file dialog, which opens in the program's folder
    std::int16_t refusal;
};

const Target kTargets[] = {
    {"OpenFile", "DB_USER/fixture.dpl", kTextTargetIsOpenFile},
    {"Definitions", "DB_100D/SheetInfo.mdb", kTextTargetIsProgramDatabase},
    {"Pipe", "DB_USER/pipe.txt", kTextTargetNotOrdinary},
    {"Program", "corvanta", kTextTargetIsProgramFile},
    {"Library", "libcorv_grid.so", kTextTargetIsProgramFile},
    {"OtherSite", "DB_USER/other-site.dpl", kTextTargetIsDatabase},
};

void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.typed;
}

struct Box {
    QString text;
    QString title;
    QMessageBox::Icon icon;
    bool question;
};

// Counts the presses of a key the program has received, whichever widget took them (one that
// goes on to the widget's parents is counted once).
class KeyWatch : public QObject {
public:
    explicit KeyWatch(int watched = Qt::Key_Return) : watched_(watched) { qApp->installEventFilter(this); }
    ~KeyWatch() override { qApp->removeEventFilter(this); }
    int seen = 0;
    const QWindow* window = nullptr;   // the window the last one reached

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() == watched_ && (press != last_ || press->timestamp() != lastAt_)) {
            ++seen;
            auto* widget = qobject_cast<QWidget*>(receiver);
            window = widget ? widget->window()->windowHandle() : qobject_cast<QWindow*>(receiver);
        }
        last_ = press;
        lastAt_ = press->timestamp();
        return false;
    }

private:
    int watched_;
    const QKeyEvent* last_ = nullptr;
    quint64 lastAt_ = 0;
};

// What the journeys share: the steps, the boxes answered by keys, a name typed into a file dialog.
template <typename Step>
class TargetJourney : public XJourneyTest {
protected:
    bool active(QWidget* window) { return window && this->isActiveOnScreen(*window); }

    // A step runs from its own timer: a modal window it opens runs its loop inside that step,
    // and the poll that looks at the screen goes on meanwhile.
    void then(Step next, std::function<void()> step)
    {
        step_ = next;
        movedAt_ = std::chrono::steady_clock::now();
        QTimer::singleShot(0, qApp, std::move(step));
    }

    // Alt+F opens the File menu and a click runs its item `index`; `poll` looks at the screen at
    // every turn of the event loop until `done`. Empty once done, else what went wrong.
    std::string runFileMenuItem(derEdevud& main, int index, const std::function<void()>& poll,
                                const std::function<bool()>& done)
    {
        QMenu& fileMenu = *main.mnuMain[0];
        key('f', {xkey::kAlt});
        if (!waitUntil([&] { return fileMenu.isVisible(); }))
            return "Alt+F opened no menu: " + whereTheKeysGo();
        QTimer steps;
        steps.setInterval(1);
        QObject::connect(&steps, &QTimer::timeout, poll);
        steps.start();
        // Inside a modal window's loop the journey's own waits cannot end: a journey that goes no
        // step further for this long fails, saying what it saw, and the modal windows close.
        bool stoodStill = false;
        QTimer standStill;
        standStill.setInterval(1000);
        QObject::connect(&standStill, &QTimer::timeout, [&] {
            if (std::chrono::steady_clock::now() - movedAt_ < kStandStill)
                return;
            standStill.stop();
            stoodStill = true;
            this->failStandingStill("it stood still for " + std::to_string(kStandStill.count()) + " s: " + whatWasSeen());
        });
        movedAt_ = std::chrono::steady_clock::now();
        standStill.start();
        clickAt(&fileMenu, fileMenu.actionGeometry(main.mnuFile[index]).center());
        const bool ended = waitUntil([&] { return stoodStill || done(); }) && !stoodStill;
        steps.stop();
        standStill.stop();
        return ended ? std::string() : "it did not end: " + whatWasSeen() + "; " + whereTheKeysGo() + "; " + this->modalState();
    }

    // The step, the boxes answered and what the dialog gave, for a failure's message.
    std::string whatWasSeen() const
    {
        std::string seen = "at step " + std::to_string(int(step_)) + ", boxes answered:";
        for (const Box& box : boxes_)
            seen += std::string(box.question ? " question '" : " message '") + box.title.toStdString() + "' saying '"
                    + box.text.toStdString() + "';";
        if (boxes_.empty())
            seen += " none;";
        return seen + " " + (dialogAnswer_.empty() ? std::string("no name typed") : dialogAnswer_);
    }

    // Every box is answered by a key once it is the active window: a question (the file dialog's
    // own whether to replace the file comes as a warning with Yes and No) by `answer` ('y' or
    // 'n'), a message with Return.
    bool answerBox(const std::function<std::uint32_t(const QMessageBox&)>& answer = {})
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!active(box)) {
            // The box lost the keys after its answer was typed: the answer may have gone to
            // another window, or to one the box blocks, where the program drops it unseen.
            answerMayBeLost_ = answerMayBeLost_ || (box && answerTyped_);
            return box != nullptr;
        }
        if (box->property("answered").toBool()) {
            // An answer that reached another window, or none while the box had lost the keys,
            // is typed again once the box has them.
            const bool lost = answerKeys_->seen == 0 ? answerMayBeLost_ : answerKeys_->window != box->windowHandle();
            if (!answerTyped_ || !lost)
                return true;
        } else {
            boxes_.push_back({box->text(), box->windowTitle(), box->icon(), box->button(QMessageBox::Yes) != nullptr});
        }
        box->setProperty("answered", true);
        const std::uint32_t keysym = !boxes_.back().question ? xkey::kReturn : answer ? answer(*box) : 'y';
        answerKeys_ = std::make_unique<KeyWatch>(keysym == xkey::kReturn ? int(Qt::Key_Return) : QChar(char16_t(keysym)).toUpper().unicode());
        answerTyped_ = false;
        answerMayBeLost_ = false;
        movedAt_ = std::chrono::steady_clock::now();
        QTimer::singleShot(0, qApp, [this, keysym] {
            key(keysym);
            answerTyped_ = true;
        });
        return true;
    }

    // The name typed and Return until the dialog takes it. The first Return may only close the
    // list of names that the dialog offers, or take the dialog into a folder that it selected as
    // the name was typed (the ".." of "../name", a selection the dialog keeps when the keys come
    // faster than it follows them): the name is then typed over, as it reads from that folder.
    void typeName(QFileDialog& files, QLineEdit& name, const QString& typed)
    {
        const QString folder = files.directory().absolutePath();
        const QString target = QDir::cleanPath(QDir(folder).absoluteFilePath(typed));
        QString accepted = QStringLiteral("nothing");
        const QMetaObject::Connection acceptance =
            QObject::connect(&files, &QFileDialog::fileSelected, &files, [&accepted](const QString& file) { accepted = file; });
        KeyWatch returns;
        std::string returnsTyped;
        for (int sent = 1; sent <= 3 && files.isVisible(); ++sent) {
            const QString here = files.directory().absolutePath();
            const QString fromHere = here == folder ? typed : QDir(here).relativeFilePath(target);
            if (name.text() != fromHere) {
                if (!name.text().isEmpty())
                    key('a', {xkey::kControl});   // all of it selected, to be typed over
                typeText(fromHere);
                if (!waitUntil([&] { return name.text() == fromHere; })) {
                    returnsTyped += " [the name typed read '" + name.text().toStdString() + "']";
                    break;
                }
            }
            returnsTyped += " [Return on '" + name.text().toStdString() + "' in " + here.toStdString() + "]";
            key(xkey::kReturn);
            waitUntil([&] { return returns.seen >= sent; });
        }
        QObject::disconnect(acceptance);
        dialogAnswer_ = "typed into " + folder.toStdString() + ":" + returnsTyped + "; the dialog took "
                        + accepted.toStdString();
    }

    // The file dialog when it is the active window with the name's box focused.
    QLineEdit* nameBoxOf(QFileDialog* files)
    {
        auto* name = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        return active(files) && name && name->hasFocus() ? name : nullptr;
    }

    // The boxes besides the last are the questions whether to replace the file; the last is the
    // refusal, its text the reason and the name typed (in `title`'s box, when one is given).
    void expectRefusedWith(std::int16_t reason, const QString& typed, int title)
    {
        ASSERT_FALSE(boxes_.empty()) << "no box refused the name";
        EXPECT_TRUE(std::all_of(boxes_.begin(), boxes_.end() - 1, [](const Box& box) { return box.question; }))
            << "a box besides the refusal and the question whether to replace the file";
        const Box& refusal = boxes_.back();
        const QString shown = LoadTitleString(reason) + QLatin1Char('\n');
        EXPECT_TRUE(refusal.text.startsWith(shown) && refusal.text.endsWith(typed))
            << "the box said: " << refusal.text.toStdString() << "; " << dialogAnswer_;
        if (title)
            EXPECT_EQ(refusal.title, LoadTitleString(title));
        EXPECT_EQ(refusal.icon, QMessageBox::Warning);
    }

    static constexpr std::chrono::seconds kStandStill{90};   // beyond a step's own wait, before ctest's limit

    Step step_{};
    std::chrono::steady_clock::time_point movedAt_;   // the last step or answer
    std::string dialogAnswer_;   // for a failure's message
    std::vector<Box> boxes_;
    std::unique_ptr<KeyWatch> answerKeys_;
    bool answerTyped_ = false;
    bool answerMayBeLost_ = false;
};

enum class PrintStep { Tick, Ticking, ChoosePath, TypeName, Refused, Closing };

class PrintTargetJourney : public TargetJourney<PrintStep>, public ::testing::WithParamInterface<Target> {
protected:
    using Step = PrintStep;
    static frmPrintFile* printWindow() { return qobject_cast<frmPrintFile*>(QApplication::activeModalWidget()); }

    // What the technician does next, from what the screen shows.
    void poll(const Target& target)
    {
        if (answerBox())
            return;
        frmPrintFile* print = printWindow();
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        switch (step_) {
        case Step::Tick:
            if (active(print))
                then(Step::Ticking, [this, print] {
                    grid::GridView& view = *print->grdMMCView;
                    clickAt(view.viewport(), view.cellRect(1, kTickCol).center());
                });
            break;
        case Step::Ticking:
            if (active(print) && print->grdMMC->cellChecked(1, kTickCol) == grid::flexChecked)
                step_ = Step::ChoosePath;
            break;
        case Step::ChoosePath:
            if (active(print)) {
                pathBefore_ = print->lblPath->text();
                then(Step::TypeName, [this, print] { clickAt(print->cmdPath, print->cmdPath->rect().center()); });
            }
            break;
        case Step::TypeName:
            if (QLineEdit* name = nameBoxOf(files))
                then(Step::Refused, [this, &target, files, name] { typeName(*files, *name, QString::fromLatin1(target.typed)); });
            break;
        case Step::Refused:
            // Back in the print window, the dialog and any box gone.
            if (active(print)) {
                pathAfter_ = print->lblPath->text();
                then(Step::Closing, [this, print] { clickAt(print->cmdButton[1], print->cmdButton[1]->rect().center()); });
            }
            break;
        case Step::Closing:
            break;
        }
    }

    QString pathBefore_;
    QString pathAfter_;
};

TEST_P(PrintTargetJourney, TheTargetTypedIsRefusedWithItsBoxAndTheProgramGoesOn)
{
    const Target& target = GetParam();
    derEdevud& main = startOnXFixture();
    const QString definitions = pathOf("DB_100D/SheetInfo.mdb");
    UnansweredPipe pipe(pathOf("DB_USER/pipe.txt"), UnansweredPipe::Waiter::Writer);
    ASSERT_TRUE(pipe.made());
    // The program and a library of it in its folder, another site's file in the user's folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORV_PROGRAM_DIR "/corvanta"), pathOf("corvanta")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORV_PROGRAM_DIR "/libcorv_grid.so"), pathOf("libcorv_grid.so")));
    ASSERT_TRUE(QFile::copy(fixturePath_, pathOf("DB_USER/other-site.dpl")));
    const QString typed = pathOf(QString::fromLatin1(target.typed));
    const QByteArray openFileBefore = digestOf(fixturePath_);
    const QByteArray definitionsBefore = digestOf(definitions);
    const QByteArray targetBefore = target.refusal == kTextTargetNotOrdinary ? QByteArray() : digestOf(typed);
    ASSERT_FALSE(openFileBefore.isEmpty());
    ASSERT_FALSE(definitionsBefore.isEmpty());

    ASSERT_EQ(runFileMenuItem(main, kMenuPrintIndex, [&] { poll(target); },
                              [&] { return step_ == Step::Closing && !QApplication::activeModalWidget(); }),
              "");

    expectRefusedWith(target.refusal, QLatin1String(target.typed), kPrintTitle);
    EXPECT_EQ(pathAfter_, pathBefore_) << "the refused name became the target";
    EXPECT_EQ(digestOf(fixturePath_), openFileBefore);
    EXPECT_EQ(digestOf(definitions), definitionsBefore);
    if (!targetBefore.isEmpty())
        EXPECT_EQ(digestOf(typed), targetBefore);
    EXPECT_FALSE(pipe.released()) << "the pipe was opened";

    frmChild* names = openSheetWithReturn(104);
    ASSERT_NE(names, nullptr) << "no sheet opened after the refusal: " << whereTheKeysGo();
    EXPECT_EQ(cell(*names, 1, 2), "Lobby");
}

enum class NewStep { TypeName, Refused };

struct NewTarget {
    const char* name;
    const char* typed;   // as typed into File / New's dialog, which opens in the user's folder
    std::int16_t refusal;
};

const NewTarget kNewTargets[] = {
    {"Definitions", "../DB_100D/SheetInfo.mdb", kTextTargetIsProgramDatabase},
    {"Library", "../libcorv_grid.so", kTextTargetIsProgramFile},
};

void PrintTo(const NewTarget& target, std::ostream* out)
{
    *out << target.typed;
}

// File / New from the start mode, the name typed into its dialog. The dialog's own question
// whether to replace the file is answered Yes and the program's No, so that a name the rule
// let through would still leave the file as it was.
class NewFileTargetJourney : public TargetJourney<NewStep>, public ::testing::WithParamInterface<NewTarget> {
protected:
    using Step = NewStep;

    void poll(const QString& typed)
    {
        if (answerBox([](const QMessageBox& box) { return box.windowTitle() == LoadTitleString(kNewTitle) ? 'n' : 'y'; }))
            return;
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (step_ == Step::TypeName) {
            if (QLineEdit* name = nameBoxOf(files))
                then(Step::Refused, [this, typed, files, name] { typeName(*files, *name, typed); });
        }
    }

    static constexpr int kNewTitle = 2111;
    static constexpr int kMenuNewIndex = 0;
};

TEST_P(NewFileTargetJourney, TheProgramsFileTypedAsTheNewFileIsRefusedAndTheProgramStartsAgain)
{
    const NewTarget& target = GetParam();
    derEdevud& main = start();
    ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(main); })) << "the main window was not activated";
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORV_PROGRAM_DIR "/libcorv_grid.so"), pathOf("libcorv_grid.so")));
    const QString definitions = pathOf("DB_100D/SheetInfo.mdb");
    const QString typed = QDir(pathOf("DB_USER")).absoluteFilePath(QString::fromLatin1(target.typed));
    const QByteArray definitionsBefore = digestOf(definitions);
    const QByteArray targetBefore = digestOf(typed);
    ASSERT_FALSE(definitionsBefore.isEmpty());
    ASSERT_FALSE(targetBefore.isEmpty());

    step_ = Step::TypeName;
    ASSERT_EQ(runFileMenuItem(main, kMenuNewIndex, [&] { poll(QString::fromLatin1(target.typed)); },
                              [&] {
                                  return step_ == Step::Refused && !boxes_.empty() && !QApplication::activeModalWidget()
                                         && main.isActiveWindow();
                              }),
              "")
        << "File / New did not end back in the main window";

    expectRefusedWith(target.refusal, QFileInfo(typed).fileName(), 0);
    EXPECT_EQ(digestOf(definitions), definitionsBefore);
    EXPECT_EQ(digestOf(typed), targetBefore);
    EXPECT_EQ(gdbWork, nullptr) << "a file became the configuration file";

    // A later start reads the definitions: the start window comes again and so does the main window.
    DestroyMainWindow();
    ResetProgramState();
    ClearTitleCache();
    gdbSheetInfo.reset();
    derEdevud& again = start();
    EXPECT_TRUE(again.isVisible());
    EXPECT_NE(gdbSheetInfo, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, NewFileTargetJourney, ::testing::ValuesIn(kNewTargets),
                         [](const ::testing::TestParamInfo<NewTarget>& info) { return std::string(info.param.name); });

enum class FolderStep { ChoosePath, TypeFolder, InFolder, Closing, Closed };

// The print window's file dialog: a folder entered by its name typed and Return, as the
// technician goes where the printout is to be written.
class PrintFolderJourney : public TargetJourney<FolderStep> {
protected:
    using Step = FolderStep;

    void poll()
    {
        auto* print = qobject_cast<frmPrintFile*>(QApplication::activeModalWidget());
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        switch (step_) {
        case Step::ChoosePath:
            if (active(print))
                then(Step::TypeFolder, [this, print] { clickAt(print->cmdPath, print->cmdPath->rect().center()); });
            break;
        case Step::TypeFolder:
            if (QLineEdit* name = nameBoxOf(files))
                then(Step::InFolder, [this, files, name] { enterFolder(*files, *name); });
            break;
        case Step::InFolder:
            break;
        case Step::Closing:
            if (active(print))
                then(Step::Closed, [this, print] { clickAt(print->cmdButton[1], print->cmdButton[1]->rect().center()); });
            break;
        case Step::Closed:
            break;
        }
    }

    // The folder's name typed, Return until the dialog shows the folder (the first may only close
    // the list of names the dialog offers) and its files are listed; then what the dialog shows
    // is taken and the dialog left with Escape.
    void enterFolder(QFileDialog& files, QLineEdit& name)
    {
        const QString folder = QFileInfo(pathOf(QString::fromLatin1(kFolder))).canonicalFilePath();
        const auto isFolder = [folder](const QString& path) { return QFileInfo(path).canonicalFilePath() == folder; };
        // The folder holds an earlier printout: once the dialog lists it, the folder is read.
        auto* listed = files.findChild<QFileSystemModel*>();
        const auto loaded = [&] { return listed && listed->rowCount(listed->index(folder)) > 0; };
        typeText(QString::fromLatin1(kFolder));
        waitUntil([&] { return name.text() == QLatin1String(kFolder); });
        KeyWatch returns;
        for (int sent = 1; sent <= 3 && !isFolder(files.directory().absolutePath()); ++sent) {
            key(xkey::kReturn);
            waitUntil([&] { return returns.seen >= sent; });
        }
        entered_ = isFolder(files.directory().absolutePath()) && waitUntil(loaded);
        screenshotOfScreen(QStringLiteral("print_file_dialog_in_a_folder"));
        nameAfter_ = name.text();
        if (auto* types = files.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            typeAfter_ = types->currentText();
            const QWidget* over = QApplication::widgetAt(types->mapToGlobal(types->rect().center()));
            typesInSight_ = over == types || types->isAncestorOf(over);
        }
        // Escape until the dialog is gone: the first may only close a list that is up.
        step_ = Step::Closing;
        KeyWatch escapes(Qt::Key_Escape);
        for (int sent = 1; sent <= 3 && files.isVisible(); ++sent) {
            key(xkey::kEscape);
            waitUntil([&] { return escapes.seen >= sent; });
        }
    }

    static constexpr const char* kFolder = "DB_USER";
    bool entered_ = false;
    QString nameAfter_ = QStringLiteral("not seen");
    QString typeAfter_;
    bool typesInSight_ = false;
};

TEST_F(PrintFolderJourney, AFolderEnteredByItsNameKeepsTheTypeBoxInSightAndTheNameEmpty)
{
    derEdevud& main = startOnXFixture();
    QFile earlier(pathOf("DB_USER/earlier.txt"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    ASSERT_EQ(runFileMenuItem(main, kMenuPrintIndex, [&] { poll(); },
                              [&] { return step_ == Step::Closed && !QApplication::activeModalWidget(); }),
              "");

    ASSERT_TRUE(entered_) << "the dialog did not show the folder typed";
    EXPECT_EQ(nameAfter_, QString()) << "the folder's name stays as the file's name";
    EXPECT_EQ(typeAfter_, LoadTitleString(kTextFilesTitle) + QStringLiteral(" (*.txt)"));
    EXPECT_TRUE(typesInSight_) << "something covers the box of file types";
}

enum class TickStep { Tick, Ticking, Printed };

// Counts the mouse releases that reach the widget: it has handled one by the next turn of the
// event loop.
class ReleaseWatch : public QObject {
public:
    explicit ReleaseWatch(QWidget& widget) { widget.installEventFilter(this); }
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ++seen;
        return false;
    }
};

// One click on each of two ticks of the print window, then a click on Print.
class ClickedTicksJourney : public TargetJourney<TickStep> {
protected:
    using Step = TickStep;

    void poll()
    {
        if (answerBox())
            return;
        frmPrintFile* print = printWindow();
        switch (step_) {
        case Step::Tick:
            if (active(print))
                then(Step::Ticking, [this, print] {
                    grid::GridView& view = *print->grdMMCView;
                    releases_ = std::make_unique<ReleaseWatch>(*view.viewport());
                    for (int row : kRows)
                        clickAt(view.viewport(), view.cellRect(row, kTickCol).center());
                });
            break;
        case Step::Ticking:
            if (active(print) && releases_->seen >= int(std::size(kRows))) {
                screenshotOfScreen(QStringLiteral("print_ticks_clicked_once"));
                for (int row : kRows) {
                    mmcs_.push_back(print->grdMMC->TextMatrix(row, 1).section(' ', 0, 0).toInt());
                    ticks_.push_back(print->grdMMC->cellChecked(row, kTickCol));
                }
                then(Step::Printed, [this, print] { clickAt(print->cmdButton[0], print->cmdButton[0]->rect().center()); });
            }
            break;
        case Step::Printed:
            break;
        }
    }

    static frmPrintFile* printWindow() { return qobject_cast<frmPrintFile*>(QApplication::activeModalWidget()); }

    static constexpr int kRows[] = {1, 2};
    std::unique_ptr<ReleaseWatch> releases_;
    std::vector<int> mmcs_;
    std::vector<int> ticks_;
};

TEST_F(ClickedTicksJourney, OneClickTicksAnMmcAndPrintPrintsTheTickedOnes)
{
    derEdevud& main = startOnXFixture();
    ASSERT_EQ(runFileMenuItem(main, kMenuPrintIndex, [&] { poll(); },
                              [&] { return step_ == Step::Printed && !boxes_.empty() && !QApplication::activeModalWidget(); }),
              "");

    EXPECT_EQ(ticks_, std::vector<int>(std::size(kRows), grid::flexChecked)) << "a click left its tick as it was";
    ASSERT_EQ(boxes_.size(), 1u) << whatWasSeen();
    EXPECT_EQ(boxes_[0].text, LoadTitleString(kPrintDone)) << whatWasSeen();
    QFile printed(programDir() + QStringLiteral("/Database_100D.txt"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    std::vector<int> sections;
    for (const QString& line : QString::fromUtf8(printed.readAll()).split(QStringLiteral("\r\n")))
        if (line.startsWith(u'['))
            sections.push_back(line.mid(1).section(' ', 0, 0).toInt());
    EXPECT_EQ(sections, mmcs_);
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintTargetJourney, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

} // namespace
