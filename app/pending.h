#pragma once
// Stand-ins for the windows and routines of subsystems that are not in the program yet.
// The shell calls them where it will call the real routines; when one lands, those call
// sites call it instead and its stand-in is deleted here.

#include "db/db.h"

#include <cstdint>
#include <memory>

namespace pending {

// Sheet window: opens the entry of gaMenuItems named by gsSelectedItem, which it empties.
void OpenMmcSheet();
// Memory and trace dump window (the tree entry of MMC 990).
void ShowTraceWindow();
// Passcode window for the database that passed the system check.
void ShowPasscodeWindow(std::shared_ptr<db::Database> database);
// New-database window for gsDbPath.
void ShowNewDatabaseWindow();
// Print-to-file, workbook import, program-file and conversion windows.
void ShowPrintFileWindow();
void ShowImportWindow();
void ConnectToSystemForUpload();
void ShowFileUploadOffline();
void ShowConversionWindow();
// Rebuilds the tree from gaMenuItems.
void FillTreeView();
// The link setup window.
void ShowLinkSetup();

} // namespace pending
