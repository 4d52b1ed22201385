// The progress window while a request waits on the system, typed through the X server: Escape
// leaves it up (the request has no Cancel), nothing behind it takes a click, and a silent wait
// ends with its box and no sheet window; the sheet that opens after the wait takes the keys only
// when the technician stayed in the program.

#include "x_journey.h"

#include "../common/simulated_system.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "core/paths.h"
#include "core/wait.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kForwardMsg = 3;   // the one request of MMC 102
constexpr int kEntryListMsg = 164;   // the one request of MMC 707
constexpr int kFirstEntryRow = 1;
constexpr int kNameCol = 1;

// Notes each Escape the progress window receives, and whether the window still showed right
// after it was handled.
class EscapeWatch : public QObject {
public:
    EscapeWatch() { qApp->installEventFilter(this); }
    ~EscapeWatch() override { qApp->removeEventFilter(this); }
    bool typed = false;
    int escapes = 0;
    bool upAfterEscape = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const frmDispMsg* progress = ProgressWindow();
        if (progress && watched == progress && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            QTimer::singleShot(0, this, [this] {
                upAfterEscape = ProgressWindow() != nullptr;
                ++escapes;
            });
        }
        return false;
    }
};

class ProgressJourney : public XJourneyTest {
protected:
    void SetUp() override
    {
        XJourneyTest::SetUp();
        if (IsSkipped())
            return;
        timing::setScale(1.0);   // the request's full wait: time for the keys and clicks inside it
        sim_ = MakeSimulator(pathOf("simulator.db"));
        LoadProgramTemplate(*sim_);
        ASSERT_TRUE(sim_->start());
        window_ = &start();
        PointLinkAt(*sim_, *window_, kLinkLan);
        goOnLineByMenu("4321");
        ASSERT_TRUE(waitUntil([] { return gbOnLine == -1 && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(*window_); }))
            << whereTheKeysGo();
    }

    void TearDown() override
    {
        EndLink();
        XJourneyTest::TearDown();
        sim_.reset();
    }

    // MMC 707 opened with Return while the system holds its answer: `during` runs once the
    // progress window has the keys, and the answer goes once `letGo` holds. The sheet window once it
    // opened and nothing modal is up, or null.
    frmChild* openWithTheAnswerHeld(const std::function<void()>& during, const std::function<bool()>& letGo)
    {
        sim_->script().add(kEntryListMsg, sim::Outcome::Held);
        QTreeWidget& tree = *window_->tvTreeView;
        QTreeWidgetItem* node = treeNodeOf(*window_, 707);
        if (!node)
            return nullptr;
        node->parent()->setExpanded(true);
        tree.scrollToItem(node);
        clickAt(tree.viewport(), tree.visualItemRect(node).center());
        if (!waitUntil([&] { return tree.currentItem() == node && tree.hasFocus(); }))
            return nullptr;
        bool acted = false;
        bool released = false;
        QTimer steps;
        steps.setInterval(1);
        QObject::connect(&steps, &QTimer::timeout, [&] {
            // A box ends the journey: its text goes to the failure's message.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxText_ = box->text();
                box->reject();
            } else if (!acted && ProgressWindow() && x_->focusedWindow() == std::uint32_t(ProgressWindow()->winId())) {
                acted = true;
                during();
            } else if (acted && !released && letGo()) {
                released = true;
                sim_->releaseHeldAnswers();
            } else if (acted && !released) {
                // The progress window's own activation, late on a busy machine, came after the
                // click: as a technician would, the click is made again.
                during();
            }
        });
        steps.start();
        key(xkey::kReturn);
        const bool opened = waitUntil([&] {
            return released && ActiveSheetWindow() && !ProgressWindow() && !QApplication::activeModalWidget();
        });
        return opened ? ActiveSheetWindow() : nullptr;
    }

    std::unique_ptr<sim::Simulator> sim_;
    QString boxText_;   // of a box that came while a sheet opened
};

