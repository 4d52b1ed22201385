#include "file_moved.h"

#include "database_impl.h"

namespace db {

bool FileMoved(const Database& database)
{
    if (!database.isOpen())
        return false;   // a closed handle writes nothing
    int moved = 0;
    if (sqlite3_file_control(database.impl()->conn, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

}  // namespace db
