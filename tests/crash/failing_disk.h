#pragma once
// A disk that fails on cue: an SQLite VFS, made the default for every connection opened after
// install(), that passes each call to the real default VFS except the one write or sync it was
// told to fail. Counting starts when a fault is armed and covers every file (database and
// journal) of every connection.

#include "sheetdef/fill_dispatch.h"
#include "sheetdef/save_failure.h"

#include <sqlite3.h>

#include <cstdint>

namespace failing_disk {

enum class Operation { Write, Sync };

// The faults a test sweeps: a write that fails, a full disk, a sync that fails; and the text
// of the message a refused save shows for each.
struct FaultKind {
    const char* name;
    Operation operation;
    int resultCode;
    std::int16_t saveFailedText;
};

inline constexpr FaultKind kFaultKinds[] = {
    {"WriteFails", Operation::Write, SQLITE_IOERR_WRITE, kTextSaveFailed},
    {"DiskFull", Operation::Write, SQLITE_FULL, kTextSaveDiskFull},
    {"SyncFails", Operation::Sync, SQLITE_IOERR_FSYNC, kTextSaveFailed},
};

// A result code that kills the process with SIGKILL instead, before the operation is done.
constexpr int kKillTheProcess = -1;

struct Fault {
    Operation operation;
    int nth;            // 1: the first write (or sync) after arming
    int resultCode;     // SQLITE_IOERR_WRITE, SQLITE_FULL, SQLITE_IOERR_FSYNC or kKillTheProcess
};

// Registers the failing VFS as the default, once per process.
void install();

// Fails the fault's operation once; the others before and after it succeed.
void arm(const Fault& fault);
void disarm();
// Whether the armed fault has been dealt out.
bool fired();
// The writes and syncs counted since the fault was armed.
int writes();
int syncs();

} // namespace failing_disk