TEST_F(ProgressJourney, EscapeLeavesTheWaitUpAndNothingBehindItTakesAClick)
{
    sim_->script().add(kForwardMsg, sim::Outcome::Silence);
    QTreeWidget& tree = *window_->tvTreeView;
    QTreeWidgetItem* forward = treeNodeOf(*window_, 102);
    QTreeWidgetItem* names = treeNodeOf(*window_, 104);
    ASSERT_TRUE(forward && names);
    forward->parent()->setExpanded(true);
    names->parent()->setExpanded(true);
    tree.scrollToItem(names);
    tree.scrollToItem(forward);
    clickAt(tree.viewport(), tree.visualItemRect(forward).center());
    ASSERT_TRUE(waitUntil([&] { return tree.currentItem() == forward && tree.hasFocus(); }));
    // The request waits inside Return's handling: what the technician does meanwhile runs from
    // timers, each step once the screen shows what it needs.
    EscapeWatch watch;
    bool clickedBehind = false;
    QTimer steps;
    steps.setInterval(1);
    int boxes = 0;
    QString boxText;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        // Every box is answered with Return once it is active: the wait ends on the silence.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && isActiveOnScreen(*box)) {
            if (box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            boxText = box->text();
            ++boxes;
            key(xkey::kReturn);
        } else if (watch.escapes > 0 && !clickedBehind) {
            clickedBehind = true;
            clickAt(tree.viewport(), tree.visualItemRect(names).center(), 2);
        } else if (!watch.typed && ProgressWindow() && ProgressWindow()->isActiveWindow()) {
            watch.typed = true;
            key(xkey::kEscape);
        }
    });
    steps.start();
    key(xkey::kReturn);
    ASSERT_TRUE(waitUntil([&] { return boxes > 0 && !QApplication::activeModalWidget() && !ProgressWindow(); }))
        << "the silent request did not end with a box";
    steps.stop();
    EXPECT_EQ(boxes, 1);
    EXPECT_GT(watch.escapes, 0) << "Escape did not reach the progress window";
    EXPECT_TRUE(watch.upAfterEscape) << "Escape closed the progress window while its request waited";
    EXPECT_TRUE(clickedBehind);
    EXPECT_FALSE(boxText.isEmpty());
    EXPECT_TRUE(OpenSheetWindows().empty()) << "a sheet window opened inside the wait or after its failure";
    EXPECT_EQ(gnOpenSheets, 0);
}

// The technician stays in the program: the sheet takes the keys once it shows.
TEST_F(ProgressJourney, TheSheetThatOpensAfterTheWaitTakesTheKeys)
{
    frmChild* sheet = openWithTheAnswerHeld([] {}, [] { return true; });
    ASSERT_NE(sheet, nullptr) << "the sheet did not open once the answer came; box: " << boxText_.toStdString();
    ASSERT_TRUE(waitUntilShownOnScreen(sheet));
    EXPECT_TRUE(typeIntoCellByKeys(*sheet, kFirstEntryRow, kNameCol, "Hall"))
        << "the keys after the wait did not reach the sheet: " << whereTheKeysGo();
}

// An answer that comes at once: the progress window goes before the window manager may have
// handled its activation, and the sheet takes the keys all the same.
TEST_F(ProgressJourney, TheSheetThatOpensAtOnceTakesTheKeys)
{
    frmChild* sheet = openSheetWithReturn(707);
    ASSERT_NE(sheet, nullptr) << "the sheet did not show with the keys: " << whereTheKeysGo();
    EXPECT_TRUE(typeIntoCellByKeys(*sheet, kFirstEntryRow, kNameCol, "Hall"))
        << "the keys after the answer did not reach the sheet: " << whereTheKeysGo();
}

// The technician goes to another program's window during the wait: it keeps the activation when
// the sheet opens (shown maximized all the same), and what is typed for it goes there, not into
// the sheet.
TEST_F(ProgressJourney, AnotherProgramsWindowClickedDuringTheWaitKeepsTheKeys)
{
    OtherProgramWindow other;
    // The click comes once the window manager has handled the progress window's own requests
    // for the activation: a technician's click does not race them.
    bool settled = false;
    frmChild* sheet = openWithTheAnswerHeld(
        [&] {
            settled = other.waitForTheWindowManager();
            clickOnScreen(other.centreOnScreen());
        },
        [&] { return x_->focusedWindow() == other.id(); });
    ASSERT_TRUE(settled) << "the window manager did not answer";
    ASSERT_NE(sheet, nullptr) << "the sheet did not open once the answer came; box: " << boxText_.toStdString();
    ASSERT_TRUE(other.waitForTheWindowManager()) << "the window manager did not answer";
    ASSERT_EQ(x_->focusedWindow(), other.id()) << "the program took the activation back as the sheet opened: " << whereTheKeysGo();
    EXPECT_TRUE(sheet->isVisible() && sheet->parentWidget()->isMaximized()) << "the sheet opened unseen or not maximized";
    const int before = other.keysReceived();
    key(xkey::kReturn);
    typeText(QStringLiteral("59"));
    EXPECT_TRUE(waitUntil([&] { return other.keysReceived() >= before + 3; }))
        << "the keys typed for the other program did not reach it";
    EXPECT_EQ(cellEditor(*sheet), nullptr);
    EXPECT_EQ(sheet->Modified(), 0) << "the sheet took keys typed for another program";
}

} // namespace
