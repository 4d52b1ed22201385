// File / Open of a configuration file that is no sound database: the user is told, the
// database that was current stays so, and the file is left byte for byte as it was.

#include "../common/prompt_matchers.h"
#include "../tree/tree_fixture.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "shellstate/shell_globals.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <random>

namespace {

using ::testing::_;
using ::testing::ElementsAre;

constexpr qint64 kPageBytes = 4096;

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void notADatabase(const QString& path)
{
    // 34 bytes repeated 200 times make 6800, more than one page, but without a database header.
    writeBytes(path, QByteArray("Station list of the second floor\r\n").repeated(200));
}

void truncatedToHalf(const QString& path)
{
    // Rounds half the size down to whole pages, then adds 1000 bytes so that the file ends inside
    // a page. For 40960 bytes: 5 pages, 20480, plus 1000 is 21480.
    QFile::resize(path, QFileInfo(path).size() / 2 / kPageBytes * kPageBytes + 1000);
}

// A page in the middle of the file overwritten with random bytes.
void pageOfGarbage(const QString& path)
{
    QByteArray bytes = bytesOf(path);
    // The fixed seed makes the damage the same in each run.
    std::mt19937 random(7);
    // A file of 10 pages gets page 5 overwritten, counted from 0. From two pages up, the first
    // page with the header stays intact.
    const qint64 page = bytes.size() / kPageBytes / 2;
    for (qint64 i = 0; i < kPageBytes; ++i)
        bytes[page * kPageBytes + i] = char(random());
    writeBytes(path, bytes);
}

struct Damage {
    const char* name;
    std::function<void(const QString&)> apply;
};

class DamagedFileTest : public TreeTest {};

TEST_F(DamagedFileTest, OpeningIsRefusedAndNothingChanges)
{
    derEdevud& window = startProgram();
    const QString current = configurationFile("current.dpl");
    openFile(window, current);
    ASSERT_TRUE(gdbWork);
    const Damage damages[] = {
        {"not a database", notADatabase},
        {"truncated", truncatedToHalf},
        {"a page of garbage", pageOfGarbage},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString path = configurationFile(QStringLiteral("damaged.dpl"));
        damage.apply(path);
        // Read after the damage, so the comparison below also catches an attempt at repair.
        const QByteArray before = bytesOf(path);
        dialogs::Script user;
        user.answer(dialogs::OK);
        // Stays false only if the file is refused before the passcode dialog comes up.
        bool passcodeAsked = false;
        openFile(window, user, path, [&passcodeAsked](frmPW& pw) {
            passcodeAsked = true;
            enter(pw, "Ab12");
        });
        EXPECT_FALSE(passcodeAsked);
        // Two prompts are expected: the first may be anything, the second must be the critical
        // message.
        EXPECT_THAT(user.prompts(), ElementsAre(_, IsMessage({.text = text(9700),
                                                              .style = dialogs::OKOnly | dialogs::Critical})));
        ASSERT_TRUE(gdbWork);
        EXPECT_EQ(gdbWork->path(), current);
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_FALSE(QFile::exists(path + "-journal"));
    }
}

} // namespace
