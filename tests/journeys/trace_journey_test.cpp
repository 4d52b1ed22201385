// The memory and trace dump window as a technician uses it on-line: opened from the tree,
// pages asked for with Start, Previous and Next against the simulated system over the LAN and
// the serial line, shown in the grid and appended to the dump file.

#include "journey.h"

#include "../common/prompt_matchers.h"
#include "../common/simulated_system.h"
#include "../common/unanswered_pipe.h"
#include "../common/waits_beyond_load.h"
#include "../common/whole_file_faults.h"

#include "app/derEdevud.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/wait.h"
#include "link/link_controller.h"
#include "dump_memory.h"
#include "maintenance/frmTrace.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace {

// Runs the dump window against a simulator that answers each page request with predictable bytes,
// so that grid, request and dump file can all be compared with computed values. A test goes
// on-line first, opens the window from the tree, pushes its buttons and then reads the last
// request from the simulator, the cells from the grid and the last heading from the file. The
// fixture owns the simulator and ends the window and the link before it. One page is 400 hex
// bytes, and the address moves by that much with Next and Previous.
constexpr int kDumpMessage = 237;
// The line above and below each heading in the dump file, 91 bytes long with its line end.
const QByteArray kRule = QByteArray(89, '-') + "\r\n";

class TraceDumpJourney : public JourneyTest {
protected:
    // The simulator is only made here. It starts in goOnLine, so that a test can still write
    // settings or prepare files before the program runs.
    void SetUp() override
    {
        JourneyTest::SetUp();
        timing::setScale(0.1);
        sim_ = MakeSimulator(pathOf("simulator.db"));
    }

    // The order matters: the window goes first because it works on the link, then the link ends,
    // and the simulator goes last so that it outlives whatever still talks to it. Where a test has
    // closed the window already, the pointer is null and the delete does nothing.
    void TearDown() override
    {
        delete TraceWindow();
        EndLink();
        JourneyTest::TearDown();
        sim_.reset();
    }

    // The program on-line with the simulated system over this link kind. No case here ends by a
    // time-out: the link's waits last beyond any load.
    void goOnLine(std::uint8_t linkKind)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE. The simulator must be running before the link is
        // pointed at it, and the long waits must be set before the menu connects, so that they
        // cover the connection too.
        ASSERT_TRUE(sim_->start());
        window_ = &start();
        PointLinkAt(*sim_, *window_, linkKind);
        WaitsBeyondAnyLoad(*window_->lnkController);
        goOnLineByMenu("4321");
        // The flag is -1 on-line and 0 off-line.
        ASSERT_EQ(gbOnLine, -1);
    }

    // The window of MMC 990, opened by a double click on its tree node.
    frmTrace& openTraceWindow()
    {
        doubleClickTreeNode(990);
        frmTrace* window = TraceWindow();
        // An exception is thrown because ASSERT cannot be used in a function that returns a value.
        // Going on without a window would mean dereferencing a null pointer.
        if (!window || !window->isVisible())
            throw std::runtime_error("the double click on MMC 990 opened no dump window");
        // Keys go to the active window, so typing must wait until this one is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 60000));
        return *window;
    }

    static void push(QAbstractButton* button) { click(button, button->rect().center()); }

    // The address box cleared with Backspace and the address typed.
    static void typeAddress(frmTrace& window, const QString& address)
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
        click(window.txtAddr, window.txtAddr->rect().center());
        // The click may put the cursor in the middle of the text. Without End, Backspace would
        // stop at the start with text left behind it, and the loop would not finish.
        press(Qt::Key_End);
        while (!window.txtAddr->text().isEmpty())
            press(Qt::Key_Backspace);
        type(address);
    }

    // The data of the last dump request the system received.
    QByteArray lastRequestData() const
    {
        // Searches from the newest message back and passes over other kinds. With no dump request
        // at all the result is empty.
        for (auto message = sim_->received().rbegin(); message != sim_->received().rend(); ++message) {
            if (message->msgId == kDumpMessage)
                return message->data;
        }
        return {};
    }

    static QByteArray dumpFile(const frmTrace& window)
    {
        QFile file(window.lblFile->text());
        // The text for a file that does not open keeps a missing file apart from an empty one,
        // which some tests expect.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    // The address line of the last block in the dump file.
    static QByteArray lastBlockHeading(const frmTrace& window)
    {
        const QList<QByteArray> lines = dumpFile(window).split('\n');
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            // Lines end in CR and LF. The split takes the LF and chopped(1) the CR, but the blank
            // after the tilde stays, so the expected headings end in a blank too.
            if (line->contains(" Dump : "))
                return line->chopped(1);
        }
        return {};
    }

    static QString cellOf(const frmTrace& window, int row, int col)
    {
        const QTableWidgetItem* item = window.grdTrace->item(row, col);
        // A cell without an item gives a text of its own, so it cannot pass for a blank cell.
        return item ? item->text() : QStringLiteral("(empty)");
    }

    static QString byteText(std::uint32_t address)
    {
        // Two upper-case hex digits with a leading zero, as the grid shows them: a byte of 10
        // becomes 0A.
        return QStringLiteral("%1").arg(sim::MemoryByte(address), 2, 16, QLatin1Char('0')).toUpper();
    }

    std::unique_ptr<sim::Simulator> sim_;
};

