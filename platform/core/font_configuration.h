#pragma once
// The system's font configuration (fontconfig's settings and font cache), loaded once for the
// whole process.

// Loads it as Qt's font database does on its first use; later calls, Qt's included, find it
// loaded. Safe on any thread, before the QApplication as well.
void LoadFontConfiguration();
