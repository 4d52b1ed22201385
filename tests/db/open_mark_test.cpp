// A file this process has open, reached under another name (a hard link, a name it was renamed
// to): asking whether another process has it open, or opening and closing a second handle on
// it, keeps the locks of the engine's transaction under way, and its own handle is not taken
// for another process's.

#include "db_fixture.h"

#include "db/open_mark.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The engine's lock bytes: pending, reserved and the shared range.
constexpr off_t kEngineLocks = 0x40000000;
constexpr off_t kEngineLockBytes = 0x202;

QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(path);
}

// A file in a write transaction, with a hard link to it and a view of its locks from a
// description of its own, which stays open until the engine has closed the file.
class HeldFile {
public:
    HeldFile(const QString& path, const QString& link, std::shared_ptr<db::Database> db)
        : db_(std::move(db)), lockView_(::open(nameOf(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        ::link(nameOf(path).constData(), nameOf(link).constData());
        db_->beginTrans();
        db_->execute("UPDATE 724 SET device = 2");
    }

    ~HeldFile()
    {
        db_.reset();
        ::close(lockView_);
    }

    // Whether the engine's locks on the file still stand, as another process sees them.
    bool engineLocksHeld() const
    {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kEngineLocks;
        lock.l_len = kEngineLockBytes;
        return ::fcntl(lockView_, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }

    void commit() { db_->commitTrans(); }

private:
    std::shared_ptr<db::Database> db_;
    int lockView_;
};

class OpenMarkTest : public dbtest::DbFixture {
protected:
    std::unique_ptr<HeldFile> hold(const QString& name, const QString& link)
    {
        auto db = createDb(name);
        db->createTable(dialPlanDef());
        addDialPlanRow(*db->openRecordset("SELECT * FROM 724"), 0, 1, "200");
        return std::make_unique<HeldFile>(pathOf(name), pathOf(link), std::move(db));
    }
};

// The file, a hard link to it and a name it can be renamed to.
struct Names {
    QString file;
    QString link;
    QString renamed;
};

TEST_F(OpenMarkTest, TheEnginesLocksStandWhateverNameTheFileIsReachedUnder)
{
    const struct {
        const char* name;
        std::function<void(const Names&)> reach;
    } cases[] = {
        {"asked through a hard link",
         [](const Names& n) { EXPECT_FALSE(db::IsOpenInAnotherProcess(n.link)); }},
        {"asked under the name it was renamed to",
         [](const Names& n) {
             ASSERT_TRUE(QFile::rename(n.file, n.renamed));
             EXPECT_FALSE(db::IsOpenInAnotherProcess(n.renamed));
             ASSERT_TRUE(QFile::rename(n.renamed, n.file));
         }},
        {"a second handle through a hard link closes",
         [](const Names& n) { db::Database::open(n.link, true)->close(); }},
    };
    const Names names{pathOf("work.mdb"), pathOf("linked.mdb"), pathOf("renamed.mdb")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto held = hold("work.mdb", "linked.mdb");
        ASSERT_TRUE(held->engineLocksHeld());
        c.reach(names);
        EXPECT_TRUE(held->engineLocksHeld());
        held->commit();
        EXPECT_FALSE(db::IsOpenInAnotherProcess(names.link));
        ASSERT_TRUE(QFile::remove(names.link));
        ASSERT_TRUE(QFile::remove(names.file));
    }
}

// A file renamed away while open, and another one opened under its name: which of the two a
// handle closed under that name was cannot be told, and the other's locks stand.
TEST_F(OpenMarkTest, AHandleClosedUnderANameAnotherFileNowHasKeepsThatFilesLocks)
{
    const auto first = createDb("work.mdb");
    ASSERT_TRUE(QFile::rename(pathOf("work.mdb"), pathOf("renamed.mdb")));
    const auto held = hold("work.mdb", "linked.mdb");
    first->close();
    EXPECT_TRUE(held->engineLocksHeld());
    held->commit();
}

} // namespace