// Gives the same fixture the link kind as a parameter, so its tests run once over the LAN and once
// over the serial line.
class TraceDumpOverEachLink : public TraceDumpJourney, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(TraceDumpOverEachLink, MemoryAndTracePagesReachTheGridAndTheFile)
{
    const QString link = GetParam() == kLinkLan ? "lan" : "serial";
    ASSERT_NO_FATAL_FAILURE(goOnLine(GetParam()));
    frmTrace& window = openTraceWindow();
    EXPECT_EQ(window.windowTitle(), "Memory or Trace Dump");
    EXPECT_EQ(window.lblFile->text(), programDir() + "/DumpData_100D.txt");
    EXPECT_EQ(window.lblFile->toolTip(), window.lblFile->text());
    EXPECT_TRUE(QFile::exists(window.lblFile->text()));
    EXPECT_TRUE(window.optDump[0]->isChecked());
    EXPECT_FALSE(window.Command1[frmTrace::kPrevious]->isEnabled());
    EXPECT_FALSE(window.Command1[frmTrace::kNext]->isEnabled());
    EXPECT_EQ(window.grdTrace->rowCount(), 0);

    // Only the first six characters of the address travel; the page starts at their 00.
    typeAddress(window, "3B80");
    push(window.Command1[frmTrace::kStart]);
    EXPECT_EQ(lastRequestData(), QByteArray("00003B"));
    // A page has 64 rows of 16 bytes, 400 hex in all. The last row therefore starts at 3B00 + 3F0
    // = 3EF0.
    ASSERT_EQ(window.grdTrace->rowCount(), 64);
    EXPECT_EQ(cellOf(window, 0, 0), "00003B00");
    EXPECT_EQ(cellOf(window, 1, 0), "00003B10");
    EXPECT_EQ(cellOf(window, 0, 1), byteText(0x3B00));
    // Column 0 holds the address and columns 1 to 16 the bytes, so column 16 of the row at 3B10 is
    // the byte at 3B1F.
    EXPECT_EQ(cellOf(window, 1, 16), byteText(0x3B1F));
    EXPECT_EQ(cellOf(window, 63, 0), "00003EF0");
    QByteArray firstLine = "00003B00 :";
    for (std::uint32_t b = 0; b < 16; ++b)
        firstLine += ' ' + byteText(0x3B00 + b).toLatin1();
    // Compares just the start of the file: two rules, the heading of 27 bytes with its line end,
    // and the first data line with its own. The heading names the typed address 3B80, although the
    // data starts at 3B00.
    EXPECT_EQ(dumpFile(window).left(2 * kRule.size() + 27 + firstLine.size() + 2),
              kRule + "Memory Dump : 00003B80 ~ \r\n" + kRule + firstLine + "\r\n");
    EXPECT_TRUE(window.Command1[frmTrace::kNext]->isEnabled());
    // Previous stays off after Start even though memory lies below this page. It comes on after
    // Next, as the trace pages below show.
    EXPECT_FALSE(window.Command1[frmTrace::kPrevious]->isEnabled());
    screenshot(&window, "frmTrace-memory-" + link);

