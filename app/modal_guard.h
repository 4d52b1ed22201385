#pragma once
// No transaction of ours may stay open while the user reads a box: another program saving
// the same file would wait on our lock and fail.

#include <QStringList>

// Ends every read transaction before each prompt and whenever a modal window blocks the
// others. Installed once, by the main window when it opens.
void InstallModalGuard();

// The files in a write transaction at each prompt asked while one was open: such a
// transaction cannot be ended for the box, so the code that asked is at fault. Tests read it.
QStringList& PromptsInsideWriteTransactions();
