#pragma once
// A grid column that shows one field of a record, as a row of a small table: which field, how
// its value becomes the cell text and back, what an unset field or a missing record shows and
// what an emptied cell stores. The sheets that share this shape are written as such tables.

#include "db/db.h"
#include "sheets/common/storage.h"

#include <QString>

#include <optional>
#include <vector>

struct SheetCall;

// The text a cell shows when its field holds nothing.
struct ShownText {
    enum class Source { Empty, Code, Default, Fixed, Title };
    Source source = Source::Empty;
    int id = 0;      // Code: the code; Default: the item_default id; Title: the lang_table id
    QString text;    // Fixed

    static ShownText Empty() { return {}; }
    static ShownText Code(int code) { return {Source::Code, code, {}}; }
    static ShownText Default(int id) { return {Source::Default, id, {}}; }
    static ShownText Fixed(const QString& text) { return {Source::Fixed, 0, text}; }
    static ShownText Title(int textId) { return {Source::Title, textId, {}}; }
};

enum class CellKind {
    Code,          // shows the text of code value + offset; stores the code of the text - offset
    CodeDigit,     // as Code, but stores the last digit of the code (code mod 10)
    Number,        // shows value + offset; stores the number the text begins with - offset
    WideNumber,    // as Number, in a 16-bit field whose empty value is -32768
    TwoDigit,      // 1-99 shown as "01"-"99", 0 as the text of zeroCode; stores 1 for anything else
    Text,          // the trimmed text
    PaddedText,    // a text shown as stored, blanks and all; stores the trimmed text
    Station,       // a port shown as the tenant's station number; an unknown number stores -32768
    ShownStation,  // as Station, but the text shown for port 2000 (text 10001) stores 2000
    KnownStation,  // as Station, but a station number that no port carries fails the save
    Destination,   // as Station; the text of no station stores -32768, the text of the special
                   // destination its port (2000)
    MemberText,    // a text shown only beside a member (the cell to its left) that is not a station
    DialDigits,    // up to four dial digits packed in a 16-bit value ("" <-> -32768)
    StationOrDigits, // a port (0-4096) shown as the tenant's station number, any other value as
                     // dial digits; stores the port of a station (port 2000 for its text), else
                     // the packed digits
    CutText,       // a text, stored cut to `bytes` bytes of the ANSI code page
};

// Values a Number column shows; a value outside shows as unset.
struct ValueRange {
    double lowest = 0;
    double highest = 0;
};

struct FieldColumn {
    int column = 0;
    int field = 0;
    CellKind kind = CellKind::Code;
    int offset = 0;
    ShownText unset;                      // Null, 255 (-32768 for ports, blank for texts)
    std::optional<ShownText> noRecord;    // the record is missing; as unset when not given
    std::optional<db::Value> emptyStores; // an emptied cell; its kind's conversion when not given
    int guardField = -1;                  // another field whose unset value makes this one unset
    CellKind guardKind = CellKind::Code;  // what unset means for the guard field
    int zeroCode = 0;                     // TwoDigit: the code whose text stands for 0
    std::optional<ValueRange> shownRange; // Number: the values shown; others show as unset
    int bytes = 0;                        // CutText: the most bytes stored
};

// One-based number: a value counted from 0 shows counted from 1 (value + 1) and a cell stores
// the number it begins with - 1. Each sheet gives what an unset field shows and what an
// emptied cell stores.
FieldColumn OneBasedColumn(int column, int field, ShownText unset, db::Value emptyStores);

using FieldColumns = std::vector<FieldColumn>;

// Writes the columns of grid row `row` from a record's values (nullptr: no record).
void ShowColumns(SheetCall& call, int row, const RecordValues* record, const FieldColumns& columns);

// Writes the fields of the record being edited or added from grid row `row`.
void StoreColumns(SheetCall& call, int row, db::Recordset& record, const FieldColumns& columns);