    // A trace dump starts at the trace area whatever the box holds.
    push(window.optDump[1]);
    push(window.Command1[frmTrace::kStart]);
    EXPECT_EQ(lastRequestData(), QByteArray("050F00"));
    EXPECT_EQ(lastBlockHeading(window), "Trace Dump : 050F0000 ~ ");
    EXPECT_EQ(cellOf(window, 0, 0), "050F0000");
    EXPECT_EQ(cellOf(window, 1, 0), "050F0010");
    push(window.Command1[frmTrace::kNext]);
    EXPECT_EQ(lastRequestData(), QByteArray("050F04"));
    EXPECT_EQ(cellOf(window, 0, 0), "050F0400");
    EXPECT_TRUE(window.Command1[frmTrace::kPrevious]->isEnabled());
    push(window.Command1[frmTrace::kPrevious]);
    EXPECT_EQ(lastBlockHeading(window), "Trace Dump : 050F0000 ~ ");
    EXPECT_FALSE(window.Command1[frmTrace::kPrevious]->isEnabled());
    // Each page is appended, also one shown before: one memory block and three trace blocks, from
    // Start, Next and Previous.
    EXPECT_EQ(dumpFile(window).count("Dump : "), 4);
    screenshot(&window, "frmTrace-trace-" + link);
}

// Another PC answers a page's request: its box tells it, the window closes with the session it
// worked on, and no idle timer runs off-line.
TEST_P(TraceDumpOverEachLink, AnotherPcAnsweringARequestClosesTheWindowWithTheSession)
{
    ASSERT_NO_FATAL_FAILURE(goOnLine(GetParam()));
    // The window may be deleted while the test still holds it. QPointer then turns null, where a
    // plain pointer would dangle.
    const QPointer<frmTrace> window = &openTraceWindow();
    typeAddress(*window, "2000");
    // The outcome is set before the push, so that the next dump request meets it.
    sim_->script().add(kDumpMessage, sim::Outcome::OtherUser);
    dialogs::Script user;
    user.answer(dialogs::OK);
    push(window->Command1[frmTrace::kStart]);
    // Waits for both signs, since the box and the end of the session need not come at the same
    // moment.
    ASSERT_TRUE(QTest::qWaitFor([&user] { return gbOnLine == 0 && !user.prompts().empty(); }, 20000));
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text, text(9873) + " (192.168.0.15)");
    EXPECT_EQ(user.prompts()[0].title, text(2024));
    EXPECT_EQ(gbOnLine, 0);
    // Hidden counts as closed, because a closed window can exist until its deferred deletion runs.
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the dump window stayed open off-line";
    EXPECT_FALSE(window_->lnkController->tmrLockOut.enabled()) << "an idle timer runs off-line";
    EXPECT_FALSE(window_->lnkController->tmrAlive.enabled());
}

// The names become part of the test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Links, TraceDumpOverEachLink, ::testing::Values(kLinkLan, kLinkSerial),
                         [](const auto& info) { return info.param == kLinkLan ? "Lan" : "Serial"; });

// One run of the window: the mode, the address typed, the buttons pushed in order, and then the
// heading of the last block in the file and the state of the two paging buttons.
struct PagingCase {
    const char* name;
    bool trace;
    const char* typed;
    std::vector<int> commands;
    const char* lastHeading;
    bool previousOn;
    bool nextOn;
};

