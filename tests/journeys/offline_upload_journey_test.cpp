// File Upload [Off-Line] from the Option menu, as a technician sends a program file straight
// to the system's program-file port: the file chosen with Open, the kind its header name
// tells, the delay typed for the pieces, and what the window says at the end or on a failure.

#include "journey.h"

#include "../common/prompt_matchers.h"
#include "../common/simulated_system.h"
#include "../common/unanswered_pipe.h"
#include "../common/waits_beyond_load.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "maintenance/frmFileUploadOffline.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each case drives the real window against a simulated system: the callback given to openByMenu or
// whenShown works the window while the click that opened it is still waiting, and the checks
// follow once that click returns. The dialog script, the simulator, the delays and the progress
// values are fixture members, so they build up over a test that opens the window more than once,
// unless the test clears them.
class OfflineUploadJourney : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        // The program's pauses at a tenth; no case here ends by a time-out, so the waits of the
        // link and of the window's connection last beyond any load.
        timing::setScale(0.1);
        sim_ = MakeSimulator(pathOf("simulator.db"));
        sim_->programFiles().dataPath = pathOf("uploaded.bin");
        LoadProgramTemplate(*sim_);
        ASSERT_TRUE(sim_->start());
        // The window has to exist before the next lines, which point its link at the simulator,
        // lengthen its waits and wrap its progress callbacks.
        window_ = &start();
        PointLinkAt(*sim_, *window_, kLinkLan);
        WaitsBeyondAnyLoad(*window_->lnkController);
        watchProgress(window_->lnkController->shell);
    }

    void TearDown() override
    {
        // The order matters: the upload window and the link go first, then the base fixture, and
        // the simulator last, so that it outlives what was connected to it. Deleting a null
        // pointer does nothing, so a test whose window is already gone passes here as well.
        delete FileUploadOfflineWindow();
        CloseLink();
        JourneyTest::TearDown();
        sim_.reset();
    }

    // The maxima the progress bar is given and the values it shows, and the first lines.
    void watchProgress(LinkShell& shell)
    {
        // Each callback is copied before it is replaced, and the replacement calls the copy after
        // recording. The progress display therefore still works while the test listens.
        auto setMaximum = shell.loadBar.setMaximum;
        shell.loadBar.setMaximum = [this, setMaximum](double maximum) {
            barMaxima_.push_back(maximum);
            setMaximum(maximum);
        };
        auto setValue = shell.loadBar.setValue;
        shell.loadBar.setValue = [this, setValue](double value) {
            barValues_.push_back(value);
            setValue(value);
        };
        auto show = shell.showProgress;
        shell.showProgress = [this, show](const QString& line1, const QString& line2) {
            progressLines_ << line1;
            show(line1, line2);
        };
    }

    // Option / File Upload [Off-Line] by the mouse; `drive` works the window once it shows. The
    // window is modal: the click returns when the drive has hidden or closed it.
    void openByMenu(std::function<void(frmFileUploadOffline&)> drive)
    {
        // The drive is registered before the click, because the click does not return while the
        // modal window is up.
        whenShown(std::move(drive));
        chooseFromMenu(2, window_->mnuOption[2]);
    }

    // Runs `drive` on the window once it shows, its pauses between pieces counted.
    void whenShown(std::function<void(frmFileUploadOffline&)> drive)
    {
        whenWindowActive([] { return static_cast<QWidget*>(FileUploadOfflineWindow()); },
                         [this, drive] {
                             frmFileUploadOffline& window = *FileUploadOfflineWindow();
                             WaitBeyondAnyLoad(window.tmrMsgWait);
                             // The delay is recorded first, then onPiece_ runs, then the pause is
                             // made. A hook can therefore tell from the size of delays_ which
                             // piece it is at, and what it does takes effect while the transfer is
                             // still under way.
                             window.pieceDelay = [this](int ms) {
                                 delays_.push_back(ms);
                                 onPiece_();
                                 pause(ms);
                             };
                             drive(window);
                         });
    }

    // A program file in the program folder's "Program" folder: the header fields at 0, 16 and
    // 32, then bytes counting up to `size`.
    QString programFile(const QString& name, qint64 size, const QByteArray& headerName = "CV100SPP",
                        const QByteArray& version = "  V2.7    ", const QByteArray& date = "2026.03.01")
    {
        QDir(programDir()).mkpath("Program");
        const QString path = programDir() + "/Program/" + name;
        // The buffer holds at least 64 bytes so that the header fields fit whatever the size asked
        // for; the truncate further down cuts it back. With size 0 the fields are written and then
        // cut away, leaving an empty file; with 2048 the truncate changes nothing.
        QByteArray bytes(std::max<qint64>(size, 64), '\0');
        // The pattern starts after the header area: byte 64 is (448 + 3) & 0xFF = 195, byte 65 is
        // 202, and so on in steps of seven, wrapping at 256.
        for (qint64 i = 64; i < size; ++i)
            bytes[i] = char((i * 7 + 3) & 0xFF);
        // Replacing as many bytes as the field is long overwrites in place, so the later fields
        // keep their offsets. A longer name must stay within 16 bytes, or the version written next
        // would overwrite its end.
        bytes.replace(0, headerName.size(), headerName);
        bytes.replace(16, version.size(), version);
        bytes.replace(32, date.size(), date);
        bytes.truncate(size);
        // The file is closed, and its content flushed, when this object goes out of scope at the
        // return, so the caller can hand the path on at once.
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void choose(frmFileUploadOffline& window, const QString& path)
    {
        // The answer is queued before the click, since the click itself brings up the file dialog
        // that takes it.
        user_.file(path);
        click(window.cmdOpen, window.cmdOpen->rect().center());
    }

    // Upload pressed, the delay prompt answered with `delay` (Cancel when it is null).
    void upload(frmFileUploadOffline& window, const std::optional<QString>& delay)
    {
        // An empty string is not the same as no value: the first is a prompt confirmed with
        // nothing typed, the second is Cancel. For an upload refused before the delay is asked,
        // tests click cmdUpload directly, so that no unused input answer stays in the script.
        if (delay)
            user_.input(*delay);
        else
            user_.cancelInput();
        click(window.cmdUpload, window.cmdUpload->rect().center());
    }

    // The message boxes shown so far.
    std::vector<dialogs::Prompt> messages() const
    {
        // The script also records file and input prompts, which are left out here. The list covers
        // the whole test, so a second opening of the window adds to the messages of the first.
        std::vector<dialogs::Prompt> shown;
        for (const dialogs::Prompt& prompt : user_.prompts()) {
            if (prompt.kind == dialogs::PromptKind::Message)
                shown.push_back(prompt);
        }
        return shown;
    }

    static bool unloaded()
    {
        // A window closed with a deferred delete still exists until that event is handled, so the
        // pending deletes are carried out here before looking. The call therefore changes state;
        // the loop over typed delays relies on it to begin each case with a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return FileUploadOfflineWindow() == nullptr;
    }

    static std::vector<QString> highlightedKinds(frmFileUploadOffline& window)
    {
        std::vector<QString> kinds;
        for (QLabel* label : window.lblFile) {
            // A font set through a style takes effect when the widget is polished, which may not
            // have happened yet; without this the bold check could read the plain font.
            label->ensurePolished();
            if (label->font().bold())
                kinds.push_back(label->text());
        }
        return kinds;
    }

    dialogs::Script user_;
    std::unique_ptr<sim::Simulator> sim_;
    std::vector<int> delays_;
    // The default does nothing, because the delay hook calls it without a check and calling an
    // empty std::function throws.
    std::function<void()> onPiece_ = [] {};
    std::vector<double> barMaxima_;
    std::vector<double> barValues_;
    QStringList progressLines_;
};

