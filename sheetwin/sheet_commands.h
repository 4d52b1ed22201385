#pragma once
// The sheet commands behind frmChild::ExcutetbrChildFunction: Save (with the upload on-line),
// Print, Find, Previous / Next, Help, Close and Reload; Cut, Copy, Paste and Repeat are in
// clipboard_commands.h. Every command works on the main window's active sheet window.

#include <QStringList>

#include <functional>

class frmChild;
struct CheckedSave;
enum class SaveOutcome;

// Saves the sheet by `attempt` (a save checked against what the sheet's fill read). When
// another writer changed those tables since, the technician is asked, with no transaction
// open, whether to save over that change (attempt runs again, checked against the file as
// found) or to see the sheet as the file holds it (ChangedByOthers: the typed changes are
// gone). Failed when the attempt failed (it told why), the technician cancelled (the sheet
// keeps its changes) or the window closed meanwhile.
SaveOutcome SaveOverOtherWriters(frmChild& sheet, const std::function<CheckedSave()>& attempt);
// The same for a save without upload: SaveSheetOver on the sheet's slice and reading.
SaveOutcome SaveSheetOfWindow(frmChild& sheet);

// Runs command `index` (a toolbar position) unless its button is disabled. A run-time failure
// inside a command ends it silently.
void RunSheetCommand(frmChild& caller, int index);

// The save question before the active sheet is left: asked when it has unsaved changes, and
// on-line also when a save through a selector still waits for its upload. Yes saves (and
// uploads) through the Save command. False when the technician cancelled (Escape and the
// question's close box too) or the save failed or was refused: the sheet keeps its changes and
// its current cell, and the caller must not leave it. No discards the typed changes: a sheet
// that stays open shows again what the file holds. The modified flag is 0 afterwards otherwise.
bool SaveBeforeLeaving(frmChild& active, bool staysOpen = true);

// Whether the last Save command failed to write the sheet (it then stays modified).
bool LastSaveFailed();

// Before a command closes every sheet window: each sheet whose changes wait for saving comes to
// the front and asks its save question with Cancel (Yes saves as its Save command does, No
// leaves the changes to be discarded). False when the user cancelled or a save failed or was
// refused: the command must stop, every sheet still open, the one that stopped it in front
// with its changes.
bool AskEverySheetToSave();
