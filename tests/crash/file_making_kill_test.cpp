// A conversion of an older-system file, File / New, an upgrade and the rows of a File Import,
// killed just before one of their writes or syncs, from the first to the last: the file they
// make or change is either as it was or whole, and the working copy or journal a killed run
// left beside it is gone once the program has started again and opened the file.

#include "file_content.h"
#include "saving_work.h"

#include "../common/built_files.h"

#include "core/settings.h"
#include "db/db.h"
#include "dbtools/temporary_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Maker {
    const char* name;
    const char* command;
    const char* made;       // the file's name in the folder
    const char* table;      // a table the finished file holds rows of
    bool workingCopy;       // writes a working copy beside the file, its name in the settings
};

const Maker kMakers[] = {
    {"Conversion", "convert", "converted.dpl", "724", true},
    {"NewFile", "new", "new.dpl", "724", true},
    {"Upgrade", "upgrade", "upgraded.dpl", "file_info", false},
    {"Import", "import", "work.dpl", "104", false},
};

constexpr int kChildTimeoutMs = 120000;
constexpr int kMomentsPerKind = 8;   // kill points spread over the writes, and over the syncs

class FileMakingKillTest : public ::testing::TestWithParam<Maker> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saving_work::prepareFolder(prepared());
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORV_OLD_SYSTEM_FILE), saving_work::olderSystemFile(prepared())));
        ASSERT_TRUE(copyWritable(builtDbFile(QStringLiteral("D100pInit_org.mdb")), upgradable(prepared())));
        if (QFile::exists(made(prepared())))
            before_ = recordsOf(made(prepared()), GetParam().table);
        const QString folder = dir_.filePath(QStringLiteral("whole"));
        copyFolder(folder);
        QProcess child;
        run(child, {folder, QStringLiteral("1")});
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QList<QByteArray> words = child.readAllStandardOutput().split('\n').value(1).split(' ');
        ASSERT_EQ(words.value(0), "writes");
        writes_ = words.value(1).toInt();
        syncs_ = words.value(3).toInt();
        ASSERT_GT(writes_, 0);
        ASSERT_GT(syncs_, 0);
        finished_ = recordsOf(made(folder), GetParam().table);
        ASSERT_FALSE(finished_.isEmpty());
        ASSERT_NE(finished_, before_);
    }

    QString prepared() const { return dir_.path(); }
    QString made(const QString& folder) const { return QDir(folder).filePath(GetParam().made); }
    static QString upgradable(const QString& folder) { return QDir(folder).filePath(QStringLiteral("upgraded.dpl")); }

    void copyFolder(const QString& to) const
    {
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        for (const QString& file : {saving_work::workFile(prepared()), saving_work::definitionsFile(prepared()),
                                    saving_work::olderSystemFile(prepared()), upgradable(prepared())})
            ASSERT_TRUE(QFile::copy(file, QDir(to).filePath(QFileInfo(file).fileName()))) << file.toStdString();
    }

    void run(QProcess& child, const QStringList& arguments) const
    {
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
        if (QFile::exists(made(folder)))
            db::Database::open(made(folder));
    }

    // The writer killed just before the moment-th write, sync or rename onto the settings file;
    // then the next start: nothing left beside the file, which is as it was or whole.
    void killAndStartAgain(const char* kind, int moment)
    {
        const QString folder = dir_.filePath(QStringLiteral("killed"));
        copyFolder(folder);
        QProcess child;
        run(child, {folder, QStringLiteral("1"), QString::number(moment), QLatin1String(kind)});
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
        startAgainIn(folder);
        const QFileInfoList left = QDir(folder).entryInfoList(
            {QStringLiteral("*.tmp"), QStringLiteral("*-journal"), QStringLiteral("*-wal"), QStringLiteral("*-shm")},
            QDir::Files);
        for (const QFileInfo& file : left)
            ADD_FAILURE() << "left: " << file.fileName().toStdString() << " of " << file.size() << " bytes";
        if (QFile::exists(made(folder))) {
            EXPECT_EQ(integrityOf(made(folder)), "ok");
            const QStringList records = recordsOf(made(folder), GetParam().table);
            EXPECT_TRUE(records == finished_ || records == before_) << records.join(u' ').toStdString();
        }
    }

    QTemporaryDir dir_;
    int writes_ = 0;
    int syncs_ = 0;
    QStringList before_;     // the made file's records before the run; none when it is new
    QStringList finished_;
};

TEST_P(FileMakingKillTest, AKilledRunLeavesNoHalfFileAndNoWorkingCopyAfterTheNextStart)
{
    for (const char* kind : {"write", "sync"}) {
        const int total = std::strcmp(kind, "sync") == 0 ? syncs_ : writes_;
        for (int step = 0; step < kMomentsPerKind; ++step) {
            const int moment = 1 + (total - 1) * step / (kMomentsPerKind - 1);
            SCOPED_TRACE(QStringLiteral("killed before %1 %2 of %3").arg(kind).arg(moment).arg(total).toStdString());
            killAndStartAgain(kind, moment);
            if (HasFailure())
                return;
        }
    }
    // Killed while the working copy's name is being recorded, as it is made and as it goes.
    if (GetParam().workingCopy) {
        for (int moment : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("killed at settings rename %1").arg(moment).toStdString());
            killAndStartAgain("settings", moment);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Makers, FileMakingKillTest, ::testing::ValuesIn(kMakers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