TEST_F(OfflineUploadJourney, AChosenFileGoesAsTheStartMessageAndItsPieces)
{
    const QString path = programFile("CV100SPP.PGM", 2048);
    bool uploadWasOff = false;
    QString shownName, shownVersion, shownDate;
    std::vector<QString> kinds;
    openByMenu([&](frmFileUploadOffline& window) {
        uploadWasOff = !window.cmdUpload->isEnabled();
        choose(window, path);
        shownName = window.lblName->text();
        shownVersion = window.lblVersion->text();
        shownDate = window.lblDate->text();
        kinds = highlightedKinds(window);
        screenshot(&window, "frmFileUploadOffline");
        // 75 seconds between the press and the last piece.
        qint64 now = 0;
        // The first reading gives 0 and the second 75000, a difference of 75 seconds, which the
        // closing message shows as 1 : 15. The lambda refers to a local of this callback, so the
        // clock must not be read after the callback returns.
        window.tickCount = [&now] { return std::exchange(now, now + 75000); };
        onPiece_ = [this] {
            if (delays_.size() == 1)
                screenshot(ProgressWindow(), "frmFileUploadOffline-sending");
        };
        // Two boxes come up at the end, the completion message and then the elapsed time, and each
        // takes one of these answers.
        user_.answer(dialogs::OK).answer(dialogs::OK);
        upload(window, "5");
    });

    EXPECT_TRUE(uploadWasOff) << "Upload waits for a file";
    EXPECT_EQ(shownName, "CV100SPP");
    EXPECT_EQ(shownVersion, "V2.7");
    EXPECT_EQ(shownDate, "2026.03.01");
    EXPECT_THAT(kinds, ElementsAre("SPP"));

    const QByteArray start = sim_->programFiles().startMessage;
    // The size is asserted first because the checks below cut fields at fixed offsets: the file
    // name padded with spaces to 14 bytes at 10, the file size with its high byte first at 24
    // (00000800 is 2048), and at 28 the version, stripped of its leading spaces and padded to 10.
    ASSERT_EQ(start.size(), 48);
    EXPECT_EQ(start.left(4), QByteArray::fromHex("FA130002"));
    EXPECT_EQ(start.mid(10, 14), "CV100SPP.PGM  ");
    EXPECT_EQ(start.mid(24, 4), QByteArray::fromHex("00000800"));
    EXPECT_EQ(start.mid(28, 10), "V2.7      ");
    EXPECT_EQ(contentOf(pathOf("uploaded.bin")), contentOf(path));
    // The 2048 bytes go as two pieces of 1024, each with its delay. The bar counts the start
    // message too, hence a maximum of 3.
    EXPECT_THAT(delays_, ElementsAre(5, 5));
    EXPECT_THAT(barMaxima_, ElementsAre(3));
    EXPECT_THAT(barValues_, ElementsAre(1, 2, 3));
    ASSERT_FALSE(progressLines_.isEmpty());
    EXPECT_EQ(progressLines_.back(), text(9184) + "    [2048/2048]");

    EXPECT_THAT(messages(), ElementsAre(IsMessage({.text = text(9781), .title = text(2160)}),
                                        IsMessage({.text = "Elapsed time for file transmission  [ 1 : 15 ]",
                                                   .title = text(2261)})));
    EXPECT_EQ(sim_->receivedCount(254), 0) << "nothing goes to the configuration port";
    EXPECT_TRUE(unloaded());
}

