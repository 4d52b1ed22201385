#pragma once
// File / Open's read-ahead: what a sheet's first opening would read of the file just made
// current, read while the technician finds the sheet in the tree, a task at each pass of the
// event loop. It only reads, and runs no sheet's fill.

// Starts the read-ahead of the current file (gdbWork); one of a file made current before ends
// at its next pass.
void PrepareConfigurationTables();
// Whether a read-ahead has passes left.
bool ReadingAhead();
