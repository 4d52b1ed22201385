#pragma once
// How every benchmark program runs, so that bench/run.sh always reaches its table:
//  - a span that cannot be timed, wherever it fails (the benchmark's own code, an event filter,
//    a queued call, a child process, the set-up of a fixture), is told as the benchmark's error
//    (not timed, with its reason) and the benchmarks after it run on;
//  - each benchmark's end is told on stderr as it comes (its name, how long it took, how far the
//    program is, how many of its repetitions were not timed), so that a long run shows where it is;
//  - the harness runs the repetitions (--benchmark_repetitions), each alone, and makes their
//    statistics (mean, median, stddev, min, max) over those timed: a repetition not timed, the
//    first among them, leaves the others' figures.

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <numeric>
#include <sstream>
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

// What the command line asks that the harness does itself rather than the library.
struct AskedOnTheCommandLine {
    bool json = false;   // --benchmark_format=json, as bench/run.sh asks
    bool list = false;   // --benchmark_list_tests
    int repetitions = 1;   // --benchmark_repetitions
    char* program = nullptr;   // argv[0], which the library keeps
};

inline AskedOnTheCommandLine& asked()
{
    static AskedOnTheCommandLine onTheCommandLine;
    return onTheCommandLine;
}

// The benchmarks (by the start of their names) that run once whatever the repetitions asked:
// their own cycles are their repetitions.
inline std::vector<std::string>& runOnceNames()
{
    static std::vector<std::string> names;
    return names;
}

inline void runOnce(const std::string& name)
{
    runOnceNames().push_back(name);
}

// benchmark::Initialize, keeping --benchmark_repetitions for the harness: Debian's Google
// Benchmark (1.7.1) takes a benchmark's statistics from its first repetition and crashes when
// that one was not timed, so the harness runs each repetition alone and makes the statistics.
inline void initializeBenchmarks(int* argc, char** argv)
{
    constexpr char kRepetitions[] = "--benchmark_repetitions=";
    asked().program = argv[0];
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        asked().json = asked().json || std::strcmp(argv[i], "--benchmark_format=json") == 0;
        asked().list = asked().list || std::strcmp(argv[i], "--benchmark_list_tests") == 0
                       || std::strcmp(argv[i], "--benchmark_list_tests=true") == 0;
        if (std::strncmp(argv[i], kRepetitions, std::strlen(kRepetitions)) == 0)
            asked().repetitions = std::max(1, std::atoi(argv[i] + std::strlen(kRepetitions)));
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    argv[kept] = nullptr;
    benchmark::Initialize(argc, argv);
}

// The statistics of a benchmark's timed repetitions, as the library names them.
inline const std::vector<std::pair<std::string, double (*)(std::vector<double>)>>& statistics()
{
    static const std::vector<std::pair<std::string, double (*)(std::vector<double>)>> all = {
        {"mean", [](std::vector<double> v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }},
        {"median",
         [](std::vector<double> v) {
             std::sort(v.begin(), v.end());
             const std::size_t middle = v.size() / 2;
             return v.size() % 2 ? v[middle] : (v[middle - 1] + v[middle]) / 2;
         }},
        {"stddev",
         [](std::vector<double> v) {
             const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
             double squares = 0;
             for (const double x : v)
                 squares += (x - mean) * (x - mean);
             return v.size() > 1 ? std::sqrt(squares / double(v.size() - 1)) : 0.0;
         }},
        {"min", [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }},
        {"max", [](std::vector<double> v) { return *std::max_element(v.begin(), v.end()); }},
    };
    return all;
}

// The results on stdout as the format asked (the console's table, or JSON), and on stderr one
// line as each benchmark ends: "bench_x  k/N  name  seconds s  (m:ss in)", N from
// CORV_BENCH_COUNT when the caller gives it, and "k of n not timed" when some repetitions were
// not. Each repetition comes from a run of the library of its own; the reporter numbers them and
// makes their statistics over those timed.
template <typename Format>
class ProgressReporter : public Format {
public:
    using Context = benchmark::BenchmarkReporter::Context;
    using Run = benchmark::BenchmarkReporter::Run;

    explicit ProgressReporter(std::size_t nameWidth) : nameWidth_(nameWidth) {}

    bool ReportContext(const Context& context) override
    {
        if (told_)
            return true;
        told_ = true;
        started_ = last_ = Clock::now();
        Context wide = context;
        wide.name_field_width = nameWidth_;
        return Format::ReportContext(wide);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (Run run : runs) {
            run.repetition_index = std::int64_t(repetitions_.size());
            run.repetitions = asked().repetitions;
            repetitions_.push_back(run);
            Format::ReportRuns({run});
        }
    }

    void Finalize() override {}   // once, at the end of every run (finish)

