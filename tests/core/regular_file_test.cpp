// Opening a file for writing without waiting on what is no file, and without cutting a file
// the caller does not take.

#include "core/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool takeAny(const FileIdentity&)
{
    return true;
}

class WriteOpenTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return dir_.filePath(name); }

    void makeFile(const QString& name, const QByteArray& content) const
    {
        QFile file(pathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir_;
};

TEST_F(WriteOpenTest, AnOrdinaryFileIsWrittenFromItsStart)
{
    makeFile("old.txt", "old content");
    for (const QString name : {"new.txt", "old.txt"}) {
        SCOPED_TRACE(name.toStdString());
        QFile file;
        ASSERT_TRUE(OpenRegularFileForWriting(file, pathOf(name), takeAny));
        file.write("abc");
        file.close();
        EXPECT_EQ(contentOf(pathOf(name)), "abc");
    }
}

// Each is refused at once: the call returns (a pipe nobody reads would hold a blocking open for
// good), nothing is made and what stood there stays.
TEST_F(WriteOpenTest, WhatIsNoOrdinaryFileIsRefusedAtOnceAndLeftAlone)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(pathOf("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pathOf("missing.txt"), pathOf("dangling")));
    ASSERT_TRUE(QFile::link(pathOf("loop-b"), pathOf("loop-a")));
    ASSERT_TRUE(QFile::link(pathOf("loop-a"), pathOf("loop-b")));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    for (const QString path : {pathOf("pipe"), pathOf("dangling"), pathOf("loop-a"), pathOf("folder"),
                               QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        QFile file;
        EXPECT_FALSE(OpenRegularFileForWriting(file, path, takeAny));
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_FALSE(QFileInfo::exists(pathOf("missing.txt"))) << "no file made behind a link";
    EXPECT_FALSE(QFileInfo(pathOf("pipe")).isFile());
    EXPECT_TRUE(QFileInfo(pathOf("dangling")).isSymLink());
}

// The caller sees the file's identity before anything of it is cut; a refused file keeps its
// bytes, and a name the call made is gone again.
TEST_F(WriteOpenTest, AFileTheCallerRefusesKeepsItsBytesAndAMadeOneGoes)
{
    makeFile("kept.dpl", "configuration");
    ASSERT_TRUE(QFile::link(pathOf("kept.dpl"), pathOf("link.txt")));
    const std::optional<FileIdentity> kept = IdentityOf(pathOf("kept.dpl"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(IdentityOf(pathOf("link.txt")), kept) << "a link leads to the same file";
    std::optional<FileIdentity> seen;
    const auto refuse = [&seen](const FileIdentity& identity) {
        seen = identity;
        return false;
    };
    QFile file;
    EXPECT_FALSE(OpenRegularFileForWriting(file, pathOf("link.txt"), refuse));
    EXPECT_EQ(seen, kept);
    EXPECT_EQ(contentOf(pathOf("kept.dpl")), "configuration");

    EXPECT_FALSE(OpenRegularFileForWriting(file, pathOf("new.txt"), refuse));
    EXPECT_FALSE(QFileInfo::exists(pathOf("new.txt")));
}

} // namespace
