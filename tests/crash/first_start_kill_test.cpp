// The first start makes the link database; killed at any write, sync or rename of it, the next
// start opens a link database with its table and no word, and nothing is left beside it. A
// start that finds the file an earlier version's killed start left (empty, with its journal)
// keeps it aside, makes the file anew and says so.

#include "saving_work.h"

#include "app/frmStart.h"
#include "core/dialogs.h"
#include "core/settings.h"
#include "shellstate/temporary_files.h"
#include "shellstate/text_lookup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

constexpr int kChildTimeoutMs = 120000;
// The text whose string begins the one prompt expected when the link database is made anew; the
// path of the file kept aside follows on a second line.
constexpr std::int16_t kTextMadeAnew = 9994;

// The folder prepared in SetUp is the pattern: the tests run the child, or the start itself, on
// copies of it below the same temporary directory.
class FirstStartKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saving_work::prepareFolder(dir_.path());
        saving_work::openFolder(dir_.path());
    }

    void TearDown() override { saving_work::closeFolder(); }

    // An earlier copy of that name is removed first, so each kill begins from the prepared state
    // and not from what the previous one left. The check is an EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value.
    QString copied(const QString& name) const
    {
        const QString folder = dir_.filePath(name);
        QDir(folder).removeRecursively();
        EXPECT_EQ(saving_work::copyFolder(dir_.path(), folder).toStdString(), "");
        return folder;
    }

    static QString linkDatabase(const QString& folder) { return QDir(folder).filePath(QStringLiteral("LinkInfo.mdb")); }

    // The moments of each kind one whole first start takes.
    static std::map<std::string, int> momentsOfAWholeStart(const QString& folder)
    {
        QProcess child;
        run(child, {folder, QStringLiteral("1")});
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        // Trimming drops the final line break, so last() is the line of counts and not an empty
        // piece.
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        std::map<std::string, int> counts;
        // Each count is the word after its name: "write 12 sync 3 placing 1" gives 12, 3 and 1. A
        // name that is not there gives index -1, so the first word is read, and a word that is no
        // number counts as 0.
        for (const char* kind : {"write", "sync", "placing"})
            counts[kind] = words.value(words.indexOf(kind) + 1).toInt();
        return counts;
    }

    static void run(QProcess& child, const QStringList& arguments)
    {
        child.start(QStringLiteral(CORV_SAVING_CHILD), QStringList{QStringLiteral("linkinfo")} + arguments);
        ASSERT_TRUE(child.waitForStarted(kChildTimeoutMs));
        ASSERT_TRUE(child.waitForFinished(kChildTimeoutMs));
    }

    // The next start in the folder: its working copies cleared, then the link database opened.
    static void startAgainIn(const QString& folder)
    {
        settings::useFile(QDir(folder).filePath(QStringLiteral("settings.ini")));
        RemoveLeftTemporaries();
        // No answer is queued, and the check on prompts() below demands that this start asks the
        // user nothing.
        dialogs::Script user;
        std::shared_ptr<db::Database> link;
        ASSERT_NO_THROW(link = OpenLinkDatabase(linkDatabase(folder)));
        EXPECT_TRUE(link->hasTable(QStringLiteral("comm_info")));
        link->close();
        EXPECT_TRUE(user.prompts().empty()) << user.prompts().front().text.toStdString();
        // The pattern also matches a journal or a LinkInfo-damaged.mdb, so a list of just
        // LinkInfo.mdb shows that nothing was left over and nothing was set aside.
        const QStringList left = QDir(folder).entryList({QStringLiteral("LinkInfo*")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, QStringList{QStringLiteral("LinkInfo.mdb")});
    }

    QTemporaryDir dir_;
};

TEST_F(FirstStartKillTest, AStartKilledWhileItMakesTheLinkDatabaseLeavesOneTheNextStartOpens)
{
    const std::map<std::string, int> counts = momentsOfAWholeStart(copied(QStringLiteral("whole")));
    ASSERT_GT(counts.at("write"), 0);
    ASSERT_EQ(counts.at("placing"), 1);
    for (const auto& [kind, total] : counts) {
        // Every moment is tried, without sampling: a kind counted 3 times gives three runs, killed
        // before the 1st, 2nd and 3rd, and a kind counted 0 times gives none.
        for (int moment = 1; moment <= total; ++moment) {
            SCOPED_TRACE(QStringLiteral("killed before %1 %2 of %3").arg(QString::fromStdString(kind)).arg(moment).arg(total).toStdString());
            const QString folder = copied(QStringLiteral("killed"));
            QProcess child;
            run(child, {folder, QStringLiteral("1"), QString::number(moment), QString::fromStdString(kind)});
            // A normal exit would mean that the run ended without reaching the moment it was to be
            // killed at.
            ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
            startAgainIn(folder);
            // An ASSERT that fails in a helper leaves only that helper, so the loop has to stop
            // here itself.
            if (HasFailure())
                return;
        }
    }
}

TEST_F(FirstStartKillTest, AnEmptyLinkDatabaseLeftWithItsJournalIsKeptAsideAndMadeAnew)
{
    const QString folder = copied(QStringLiteral("left"));
    const QString path = linkDatabase(folder);
    // Opening for writing creates each file with no bytes, and the QFile closes it at the end of
    // its turn.
    for (const QString& name : {path, path + QStringLiteral("-journal")}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    dialogs::Script user;
    // The answer is queued before the open, because the prompt comes up during that call.
    user.answer(dialogs::OK);
    std::shared_ptr<db::Database> link;
    ASSERT_NO_THROW(link = OpenLinkDatabase(path));
    EXPECT_TRUE(link->hasTable(QStringLiteral("comm_info")));
    link->close();
    const QString aside = QDir(folder).filePath(QStringLiteral("LinkInfo-damaged.mdb"));
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts().front().text, LoadTitleString(kTextMadeAnew) + u'\n' + QDir::toNativeSeparators(aside));
    EXPECT_TRUE(QFile::exists(aside));
    // SQLite finds a journal by the name of its database, so an old one left here would be taken
    // as belonging to the new file.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

} // namespace