    // After a benchmark's repetitions: their statistics when it was repeated, and its line.
    void endOfBenchmark(int times)
    {
        std::vector<Run> timed;
        std::copy_if(repetitions_.begin(), repetitions_.end(), std::back_inserter(timed),
                     [](const Run& run) { return !run.error_occurred; });
        if (times > 1 && !timed.empty()) {
            std::vector<Run> aggregates;
            for (const auto& [name, compute] : statistics())
                aggregates.push_back(aggregateOf(timed, name, compute));
            Format::ReportRuns(aggregates);
        }
        if (!repetitions_.empty())
            tellProgress(repetitions_.front().benchmark_name(), repetitions_.size() - timed.size());
        repetitions_.clear();
    }

    void finish() { Format::Finalize(); }

private:
    using Clock = std::chrono::steady_clock;

    static Run aggregateOf(const std::vector<Run>& timed, const std::string& name,
                           double (*compute)(std::vector<double>))
    {
        std::vector<double> real, cpu;
        for (const Run& run : timed) {
            real.push_back(run.real_accumulated_time / double(std::max<benchmark::IterationCount>(run.iterations, 1)));
            cpu.push_back(run.cpu_accumulated_time / double(std::max<benchmark::IterationCount>(run.iterations, 1)));
        }
        Run aggregate = timed.front();
        aggregate.run_type = Run::RT_Aggregate;
        aggregate.aggregate_name = name;
        aggregate.aggregate_unit = benchmark::kTime;
        aggregate.repetition_index = Run::no_repetition_index;
        aggregate.iterations = 1;
        aggregate.real_accumulated_time = compute(real);
        aggregate.cpu_accumulated_time = compute(cpu);
        for (auto& [counter, value] : aggregate.counters) {
            std::vector<double> values;
            for (const Run& run : timed) {
                const auto found = run.counters.find(counter);
                if (found != run.counters.end())
                    values.push_back(found->second.value);
            }
            value.value = compute(values);
        }
        return aggregate;
    }

    void tellProgress(const std::string& name, std::size_t failed)
    {
        QString shown = QString::fromStdString(name);
        shown.remove(QStringLiteral("/iterations:1")).remove(QStringLiteral("/manual_time"));
        const Clock::time_point now = Clock::now();
        const double took = std::chrono::duration<double>(now - last_).count();
        const int in = int(std::chrono::duration<double>(now - started_).count());
        last_ = now;
        ++done_;
        const char* count = std::getenv("CORV_BENCH_COUNT");
        std::fprintf(stderr, "%-14s %4d/%-4s %-48s %7.1f s  (%d:%02d in)%s\n",
                     qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), done_,
                     count ? count : "?", qPrintable(shown), took, in / 60, in % 60,
                     failed ? qPrintable(QStringLiteral("  %1 of %2 not timed").arg(failed).arg(repetitions_.size())) : "");
        std::fflush(stderr);
    }

    std::size_t nameWidth_;
    bool told_ = false;
    Clock::time_point started_, last_;
    std::vector<Run> repetitions_;
    int done_ = 0;
};

// The names of the benchmarks the command line chose, in their order, as
// --benchmark_list_tests lists them.
inline std::vector<std::string> chosenBenchmarks()
{
    char listing[] = "--benchmark_list_tests=true", running[] = "--benchmark_list_tests=false";
    char* arguments[] = {asked().program, listing, nullptr};
    int count = 2;
    benchmark::Initialize(&count, arguments);
    std::ostringstream listed;
    benchmark::ConsoleReporter lister;
    lister.SetOutputStream(&listed);
    benchmark::RunSpecifiedBenchmarks(&lister);
    arguments[1] = running;
    count = 2;
    benchmark::Initialize(&count, arguments);
    std::vector<std::string> names;
    std::istringstream lines(listed.str());
    for (std::string name; std::getline(lines, name);) {
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

// The library's filter that chooses this one benchmark alone.
inline std::string onlyThis(const std::string& name)
{
    std::string pattern = "^";
    for (const char c : name) {
        if (std::strchr(".[]{}()\\*+?^$|", c))
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

inline bool runsOnce(const std::string& name)
{
    return std::any_of(runOnceNames().begin(), runOnceNames().end(), [&](const std::string& once) {
        return name.rfind(once, 0) == 0 && (name.size() == once.size() || name[once.size()] == '/');
    });
}

template <typename Format>
void runEachRepetitionAlone()
{
    const std::vector<std::string> chosen = chosenBenchmarks();
    std::size_t width = 0;
    for (const std::string& name : chosen)
        width = std::max(width, name.size() + std::strlen("_median"));
    ProgressReporter<Format> reporter(width);
    for (const std::string& name : chosen) {
        const int times = runsOnce(name) ? 1 : asked().repetitions;
        for (int repetition = 0; repetition < times; ++repetition)
            benchmark::RunSpecifiedBenchmarks(&reporter, onlyThis(name));
        reporter.endOfBenchmark(times);
    }
    reporter.finish();
}

// The benchmarks chosen on the command line, each repetition run alone, reported as above.
inline void runBenchmarks()
{
    if (asked().list)
        benchmark::RunSpecifiedBenchmarks();
    else if (asked().json)
        runEachRepetitionAlone<benchmark::JSONReporter>();
    else
        runEachRepetitionAlone<benchmark::ConsoleReporter>();
}
