#pragma once
// The version upgrade of a configuration file (the file at gsDbPath): every version from the
// one above `start` up to `target` in turn, with the conversion log. The whole run is one
// transaction on a handle of its own, a savepoint per version; db_version takes the target in
// the same transaction. A failing step rolls everything back, the log ends with a line naming
// the version that failed, and the file keeps its version and contents.

#include <cstdint>

enum class UpgradeResult { Upgraded, DiskFull, Failed };

// Upgraded when the file now holds the target version; DiskFull when a step failed because
// the disk is full; Failed otherwise. The file is left as it was unless Upgraded.
UpgradeResult UpgradeDatabase(std::int16_t start, std::int16_t target, bool showProgress);

// True when the file now holds the target version (also when start is not below target: the
// log then holds its header only). False when the file was left as it was, including a file
// without a file_info record, which is not upgraded.
bool UpgradeDatabaseVersion(std::int16_t start, std::int16_t target, bool showProgress);

// Writes gnDbVersion into db_version of the file at gsDbPath; false when it could not.
bool StoreDatabaseVersion();