TEST_F(OfflineUploadJourney, TheTypedDelayPacesThePieces)
{
    struct Case {
        std::optional<QString> typed;   // none: Cancel
        int delay;
    };
    // The prompt names 10 to 255, but smaller numbers are taken as typed, 0 and 7 among them. A
    // number above 255, letters or an empty entry fall back to the default of 40, spaces around a
    // number are ignored, and 12.5 loses its fraction.
    const Case cases[] = {{"300", 40}, {"letters", 40}, {"", 40}, {"0", 0}, {" 7 ", 7}, {"12.5", 12}};
    const QString path = programFile("CV100A.PGM", 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("Cancel").toStdString());
        delays_.clear();
        openByMenu([&](frmFileUploadOffline& window) {
            choose(window, path);
            user_.answer(dialogs::OK).answer(dialogs::OK);
            upload(window, c.typed);
        });
        // A file of 1024 bytes is exactly one piece, so one delay is expected per case; delays_ is
        // cleared at the top of the loop for this.
        EXPECT_THAT(delays_, ElementsAre(c.delay));
        ASSERT_TRUE(unloaded());
    }
    const dialogs::Prompt& prompt = *std::find_if(user_.prompts().begin(), user_.prompts().end(),
                                                  [](const dialogs::Prompt& p) { return p.kind == dialogs::PromptKind::Input; });
    EXPECT_EQ(prompt.text, "Input Delay Time ( 10 ~ 255 )");
    EXPECT_EQ(prompt.title, "Input Delay Time");
    EXPECT_EQ(prompt.defaultText, "40");
    // Six uploads have run by now, yet the count is that of one file: it covers the latest
    // transfer, not their sum.
    EXPECT_EQ(sim_->programFiles().dataReceived, 1024);
}

