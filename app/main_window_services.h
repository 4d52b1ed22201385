#pragma once
// The main window, the progress window and the help window as the rooms below the shell
// reach them (shell_windows.h).

// Installs them; the main window does so when it opens. Harmless before it exists: the
// main window and its panels then read as absent, the progress and help windows still show.
void InstallShellWindows();
