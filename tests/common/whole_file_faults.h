#pragma once
// The faults that keep a file the program writes whole (the dump, a report) from being put in
// place, or a log written as it goes from being written to its end, struck between its start
// and its close: the disk fills, or a folder takes its name. Each is told with its own text;
// no working file is left beside it. A file written whole leaves the earlier file unless its
// name was taken; a log is the run's own from its start.

#include "file_size_limit.h"

#include "shellstate/whole_file.h"
#include "shellstate/write_target.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

struct WholeFileFault {
    const char* name;
    std::int16_t told;
    bool takesTheName;

    // Strikes at `path`; the limit lasts as long as what it returns.
    std::unique_ptr<FileSizeLimit> strike(const QString& path) const
    {
        if (!takesTheName)
            return std::make_unique<FileSizeLimit>(64);
        QFile::remove(path);
        QDir().mkpath(path);
        return nullptr;
    }
};

inline constexpr WholeFileFault kWholeFileFaults[] = {
    {"the disk fills", kTextFileNotWritten, false},
    {"a folder takes the name", kTextTargetNotOrdinary, true},
};

inline const QByteArray kEarlierFileText = "an earlier file\r\n";

// An earlier file of kEarlierFileText at `path`, where nothing else is.
inline void placeEarlierFile(const QString& path)
{
    QDir(path).removeRecursively();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kEarlierFileText);
}

// What is under the name after the fault, when it was kept (the fault did not take the name),
// with no working file beside it.
inline std::optional<QByteArray> keptAloneAfter(const QString& path, const WholeFileFault& fault)
{
    const QFileInfo target(path);
    EXPECT_EQ(QDir(target.path()).entryList({target.fileName() + '*'}), QStringList{target.fileName()})
        << "a working file stays";
    if (fault.takesTheName)
        return std::nullopt;
    QFile kept(path);
    if (!kept.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the file is gone";
        return std::nullopt;
    }
    return kept.readAll();
}

// After the fault: only the name in its folder, the earlier file's text under it when it kept it.
inline void expectEarlierFileAlone(const QString& path, const WholeFileFault& fault)
{
    if (const std::optional<QByteArray> kept = keptAloneAfter(path, fault))
        EXPECT_EQ(*kept, kEarlierFileText);
}

// After the fault on a log written as it goes: only the name in its folder, the run's own log
// under it (its header's rule line first, none of the earlier file) when it kept it.
inline void expectRunLogAlone(const QString& path, const WholeFileFault& fault)
{
    if (const std::optional<QByteArray> kept = keptAloneAfter(path, fault)) {
        EXPECT_TRUE(kept->startsWith("-----")) << kept->left(80).toStdString();
        EXPECT_FALSE(kept->contains(kEarlierFileText));
    }
}