TEST_F(TraceDumpJourney, PagingStopsAtTheBoundsOfEachMode)
{
    using C = frmTrace::Command;
    // Going back stops at 0: from 100, Next leads to 500, Previous to 100, and a further Previous
    // to 0 instead of below it. Going on stops at 08007C00, reached from 08007400 in two steps,
    // where Next is off. An address beyond that, 10000000, does not move with Next. In trace mode
    // the typed address is ignored: 050F0000, 0400, 0800 and back to 0400.
    const PagingCase cases[] = {
        {"memory back from 00000400", false, "0", {C::kStart, C::kNext, C::kPrevious}, "Memory Dump : 00000000 ~ ",
         false, true},
        {"memory back from 00000100", false, "100", {C::kStart, C::kNext, C::kPrevious, C::kPrevious},
         "Memory Dump : 00000000 ~ ", false, true},
        {"memory on from 10000000 stays", false, "10000000", {C::kStart, C::kNext}, "Memory Dump : 10000000 ~ ", true, false},
        {"up to the last page", false, "08007400", {C::kStart, C::kNext, C::kNext}, "Memory Dump : 08007C00 ~ ", true, false},
        {"lower case pages as upper case", false, "3b80", {C::kStart, C::kNext}, "Memory Dump : 00003F80 ~ ", true, true},
        {"trace back to its start", true, "12345678", {C::kStart, C::kNext, C::kNext, C::kPrevious},
         "Trace Dump : 050F0400 ~ ", true, true},
    };
    ASSERT_NO_FATAL_FAILURE(goOnLine(kLinkLan));
    for (const PagingCase& test : cases) {
        SCOPED_TRACE(test.name);
        frmTrace& window = openTraceWindow();
        if (test.trace)
            push(window.optDump[1]);
        typeAddress(window, test.typed);
        for (int command : test.commands)
            push(window.Command1[command]);
        EXPECT_EQ(lastBlockHeading(window), test.lastHeading);
        EXPECT_EQ(window.Command1[C::kPrevious]->isEnabled(), test.previousOn);
        EXPECT_EQ(window.Command1[C::kNext]->isEnabled(), test.nextOn);
        push(window.Command1[C::kClose]);
        // Qt deletes such a window only when control returns to the event loop, so the test sends
        // the pending deletion itself. Otherwise the old window could still be found when the next
        // case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(TraceWindow(), nullptr);
    }
}

// In another language the window shows its own words and works as in English; the dump file
// keeps the headings other tools read.
TEST_F(TraceDumpJourney, TheWindowWorksInTheLanguageShown)
{
    // The language is written before goOnLine, which starts the program.
    writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=10\n"));
    ASSERT_NO_FATAL_FAILURE(goOnLine(kLinkLan));
    frmTrace& window = openTraceWindow();
    EXPECT_EQ(window.windowTitle(), text(9585));
    EXPECT_EQ(window.optDump[1]->text(), text(9587));
    EXPECT_EQ(window.Command1[frmTrace::kNext]->text(), text(9589));
    EXPECT_EQ(window.Command1[frmTrace::kClose]->text(), text(102));
    typeAddress(window, "3B80");
    push(window.Command1[frmTrace::kStart]);
    EXPECT_EQ(lastRequestData(), QByteArray("00003B"));
    EXPECT_EQ(window.grdTrace->horizontalHeaderItem(0)->text(), text(9592));
    EXPECT_EQ(cellOf(window, 0, 0), "00003B00");
    EXPECT_EQ(lastBlockHeading(window), "Memory Dump : 00003B80 ~ ");
    screenshot(&window, "frmTrace-russian");
    push(window.Command1[frmTrace::kClose]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TraceWindow(), nullptr);
}

TEST_F(TraceDumpJourney, SaveToFileClearedWritesNothingAndReopeningEmptiesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(goOnLine(kLinkLan));
    frmTrace* window = &openTraceWindow();
    typeAddress(*window, "1000");
    // The box is checked when the window opens, so this first push clears it.
    push(window->chkFile);
    push(window->Command1[frmTrace::kStart]);
    EXPECT_EQ(cellOf(*window, 0, 0), "00001000");
    EXPECT_EQ(dumpFile(*window), QByteArray());

    push(window->chkFile);
    push(window->Command1[frmTrace::kNext]);
    // The page shown while the box was clear is not added later: the file holds only the page at
    // 1400.
    EXPECT_EQ(dumpFile(*window).count("Dump : "), 1);
    EXPECT_EQ(lastBlockHeading(*window), "Memory Dump : 00001400 ~ ");

    // Copied now, because the label goes with the window.
    const QString path = window->lblFile->text();
    push(window->Command1[frmTrace::kClose]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TraceWindow(), nullptr);
    // Closing the window also clears the chosen tree item.
    EXPECT_EQ(gsSelectedItem, QString());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().count("Dump : "), 1) << "the closed window leaves its blocks";

    // Opening the window empties the file. The blocks of an earlier window last only until then.
    window = &openTraceWindow();
    EXPECT_EQ(dumpFile(*window), QByteArray());
    EXPECT_EQ(window->grdTrace->rowCount(), 0);
}

