// A conversion of an older-system file, File / New, an upgrade, the rows of a File Import, a
// Print to File, a save of the settings, the communication log, a verification report and the
// pages of a memory dump, killed just before one of their writes, syncs or renames, from the
// first to the last: the file they make or change is either as it was or whole (a file that
// was not there is absent or finished). A text file written whole holds just what the last
// rename before the kill put in place, or what it held before the run: a file rewritten whole
// several times (the dump, a page at a time) is never found emptied or cut between two of its
// rewrites. A log written as it goes (the communication log, the upgrade's conversion log)
// holds the earlier run's log until the run puts its own in place, and from then on every
// entry written before the kill, none torn, as the whole run had it at that moment. The working copy or journal a killed run
// left beside it, a copy of the settings, and the conversion's copy of its source in the
// temporary folder, are gone once the program has started again and opened the file, and what
// they only read keeps every byte.

#include "file_content.h"
#include "saving_work.h"

#include "../common/built_files.h"

#include "core/settings.h"
#include "db/db.h"
#include "shellstate/temporary_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

struct Maker {
    const char* name;
    const char* command;
    const char* made;       // the file's name in the folder
    const char* table;      // a table the finished file holds rows of; none: a text file, taken whole
    const char* earlier;    // the text file's content before the run; none: it is not there
    bool workingCopy;       // writes a working copy beside the file, its name in the run's list
    bool readsSource;       // reads the older-system file, through a copy in the temporary folder
    bool readsDatabases;    // only reads the work file and the definitions
    std::array<const char*, 4> kinds;   // the moments it is killed at, counted by the child
    const char* log = nullptr;          // a log it writes in the folder, replacing an earlier one
    bool madeAsItGoes = false;          // the made file is a log written as it goes
    bool overEarlierDatabase = false;   // the made file replaces a copy of the work file
};

constexpr std::array<const char*, 4> kEngineMoments = {"write", "sync"};
// The writes into a text file written whole (or into its working copy) and the renames onto it.
constexpr std::array<const char*, 4> kOutputMoments = {"output", "placing"};
constexpr std::array<const char*, 4> kUpgradeMoments = {"write", "sync", "output", "placing"};
constexpr std::array<const char*, 4> kSettingsMoments = {"settings"};

const Maker kMakers[] = {
    {"Conversion", "convert", "converted.dpl", "724", nullptr, true, true, false, kEngineMoments},
    {"NewFile", "new", "new.dpl", "724", nullptr, true, false, false, kEngineMoments},
    {"NewFileOverAnEarlierOne", "new", "new.dpl", "724", nullptr, true, false, false, kEngineMoments, nullptr, false,
     true},
    {"Upgrade", "upgrade", "upgraded.dpl", "file_info", nullptr, true, false, false, kUpgradeMoments,
     "Conversion_100D.log"},
    {"Import", "import", "work.dpl", "104", nullptr, false, false, false, kEngineMoments},
    {"PrintOverAnEarlierFile", "print", "print.txt", nullptr, "an earlier printout\r\n", true, false, true,
     kOutputMoments},
    {"PrintToANewFile", "print", "print.txt", nullptr, nullptr, true, false, true, kOutputMoments},
    {"Settings", "settings", "settings.ini", nullptr, "[FORMDEF]\nAPPRUN=1\n", false, false, false, kSettingsMoments},
    {"CommunicationLog", "commlog", "CommLog_100D.log", nullptr, "an earlier communication log\r\n", true, false,
     true, kOutputMoments, nullptr, true},
    {"VerificationReport", "report", "Verify_100D.txt", nullptr, "an earlier report\r\n", true, false, true,
     kOutputMoments},
    {"Dump", "dump", "DumpData_100D.txt", nullptr, "an earlier dump\r\n", true, false, true, kOutputMoments},
};

// A failure names the row.
void PrintTo(const Maker& maker, std::ostream* out)
{
    *out << maker.name;
}

constexpr const char* kEarlierLog = "an earlier conversion log\r\n";

constexpr int kChildTimeoutMs = 120000;
constexpr int kMomentsPerKind = 8;   // kill points spread over the moments of each kind
constexpr int kShownContent = 400;   // characters of a wrong file's content in a failure

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// As the child tells what a rename put in place.
QByteArray stateOf(const QString& path)
{
    if (!QFile::exists(path))
        return "absent";
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha1).toHex();
}

