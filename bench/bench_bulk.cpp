// A bulk download and a bulk upload of every MMC, through the program's windows against the
// simulated system, at the real pause lengths: the newest template with a 640-port dial number
// plan, which the system holds too. The simulator runs as a program of its own, its database
// in memory (no disk syncs of its own), over LAN on loopback and over serial on a
// pseudo-terminal.
//   Download/Lan, Download/Serial   the download of every MMC into the file;
//   Upload/Lan, Upload/Serial       the upload of every MMC from the file.
// Each is timed from the menu command to the end box (the list built, the run, its end), the
// answers to the file dialog, the passcode and the selection given at once; it reports the run
// alone beside (run_ms), the pauses the run must make (20 ms after every position that went
// through, and for the upload 50 ms after every message) and the overhead of the whole beyond
// them, in percent of the pauses. Target on both lines: under 5 %. The CPU time each side spent
// over the whole (cpu_ms the program's, sim_cpu_ms the simulator's) does not change with the
// machine's load as the times do.

#include "bench_run.h"
#include "bench_support.h"
#include "shell_session.h"

#include "app/frmLoad.h"
#include "app/frmSelectItem.h"
#include "core/settings.h"
#include "fixture_file.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "link/link_message.h"
#include "transfer/bulk_compare.h"
#include "transfer/transfer_globals.h"
#include "transfer/transfer_lists.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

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

// The simulated system as a program of its own; its database on a memory file system.
class SimulatorProcess {
public:
    SimulatorProcess(const QString& messageMap, const QString& configuration)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(CORV_SIMULATOR),
                       {"--db", database(), "--session-port", "0", "--takeover-port", "0", "--modem", "0",
                        "--message-map", messageMap, "--configuration", configuration});
        static const QRegularExpression kReady(QStringLiteral(R"(LAN 127\.0\.0\.1:(\d+) \(take-over (\d+)\), serial (\S+))"));
        QString output;
        while (!kReady.match(output).hasMatch()) {
            if (!process_.waitForReadyRead(30000))
                throw std::runtime_error("the simulator did not start");
            output += QString::fromLocal8Bit(process_.readAllStandardOutput());
        }
        const QRegularExpressionMatch ready = kReady.match(output);
        sessionPort = ready.captured(1).toUShort();
        takeoverPort = ready.captured(2).toUShort();
        serialDevice = ready.captured(3);
    }
    ~SimulatorProcess()
    {
        process_.kill();
        process_.waitForFinished();
    }

    QString database() const { return folder_.filePath(QStringLiteral("simulator.db")); }

    // The CPU time the simulator has spent so far, from its process's statistics.
    double cpuMs() const
    {
        std::ifstream stat("/proc/" + std::to_string(process_.processId()) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The fields behind the command's closing parenthesis: state is the first, utime and
        // stime the 12th and 13th.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 1; i <= 13 && fields >> field; ++i) {
            if (i >= 12)
                ticks += std::stod(field);
        }
        return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }

    std::uint16_t sessionPort = 0;
    std::uint16_t takeoverPort = 0;
    QString serialDevice;

private:
    static QString memoryFolder()
    {
        const QString memory = QStringLiteral("/dev/shm");
        return (QDir(memory).exists() ? memory : QDir::tempPath()) + QStringLiteral("/corv_bench_XXXXXX");
    }

    QTemporaryDir folder_{memoryFolder()};
    QProcess process_;
};

enum class Line { Lan, Serial };

// The program with the file, on-line with the simulated system over the line benched.
struct OnLineSession {
    OnLineSession()
        : window(startProgram(paints))
    {
        MakeFixtureFile(path, kPasscode);
        fillDialPlan(*db::Database::open(path));
        system = std::make_unique<SimulatorProcess>(folder.path() + "/DB_100D/SheetInfo.mdb", path);
        window.lnkController->sessionPort = system->sessionPort;
        window.lnkController->takeoverPort = system->takeoverPort;
        settings::set(QStringLiteral("COMMSETUP"), QStringLiteral("COMPORT1_DEVICE"), system->serialDevice);
    }

    ~OnLineSession()
    {
        goOffLine();
        CloseLink();
        system.reset();
        endProgram();
    }

