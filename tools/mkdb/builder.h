#pragma once
// Builds one database file from a tree of layouts (*.tbl) and rows (*.rows).

#include "schema.h"

#include <optional>

namespace mkdb {

struct BuildRequest {
    QString sourceDir;              // searched recursively; files are read in path order
    QString outPath;
    std::optional<int> version;     // a template of this configuration version; none: definitions
};

// Writes the database only when the sources hold no fault; returns the faults found.
// Rows go in in file order, then line order, which is the order lookups see them in.
Diagnostics buildDatabase(const BuildRequest& request);

} // namespace mkdb
