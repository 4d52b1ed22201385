#pragma once
// Names at the database engine's limits, in a folder made for them: a path as long as the
// engine takes for a file with its journal (a working copy beside it, named after it and
// longer, is then too long), and a file name whose working copy's journal would pass the
// longest file name.

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace engine_long_paths {

constexpr int kLongestEnginePath = 512;   // the engine's longest path on this system
constexpr int kJournalSuffix = 8;         // "-journal"
constexpr int kLongestFileName = 255;

// A new file in `base` (made deeper) whose full path with a journal's suffix is the engine's
// longest path.
inline QString pathAtTheEnginesLimit(const QString& base)
{
    QString folder = base;
    while (QFileInfo(base).canonicalFilePath().size() + folder.size() - base.size() < kLongestEnginePath - 160)
        folder += "/" + QString(60, u'd');
    QDir().mkpath(folder);
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const int nameLength = kLongestEnginePath - kJournalSuffix - int(canonical.size()) - 1;
    return folder + "/" + QString(nameLength - 4, u'n') + ".dpl";
}

// A new file in `folder` whose own journal fits the longest file name, but not its working copy's.
inline QString fileNameAtTheLimit(const QString& folder)
{
    return folder + "/" + QString(kLongestFileName - kJournalSuffix - 4 - 4, u'n') + ".dpl";
}

} // namespace engine_long_paths
