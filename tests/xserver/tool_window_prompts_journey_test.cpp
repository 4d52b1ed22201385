// A window beside the main window asks its own boxes and dialogs, typed through the X server: the
// program-file window (Option / File Upload) its passcode box, its Open dialog and its file-name
// box; the dump window (MMC 990) its box for a missing address and the wait of its page; the
// print window its Page Setup and its box for a file it may not print into; Display Setup its
// colour dialog. Each prompt is answered by its key, and the window that asked it is then in
// front again with the keys, over the maximised main window. The program-file upload's last box
// shows over the whole file written.

#include "x_journey.h"

#include "../common/simulated_system.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "app/frmDisplay.h"
#include "core/paths.h"
#include "core/wait.h"
#include "maintenance/frmProgram.h"
#include "maintenance/frmTrace.h"
#include "print/frmPrint.h"
#include "printdoc/print_control.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "simulator.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kOptionMenu = 2;
constexpr int kFileUpload = 1;
constexpr int kWindowMenu = 3;
constexpr int kDisplaySetup = 0;
constexpr int kNamesSheet = 104;
constexpr int kListPage = 0;
constexpr int kPageSetupItem = 2;
constexpr int kPrintItem = 0;
const QString kSystemPasscode = QStringLiteral("4321");

class ToolWindowPromptsJourney;

// A prompt as it showed, and how it is answered.
struct Prompted {
    std::string kind;   // the class of the prompt
    QString text;       // a box's text
};

struct ToolWindowCase {
    const char* name;
    // The program started as the window needs, the window shown in front and handed to `then`
    // (null when it did not come): a modal window runs its loop meanwhile.
    std::function<void(ToolWindowPromptsJourney&, const std::function<void(QWidget*)>& then)> open;
    // The window's command that asks its prompt.
    std::function<void(ToolWindowPromptsJourney&, QWidget& window)> command;
    // The keys that answer a prompt once it is active on the screen.
    std::function<void(ToolWindowPromptsJourney&, QWidget& prompt)> answer;
    int prompts;   // how many the command asks
};

void PrintTo(const ToolWindowCase& c, std::ostream* out)
{
    *out << c.name;
}

class ToolWindowPromptsJourney : public XJourneyTest, public ::testing::WithParamInterface<ToolWindowCase> {
public:
    using XJourneyTest::clickAt;
    using XJourneyTest::key;
    using XJourneyTest::typeIntoFileDialog;
    using XJourneyTest::typeText;
    using XJourneyTest::waitUntil;
    using XJourneyTest::whereTheKeysGo;

    void TearDown() override
    {
        printdoc::SetPrinterDialog({});
        delete ProgramWindow();
        delete TraceWindow();
        EndLink();
        XJourneyTest::TearDown();
        sim_.reset();
    }

    // The simulated system with two stored program files, the link pointed at it over the LAN.
    void startWithTheSystem(bool onLine)
    {
        timing::setScale(1.0);
        sim_ = MakeSimulator(pathOf("simulator.db"));
        if (onLine)
            LoadProgramTemplate(*sim_);
        sim_->programFiles().files = {{"CV100V27.PGM", 1024, "V2.70 2026.03.01"}};
        if (!sim_->start())
            throw std::runtime_error("the simulated system did not start");
        window_ = &start();
        PointLinkAt(*sim_, *window_, kLinkLan);
        if (onLine)
            goOnLineByMenu(kSystemPasscode);
        if (!waitUntil([&] { return isActiveOnScreen(*window_) && !QApplication::activeModalWidget(); }))
            throw std::runtime_error("the main window is not active: " + whereTheKeysGo());
    }

    // Option / File Upload off-line: the program-file window with its passcode page in front.
    frmProgram* programWindowAskingThePasscode()
    {
        startWithTheSystem(false);
        chooseByMnemonics(kOptionMenu, window_->mnuOption[kFileUpload]);
        if (!waitUntil([this] { return ProgramWindow() && isShownInFront(*ProgramWindow()); }))
            return nullptr;
        frmProgram* window = ProgramWindow();
        return waitUntil([window] { return window->txtPWD->hasFocus(); }) ? window : nullptr;
    }

