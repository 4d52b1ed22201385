#pragma once
// What the rules of the row writer share: the recordsets and the answer of one run, the
// station key, the overwrite question and the plan lookups. Each rule lives in the file of its
// MMC family and is dispatched by the writer's table.

#include "db/db.h"
#include "import/row_writer.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct ImportRun {
    std::int16_t mmc;
    ImportRows& rows;
    db::Recordset& target;
    db::Recordset& plan;
    db::Recordset& sizes;
    std::uint8_t answer = kAnswerNo;
    ImportTally tally;
};

// Counts the row as left out for `reason`.
void SkipRow(ImportRun& run, SkipReason reason);

// Every query of a run is kept in gsSql before it is opened.
std::unique_ptr<db::Recordset> OpenImportQuery(db::Database& database, const QString& sql);

// The device types of the MMC's first LineType record; a query without a record fails.
std::vector<int> ImportLineTypes(int mmc);

// The trimmed cell of a field row.
QString TrimmedCell(const ImportRun& run, int row, int field);

// A text cut to its field's `length`, counted when it was longer.
QString CutToField(ImportRun& run, const QString& text, int length);

// A trimmed text cut to `length`; Null for an empty text.
db::Value TextOrNull(ImportRun& run, const QString& trimmed, int length);

// A key cell that passes the numeric test and is not empty once trimmed: the trimmed key.
// Nothing for a row to be skipped, counted by its reason.
std::optional<QString> NumericKey(ImportRun& run, const QString& cell);

// The port of the row's station: a numeric key cell (field row 1) that the plan knows for the
// chosen tenant, on one of the devices. Nothing when the row is to be skipped, counted by its
// reason.
std::optional<int> ImportStationPort(ImportRun& run, int row, const std::vector<int>& devices);

// Moves the plan to the station of the chosen tenant with that trimmed number; false for an
// empty number or one the plan does not know for the tenant.
bool FindTenantStation(ImportRun& run, const QString& station);

// Whether a stored record may be replaced: by an answer for all rows, because no question is
// needed, or by the user's answer to the question. A row whose record is kept is counted.
bool MayOverwrite(ImportRun& run, bool withoutQuestion, const QString& question);

// The rules by MMC family.
void WriteStationTexts(ImportRun& run);        // 104, 404, 405
void WriteStationSpeedDials(ImportRun& run);   // 105
void WriteSystemSpeedDials(ImportRun& run);    // 705
void WriteCodeList(ImportRun& run);            // 707, 708
void WriteEntryTable(ImportRun& run);          // 714
void WriteNumberList(ImportRun& run);          // 728
