// The completion of the slot and port tables that MMC 806's open runs, killed before each of
// its writes and syncs: wherever the kill lands, the file opens sound and holds both tables as
// they were or as the whole completion leaves them. A file whose tables are complete is not
// written at all.

#include "file_content.h"
#include "saving_work.h"

#include "db/db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kChildTimeoutMs = 60000;

// The tables as a file may hold them before 806 is opened.
struct Start {
    const char* name;
    bool completedOnce;               // the completion ran before the changes
    std::vector<const char*> changes;
};

const Start kStarts[] = {
    {"NewFile", false, {}},   // the template's empty tables
    {"CardsAddedAndRemoved", true,
     {"UPDATE 806 SET card_id = 19 WHERE slot_no = 3", "UPDATE 8061 SET device_id = 15 WHERE slot = 3",
      "DELETE * FROM 806 WHERE slot_no = 5", "DELETE * FROM 8061 WHERE slot = 5",
      "UPDATE 806 SET card_id = Null WHERE slot_no = 4", "DELETE * FROM 8061 WHERE port_no >= 143"}},
};

struct Tables {
    QStringList cards;
    QStringList ports;
    bool operator==(const Tables&) const = default;
};

Tables tablesOf(const QString& file)
{
    Tables tables{recordsOf(file, QStringLiteral("806")), recordsOf(file, QStringLiteral("8061"))};
    tables.cards.sort();
    tables.ports.sort();
    return tables;
}

QByteArray hashOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

// One completion in a child, killed before its n-th write or sync when n > 0; the child's
// output.
QByteArray complete(const QString& folder, int n = 0, const char* at = "write")
{
    QProcess child;
    QStringList arguments{QStringLiteral("slots"), folder, QStringLiteral("1")};
    if (n > 0)
        arguments << QString::number(n) << QString::fromLatin1(at);
    child.start(QStringLiteral(CORV_SAVING_CHILD), arguments);
    EXPECT_TRUE(child.waitForFinished(kChildTimeoutMs));
    if (n > 0)
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "not killed before " << at << " " << n;
    else
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    return child.readAllStandardOutput();
}

// The count the child told for "write" or "sync".
int countOf(const QByteArray& output, const char* what)
{
    const QList<QByteArray> words = output.simplified().split(' ');
    const qsizetype at = words.indexOf(what);
    return at >= 0 && at + 1 < words.size() ? words[at + 1].toInt() : -1;
}

class SlotTableKillTest : public ::testing::TestWithParam<Start> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saving_work::prepareFolder(prepared());
        if (GetParam().completedOnce)
            complete(prepared());
        {
            const auto work = db::Database::open(saving_work::workFile(prepared()));
            for (const char* change : GetParam().changes)
                work->execute(QString::fromLatin1(change));
        }
        before_ = tablesOf(saving_work::workFile(prepared()));
        const QString whole = dir_.filePath(QStringLiteral("whole"));
        ASSERT_EQ(saving_work::copyFolder(prepared(), whole).toStdString(), "");
        const QByteArray told = complete(whole);
        writes_ = countOf(told, "write");
        syncs_ = countOf(told, "sync");
        completed_ = tablesOf(saving_work::workFile(whole));
        completedFolder_ = whole;
    }

    QString prepared() const { return dir_.path(); }

    QTemporaryDir dir_;
    Tables before_;
    Tables completed_;
    QString completedFolder_;
    int writes_ = 0;
    int syncs_ = 0;
};

TEST_P(SlotTableKillTest, AKilledCompletionLeavesTheTablesAsTheyWereOrWhollyCompleted)
{
    ASSERT_NE(completed_, before_);
    ASSERT_GT(writes_, 0);
    ASSERT_GT(syncs_, 0);
    for (const char* at : {"write", "sync"}) {
        const int moments = std::string_view(at) == "write" ? writes_ : syncs_;
        for (int n = 1; n <= moments; ++n) {
            SCOPED_TRACE(std::string("killed before ") + at + " " + std::to_string(n));
            const QString folder = dir_.filePath(QStringLiteral("%1%2").arg(QLatin1String(at)).arg(n));
            ASSERT_EQ(saving_work::copyFolder(prepared(), folder).toStdString(), "");
            complete(folder, n, at);
            const QString work = saving_work::workFile(folder);
            ASSERT_EQ(integrityOf(work), "ok");
            const Tables left = tablesOf(work);
            EXPECT_TRUE(left == before_ || left == completed_)
                << "806 holds " << left.cards.size() << " records, 8061 " << left.ports.size();
            EXPECT_NO_THROW(db::Database::open(work)->openRecordset(QStringLiteral("SELECT * FROM 8061")));
            QDir(folder).removeRecursively();
        }
    }
}

// The next open of 806 finds the tables complete: the file is not written, not even its header.
TEST_P(SlotTableKillTest, ACompletedFileIsNotWrittenAgain)
{
    const QString work = saving_work::workFile(completedFolder_);
    const QByteArray bytes = hashOf(work);
    const QByteArray told = complete(completedFolder_);
    EXPECT_EQ(countOf(told, "write"), 0);
    EXPECT_EQ(countOf(told, "sync"), 0);
    EXPECT_EQ(hashOf(work), bytes);
    EXPECT_EQ(tablesOf(work), completed_);
}

INSTANTIATE_TEST_SUITE_P(Starts, SlotTableKillTest, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

}  // namespace
