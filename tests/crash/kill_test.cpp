// Processes killed at random moments while they save the forward sheet of 640 stations (also
// on-line, where an upload whose outcome is not known commits the save) or
// decode a download of 200 records (alone, or in a run of commits as a bulk download makes
// them), over and over: wherever the kill lands, the file opens
// sound and the table holds the whole content of one save, never a part of one. Every other
// run is killed just before a random write of the file, where a half save would show; the
// others at a random time. The moments come from a seed, printed with any failure;
// CORV_KILL_SEED repeats a run.

#include "file_content.h"
#include "saving_work.h"

#include "db/db.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace {

struct Writer {
    const char* name;
    const char* command;
    QString table;
    int runs;
    int longestWaitMs;   // a kill lands this long after "ready" at most: a few rounds
};

const Writer kWriters[] = {
    {"SavingTheForwardSheet", "save", saving_work::kForwardTable, 30, 400},
    // On-line, the upload's outcome not known: the save commits the typed rows.
    {"SavingOnLineWithTheOutcomeNotKnown", "save-not-known", saving_work::kForwardTable, 30, 400},
    {"DecodingADownload", "decode", saving_work::kDownloadTable, 30, 100},
};

constexpr int kChildTimeoutMs = 60000;

unsigned seedOfThisRun()
{
    const QByteArray given = qgetenv("CORV_KILL_SEED");
    return given.isEmpty() ? std::random_device()() : given.toUInt();
}

class KillTest : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saving_work::prepareFolder(prepared());
        before_ = recordsOf(saving_work::workFile(prepared()), GetParam().table);
        for (int rounds : {1, 2}) {
            const QString folder = dir_.filePath(QStringLiteral("rounds%1").arg(rounds));
            ASSERT_EQ(saving_work::copyFolder(prepared(), folder).toStdString(), "");
            runToTheEnd(folder, rounds);
            finished_.push_back(recordsOf(saving_work::workFile(folder), GetParam().table));
        }
    }

    QString prepared() const { return dir_.path(); }

    QProcess& start(QProcess& child, const QStringList& arguments)
    {
        child.start(QStringLiteral(CORV_SAVING_CHILD), QStringList{GetParam().command} + arguments);
        EXPECT_TRUE(child.waitForStarted(kChildTimeoutMs));
        return child;
    }

    void runToTheEnd(const QString& folder, int rounds)
    {
        QProcess child;
        start(child, {folder, QString::number(rounds)});
        ASSERT_TRUE(child.waitForFinished(kChildTimeoutMs));
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("write "))
                writesOfRounds_ = line.split(' ').value(1).toInt();
        }
    }

    static bool waitUntilReady(QProcess& child)
    {
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(kChildTimeoutMs))
                return false;
        }
        return child.readLine().trimmed() == "ready";
    }

    // Starts the writer on a fresh copy; it kills itself just before its n-th write.
    void killAtWrite(const QString& folder, int n)
    {
        ASSERT_EQ(saving_work::copyFolder(prepared(), folder).toStdString(), "");
        QProcess child;
        start(child, {folder, QStringLiteral("0"), QString::number(n)});
        ASSERT_TRUE(child.waitForFinished(kChildTimeoutMs));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
    }

    // Starts the writer on a fresh copy and kills it `waitUs` after it is ready.
    void killAfter(const QString& folder, int waitUs)
    {
        ASSERT_EQ(saving_work::copyFolder(prepared(), folder).toStdString(), "");
        QProcess child;
        start(child, {folder});
        ASSERT_TRUE(waitUntilReady(child)) << child.readAllStandardError().toStdString();
        QThread::usleep(waitUs);
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(kChildTimeoutMs));
    }

    QTemporaryDir dir_;
    QStringList before_;
    std::vector<QStringList> finished_;   // after one round, after two
    int writesOfRounds_ = 0;               // the writes of the two rounds
};

TEST_P(KillTest, AKilledWriterLeavesTheWholeOfOneSave)
{
    const Writer& writer = GetParam();
    ASSERT_NE(finished_[0], before_);
    ASSERT_NE(finished_[1], finished_[0]);
    ASSERT_GT(writesOfRounds_, 0);
    const unsigned seed = seedOfThisRun();
    SCOPED_TRACE("CORV_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> waitUs(0, writer.longestWaitMs * 1000);
    std::uniform_int_distribution<int> write(1, writesOfRounds_);
    for (int run = 0; run < writer.runs; ++run) {
        const QString folder = dir_.filePath(QStringLiteral("run%1").arg(run));
        const bool atAWrite = run % 2 == 0;
        const int moment = atAWrite ? write(random) : waitUs(random);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed " +
                     (atAWrite ? "before write " + std::to_string(moment)
                               : std::to_string(moment) + " us after ready"));
        if (atAWrite)
            killAtWrite(folder, moment);
        else
            killAfter(folder, moment);
        if (HasFatalFailure())
            return;
        const QString work = saving_work::workFile(folder);
        ASSERT_EQ(integrityOf(work), "ok");
        const QStringList records = recordsOf(work, writer.table);
        EXPECT_TRUE(records == before_ || records == finished_[0] || records == finished_[1])
            << "the table holds " << records.size() << " records of no save";
        EXPECT_NO_THROW(db::Database::open(work)->openRecordset("SELECT * FROM " + writer.table));
        QDir(folder).removeRecursively();
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, KillTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) { return std::string(info.param.name); });

} // namespace
