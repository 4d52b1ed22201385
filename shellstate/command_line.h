#pragma once
// The command line the program was started with; its switches choose the user mode, the
// file to open and the mouse wheel.

#include <QString>

// The command line after the program name, as one text. Tests set their own.
QString CommandLine();
void SetCommandLine(const QString& commandLine);