    // The same with the system's passcode typed: its list page in front.
    frmProgram* programWindowListing()
    {
        frmProgram* window = programWindowAskingThePasscode();
        if (!window)
            return nullptr;
        typeText(kSystemPasscode);
        key(xkey::kReturn);
        const bool listed = waitUntil([this, window] {
            return window->sstProgram->currentIndex() == kListPage && window->isVisible() && isShownInFront(*window);
        });
        return listed ? window : nullptr;
    }

    // A file in the program's folder of program files, which its Open dialog shows first.
    static void placeProgramFile(const QString& name)
    {
        QDir(programDir()).mkpath(QStringLiteral("Program"));
        QFile file(programDir() + QStringLiteral("/Program/") + name);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(64, 'x'));
    }

    // On-line, the tree node of MMC 990 and Return: the dump window in front.
    frmTrace* dumpWindow()
    {
        startWithTheSystem(true);
        typeReturnOnTreeNode(990);
        if (!waitUntil([this] { return TraceWindow() && isShownInFront(*TraceWindow()); }))
            return nullptr;
        return TraceWindow();
    }

    // A sheet's Print command (Ctrl+P): its print window in front.
    frmPrint* printWindow()
    {
        startOnXFixture();
        frmChild* sheet = openSheetWithReturn(kNamesSheet);
        if (!sheet)
            return nullptr;
        key('p', {xkey::kControl});
        if (!waitUntil([this] { return PrintWindow() && isShownInFront(*PrintWindow()); }))
            return nullptr;
        return PrintWindow();
    }

    // The print window's menu opened with a click on its title, `item` clicked in it.
    void choosePrintMenuItem(frmPrint& window, int item)
    {
        QMenuBar& bar = *window.menuBar();
        clickAt(&bar, bar.actionGeometry(window.mnuPrint->menuAction()).center());
        if (!waitUntil([&] { return window.mnuPrint->isVisible(); }))
            throw std::runtime_error("the print window's menu did not open: " + whereTheKeysGo());
        clickAt(window.mnuPrint, window.mnuPrint->actionGeometry(window.mnuPrint1[std::size_t(item)]).center());
    }

    // Window / Display Setup: its window in front, handed to `then`, and closed after it.
    void displaySetup(const std::function<void(QWidget*)>& then)
    {
        startOnXFixture();
        const auto shown = [] { return static_cast<QWidget*>(qobject_cast<frmDisplay*>(QApplication::activeModalWidget())); };
        whenWindowActive(shown, [this, shown, &then] {
            QPointer<QWidget> window = waitUntil([&] { return shown() && isShownInFront(*shown()); }) ? shown() : nullptr;
            then(window);
            if (window)
                static_cast<QDialog*>(window.data())->done(QDialog::Rejected);
        });
        chooseByMnemonics(kWindowMenu, window_->mnuWindow[kDisplaySetup]);
        if (!waitUntil([] { return !QApplication::activeModalWidget(); }))
            ADD_FAILURE() << "Display Setup stayed: " << modalState();
    }

    // Each prompt of the window's command answered by its keys; the window then in front again.
    void answerThePromptsOf(const ToolWindowCase& c, QWidget* shown);

    // Shown, drawn, holding the keys, and not behind another window where it shows.
    bool isShownInFront(QWidget& window) { return isActiveOnScreen(window) && onTopAt(&window, window.rect().center()); }

    std::unique_ptr<sim::Simulator> sim_;
};

