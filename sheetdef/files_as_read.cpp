/*
 * Captures weak handles and change marks of both databases, for a later comparison with the
 * current globals.
 */
#include "sheetdef/files_as_read.h"

#include "db/db.h"
#include "shellstate/shell_globals.h"

namespace {

QByteArray markOf(const std::shared_ptr<db::Database>& file)
{
    return file ? file->changeMark() : QByteArray();
}

}  // namespace

FilesAsRead FilesAsRead::now()
{
    return {gdbWork, gdbSheetInfo, gdbWork->changeMark(), markOf(gdbSheetInfo)};
}

bool FilesAsRead::stillHold() const
{
    // Without the leading null test, an expired work would lock to null, match a null gdbWork and
    // reach its changeMark call.
    return gdbWork && work.lock() == gdbWork && definitions.lock() == gdbSheetInfo && gdbWork->changeMark() == workMark
           && markOf(gdbSheetInfo) == definitionsMark;
}
