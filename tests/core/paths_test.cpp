/*
 * Checks that the database folders are derived from the current program folder.
 */
#include "core/paths.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(PathsTest, DataFoldersLieInTheProgramFolder)
{
    setProgramDir(QStringLiteral("/opt/corvanta"));
    EXPECT_EQ(programDir(), QStringLiteral("/opt/corvanta"));
    EXPECT_EQ(dbDir(), QStringLiteral("/opt/corvanta/DB_100D"));
    EXPECT_EQ(userDbDir(), QStringLiteral("/opt/corvanta/DB_USER"));

    // A null path restores the default, which later tests then see.
    setProgramDir(QString());
    EXPECT_EQ(programDir(), QCoreApplication::applicationDirPath());
}
