#pragma once
// Table layouts (*.tbl): the fields of each table in order, with type, default,
// Null rule, masks and unique keys.
//
//   table item_select item_default mmc_text     (one layout, several tables)
//   versions 100-175                            (templates: the versions the layout serves)
//   field mmc_no   Integer required
//   field country  CountryMask                  (also SystemMask, VersionRange)
//   field param[0..254] Text(20)                (a run: param0 .. param254, consecutive)
//   field kind     Byte default 255
//   unique mmc_no, text_id, country, System, Version

#include "masks.h"
#include "source_text.h"

#include "db/db.h"

#include <optional>
#include <vector>

namespace mkdb {

struct VersionSpan {
    int low = 0;
    int high = 0;
    bool contains(int version) const { return low <= version && version <= high; }
    bool overlaps(const VersionSpan& o) const { return low <= o.high && o.low <= high; }
};

// "175" or "100-175".
VersionSpan parseVersionSpan(const QString& text);

struct FieldDecl {
    QString name;
    db::FieldType type = db::FieldType::Text;
    int size = 0;
    MaskKind mask = MaskKind::None;
    std::optional<CellValue> defaultValue;
    bool required = false;
    int line = 0;
};

// Fields declared as name[a..b]: `count` consecutive fields from `firstField`.
struct RunDecl {
    QString base;
    int firstField = 0;
    int count = 0;
};

struct TableSchema {
    QString name;
    std::vector<FieldDecl> fields;
    std::vector<RunDecl> runs;
    std::vector<std::vector<int>> uniqueKeys;   // field positions
    std::optional<VersionSpan> versions;        // none: every version
    QString file;
    int line = 0;

    int fieldIndex(const QString& fieldName) const;   // without case; -1 when missing
    const RunDecl* run(const QString& base) const;    // without case; null when missing
    bool serves(std::optional<int> version) const;
};

// The layouts of one file; faults go to `diags` and the faulty lines are left out.
std::vector<TableSchema> parseLayoutFile(const QString& path, Diagnostics& diags);

// The database value of a written value in a field; SourceError when the text cannot be
// one (a number field given words, a Boolean given anything but True/False/-1/0).
// Ranges and text lengths are left to the database layer.
db::Value fieldValue(const FieldDecl& field, const CellValue& value);

db::TableDef tableDef(const TableSchema& schema);

} // namespace mkdb