const ToolWindowCase kCases[] = {
    {"ProgramFileWrongPasscodeBox", [](ToolWindowPromptsJourney& j, const auto& then) { then(j.programWindowAskingThePasscode()); },
     [](ToolWindowPromptsJourney& j, QWidget&) {
         j.typeText(QStringLiteral("1234"));
         j.key(xkey::kReturn);
     },
     [](ToolWindowPromptsJourney& j, QWidget&) { j.key(xkey::kReturn); }, 1},
    {"ProgramFileOpenDialog", [](ToolWindowPromptsJourney& j, const auto& then) { then(j.programWindowListing()); },
     [](ToolWindowPromptsJourney& j, QWidget& window) {
         QPushButton* open = static_cast<frmProgram&>(window).cmdOpen;
         j.clickAt(open, open->rect().center());
     },
     [](ToolWindowPromptsJourney& j, QWidget&) { j.key(xkey::kEscape); }, 1},
    {"ProgramFileNameBox",
     [](ToolWindowPromptsJourney& j, const auto& then) {
         ToolWindowPromptsJourney::placeProgramFile(QStringLiteral("notpgm.pgm"));
         then(j.programWindowListing());
     },
     [](ToolWindowPromptsJourney& j, QWidget& window) {
         QPushButton* open = static_cast<frmProgram&>(window).cmdOpen;
         j.clickAt(open, open->rect().center());
     },
     [](ToolWindowPromptsJourney& j, QWidget& prompt) {
         if (auto* files = qobject_cast<QFileDialog*>(&prompt))
             j.typeIntoFileDialog(*files, QStringLiteral("notpgm.pgm"));
         else
             j.key(xkey::kReturn);
     },
     2},
    {"DumpWindowMissingAddressBox", [](ToolWindowPromptsJourney& j, const auto& then) { then(j.dumpWindow()); },
     [](ToolWindowPromptsJourney& j, QWidget& window) {
         QPushButton* startButton = static_cast<frmTrace&>(window).Command1[0];
         j.clickAt(startButton, startButton->rect().center());
     },
     [](ToolWindowPromptsJourney& j, QWidget&) { j.key(xkey::kReturn); }, 1},
    {"DumpWindowPageRequest", [](ToolWindowPromptsJourney& j, const auto& then) { then(j.dumpWindow()); },
     [](ToolWindowPromptsJourney& j, QWidget& window) {
         auto& dump = static_cast<frmTrace&>(window);
         j.clickAt(dump.txtAddr, dump.txtAddr->rect().center());
         j.typeText(QStringLiteral("3b80"));
         j.clickAt(dump.Command1[0], dump.Command1[0]->rect().center());
         j.waitUntil([&dump] { return dump.grdTrace->rowCount() > 0; });
     },
     [](ToolWindowPromptsJourney&, QWidget&) {}, 0},
    {"PrintWindowPageSetup", [](ToolWindowPromptsJourney& j, const auto& then) { then(j.printWindow()); },
     [](ToolWindowPromptsJourney& j, QWidget& window) {
         j.choosePrintMenuItem(static_cast<frmPrint&>(window), kPageSetupItem);
     },
     [](ToolWindowPromptsJourney& j, QWidget&) { j.key(xkey::kEscape); }, 1},
    {"PrintWindowRefusedFileBox",
     [](ToolWindowPromptsJourney& j, const auto& then) {
         // The printer dialog chose to print into the open file, which no printout replaces.
         printdoc::SetPrinterDialog([](QPrinter& printer, QWidget*) {
             printer.setOutputFileName(gsDbPath);
             return true;
         });
         then(j.printWindow());
     },
     [](ToolWindowPromptsJourney& j, QWidget& window) {
         j.choosePrintMenuItem(static_cast<frmPrint&>(window), kPrintItem);
     },
     [](ToolWindowPromptsJourney& j, QWidget&) { j.key(xkey::kReturn); }, 1},
    {"DisplaySetupColourDialog", [](ToolWindowPromptsJourney& j, const auto& then) { j.displaySetup(then); },
     [](ToolWindowPromptsJourney& j, QWidget& window) {
         QPushButton* back = static_cast<frmDisplay&>(window).cmdColor[0];
         j.clickAt(back, back->rect().center());
     },
     [](ToolWindowPromptsJourney& j, QWidget&) { j.key(xkey::kEscape); }, 1},
};

