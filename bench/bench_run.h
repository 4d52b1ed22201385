#pragma once
// How every benchmark program runs, so that bench/run.sh always reaches its table:
//  - a span that cannot be timed, wherever it fails (the benchmark's own code, an event filter,
//    a queued call, a child process, the set-up of a fixture), is told as the benchmark's error
//    (not timed, with its reason) and the benchmarks after it run on;
//  - each benchmark's end is told on stderr as it comes (its name, how long it took, how far the
//    program is), so that a long run shows where it is.

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What a failure says, whatever was thrown.
inline std::string reasonOf(const std::exception_ptr& thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

// The application of a benchmark program. What a handler, an event filter or a queued call
// throws while the event loop delivers an event cannot pass through the toolkit: it is kept as
// the failure of the benchmark that runs, and the events go on.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            keep(reasonOf(std::current_exception()));
            return false;
        }
    }

    // The first failure kept since the last call; empty when none.
    static std::string takeFailure() { return std::exchange(failure(), std::string()); }
    static void keep(const std::string& reason)
    {
        if (failure().empty())
            failure() = reason;
    }

private:
    static std::string& failure()
    {
        static std::string kept;
        return kept;
    }
};

// The benchmark, told as not timed with its reason when it throws or when something thrown in
// the event loop during it was kept.
template <typename Function, typename... Args>
auto toldWhenNotTimed(Function function, Args... args)
{
    return [=](benchmark::State& state) {
        BenchApplication::takeFailure();   // one kept between benchmarks is no one's
        std::string reason;
        try {
            function(state, args...);
        } catch (...) {
            reason = reasonOf(std::current_exception());
        }
        const std::string during = BenchApplication::takeFailure();
        if (reason.empty())
            reason = during;
        if (!reason.empty() && !state.error_occurred())
            state.SkipWithError(reason.c_str());
    };
}

template <typename Function, typename... Args>
benchmark::internal::Benchmark* registerTimed(const std::string& name, Function function, Args... args)
{
    return benchmark::RegisterBenchmark(name.c_str(), toldWhenNotTimed(function, args...));
}

// BENCHMARK(function), told when not timed.
#define TIMED_BENCHMARK(function) \
    [[maybe_unused]] benchmark::internal::Benchmark* const function##Registered = registerTimed(#function, function)

// Set-up that the benchmarks stand on. When it fails, `told` names a benchmark that tells the
// reason as not timed in place of those that needed it, and the others run.
template <typename SetUp>
bool setUpOrTell(const std::string& told, SetUp setUp)
{
    try {
        setUp();
        return true;
    } catch (...) {
        const std::string reason = "set-up failed: " + reasonOf(std::current_exception());
        benchmark::RegisterBenchmark(told.c_str(), [reason](benchmark::State& state) {
            state.SkipWithError(reason.c_str());
        })->Iterations(1);
        return false;
    }
}

// How a child process ended, for a span it did not tell.
inline std::string endOfChild(QProcess& child)
{
    if (child.state() != QProcess::NotRunning && !child.waitForFinished(5000))
        return "still running";
    if (child.exitStatus() == QProcess::CrashExit)
        return "crashed (" + child.errorString().toStdString() + ")";
    return "ended with exit code " + std::to_string(child.exitCode());
}

// The line a child prints in place of its figures when it cannot take them.
inline constexpr char kChildNotTimed[] = "not timed: ";

// Runs a child's work; a failure is printed as kChildNotTimed and its reason, and the child
// ends with exit code 1.
inline int childTelling(const std::function<int()>& work)
{
    try {
        return work();
    } catch (...) {
        std::printf("%s%s\n", kChildNotTimed, reasonOf(std::current_exception()).c_str());
        std::fflush(stdout);
        return 1;
    }
}

// Whether the command line asks for JSON (--benchmark_format=json), as bench/run.sh does.
inline bool& jsonAsked()
{
    static bool asked = false;
    return asked;
}

// benchmark::Initialize, noting the format asked for the reporter of runBenchmarks.
inline void initializeBenchmarks(int* argc, char** argv)
{
    for (int i = 1; i < *argc; ++i)
        jsonAsked() = jsonAsked() || std::strcmp(argv[i], "--benchmark_format=json") == 0;
    benchmark::Initialize(argc, argv);
}

// The results on stdout as the format asked (the console's table, or JSON), and on stderr one
// line as each benchmark ends: "bench_x  k/N  name  seconds s  (m:ss in)", N from
// CORV_BENCH_COUNT when the caller gives it.
template <typename Format>
class ProgressReporter : public Format {
public:
    using Context = benchmark::BenchmarkReporter::Context;
    using Run = benchmark::BenchmarkReporter::Run;

    bool ReportContext(const Context& context) override
    {
        started_ = last_ = Clock::now();
        return Format::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        Format::ReportRuns(runs);
        if (runs.empty() || runs.front().run_name.str() == lastName_)   // its aggregates after its runs
            return;
        lastName_ = runs.front().run_name.str();
        QString shown = QString::fromStdString(lastName_);
        shown.remove(QStringLiteral("/iterations:1")).remove(QStringLiteral("/manual_time"));
        const Clock::time_point now = Clock::now();
        const double took = std::chrono::duration<double>(now - last_).count();
        const int in = int(std::chrono::duration<double>(now - started_).count());
        last_ = now;
        ++done_;
        const char* count = std::getenv("CORV_BENCH_COUNT");
        const auto failed = std::count_if(runs.begin(), runs.end(), [](const Run& run) { return run.error_occurred; });
        std::fprintf(stderr, "%-14s %4d/%-4s %-48s %7.1f s  (%d:%02d in)%s\n",
                     qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), done_,
                     count ? count : "?", qPrintable(shown), took, in / 60, in % 60,
                     failed ? qPrintable(QStringLiteral("  %1 of %2 not timed").arg(failed).arg(runs.size())) : "");
        std::fflush(stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point started_, last_;
    std::string lastName_;
    int done_ = 0;
};

// The benchmarks chosen on the command line, reported as above.
inline void runBenchmarks()
{
    if (jsonAsked()) {
        ProgressReporter<benchmark::JSONReporter> reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        ProgressReporter<benchmark::ConsoleReporter> reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
}