// The delay is asked before anything goes: its Cancel leaves the window with its file.
TEST_F(OfflineUploadJourney, CancelOnTheDelaySendsNothing)
{
    const QString path = programFile("CV100A.PGM", 1024);
    bool stillShown = false;
    QString shownPath;
    openByMenu([&](frmFileUploadOffline& window) {
        choose(window, path);
        upload(window, std::nullopt);
        stillShown = window.isVisible();
        shownPath = window.lblPath->text();
        // After a cancelled delay the window stays open, so the callback must close it itself or
        // the menu click would not return.
        click(window.cmdClose, window.cmdClose->rect().center());
    });
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(shownPath, path);
    EXPECT_TRUE(sim_->programFiles().startMessage.isEmpty());
    EXPECT_EQ(sim_->programFiles().dataReceived, 0);
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(OfflineUploadJourney, AnEmptyFileSendsTheStartMessageAlone)
{
    const QString path = programFile("CV100E.PGM", 0);
    QString shownVersion;
    std::vector<QString> kinds;
    openByMenu([&](frmFileUploadOffline& window) {
        choose(window, path);
        shownVersion = window.lblVersion->text();
        kinds = highlightedKinds(window);
        user_.answer(dialogs::OK).answer(dialogs::OK);
        upload(window, "40");
    });
    EXPECT_EQ(shownVersion, text(9183));
    EXPECT_THAT(kinds, IsEmpty());
    const QByteArray start = sim_->programFiles().startMessage;
    ASSERT_EQ(start.size(), 48);
    EXPECT_EQ(start.mid(24, 4), QByteArray(4, '\0'));
    EXPECT_EQ(start.mid(28, 10), QByteArray(10, '\0')) << "what lies beyond the end reads as zeros";
    EXPECT_EQ(sim_->programFiles().dataReceived, 0);
    EXPECT_THAT(delays_, IsEmpty());
    // With no pieces to send, the start message is the single step of the bar.
    EXPECT_THAT(barMaxima_, ElementsAre(1));
    ASSERT_FALSE(messages().empty());
    EXPECT_THAT(messages().front(), IsMessage({.text = text(9781)}));
}

TEST_F(OfflineUploadJourney, AFailureBeforeTheTransferKeepsTheWindowWithItsFile)
{
    const QString path = programFile("CV100LAN.PGM", 1500, "CV100LAN");
    // Without an address the upload stops before the delay prompt, which is why the button is
    // clicked directly and one answer for the message is enough.
    gsIpAddress.clear();
    openByMenu([&](frmFileUploadOffline& window) {
        choose(window, path);
        user_.answer(dialogs::OK);
        click(window.cmdUpload, window.cmdUpload->rect().center());
    });
    ASSERT_THAT(messages(), ElementsAre(IsMessage({.text = text(2150), .title = text(2024)})));
    // The window is hidden but still exists. This has to be an assertion, as the next line
    // dereferences the pointer.
    ASSERT_FALSE(unloaded());
    EXPECT_FALSE(FileUploadOfflineWindow()->isVisible());

    // Nobody listens at the program-file port now: the connection is refused.
    gsIpAddress = "127.0.0.1";
    {
        // Listening briefly obtains a port number that was free; the server closes at the end of
        // the block, so a connection to that port finds no listener.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        window_->lnkController->programFilePort = closed.serverPort();
    }
    QString shownPath;
    std::vector<QString> kinds;
    // No file is chosen this time: the path and the highlighted kind must come from the window
    // kept since the first try.
    openByMenu([&](frmFileUploadOffline& window) {
        shownPath = window.lblPath->text();
        kinds = highlightedKinds(window);
        user_.answer(dialogs::OK);
        upload(window, "5");
    });
    EXPECT_EQ(shownPath, path);
    EXPECT_THAT(kinds, ElementsAre("LAN"));
    // The count includes the message of the first try, so two means one new message.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_THAT(messages().back(), IsMessage({.text = text(9782), .title = text(2156)}));
    EXPECT_TRUE(sim_->programFiles().startMessage.isEmpty());
    EXPECT_THAT(delays_, IsEmpty());
    ASSERT_FALSE(unloaded());

    // The file is gone by the next try: refused before anything is sent, the window stays up.
    window_->lnkController->programFilePort = sim_->programPort();
    QFile::remove(path);
    bool stillShown = false;
    openByMenu([&](frmFileUploadOffline& window) {
        user_.answer(dialogs::OK);
        click(window.cmdUpload, window.cmdUpload->rect().center());
        stillShown = window.isVisible();
        click(window.cmdClose, window.cmdClose->rect().center());
    });
    EXPECT_TRUE(stillShown);
    EXPECT_THAT(messages().back(), IsMessage({.text = text(2153), .title = text(2154)}));
    EXPECT_TRUE(sim_->programFiles().startMessage.isEmpty());
    EXPECT_TRUE(unloaded());
}

TEST_F(OfflineUploadJourney, APipeChosenAsTheFileIsRefusedWithoutWaitingOnIt)
{
    QDir(programDir()).mkpath("Program");
    UnansweredPipe pipe(programDir() + "/Program/CV100LAN.PGM");
    ASSERT_TRUE(pipe.made());
    QString shownPath;
    openByMenu([&](frmFileUploadOffline& window) {
        // The refusal comes while the file is being chosen, not at Upload, so its answer must be
        // queued before choose.
        user_.answer(dialogs::OK);
        choose(window, programDir() + "/Program/CV100LAN.PGM");
        shownPath = window.lblPath->text();
        click(window.cmdClose, window.cmdClose->rect().center());
    });
    EXPECT_FALSE(pipe.released()) << "the window waited on the pipe";
    EXPECT_THAT(messages(), ElementsAre(IsMessage({.text = text(2153), .title = text(2154)})));
    EXPECT_NE(shownPath, programDir() + "/Program/CV100LAN.PGM");
    EXPECT_TRUE(sim_->programFiles().startMessage.isEmpty());
}

TEST_F(OfflineUploadJourney, AFileBeyondThePieceCounterIsRefusedBeforeTheStart)
{
    const QString path = programFile("CV100BIG.PGM", 64);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The size is 33,552,385 bytes, one more than 32766 full pieces hold, so a 32767th piece
        // would be needed. Resizing gives the file this length without writing the content byte by
        // byte.
        ASSERT_TRUE(file.resize(qint64(32766) * 1024 + 1));
    }
    openByMenu([&](frmFileUploadOffline& window) {
        choose(window, path);
        user_.answer(dialogs::OK);
        click(window.cmdUpload, window.cmdUpload->rect().center());
        click(window.cmdClose, window.cmdClose->rect().center());
    });
    EXPECT_THAT(messages(), ElementsAre(IsMessage({.text = text(9780)})));
    EXPECT_TRUE(sim_->programFiles().startMessage.isEmpty());
}