    void goOnLine(Line line)
    {
        if (gbOnLine == -1 && line == current)
            return;
        goOffLine();
        gtComm = TCommSetting{};
        gtComm.ComPort = 1;
        gtComm.BaudRate = 19200;
        gtComm.LinkKind = line == Line::Lan ? kLinkLan : kLinkSerial;
        gsIpAddress = QStringLiteral("127.0.0.1");
        PasscodeTyper typer(kPasscode);
        window.mnuLink_Click(0);
        if (gbOnLine != -1)
            throw std::runtime_error("the program did not go on-line");
        current = line;
    }

    void goOffLine()
    {
        if (gbOnLine == -1)
            EndSession(SessionEnd::ModeOffLine);
    }

    // Upload messages the system received since the last call, and the tables among them.
    std::pair<int, int> uploadsReceived()
    {
        auto systemDb = db::Database::open(system->database());
        const QString kinds = QStringLiteral("kind >= %1 AND kind <= %2").arg(KIND_UPLOAD_FIRST).arg(KIND_UPLOAD_LAST);
        const auto count = [&](const QString& where) {
            return int(systemDb->openRecordset("SELECT COUNT(*) FROM sim_upload WHERE " + where)->field(0).toLong());
        };
        const std::pair<int, int> received{count(kinds), count(kinds + QStringLiteral(" AND sequence = 1"))};
        systemDb->execute(QStringLiteral("DELETE * FROM sim_upload"));
        return received;
    }

    ProgramFolder folder;
    PaintWatch paints;
    derEdevud& window;
    const QString path = folder.userFile("plan.dpl");
    std::unique_ptr<SimulatorProcess> system;
    Line current = Line::Lan;
};

OnLineSession* session = nullptr;

// The CPU time of this process, every thread.
double programCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct RunTimes {
    std::int64_t first = -1;   // the run's first and last reading of the transfer clock
    std::int64_t last = -1;
    std::int64_t whole = 0;    // the menu command to the end box
    double cpuMs = 0;          // of the program over the whole
    double simulatorCpuMs = 0;
};

// Link / Download from System (menu 2) or Upload to System (3) of the file, every MMC chosen;
// the whole from the menu command until the end box is answered, and the run's own span from
// the transfer clock.
RunTimes runTransfer(int menu)
{
    RunTimes times;
    const double cpuBefore = programCpuMs();
    const double simulatorBefore = session->system->cpuMs();
    QElapsedTimer clock;
    clock.start();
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
    times.whole = clock.elapsed();
    times.cpuMs = programCpuMs() - cpuBefore;
    times.simulatorCpuMs = session->system->cpuMs() - simulatorBefore;
    SetTransferClock(nullptr);
    CloseTransferWindow();
    if (!user.finished() || times.first < 0)
        throw std::runtime_error("the transfer did not run");
    return times;
}

void report(benchmark::State& state, const RunTimes& times, double pausesMs)
{
    const double wholeMs = double(times.whole);
    state.SetIterationTime(wholeMs / 1000.0);
    state.counters["run_ms"] = double(times.last - times.first);
    state.counters["pauses_ms"] = pausesMs;
    state.counters["overhead_pct"] = (wholeMs - pausesMs) * 100.0 / pausesMs;
    state.counters["cpu_ms"] = times.cpuMs;
    state.counters["sim_cpu_ms"] = times.simulatorCpuMs;
}

void Download(benchmark::State& state, Line line)
{
    session->goOnLine(line);
    for (auto _ : state) {
        const RunTimes times = runTransfer(2);
        report(state, times, double(gaTransferList.size()) * TRANSFER_PAUSE);
    }
}

void Upload(benchmark::State& state, Line line)
{
    session->goOnLine(line);
    for (auto _ : state) {
        session->uploadsReceived();
        const RunTimes times = runTransfer(3);
        const auto [messages, tables] = session->uploadsReceived();
        report(state, times, double(tables) * TRANSFER_PAUSE + double(messages) * UPLOAD_PAUSE);
        state.counters["messages"] = messages;
    }
}

void registerRuns()
{
    for (const auto& [name, line] : {std::pair{"Lan", Line::Lan}, std::pair{"Serial", Line::Serial}}) {
        registerTimed(std::string("Download/") + name, Download, line)
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
        registerTimed(std::string("Upload/") + name, Upload, line)
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    initializeBenchmarks(&argc, argv);
    std::unique_ptr<OnLineSession> online;
    if (setUpOrTell("SetUp/simulator", [&] { online = std::make_unique<OnLineSession>(); })) {
        session = online.get();
        registerRuns();
    }
    runBenchmarks();
    session = nullptr;
    benchmark::Shutdown();
    return 0;
}
