#pragma once
// The sheets of MMC 830-849 that show one item per grid row, its value in column 1 (841 and
// 8411: column 2), and the station sheet of 840, whose columns are such items. A sheet
// states its rows as a table of ItemRow (which fields, what kind of value, what an unset field
// shows and what an empty cell stores); one fill and one store routine serve every such table.
//
//     const ItemRows kRows = {
//         {1, ItemKind::Ip, 0},                           // fields 0-3
//         {5, ItemKind::Code, 17, {.emptyStores = 0}},     // code of the text, offset 0
//     };
//
// The fill first gives every data row its default text (item_default, id = row number); a
// row whose fields hold no value keeps it. The save reads every cell trimmed.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct SheetCall;
namespace grid {
class GridModel;
}

enum class ItemKind {
    Ip,            // four fields shown a.b.c.d; a Null octet shows an empty cell; empty stores 0.0.0.0
    Code,          // the text of code + offset; stores the code of the text - offset (or mod 10);
                   // a code below the offset stores 255
    Flag,          // shown as Code; stores 0 for the text of code `offset`, 1 for any other
    Number,        // a byte in decimal; the number the text begins with
    NumberPlusOne, // a byte counted from 0, shown counted from 1
    TwoByte,       // a 16-bit number in two bytes, high byte first
    SignedWord,    // a 16-bit field holding 0-65535 under the sign rule (40000 is stored as -7233)
    Word,          // a 16-bit number; -32768 and Null keep the default
    BitMask,       // a byte as eight characters "0" / "1", bit 7 first; 255 shows 11111111
    NibbleVersion, // a byte shown "V" major "." minor, the major number in the high four bits
    FourByte,      // a 32-bit number in four bytes, most significant first; negative as two's complement
    TextBlock,     // one ANSI character code a field, padded with 32
    Text,          // a text field of `width` bytes
    Mac,           // six bytes shown as twelve hexadecimal digits
    MacColons,     // six bytes shown as six pairs joined by ":"; empty stores 255 in each
    Fixed,         // reserved bytes, never shown, stored as `fixed`
    Version,       // a 16-bit field under the sign rule shown as a version text; empty stores -32768
    VersionBytes,  // two bytes, high first, shown as a version text; 255 in both for none
    SignRuleWord,  // as SignedWord, but Null and -32768 keep the default; empty stores 0
    FlagBits,      // a byte shown as eight "1" / "0", bit 7 first
    NumberOrCode,  // a 16-bit number below 10000, or a code of 10000 on shown by its text
    HourMinute,    // two bytes on this row and the next, shown and stored as one
};

// Which codes a text block's fill leaves out.
enum class SkipRule {
    NullZeroBlank,  // Null, 0 and 32 anywhere (blanks inside the text go too)
    NullUnset,      // Null and 255; 0 and 32 are shown
    NullOnly,       // Null; 255 shows a blank
    NoneSkipped,    // nothing: Null, 0 and 255 show a blank
};

// How a coded cell's looked-up id becomes the stored code: less the offset, or its remainder
// by 10 or by 20 (the offsets of such a sheet are multiples of it).
enum class CodeStore { LessOffset, LastDigit, Remainder20 };

// What a text field without a value shows.
enum class TextUnset {
    Empty,               // Null shows the empty text
    NullKeepsDefault,    // Null leaves the default text
    BlankKeepsDefault,   // Null or a blank text leaves the default text
};

// What a field without a value (Null, or 255 where the kind tests it) shows.
enum class UnsetShows { Default, Empty };

struct ItemOptions {
    int width = 1;                    // fields of a text block; bytes of a text
    int offset = 0;                   // Code, Flag: the id of code 0
    CodeStore store = CodeStore::LessOffset;
    UnsetShows unset = UnsetShows::Default;
    std::optional<int> emptyStores;   // each field of an empty cell; the kind's conversion when not given
    bool emptyIsNull = false;         // an empty cell leaves every field of the row without a value
    bool emptyTakesDefault = false;   // an empty cell stores what the row's default text stands for
    SkipRule skip = SkipRule::NullZeroBlank;
    bool highUnsetEmpties = false;    // TwoByte: a high byte of Null or 255 shows an empty cell,
                                      // a Null low byte counts 0
    bool unsetByteEmpties = false;    // TwoByte: either byte Null or 255 shows an empty cell
    std::vector<int> fixed;           // Fixed: the stored bytes
    bool hidden = false;              // never shown (still filled and saved)
    TextUnset textUnset = TextUnset::Empty;
    bool shownOnly = false;           // shows a field another row stores
};

struct ItemRow {
    int row;
    ItemKind kind;
    int field;                        // the first field
    ItemOptions options = {};
};

using ItemRows = std::vector<ItemRow>;

constexpr int kItemValueColumn = 1;

// The columns before the value column of the data rows (the item labels) left-aligned.
void AlignItemLabels(grid::GridModel& grid, int valueColumn = kItemValueColumn);
// The labels aligned; the value column of each data row the default text of its row.
void ShowRowDefaults(SheetCall& call, int valueColumn = kItemValueColumn);
// The value column of every row of the table that the grid has, from the current record of
// `record`. A row whose fields the table's layout lacks (an older configuration version) keeps
// its default text, and the save leaves those fields alone.
void ShowItemRows(SheetCall& call, const db::Recordset& record, const ItemRows& rows,
                  int valueColumn = kItemValueColumn);
// Writes the fields of every row of the table that the grid has into the record being edited
// or added; the save side's code lists and defaults are open.
void StoreItemRows(const grid::GridModel& grid, db::Recordset& record, const ItemRows& rows,
                   int valueColumn = kItemValueColumn);
// Hides the rows the table marks hidden.
void HideItemRows(grid::GridModel& grid, const ItemRows& rows);

// One row's value as a cell text, and back into the record.
QString ItemText(SheetCall& call, const db::Recordset& record, const ItemRow& item, const QString& cell);
void StoreItem(db::Recordset& record, const ItemRow& item, const QString& text);
// A text block's shown text from its fields (Null, or the codes the rule skips or blanks).
QString BlockText(const db::Recordset& record, int firstField, int width, SkipRule skip);
// The trimmed text's ANSI codes from the first field on, cut at the block, then blanks.
void StoreTextBlock(db::Recordset& record, int firstField, int width, const QString& text);

// Replaces the table's one record: the old one (when there is one) is deleted and a new one,
// starting from the old values so that fields no row writes keep them, is written by `store`.
void ReplaceSingleRecord(db::Recordset& table, std::int16_t mmc,
                         const std::function<void(db::Recordset&)>& store);