TEST_F(OfflineUploadJourney, AConnectionLostDuringTheTransferStopsIt)
{
    const QString path = programFile("CV100A.PGM", 3000);
    // The connections are dropped during the delay of the first of three pieces (1024, 1024 and
    // 952 bytes), so a single delay is recorded and the loss is reported in place of the
    // completion message.
    onPiece_ = [this] { sim_->dropProgramConnections(); };
    openByMenu([&](frmFileUploadOffline& window) {
        choose(window, path);
        user_.answer(dialogs::OK);
        upload(window, "5");
    });
    EXPECT_THAT(delays_, ElementsAre(5));
    EXPECT_THAT(messages(), ElementsAre(IsMessage({.text = text(9783), .title = text(2156)})));
    EXPECT_TRUE(unloaded());
}

TEST_F(OfflineUploadJourney, OnLineOverTheLanTheConfigurationIsLoggedOutAndTheMainWindowCloses)
{
    // The handler is set before the link is opened, because the passcode is asked for during that
    // call.
    whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
    window_->mnuLink_Click(0);
    // These two assertions give the later checks their meaning: the on-line flag going back to 0
    // and the tree becoming empty prove something only if the program was on-line with a filled
    // tree before.
    ASSERT_EQ(gbOnLine, -1);
    ASSERT_GT(window_->tvTreeView->topLevelItemCount(), 0);

    // The menu item is off while on-line; the window is reached through the menu's routine.
    ASSERT_FALSE(window_->mnuOption[2]->isEnabled());
    const QString path = programFile("CV100A.PGM", 1024);
    whenShown([&](frmFileUploadOffline& window) {
        choose(window, path);
        user_.answer(dialogs::OK).answer(dialogs::OK);
        upload(window, "5");
    });
    window_->mnuOption_Click(2);
    EXPECT_EQ(sim_->programFiles().dataReceived, 1024);
    // Both ports of the simulator are involved here: the file arrives on the program-file port,
    // while the logout is counted on the configuration connection that was opened above.
    EXPECT_EQ(sim_->receivedCount(254, 0), 1) << "the configuration connection is logged out";
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(window_->tvTreeView->topLevelItemCount(), 0);
    EXPECT_FALSE(LinkUp());
    EXPECT_TRUE(unloaded());
}

} // namespace
