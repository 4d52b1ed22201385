#pragma once
// Row files (*.rows): sections of rows, each naming its table and columns once.
//
//   @table lang_table
//   @versions 175                     (templates only: the versions that hold these rows)
//   @columns lang_id | english | korea | italy | spanish | russian
//   20 | &New... | 새로 만들기(&N)... | &Nuovo... | &Nuevo... | &Создать...
//
// A column written name... fills the run declared as name[a..b] from a list of
// white-space separated values. Columns left out take their default (masks: see masks.h).

#include "schema.h"

#include <optional>
#include <vector>

namespace mkdb {

struct TableRow {
    QString file;
    int line = 0;
    const TableSchema* table = nullptr;
    std::vector<std::optional<CellValue>> cells;   // by field position; nullopt: not written
};

// The layout of `name` that serves `version` (none: the definitions database); null when none.
const TableSchema* findLayout(const std::vector<TableSchema>& layouts, const QString& name,
                              std::optional<int> version);

// The rows of one file that belong to the database being built; faults go to `diags`.
std::vector<TableRow> parseRowsFile(const QString& path, const std::vector<TableSchema>& layouts,
                                    std::optional<int> version, Diagnostics& diags);

} // namespace mkdb
