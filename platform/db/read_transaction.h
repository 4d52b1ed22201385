#pragma once

#include "db/db.h"

namespace db {

// Reads made while it lives share one read transaction on the handle: SQLite then takes its
// lock and checks the file once rather than once per statement. Any write through a handle on
// the file (BeginTrans, Execute, Update, Delete, a table change) ends it first, so writes
// commit exactly as they would without it. Scopes nest; inside BeginTrans it does nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(const std::shared_ptr<Database>& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    std::weak_ptr<Database> db_;
    bool began_ = false;
};

// Ends the read transaction of every handle in this process, before a modal loop (a message
// box, a dialog): no other program may wait on our lock while the user reads. A scope still
// open reads on without one.
void EndReadTransactions();

// The files on which a handle of this process has a write transaction (BeginTrans) open.
QStringList FilesInWriteTransaction();

}  // namespace db
