// A benchmark program survives repetitions it cannot time, the first among them, and makes its
// figures of the others: the probe's span takes 10, 20 and 30 ms in its three repetitions.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct ProbeRun {
    QProcess::ExitStatus exitStatus;
    int exitCode;
    QString progress;   // stderr
    QJsonArray runs;
};

// The probe runs as a process of its own, so an exception that escapes its main shows here as a
// crash in the exit status and does not end this test program.
ProbeRun runProbe(const QString& failing)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty list lets every repetition be timed: the probe splits the value at its commas and
    // skips empty parts.
    environment.insert(QStringLiteral("CORV_PROBE_FAILS"), failing);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(CORV_REPETITION_PROBE),
                {QStringLiteral("--benchmark_repetitions=3"), QStringLiteral("--benchmark_format=json")});
    // Not an ASSERT, which would need a function that returns void; a probe that overruns the
    // minute fails the test, and the result is still filled in.
    EXPECT_TRUE(probe.waitForFinished(60000));
    // Output that is not JSON gives a null document and so an empty array, which the test then
    // sees as no failed repetitions and no figures.
    const QJsonDocument json = QJsonDocument::fromJson(probe.readAllStandardOutput());
    return {probe.exitStatus(), probe.exitCode(), QString::fromLocal8Bit(probe.readAllStandardError()),
            json.object().value(QStringLiteral("benchmarks")).toArray()};
}

int notTimedRuns(const QJsonArray& runs)
{
    int failed = 0;
    // The array holds the aggregates beside the repetitions, so the run type has to be checked
    // too. A run without the error key counts as 0, since a missing value converts to false.
    for (const QJsonValue& run : runs)
        failed += run[QStringLiteral("run_type")] == QStringLiteral("iteration") && run[QStringLiteral("error_occurred")].toBool();
    return failed;
}

// No row of that name gives nullopt, which keeps a missing figure apart from one of 0 ms. The time
// is in milliseconds because the probe registers its span with that unit.
std::optional<double> aggregate(const QJsonArray& runs, const QString& name)
{
    for (const QJsonValue& run : runs) {
        if (run[QStringLiteral("aggregate_name")] == name)
            return run[QStringLiteral("real_time")].toDouble();
    }
    return std::nullopt;
}

// The figure as the probe's times make it (to the rounding of a double), or none when expected none.
testing::AssertionResult sameFigure(std::optional<double> figure, std::optional<double> expected)
{
    // Presence is compared first, so past that check either both hold a value and may be
    // dereferenced, or neither does.
    if (figure.has_value() != expected.has_value() || (figure && std::abs(*figure - *expected) > 1e-9))
        return testing::AssertionFailure() << (figure ? std::to_string(*figure) : "none") << " where "
                                           << (expected ? std::to_string(*expected) : "none") << " was expected";
    return testing::AssertionSuccess();
}

struct Case {
    const char* failing;   // the repetitions that fail
    int notTimed;
    std::optional<double> median, min, max;   // ms, over the timed ones
};

// GoogleTest finds this by its name and the argument's namespace, and names the failing case with
// it.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << "repetitions failing: {" << c.failing << "}";
}

class Repetitions : public testing::TestWithParam<Case> {};

TEST_P(Repetitions, ProgramEndsWellAndTellsThoseNotTimed)
{
    const Case& expected = GetParam();
    const ProbeRun run = runProbe(QString::fromLatin1(expected.failing));

    // The exit code means something only after a normal exit, hence the ASSERT before it is
    // compared.
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.progress.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.progress.toStdString();
    EXPECT_EQ(notTimedRuns(run.runs), expected.notTimed);
    const QString told = QStringLiteral("%1 of 3 not timed").arg(expected.notTimed);
    // Checked both ways: the message must be there when a repetition failed, and "0 of 3 not
    // timed" must not appear when none did.
    EXPECT_EQ(run.progress.contains(told), expected.notTimed > 0) << run.progress.toStdString();
    EXPECT_TRUE(sameFigure(aggregate(run.runs, QStringLiteral("median")), expected.median));
    EXPECT_TRUE(sameFigure(aggregate(run.runs, QStringLiteral("min")), expected.min));
    EXPECT_TRUE(sameFigure(aggregate(run.runs, QStringLiteral("max")), expected.max));
}

// Without repetition 0 the times 20 and 30 remain, so the median is 25. Without repetition 1 the
// figures equal those of the full run, and only the count and the message tell the two apart.
INSTANTIATE_TEST_SUITE_P(Probe, Repetitions,
                         testing::Values(Case{"", 0, 20.0, 10.0, 30.0},
                                         Case{"0", 1, 25.0, 20.0, 30.0},
                                         Case{"1", 1, 20.0, 10.0, 30.0},
                                         Case{"0,1", 2, 30.0, 30.0, 30.0},
                                         Case{"0,1,2", 3, std::nullopt, std::nullopt, std::nullopt}));

}  // namespace
