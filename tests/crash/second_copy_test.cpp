// A copy of the program started from another program folder, under the same user, while a
// first copy is in the middle of File / New: it starts, and the first copy's working file
// stays; once that copy is killed, the next start removes it. A start from the first copy's
// own folder is refused.

#include "../app/shell_fixture.h"

#include "app/frmStart.h"
#include "app/startup.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kChildTimeoutMs = 120000;

using SecondCopyTest = ShellTest;

// The first copy's working file, named by the copy once it holds it; empty when it ended.
QString startFirstCopy(QProcess& child, const QString& folder)
{
    child.start(QStringLiteral(CORV_SAVING_CHILD), {QStringLiteral("hold"), folder});
    if (!child.waitForStarted(kChildTimeoutMs))
        return {};
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(kChildTimeoutMs))
            return {};
    }
    return QFile::decodeName(child.readLine().trimmed());
}

TEST_F(SecondCopyTest, AStartFromAnotherFolderLeavesTheWorkingFileOfACopyThatRuns)
{
    QTemporaryDir firstFolder;   // the first copy's program folder and the user's settings
    ASSERT_TRUE(firstFolder.isValid());
    QProcess first;
    const QString held = startFirstCopy(first, firstFolder.path());
    ASSERT_FALSE(held.isEmpty()) << first.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(held));

    settings::useFile(QDir(firstFolder.path()).filePath(QStringLiteral("settings.ini")));   // the same user
    const QString ownFolder = programDir();
    setProgramDir(firstFolder.path());
    {
        dialogs::Script user;
        user.answer(dialogs::OK);
        EXPECT_FALSE(Main()) << "a second copy from the first one's folder";
    }
    setProgramDir(ownFolder);
    ASSERT_TRUE(Main()) << "the one-copy guard is the program folder's";
    EXPECT_TRUE(QFile::exists(held)) << "the running copy's working file was removed";

    first.kill();
    ASSERT_TRUE(first.waitForFinished(kChildTimeoutMs));
    setProgramDir(firstFolder.path());
    QLocalServer::removeServer(InstanceName());   // the killed copy's name
    setProgramDir(ownFolder);
    delete StartWindow();
    ResetProgramState();
    ASSERT_TRUE(Main());
    EXPECT_FALSE(QFile::exists(held)) << "a copy that no longer runs left it";
}

} // namespace
