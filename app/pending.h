#pragma once
// Stand-ins for the windows and routines of subsystems that are not in the program yet.
// The shell calls them where it will call the real routines; when one lands, those call
// sites call it instead and its stand-in is deleted here.

#include <cstdint>

namespace pending {

// Memory and trace dump window (the tree entry of MMC 990).
void ShowTraceWindow();
// New-database window for gsDbPath.
void ShowNewDatabaseWindow();
// Print-to-file, workbook import, program-file and conversion windows.
void ShowPrintFileWindow();
void ShowImportWindow();
void ConnectToSystemForUpload();
void ShowFileUploadOffline();
void ShowConversionWindow();
// Upgrade target window: the chosen target would become gnDbVersion.
void ShowUpgradeWindow();
// Step-by-step upgrade of the configuration database from one version to another (and the
// new version stored in the file); false when the file was not upgraded.
bool UpgradeDatabaseVersion(std::int16_t fromVersion, std::int16_t toVersion, bool showProgress);

} // namespace pending
