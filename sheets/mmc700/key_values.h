#pragma once
// The value of a programmable key (tables 722 and 723) between its stored number and its cell
// text. What the value means depends on the key's kind: a port shown as its tenant-1 station, a
// group, an entry of a name list, dial digits, a three-character code or a plain number.
//
// Neither routine traps errors: a failing lookup, or a number that does not fit 16 bits,
// raises into the calling fill or save.

#include <QString>

#include <cstdint>

// The text of a value; the callers show Null and -32768 as an empty cell themselves.
QString GetKeyDataText(std::uint8_t kind, std::int16_t value);

// The value to store for a trimmed cell text that is neither empty nor the text of id 10000.
// A station or name that is not found gives -32768.
std::int16_t ConvertKeyValue(std::uint8_t kind, const QString& text);
