#pragma once
// Printing chosen sheets into one text file without sheet windows (mduFilePrint_For_FG). For
// the length of a run the print-to-file host is gobjSheetHost: each MMC's sheet is laid out and
// filled on it by the routines that serve the sheet windows, its tenant and group entries are
// walked, and each filled grid goes into the file under the MMC's heading.
//
// A run: OpenFilePrint, PrintMmcToFile once per MMC in list order, CloseFilePrint. The file and
// definitions errors of a run raise; CloseFilePrint is called on every path, also after one,
// and a file that was at the path is replaced only by a complete run.

#include "print/offscreen_sheet.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace db {
class Database;
}

// The host of the run in progress; none between runs.
extern std::unique_ptr<OffscreenSheet> gobjOffscreenSheet;

// Makes a new host the sheet host and opens the output file for `path` (replacing it at the end).
void OpenFilePrint(db::Database& work, db::Database& definitions, std::uint8_t language, const QString& path);

// Writes the section of one MMC: CR LF "[" text "]", then its grids, or the no-data line when
// the sheet is empty at its first fill. A sheet that cannot be laid out or filled gets the
// reason in place of its grid, and the result is false.
bool PrintMmcToFile(std::int16_t mmc, const QString& text);

// Walks the tenant and group entries of the laid-out sheet.
void PrintSheetOfEachGroup();

// One tenant and group combination: the index rules of the MMC, the fill, the output.
void PrintSheetOfIndex();

// Whether the card list row holds a card whose ports now stand in grdToll (MMC 806).
bool FillCardPortList(std::int32_t row, std::int32_t col);

// Completes the file and puts it at the path when the run is `complete` (else a file there
// stays as it was), and releases the host; the sheet host is the active sheet window again,
// or none. Raises when the file could not be completed, after all of that.
void CloseFilePrint(bool complete = true);
