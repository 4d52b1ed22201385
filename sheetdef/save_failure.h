#pragma once
// Why a save of the work database cannot or did not go through, as the text that tells the
// user: a full disk, a folder that cannot be written (read-only or removed), a file replaced or
// moved since it was opened, a file made read-only, or a file another program cut short. A save
// is refused before any write when the file or its folder cannot take it: an open handle would
// otherwise still write a file made read-only meanwhile, or one no longer under its name.

#include <cstdint>
#include <exception>
#include <optional>

constexpr std::int16_t kTextSaveDiskFull = 9920;
constexpr std::int16_t kTextSaveFolderNotWritable = 9921;
constexpr std::int16_t kTextSaveFileNotWritable = 9922;
constexpr std::int16_t kTextSaveFileDamaged = 9923;
constexpr std::int16_t kTextSaveFileReplaced = 9930;

namespace db {
class Database;
}

// The text id of what keeps the open database file from being saved now; nullopt when a save
// may go ahead.
std::optional<std::int16_t> SaveRefusalOf(const db::Database& work);

// The text id that tells why a save of the open database file failed with `failure`: its cause
// where one is known, the general save failure text otherwise.
std::int16_t SaveFailureTextOf(const db::Database& work, const std::exception& failure);
