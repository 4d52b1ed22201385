// A file the engine could take under its own name, but not the working copy it is made as
// beside it (named after it and 11 bytes longer): at the engine's longest path, or with a file
// name whose working copy's journal passes the longest file name. File / New and the link
// database of a start refuse it as too long a path, and nothing is made beside it.

#include "../app/shell_fixture.h"
#include "../common/engine_long_paths.h"

#include "app/frmStart.h"
#include "db/db.h"
#include "dbtools/new_database.h"
#include "shellstate/shell_globals.h"
#include "shellstate/write_target.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

using LongTargetTest = ShellTest;

// The text id File / New gives for not making the file at `path`; 0 when it made it.
int refusalAtFileNew(const QString& path)
{
    gnDbVersion = 175;
    gsDbPath = path;
    const NewFileOutcome outcome = CreateNewDatabaseFile({"KOREA", "SITE", "1234"});
    return outcome.result == NewFileResult::Refused ? *outcome.refusal : outcome.result == NewFileResult::Made ? 0 : -1;
}

TEST_F(LongTargetTest, AFileWhoseWorkingCopyTheEngineCannotTakeIsRefusedAsTooLongAPath)
{
    startProgram();
    const struct {
        const char* name;
        QString path;
    } targets[] = {
        {"at the engine's longest path", engine_long_paths::pathAtTheEnginesLimit(pathOf("DB_USER/deep"))},
        {"with a long file name", engine_long_paths::fileNameAtTheLimit(pathOf("DB_USER/wide"))},
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        const QString folder = QFileInfo(target.path).path();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(db::Database::takesPath(target.path)) << "the file alone fits";

        EXPECT_EQ(refusalAtFileNew(target.path), kTextPathTooLong);
        EXPECT_EQ(gdbWork, nullptr);

        try {
            OpenLinkDatabase(target.path);
            ADD_FAILURE() << "the link database was made";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), (text(kTextPathTooLong) + "\n" + QDir::toNativeSeparators(target.path)).toStdString());
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing made beside it";
    }
}

} // namespace
