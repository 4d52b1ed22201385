// File / Open's check of a file another program wrote into, killed just before its note lands
// in the settings (the rename or link onto the settings file), round after round: the settings stay
// whole, and the file whose note did not land is never taken as known sound at the next open:
// it is read whole again, and opens.

#include "saving_work.h"

#include "core/settings.h"
#include "sheetdef/workdb.h"
#include "shellstate/file_stamp.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kChildTimeoutMs = 120000;
constexpr int kRounds = 3;

class FileCheckKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saving_work::prepareFolder(dir_.path());
        const QString folder = copied(QStringLiteral("whole"));
        QProcess child;
        run(child, {folder, QString::number(kRounds)});
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        const qsizetype at = words.indexOf("settings");
        ASSERT_GE(at, 0);
        renames_ = words.value(at + 1).toInt();
        ASSERT_GE(renames_, kRounds) << "a note a round, put in place by a rename or a link";
    }

    void TearDown() override { SetFileCheckOpenedHook({}); }

    QString copied(const QString& name) const
    {
        const QString folder = dir_.filePath(name);
        QDir(folder).removeRecursively();
        EXPECT_EQ(saving_work::copyFolder(dir_.path(), folder).toStdString(), "");
        return folder;
    }

    static void run(QProcess& child, const QStringList& arguments)
    {
        child.start(QStringLiteral(CORV_SAVING_CHILD), QStringList{QStringLiteral("check")} + arguments);
        ASSERT_TRUE(child.waitForStarted(kChildTimeoutMs));
        ASSERT_TRUE(child.waitForFinished(kChildTimeoutMs));
    }

    QTemporaryDir dir_;
    int renames_ = 0;
};

TEST_F(FileCheckKillTest, AFileWhoseNoteDidNotLandIsReadWholeAtTheNextOpen)
{
    for (int moment = 1; moment <= renames_; ++moment) {
        SCOPED_TRACE(QStringLiteral("killed before the note of round %1").arg(moment).toStdString());
        const QString folder = copied(QStringLiteral("killed"));
        QProcess child;
        run(child, {folder, QString::number(kRounds), QString::number(moment), QStringLiteral("settings")});
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

        settings::useFile(QDir(folder).filePath(QStringLiteral("settings.ini")));
        for (const QString& left : QDir(folder).entryList({QStringLiteral("settings.ini.??????")}, QDir::Files | QDir::Hidden))
            ADD_FAILURE() << "left: " << left.toStdString();
        const QString work = saving_work::workFile(folder);
        EXPECT_FALSE(IsAsLeftSound(work)) << "taken for the file an earlier round noted";
        int pageReads = 0;
        SetFileCheckOpenedHook([&pageReads](const QString&) { ++pageReads; });
        EXPECT_TRUE(IsIntactDatabaseFile(work));
        EXPECT_EQ(pageReads, 1);
        EXPECT_TRUE(IsAsLeftSound(work));
    }
}

}  // namespace
