#pragma once
// A configuration file made as File / New makes one (a copy of the newest template with a
// passcode), holding a plausible dial number plan and a few records of MMC 100-125, so that
// every station sheet has rows and values to show.

#include <QString>

#include <cstdint>

// Writes the file at `path` (replacing one that is there) from the template of the program
// folder: the newest when `latest` is -1, the version-1.00 one otherwise. gdbWork keeps the
// handle it had, unless that handle was on `path`: it is then empty. Raises
// std::runtime_error when the file cannot be made.
void MakeFixtureFile(const QString& path, const QString& passcode, std::int16_t latest = -1);
