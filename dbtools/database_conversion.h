#pragma once
// The middle of the conversion of an older-system file: the target made from the version
// 1.00 template with its identity record, the list of MMCs to convert, the source table of
// each, and the port blocks. The whole run is made under a temporary name beside the
// target, which takes the target's name only when every step has succeeded.

#include "dbtools/new_database.h"
#include "dbtools/table_conversion.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

// The constant map of old port numbers onto this system's, by blocks.
TPortBlockTable BuildPortBlockTable();

// The MMCs whose TREE_TEXT rows pass for a source of country gnCountry and system id
// gnSystemId (the System mask read at gnSystemId + 1; no version test), in MMC order, each
// once. Raises when TREE_TEXT cannot be read.
std::vector<std::int16_t> BuildConversionList(db::Database& definitions);

// The number a table name begins with; 0 when it begins with no digit (or one too large).
std::int64_t LeadingNumber(const QString& tableName);
// The first table of `tables` that serves `mmc` (999 also serves 806, 9991 also 8061);
// empty when none does.
QString SourceTableOf(const QStringList& tables, std::int16_t mmc);

// The file chosen as the source, the copy read in its place and the identity values taken
// from it that the target keeps.
struct TConversionSource {
    QString Path;          // the file chosen: only ever read
    QString Copy;          // its copy in the temporary folder, compacted and read; empty: Path is read
    QString CountryName;   // empty: the new record keeps its own
    QString Passcode;      // empty: the new record keeps its own; kept as a salted hash
    std::array<std::uint8_t, kSourceSlots> SlotCards{};

    const QString& readPath() const { return Copy.isEmpty() ? Path : Copy; }
};

// The temporary folder could not take the copy of a conversion's source: `error` is the
// system's reason (full, read-only, missing).
struct TemporaryFolderError : std::runtime_error {
    TemporaryFolderError(const QString& folder, int error);
    QString Folder;
    int Error;
};

// Copies the regular file `source` into the temporary folder (TMPDIR), with a journal or log
// of a commit left beside it, which the engine then plays back in the copy. The source is
// opened for reading only; the copy holds its passcode's hash, so it is readable by its owner
// alone from its creation. Returns the copy, remembered as a temporary file; raises
// TemporaryFolderError when the folder cannot take the copy, db::Error when the source cannot
// be read (no copy is left then).
QString CopyIntoTemporaryFolder(const QString& source);

// Writes the one identity record (version 100, gnCountry, this system) of `target`, a copy of
// the version 1.00 template (CopyTemplateBeside). Raises on failure.
void CreateConversionTarget(const QString& target, const TConversionSource& source);

// Called after each MMC of the list with the count done and the list's length.
using TConversionProgress = std::function<void(int done, int total)>;

// Converts one MMC's table; false when it failed.
using TMmcConverter = std::function<bool(const TConversionState&, std::int16_t mmc)>;

// What a conversion could not carry over: the MMCs whose conversion failed, and by MMC the
// records left out for want of a port number.
struct TConversionReport {
    std::vector<std::int16_t> Failed;
    std::map<std::int16_t, int> RowsWithoutPort;
};

// Converts the tables of every listed MMC that the source holds (read at its readPath(), for
// reading only) into `target`, each with `convert`. Returns what could not be carried over. Raises when the list, the source or
// the target cannot be read; the databases are closed on every way out.
TConversionReport ConvertDatabaseTables(const QString& target, const TConversionSource& source,
                                                const TConversionProgress& progress,
                                                const TMmcConverter& convert = ConvertMmcTable);

// Start's steps from the target on, all or nothing: the target, its tables and, for a
// version gnDbVersion above 1.00, the upgrade with its conversion log, made under a
// temporary name in the target's folder and renamed over `target` at the end. Made with what
// could not be carried over in `report`; otherwise why not, as File / New says it (Refused: the
// target is one write_target's rule refuses, at the start or again before the rename, when
// another copy of the program opened it meanwhile), no temporary file is left and `target` is
// as it was. gsDbPath names `target` afterwards either way; the caller restores it on failure.
NewFileOutcome ConvertOlderDatabase(const QString& target, const TConversionSource& source,
                                    const TConversionProgress& progress, TConversionReport& report);
