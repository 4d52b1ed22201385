// A bulk download and a bulk upload of every MMC, through the program's windows against the
// simulated system on loopback, at the real pause lengths: the newest template with a 640-port
// dial number plan, which the system holds too.
//   Download   the run of the download list into the file;
//   Upload     the run of the upload list from the file.
// Each reports the run's time, the pauses it must make (20 ms after every position that went
// through, and for the upload 50 ms after every message) and the overhead beyond them, in
// percent of the pauses. Target: under 5 %.

#include "bench_support.h"
#include "shell_session.h"

#include "app/frmLoad.h"
#include "app/frmSelectItem.h"
#include "fixture_file.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "link/link_message.h"
#include "simulator.h"
#include "transfer/bulk_compare.h"
#include "transfer/transfer_globals.h"
#include "transfer/transfer_lists.h"

#include <QElapsedTimer>
#include <QPushButton>

#include <memory>

namespace {

const QString kPasscode = QStringLiteral("4321");   // of the system and of the file

// Presses the action button of the selection window, every MMC chosen, once it shows.
class ChooseEverything : public QObject {
public:
    ChooseEverything() { qApp->installEventFilter(this); }
    ~ChooseEverything() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<frmSelectItem*>(watched);
        if (window && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(window, [window] { window->cmdButton[0]->click(); }, Qt::QueuedConnection);
        return false;
    }
};

// The program on-line with the simulated system, for the whole run.
struct OnLineSession {
    OnLineSession()
        : window(startProgram(paints))
    {
        MakeFixtureFile(path, kPasscode);
        fillDialPlan(*db::Database::open(path));
        system = std::make_unique<sim::Simulator>(folder.path() + "/simulator.db");
        system->store().setSetting("session_port", "0");
        system->store().setSetting("takeover_port", "0");
        system->setMessageMap(folder.path() + "/DB_100D/SheetInfo.mdb");
        system->loadConfiguration(path);
        if (!system->start())
            throw std::runtime_error("the simulator did not start");
        window.lnkController->sessionPort = system->sessionPort();
        window.lnkController->takeoverPort = system->takeoverPort();
        gtComm = TCommSetting{};
        gtComm.LinkKind = kLinkLan;
        gsIpAddress = QStringLiteral("127.0.0.1");
        PasscodeTyper typer(kPasscode);
        window.mnuLink_Click(0);
        if (gbOnLine != -1)
            throw std::runtime_error("the program did not go on-line");
    }

    ~OnLineSession()
    {
        if (gbOnLine == -1)
            Disconnect();
        CloseLink();
        system.reset();
        endProgram();
    }

    ProgramFolder folder;
    PaintWatch paints;
    derEdevud& window;
    const QString path = folder.userFile("plan.dpl");
    std::unique_ptr<sim::Simulator> system;
};

OnLineSession* session = nullptr;

struct RunTimes {
    std::int64_t first = -1;
    std::int64_t last = -1;
};

// Link / Download from System (menu 2) or Upload to System (3) of the file, every MMC chosen;
// the run's own span from the transfer clock.
RunTimes runTransfer(int menu)
{
    QElapsedTimer clock;
    clock.start();
    RunTimes times;
    SetTransferClock([&clock, &times] {
        const std::int64_t now = clock.elapsed();
        if (times.first < 0)
            times.first = now;
        times.last = now;
        return now;
    });
    PasscodeTyper typer(kPasscode);
    ChooseEverything choose;
    dialogs::Script user;
    if (menu == 2)
        user.answer(dialogs::No);
    user.file(session->path).answer(dialogs::OK);
    session->window.mnuLink_Click(menu);
    SetTransferClock(nullptr);
    CloseTransferWindow();
    if (!user.finished() || times.first < 0)
        throw std::runtime_error("the transfer did not run");
    return times;
}

void report(benchmark::State& state, const RunTimes& times, double pausesMs)
{
    const double runMs = double(times.last - times.first);
    state.SetIterationTime(runMs / 1000.0);
    state.counters["pauses_ms"] = pausesMs;
    state.counters["overhead_pct"] = (runMs - pausesMs) * 100.0 / pausesMs;
}

void Download(benchmark::State& state)
{
    for (auto _ : state) {
        const RunTimes times = runTransfer(2);
        report(state, times, double(gaTransferList.size()) * TRANSFER_PAUSE);
    }
}
BENCHMARK(Download)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Upload(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t before = session->system->received().size();
        const RunTimes times = runTransfer(3);
        const std::vector<sim::Received>& received = session->system->received();
        int messages = 0;
        int tables = 0;
        for (std::size_t i = before; i < received.size(); ++i) {
            if (received[i].kind < KIND_UPLOAD_FIRST || received[i].kind > KIND_UPLOAD_LAST)
                continue;
            ++messages;
            tables += received[i].sequence == 1 ? 1 : 0;
        }
        report(state, times, double(tables) * TRANSFER_PAUSE + double(messages) * UPLOAD_PAUSE);
        state.counters["messages"] = messages;
    }
}
BENCHMARK(Upload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    OnLineSession online;
    session = &online;
    benchmark::RunSpecifiedBenchmarks();
    session = nullptr;
    benchmark::Shutdown();
    return 0;
}
