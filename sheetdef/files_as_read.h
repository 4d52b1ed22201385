#pragma once
// The configuration file and the definitions as a reading found them: what was worked out
// from them holds while both are the same handles and neither was written since, through
// this program's handle or another program's.

#include <QByteArray>

#include <memory>

namespace db {
class Database;
}

struct FilesAsRead {
    std::weak_ptr<db::Database> work;
    std::weak_ptr<db::Database> definitions;
    QByteArray workMark;
    QByteArray definitionsMark;

    // The current files (gdbWork, which must be open, and gdbSheetInfo, which may not be).
    static FilesAsRead now();
    bool stillHold() const;
};
