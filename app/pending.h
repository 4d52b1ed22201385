#pragma once
// Stand-ins for the windows and routines of subsystems that are not in the program yet.
// The shell calls them where it will call the real routines; when one lands, those call
// sites call it instead and its stand-in is deleted here.

class QWidget;

namespace pending {

// Memory and trace dump window (the tree entry of MMC 990).
void ShowTraceWindow();
// Workbook import, program-file and conversion windows.
void ShowImportWindow();
void ConnectToSystemForUpload();
void ShowFileUploadOffline();
void ShowConversionWindow();
// Bulk transfer: the card and port comparison before an upload; until it exists the
// selection window opens at once, as it does when nothing differs.
void ShowCompareWindow();
// The difference viewer of the table gnDiffMmc, opened from the transfer window, which it
// enables again when it closes.
void ShowDifferenceWindow(QWidget* transferWindow);

} // namespace pending
