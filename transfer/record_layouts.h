#pragma once
// The record layouts fixed in the transfer, one table for both directions: the tables whose
// records mix bytes, words and texts in long runs or change with the configuration version,
// and the text fields of the tables that travel by their message-map widths. The decoder and
// the encoder read the same rows, so a layout is written once.

#include <cstdint>
#include <span>
#include <vector>

enum class RunKind : std::uint8_t {
    Bytes,   // one byte per field
    Words,   // two bytes per field, high byte first, under the sign rule
    Text,    // one field, a text of `width` bytes
    Chars,   // one character per field; 0xFF is a space (received only)
};

enum Direction : std::uint8_t { kDecode = 1, kEncode = 2, kBothWays = kDecode | kEncode };

// lastField of a run that ends with the message's field count.
constexpr int kLastOfMessage = -1;

struct FieldRun {
    RunKind kind;
    int firstField;
    int lastField;            // kLastOfMessage: the message's field count less 1
    int offset;               // first byte of the run within the record
    int width = 0;            // Text: its bytes
    bool trimmed = false;     // Text: received trimmed also byte by byte; sent trimmed, Null leaves its bytes
    std::int16_t fromVersion = 0;     // the configuration versions the run applies to
    std::int16_t toVersion = 32767;
};

struct RecordLayout {
    std::int16_t table;
    std::uint8_t directions;
    std::vector<FieldRun> runs;
};

// The layout of a table in the given direction; nullptr when the table travels by widths.
const RecordLayout* FixedLayoutOf(std::int16_t table, Direction direction);

// Every fixed layout (for tests and the fuzz target).
std::span<const RecordLayout> FixedLayouts();

// A run with its field range resolved for a message of fieldCount fields.
struct ResolvedRun {
    RunKind kind;
    int firstField;
    int count;     // fields in the run (Text: 1)
    int offset;
    int width;
    bool trimmed;
};

// The runs of the layout that apply at this configuration version, in order.
std::vector<ResolvedRun> RunsAt(const RecordLayout& layout, int fieldCount, std::int16_t version);

// Text fields of tables that travel by widths: a field of width 1 or 2 that holds a text of
// one or two characters instead of a byte or a word.
bool IsWidthTextField(std::int16_t table, int field, int width, Direction direction);
