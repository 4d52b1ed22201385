#pragma once
// Table changes of the version steps. A new field is never added by altering a table: the
// table is made again from the newest template and the kept fields of the stored records are
// copied back by position. Each routine works on the caller's handle of the file, inside the
// caller's transaction, and raises on any failure.

#include "db/db.h"

#include <QString>

#include <cstdint>

// Re-creates `table` from the newest template: the stored table becomes "<table>_old", the
// template's table (with its rows) is copied in, every old record is appended with its fields
// first..last, and the old table is dropped. A table the file does not hold is simply added.
void RecreateTableFromTemplate(db::Database& file, std::int16_t table, std::uint8_t first, std::uint8_t last);

// Adds `target` from the template and fills it with fields first..last of every record of
// `source`; nothing when the file holds `target` already. `source` is left unchanged.
void CopyRowsToNewTable(db::Database& file, const QString& source, const QString& target, std::uint8_t first,
                        std::uint8_t last);

// Table 844: the first 32 records of IP type 1 keep it, every other record gets 0.
void UpgradeItpTypeField(db::Database& file);