// The dump file's name may lead where no page belongs: to a database of the program, or to a
// pipe that would hold the window on open. The window opens all the same, tells why no page is
// saved, and leaves the name and what it leads to as they were.
TEST_F(TraceDumpJourney, ADumpFileNameThatMayNotBeWrittenIsToldAndLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(goOnLine(kLinkLan));
    const QString path = programDir() + "/DumpData_100D.txt";
    const QString definitions = pathOf("DB_100D/SheetInfo.mdb");
    // The link leads to this database, so an equal digest at the end shows that nothing was
    // written through it.
    const QByteArray definitionsBefore = digestOf(definitions);
    for (const bool pipeAtTheName : {false, true}) {
        SCOPED_TRACE(pipeAtTheName ? "a pipe" : "a link to the definitions");
        // The pipe is held for the whole round, so that it can still tell after the page whether
        // it was opened. In the round with the link the pointer is null.
        const std::unique_ptr<UnansweredPipe> pipe = placeRefusedName(path, pipeAtTheName, definitions);
        dialogs::Script user;
        // The answer must be ready before the window opens, as the message comes during the
        // opening.
        user.answer(dialogs::OK);
        frmTrace& window = openTraceWindow();
        EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage(
                                        {.text = text(pipeAtTheName ? 9963 : 9962) + "\n" + path,
                                         .title = "Memory or Trace Dump"})));
        EXPECT_FALSE(window.chkFile->isChecked());
        EXPECT_FALSE(window.chkFile->isEnabled());
        typeAddress(window, "1000");
        push(window.Command1[frmTrace::kStart]);
        EXPECT_EQ(cellOf(window, 0, 0), "00001000") << "the page shows";
        // The name is still what was placed there: a link in the first round, not one in the
        // second.
        EXPECT_EQ(QFileInfo(path).isSymLink(), !pipeAtTheName);
        if (pipe)
            EXPECT_FALSE(pipe->released()) << "the pipe was opened";
        push(window.Command1[frmTrace::kClose]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(TraceWindow(), nullptr);
    }
    EXPECT_EQ(digestOf(definitions), definitionsBefore);
    QFile::remove(path);
}

// A page that cannot be saved (another file took the dump's name since the last one) is told,
// the box is cleared so that the next pages do not tell it again, the page shows, and no
// working file is left beside the name.
TEST_F(TraceDumpJourney, APageThatCannotBeSavedIsToldOnceAndTheBoxCleared)
{
    ASSERT_NO_FATAL_FAILURE(goOnLine(kLinkLan));
    frmTrace& window = openTraceWindow();
    ASSERT_TRUE(window.chkFile->isChecked());
    typeAddress(window, "1000");
    push(window.Command1[frmTrace::kStart]);
    ASSERT_EQ(dumpFile(window).count("Dump : "), 1);
    const QString path = window.lblFile->text();
    const WholeFileFault& fault = kWholeFileFaults[1];
    // Makes sure that the chosen fault is one that puts something else at the name, as the test
    // needs.
    ASSERT_TRUE(fault.takesTheName);
    fault.strike(path);

    dialogs::Script user;
    user.answer(dialogs::OK);
    push(window.Command1[frmTrace::kNext]);
    EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage(
                                    {.text = text(fault.told) + "\n" + path, .title = "Memory or Trace Dump"})));
    EXPECT_FALSE(window.chkFile->isChecked());
    EXPECT_EQ(cellOf(window, 0, 0), "00001400") << "the page shows";
    expectEarlierFileAlone(path, fault);
    // With the box cleared this page is not written, so the count of prompts stays at one.
    push(window.Command1[frmTrace::kNext]);
    EXPECT_EQ(user.prompts().size(), 1u);
    // Takes away what the fault put at the name.
    QDir(path).removeRecursively();
}

