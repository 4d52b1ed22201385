#pragma once
// The program's own run log in its folder: the warnings, errors and fatal errors the program
// and its toolkit report, stamped, so that a fault reported from the field can be traced
// where nobody watches standard error. Each still reaches the handler that was in place.

#include <QString>

QString ProgramLogPath();
// Makes the log anew under a header naming the program (and its version) and the date, and
// routes the messages to it. A folder that cannot take the log leaves the program running
// without it, silently: no box at start-up.
void StartProgramLog(const QString& program);
// Puts the earlier handler back and ends the log.
void CloseProgramLog();
