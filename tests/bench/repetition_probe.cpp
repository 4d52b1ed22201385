// A benchmark program on the harness of bench/ whose span takes (k + 1) * 10 ms in its k-th
// repetition, and fails instead in those CORV_PROBE_FAILS lists ("0,2").

#include "bench_run.h"

#include <QStringList>

namespace {

void Span(benchmark::State& state)
{
    static int repetition = 0;
    const int k = repetition++;
    const QStringList failing = qEnvironmentVariable("CORV_PROBE_FAILS").split(u',', Qt::SkipEmptyParts);
    for (auto _ : state) {
        if (failing.contains(QString::number(k)))
            throw std::runtime_error("the probe's repetition " + std::to_string(k) + " failed");
        state.SetIterationTime((k + 1) * 0.010);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    initializeBenchmarks(&argc, argv);
    registerTimed("Span", Span)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