// The address moves on before the answer is known. From 2000, Next asks for 2400 and is refused,
// while grid and file keep what they had. The following Next asks for 2800, so the page at 2400 is
// passed over.
TEST_F(TraceDumpJourney, AFailedRequestKeepsThePageButMovesTheAddress)
{
    ASSERT_NO_FATAL_FAILURE(goOnLine(kLinkLan));
    frmTrace& window = openTraceWindow();
    typeAddress(window, "2000");
    push(window.Command1[frmTrace::kStart]);
    const QByteArray saved = dumpFile(window);

    sim_->script().add(kDumpMessage, sim::Outcome::NotAccepted);
    dialogs::Script user;
    user.answer(dialogs::OK);
    push(window.Command1[frmTrace::kNext]);
    ASSERT_EQ(user.prompts().size(), 1u) << "the refusal is told";
    EXPECT_EQ(user.prompts()[0].text, text(9945));
    EXPECT_EQ(lastRequestData(), QByteArray("000024"));
    EXPECT_EQ(cellOf(window, 0, 0), "00002000");
    EXPECT_EQ(window.grdTrace->rowCount(), 64);
    EXPECT_EQ(dumpFile(window), saved);
    // The window takes input again after the refusal, without which the next push would do
    // nothing.
    EXPECT_TRUE(window.isEnabled());

    push(window.Command1[frmTrace::kNext]);
    EXPECT_EQ(lastBlockHeading(window), "Memory Dump : 00002800 ~ ");
    EXPECT_EQ(cellOf(window, 0, 0), "00002800");
}

TEST_F(TraceDumpJourney, AnEmptyAddressIsAskedForAndNothingIsSent)
{
    ASSERT_NO_FATAL_FAILURE(goOnLine(kLinkLan));
    frmTrace& window = openTraceWindow();
    // Blanks alone count as an empty address.
    typeAddress(window, "  ");
    dialogs::Script user;
    user.answer(dialogs::OK);
    push(window.Command1[frmTrace::kStart]);
    // A fatal check, because back() on an empty list of prompts is undefined.
    ASSERT_TRUE(user.finished());
    EXPECT_EQ(user.prompts().back().text, text(2306) + text(2324));
    EXPECT_EQ(user.prompts().back().title, text(2024));
    // The address is checked before anything goes to the system: no request, no page in the file,
    // and Next stays off.
    EXPECT_EQ(sim_->receivedCount(kDumpMessage), 0);
    EXPECT_FALSE(window.Command1[frmTrace::kNext]->isEnabled());
    EXPECT_EQ(dumpFile(window), QByteArray());
}

TEST_F(TraceDumpJourney, RequestsKeepTheEntryTheWindowWasOpenedFor)
{
    ASSERT_NO_FATAL_FAILURE(goOnLine(kLinkLan));
    frmTrace& window = openTraceWindow();
    // Another tree item chosen while the window is open.
    QTreeWidget& tree = *window_->tvTreeView;
    QTreeWidgetItem* group = tree.topLevelItem(0);
    ASSERT_NE(group, nullptr);
    // The child can be clicked only while its group is open. The group is opened only if closed,
    // since a double click on an open one would close it.
    if (!group->isExpanded())
        doubleClick(tree.viewport(), tree.visualItemRect(group).center());
    ASSERT_GT(group->childCount(), 0);
    click(tree.viewport(), tree.visualItemRect(group->child(0)).center());
    ASSERT_NE(gsSelectedItem, QString());
    // Counted after the click on the other item, so that messages the click may have sent are left
    // out.
    const std::size_t requestsBefore = sim_->received().size();

    typeAddress(window, "4000");
    push(window.Command1[frmTrace::kStart]);
    std::vector<int> sent;
    for (std::size_t i = requestsBefore; i < sim_->received().size(); ++i)
        sent.push_back(sim_->received()[i].msgId);
    // The list must hold the dump request and nothing else: the item now chosen in the tree
    // changes neither the message number nor the number of requests.
    EXPECT_EQ(sent, std::vector<int>{kDumpMessage});
    EXPECT_EQ(cellOf(window, 0, 0), "00004000");
}

} // namespace
