// A program-file upload over the LAN to the simulated system on loopback, at the real pause
// length: 128 KiB in 128 pieces of 1 KiB, each followed by the 50 ms pause that paces the
// system's input. Reports the time of the pieces, the pauses they must make and the overhead
// beyond them, in percent of the pauses. Target: under 5 %.
// The upload straight to the program-file port: 256 KiB in 256 pieces, each followed by the
// typed delay of 10 ms, from the press of Upload to the last piece. Target: under 5 % above
// the 256 delays.

#include "core/dialogs.h"
#include "link/link_controller.h"
#include "maintenance/frmFileUploadOffline.h"
#include "maintenance/program_exchange.h"
#include "maintenance/program_messages.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFileSize = 128 * 1024;

void BM_ProgramFileUploadLan(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("CV100BENCH.PGM");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(kFileSize, char(0x5A)));
    }
    sim::Simulator system(folder.filePath("simulator.db"));
    for (const char* port : {"session_port", "takeover_port", "program_port"})
        system.store().setSetting(port, "0");
    system.programFiles().reports = {};   // only the acknowledgement follows each file
    if (!system.start()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    ProgramExchange exchange;
    if (!exchange.connectTo("127.0.0.1", system.programPort())) {
        state.SkipWithError("no connection to the program-file port");
        return;
    }
    const std::array<std::uint8_t, progfile::PROGRAM_FILE_HEAD_SIZE> head{};
    const double pauses = double(progfile::PieceCount(kFileSize, progfile::PF_CHUNK_LAN)) * progfile::PIECE_PAUSE_MS;
    double overhead = 0;
    for (auto _ : state) {
        exchange.SetInitialValue(progfile::MSG_FILE_DATA);
        exchange.sendLanAndWait(progfile::ProgramFileHeader(head, "CV100BENCH.PGM", kFileSize, 0, 2));
        QElapsedTimer clock;
        clock.start();
        const bool sent = exchange.sendFilePieces(path, kFileSize, true, 0, [](std::uint64_t) {});
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (!sent) {
            state.SkipWithError("the file was not sent");
            return;
        }
        state.SetIterationTime(elapsed / 1000.0);
        overhead = (elapsed - pauses) / pauses * 100.0;
        exchange.waitLan();
    }
    state.counters["pauses_ms"] = pauses;
    state.counters["overhead_pct"] = overhead;
}
BENCHMARK(BM_ProgramFileUploadLan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kOfflineFileSize = 256 * 1024;
constexpr int kOfflineDelayMs = 10;

void BM_OfflineUploadWithTypedDelay(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("CV100OFF.PGM");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(kOfflineFileSize, char(0x5A)));
    }
    sim::Simulator system(folder.filePath("simulator.db"));
    for (const char* port : {"session_port", "takeover_port", "program_port"})
        system.store().setSetting(port, "0");
    if (!system.start()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    LinkController::current()->programFilePort = system.programPort();
    gsIpAddress = "127.0.0.1";
    const double delays = double(kOfflineFileSize / progfile::PF_CHUNK_LAN) * kOfflineDelayMs;
    double overhead = 0;
    for (auto _ : state) {
        QPointer<frmFileUploadOffline> window = new frmFileUploadOffline;
        window->lblPath->setText(path);
        QElapsedTimer clock;
        std::vector<qint64> ticks;
        window->tickCount = [&] {
            ticks.push_back(clock.nsecsElapsed());
            return clock.elapsed();
        };
        dialogs::Script user;
        user.input(QString::number(kOfflineDelayMs)).answer(dialogs::OK).answer(dialogs::OK);
        clock.start();
        window->cmdUpload_Click();
        delete window.data();
        if (ticks.size() != 2 || system.programFiles().dataReceived != kOfflineFileSize) {
            state.SkipWithError("the file was not sent");
            return;
        }
        const double elapsed = double(ticks[1] - ticks[0]) / 1e6;
        state.SetIterationTime(elapsed / 1000.0);
        overhead = (elapsed - delays) / delays * 100.0;
    }
    state.counters["delays_ms"] = delays;
    state.counters["overhead_pct"] = overhead;
}
BENCHMARK(BM_OfflineUploadWithTypedDelay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