void ToolWindowPromptsJourney::answerThePromptsOf(const ToolWindowCase& c, QWidget* shown)
{
    const QPointer<QWidget> window = shown;
    ASSERT_TRUE(window) << "the window did not come in front: " << whereTheKeysGo();
    screenshotOfScreen(QStringLiteral("%1_before").arg(QLatin1String(c.name)));

    // Each prompt is answered once the window manager made it active: its keys run from a timer,
    // as the prompt's own loop runs inside the command.
    std::vector<Prompted> prompted;
    QTimer steps;
    steps.setInterval(1);
    QObject::connect(&steps, &QTimer::timeout, [&] {
        QWidget* prompt = QApplication::activeModalWidget();
        if (!prompt || prompt == window || prompt == ProgressWindow() || prompt->property("answered").toBool()
            || !isActiveOnScreen(*prompt))
            return;
        prompt->setProperty("answered", true);
        const auto* box = qobject_cast<QMessageBox*>(prompt);
        prompted.push_back({prompt->metaObject()->className(), box ? box->text() : QString()});
        screenshotOfScreen(QStringLiteral("%1_prompt%2").arg(QLatin1String(c.name)).arg(prompted.size()));
        QTimer::singleShot(0, qApp, [this, &c, asked = QPointer<QWidget>(prompt)] {
            if (asked)
                c.answer(*this, *asked);
        });
    });
    steps.start();
    c.command(*this, *window);
    const bool answered = waitUntil([&] {
        QWidget* modal = QApplication::activeModalWidget();
        return int(prompted.size()) >= c.prompts && (!modal || modal == window);
    });
    steps.stop();
    std::string asked;
    for (const Prompted& p : prompted)
        asked += " " + p.kind + " '" + p.text.toStdString() + "'";
    ASSERT_TRUE(answered) << "the prompts did not come or stayed up; answered:" << asked << "; " << modalState();
    ASSERT_TRUE(window) << "the window closed";
    EXPECT_EQ(int(prompted.size()), c.prompts) << asked;
    EXPECT_TRUE(waitUntil([&] { return window && isShownInFront(*window); }))
        << "the window is not in front with the keys after its prompt: " << whereTheKeysGo() << "; "
        << whatIsOnTopAt(window, window->rect().center()) << "; answered:" << asked;
    screenshotOfScreen(QStringLiteral("%1_after").arg(QLatin1String(c.name)));
}

TEST_P(ToolWindowPromptsJourney, TheWindowIsInFrontWithTheKeysAfterItsPrompt)
{
    const ToolWindowCase& c = GetParam();
    bool reached = false;
    c.open(*this, [&](QWidget* window) {
        reached = true;
        answerThePromptsOf(c, window);
    });
    EXPECT_TRUE(reached) << "the window's journey did not run";
}

// The upload of a chosen file: the box that says the file is written shows over the progress
// window's full bar and the whole file counted as written, whatever count the system's last
// report carries.
TEST_F(ToolWindowPromptsJourney, TheWrittenFileShowsWhole)
{
    const QString name = QStringLiteral("cv100a.pgm");
    placeProgramFile(name);
    frmProgram* window = programWindowListing();
    ASSERT_NE(window, nullptr) << whereTheKeysGo();
    QString line;
    int barValue = -1;
    int barMaximum = 0;
    std::vector<QString> boxes;
    QTimer steps;
    steps.setInterval(1);
    QObject::connect(&steps, &QTimer::timeout, [&] {
        QWidget* prompt = QApplication::activeModalWidget();
        if (!prompt || prompt == ProgressWindow() || prompt->property("answered").toBool() || !isActiveOnScreen(*prompt))
            return;
        prompt->setProperty("answered", true);
        if (auto* files = qobject_cast<QFileDialog*>(prompt)) {
            QTimer::singleShot(0, qApp, [this, files, name] { typeIntoFileDialog(*files, name); });
            return;
        }
        if (const auto* box = qobject_cast<QMessageBox*>(prompt))
            boxes.push_back(box->text());
        if (frmDispMsg* progress = ProgressWindow()) {
            line = progress->lblDispMsg[0]->text().trimmed();
            barValue = progress->prgLoad->value();
            barMaximum = progress->prgLoad->maximum();
        }
        screenshotOfScreen(QStringLiteral("program_file_written"));
        QTimer::singleShot(0, qApp, [this] { key(xkey::kReturn); });
    });
    steps.start();
    clickAt(window->cmdOpen, window->cmdOpen->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !window->lblPath->text().isEmpty() && !QApplication::activeModalWidget(); }))
        << "the file was not taken: " << whereTheKeysGo();
    ASSERT_TRUE(waitUntil([&] { return isShownInFront(*window); }))
        << "the window is not in front after its Open dialog: " << whereTheKeysGo();
    clickAt(window->cmdUpload, window->cmdUpload->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !boxes.empty() && !QApplication::activeModalWidget() && !ProgressWindow(); }))
        << "the upload did not end with its box: " << modalState();
    steps.stop();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), LoadTitleString(2159));
    EXPECT_EQ(line, LoadTitleString(9172) + QStringLiteral("    [64/64]")) << "the line under the box";
    EXPECT_EQ(barValue, barMaximum) << "the bar under the box";
}

std::string nameOf(const ::testing::TestParamInfo<ToolWindowCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, ToolWindowPromptsJourney, ::testing::ValuesIn(kCases), nameOf);

} // namespace