// The value after `name` in the child's line "write 12 sync 3 ...".
int countIn(const QList<QByteArray>& words, const char* name)
{
    const qsizetype at = words.indexOf(name);
    return at < 0 ? -1 : words.value(at + 1).toInt();
}

class FileMakingKillTest : public ::testing::TestWithParam<Maker> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saving_work::prepareFolder(prepared());
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORV_OLD_SYSTEM_FILE), saving_work::olderSystemFile(prepared())));
        ASSERT_TRUE(copyWritable(builtDbFile(QStringLiteral("D100pInit_org.mdb")), upgradable(prepared())));
        if (GetParam().earlier)
            writeEarlierText();
        if (GetParam().overEarlierDatabase)
            ASSERT_TRUE(QFile::copy(saving_work::workFile(prepared()), made(prepared())));
        if (GetParam().log)
            writeFile(logOf(prepared()), kEarlierLog);
        existedBefore_ = QFile::exists(made(prepared()));
        earlierState_ = stateOf(made(prepared()));
        if (existedBefore_)
            before_ = contentOf(made(prepared()));
        for (const QString& file : onlyRead(prepared()))
            readBytes_ << bytesOf(file);
        const QString folder = whole();
        copyFolder(folder);
        QProcess child;
        run(child, {folder, QStringLiteral("1")});
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        QList<QByteArray> words;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> told = line.split(' ');
            if (told.value(0) == "placed")
                placed_.push_back(told.value(1));
            else if (told.value(0) == "at")
                atMoment_[{told.value(1).toStdString(), told.value(2).toInt()}] = {told.value(3).toInt(),
                                                                                   told.value(4).toLongLong()};
            else if (told.value(0) == "write")
                words = told;
        }
        ASSERT_FALSE(words.isEmpty());
        for (const char* kind : {"write", "sync", "settings", "register", "output", "placing"})
            counts_[kind] = countIn(words, kind);
        for (const char* kind : GetParam().kinds) {
            if (kind)
                ASSERT_GT(countOf(kind), 0) << kind;
        }
        finished_ = contentOf(made(folder));
        if (GetParam().log) {
            finishedLog_ = withoutTime(bytesOf(logOf(folder)));
            ASSERT_NE(finishedLog_, kEarlierLog);
        }
        if (GetParam().log || GetParam().madeAsItGoes)
            expectEachWriteInTheLogBeforeTheNext();
        ASSERT_FALSE(finished_.isEmpty());
        ASSERT_NE(finished_, before_);
        if (writesOutput() && !GetParam().madeAsItGoes) {
            ASSERT_FALSE(placed_.empty());
            EXPECT_EQ(placed_.back().toStdString(), stateOf(made(folder)).toStdString())
                << "the finished file was not put in place whole";
        }
        expectNothingLeftOf(folder);
    }

    QString prepared() const { return dir_.path(); }
    QString whole() const { return dir_.filePath(QStringLiteral("whole")); }   // where the whole run ran
    QString made(const QString& folder) const { return QDir(folder).filePath(GetParam().made); }
    static QString upgradable(const QString& folder) { return QDir(folder).filePath(QStringLiteral("upgraded.dpl")); }
    QString logOf(const QString& folder) const { return QDir(folder).filePath(QLatin1String(GetParam().log)); }
    // The child's temporary folder, inside the test's folder so that what it leaves there is seen.
    static QString temporaryFolder(const QString& folder) { return QDir(folder).filePath(QStringLiteral("tmp")); }
    int countOf(std::string_view kind) const { return counts_.at(std::string(kind)); }
    // Whether the made file is the text file the child tells the renames of.
    bool writesOutput() const { return !GetParam().table && countOf("placing") > 0; }

    // The files the run only reads: the older-system file always, the databases for a print.
    QStringList onlyRead(const QString& folder) const
    {
        QStringList files{saving_work::olderSystemFile(folder)};
        if (GetParam().readsDatabases)
            files << saving_work::workFile(folder) << saving_work::definitionsFile(folder);
        return files;
    }

    void writeEarlierText() const { writeFile(made(prepared()), GetParam().earlier); }

    static void writeFile(const QString& path, const char* text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), qint64(qstrlen(text)));
    }

    // A log's bytes with the time of its run blanked out, as long as they were.
    static QByteArray withoutTime(const QByteArray& log)
    {
        static const QRegularExpression time(QStringLiteral(R"(\[\d{4}-\d{2}-\d{2}    \d{2}-\d{2}-\d{2}\])"));
        QString text = QString::fromLatin1(log);
        for (QRegularExpressionMatch found = time.match(text); found.hasMatch(); found = time.match(text, found.capturedEnd()))
            text.replace(found.capturedStart(), found.capturedLength(), QString(found.capturedLength(), u'#'));
        return text.toLatin1();
    }

    // A database's records of the table, or a text file's bytes.
    QStringList contentOf(const QString& path) const
    {
        if (!GetParam().table)
            return {QString::fromLatin1(bytesOf(path).toHex())};
        return recordsOf(path, GetParam().table);
    }

    void copyFolder(const QString& to) const
    {
        QDir(to).removeRecursively();
        QDir().mkpath(temporaryFolder(to));
        QStringList files{saving_work::workFile(prepared()), saving_work::definitionsFile(prepared()),
                          saving_work::olderSystemFile(prepared()), upgradable(prepared())};
        if (existedBefore_ && !files.contains(made(prepared())))
            files << made(prepared());
        if (GetParam().log)
            files << logOf(prepared());
        for (const QString& file : files)
            ASSERT_TRUE(QFile::copy(file, QDir(to).filePath(QFileInfo(file).fileName()))) << file.toStdString();
    }

    void run(QProcess& child, const QStringList& arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder(arguments.value(0)));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(CORV_SAVING_CHILD), QStringList{GetParam().command} + arguments);
        ASSERT_TRUE(child.waitForStarted(kChildTimeoutMs));
        ASSERT_TRUE(child.waitForFinished(kChildTimeoutMs));
    }

    // The next start of the program in the folder, as far as working copies go, and the file
    // opened: a journal a killed transaction left is rolled back there.
    void startAgainIn(const QString& folder) const
    {
        settings::useFile(QDir(folder).filePath(QStringLiteral("settings.ini")));
        RemoveLeftTemporaries();
        if (GetParam().table && QFile::exists(made(folder)))
            db::Database::open(made(folder));
    }

    // The writer killed just before the moment-th moment of the kind; then the next start:
    // nothing left beside the file, which is as it was or whole.
    void killAndStartAgain(const char* kind, int moment)
    {
        const QString folder = dir_.filePath(QStringLiteral("killed"));
        copyFolder(folder);
        QProcess child;
        run(child, {folder, QStringLiteral("1"), QString::number(moment), QLatin1String(kind)});
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
        startAgainIn(folder);
        expectNothingLeftOf(folder);
        if (GetParam().madeAsItGoes) {
            expectLogUpTo(made(folder), GetParam().earlier, bytesOf(made(whole())), kind, moment);
        } else if (writesOutput()) {
            EXPECT_EQ(stateOf(made(folder)).toStdString(), lastPlacedBefore(kind, moment).toStdString());
        } else if (QFile::exists(made(folder))) {
            if (GetParam().table)
                EXPECT_EQ(integrityOf(made(folder)), "ok");
            const QStringList content = contentOf(made(folder));
            // A file that was not there is never taken for a finished one while it is half made.
            EXPECT_TRUE(content == finished_ || (existedBefore_ && content == before_))
                << content.join(u' ').left(kShownContent).toStdString();
        } else {
            EXPECT_FALSE(existedBefore_) << "the file is gone";
        }
        if (GetParam().log)
            expectLogUpTo(logOf(folder), kEarlierLog, finishedLog_, kind, moment);
    }

    // After its header, which is put in place whole, each write into a log written as it goes
    // is in the file under its name before the next one.
    void expectEachWriteInTheLogBeforeTheNext() const
    {
        qint64 before = -1;
        for (int moment = 2; atMoment_.count({"output", moment}); ++moment) {
            const auto [placements, size] = atMoment_.at({"output", moment});
            ASSERT_GE(placements, 1) << "the log is not in place at write " << moment;
            ASSERT_GT(size, before) << "write " << moment - 1 << " is not in the file";
            before = size;
        }
        EXPECT_GT(before, 0) << "no write into the log";
    }

    // A log written as it goes, after the kill: the earlier one until the run put its own in
    // place, then the run's own as long as the whole run had it at that moment; killed at a
    // moment the child does not tell (a write of the engine), some whole lines of it.
    void expectLogUpTo(const QString& path, const QByteArray& earlier, const QByteArray& finished, const char* kind,
                       int moment) const
    {
        const QByteArray log = withoutTime(bytesOf(path));
        const auto at = atMoment_.find({kind, moment});
        if (at == atMoment_.end()) {
            EXPECT_TRUE(log == earlier || (finished.startsWith(log) && log.endsWith("\r\n")))
                << log.left(kShownContent).toStdString();
            return;
        }
        const auto [placements, size] = at->second;
        EXPECT_EQ(log.toStdString(), (placements == 0 ? earlier : withoutTime(finished).left(size)).toStdString());
    }

    // What the last rename onto the output before the moment put in place, or the file before the run.
    QByteArray lastPlacedBefore(const char* kind, int moment) const
    {
        const auto at = atMoment_.find({kind, moment});
        if (at == atMoment_.end()) {
            ADD_FAILURE() << "the whole run did not tell " << kind << " " << moment;
            return {};
        }
        const int renames = at->second.first;
        return renames == 0 ? earlierState_ : placed_.at(size_t(renames - 1));
    }

    // No working copy, journal or copy of the source left, and what the run only reads as it was.
    void expectNothingLeftOf(const QString& folder) const
    {
        const QStringList logs{QStringLiteral("*.tmp"), QStringLiteral("*-journal"), QStringLiteral("*-wal"),
                               QStringLiteral("*-shm"), QStringLiteral("settings.ini.??????")};
        for (const QFileInfo& file : QDir(folder).entryInfoList(logs, QDir::Files | QDir::Hidden))
            ADD_FAILURE() << "left: " << file.fileName().toStdString() << " of " << file.size() << " bytes";
        for (const QFileInfo& file : QDir(temporaryFolder(folder)).entryInfoList(QDir::Files | QDir::Hidden))
            ADD_FAILURE() << "left in the temporary folder: " << file.fileName().toStdString();
        const QStringList files = onlyRead(folder);
        for (int i = 0; i < files.size(); ++i)
            EXPECT_TRUE(bytesOf(files[i]) == readBytes_[i]) << "written: " << files[i].toStdString();
    }

    QTemporaryDir dir_;
    std::map<std::string, int> counts_;   // the moments of each kind a whole run takes
    bool existedBefore_ = false;
    QList<QByteArray> readBytes_;         // of onlyRead(), before the run
    QStringList before_;                  // the made file's content before the run; none when it is new
    QStringList finished_;
    QByteArray earlierState_;             // stateOf() the made file before the run
    std::vector<QByteArray> placed_;      // what each rename onto the output file put in place, as digests
    // How many of those renames came before each moment of the output's kinds, and the
    // output's size at that moment.
    std::map<std::pair<std::string, int>, std::pair<int, qint64>> atMoment_;
    QByteArray finishedLog_;
};

TEST_P(FileMakingKillTest, AKilledRunLeavesNoHalfFileAndNoWorkingCopyAfterTheNextStart)
{
    for (const char* kind : GetParam().kinds) {
        if (!kind)
            continue;
        const int total = countOf(kind);
        std::set<int> moments;
        for (int step = 0; step < kMomentsPerKind; ++step)
            moments.insert(1 + (total - 1) * step / (kMomentsPerKind - 1));
        for (const int moment : moments) {
            SCOPED_TRACE(QStringLiteral("killed before %1 %2 of %3").arg(kind).arg(moment).arg(total).toStdString());
            killAndStartAgain(kind, moment);
            if (HasFailure())
                return;
        }
    }
    // Killed while the name of a working copy (or of the source's copy) is being listed, as
    // it is made and as it goes.
    if (GetParam().workingCopy) {
        const int writes = countOf("register");
        ASSERT_GE(writes, GetParam().readsSource ? 4 : 2);
        for (int moment = 1; moment <= writes; ++moment) {
            SCOPED_TRACE(QStringLiteral("killed at list write %1 of %2").arg(moment).arg(writes).toStdString());
            killAndStartAgain("register", moment);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Makers, FileMakingKillTest, ::testing::ValuesIn(kMakers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
