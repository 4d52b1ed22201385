#pragma once
// Flag rows: a byte field holds the flags of eight consecutive data rows of a column, bit b of
// byte j the flag of data row 8j + b (the first row of each eight in the lowest bit). A cell
// shows the text of code 0 or code 1; a Null or 255 byte sets all eight flags.

#include "db/db.h"

#include <array>
#include <cstdint>
#include <vector>

struct SheetCall;
namespace grid {
class GridModel;
}

// The flags of the data rows of the flag-row sheet being filled: entry i holds the flags of
// data row i (grid row i + 1 under one fixed row), one for each of the two flag columns. Each
// flag-row fill re-creates it, so no flag of an earlier sheet shows.
extern std::vector<std::array<std::uint8_t, 2>> gaRowFlags;

constexpr int kFlagsPerByte = 8;

// Re-creates gaRowFlags with `entries` entries, every flag 0.
void ResetRowFlags(int entries);

// Sets the eight flags of byte `byteIndex` of flag column `flagColumn` (0 or 1) from a stored
// byte; flags beyond the entries of gaRowFlags have no row and are dropped.
void UnpackFlagByte(int flagColumn, int byteIndex, const db::Value& stored);

// Sets every flag of both flag columns to 1.
void SetAllRowFlags();

// Every data row shows in grid column `col` the code text of its flag of `flagColumn`.
void ShowRowFlags(SheetCall& call, int flagColumn, int col);

// Whether a flag-row save packs the missing rows of the last group of eight as 0 bits (Skip)
// or reads them from the grid (Read).
enum class MissingFlagRows { Skip, Read };

// Save side: `byteCount` bytes of grid column `col`, each the sum of 2^b times the code of the
// trimmed text of its rows. Computed before the table is touched: a byte above 255 (a text
// that is no code counts as 255) fails the save with the table unchanged.
std::vector<std::uint8_t> PackFlagRows(const grid::GridModel& grid, int col, int byteCount, MissingFlagRows missing);
