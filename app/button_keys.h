#pragma once
// Return on a focused push button presses it. The dialogs whose text fields take Return for
// themselves turn their buttons' own Return off (autoDefault), so that one Return does not act
// twice; a focused OK or Cancel then heard nothing.

// Installed once, by the main window when it opens.
void InstallButtonKeys();
