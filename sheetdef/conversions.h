#pragma once
// Conversions between the switching system's stored forms and cell texts, and a few small
// shared routines.
//
// Routines whose failure a caller must see (a value out of range, a malformed address) raise
// vb::Error or db::Error; the callers' error handling ends their fill or save.

#include "db/db.h"

#include <QString>
#include <cstdint>

// 16-bit sign rule: an unsigned value u of 0..65535 is stored as u up to 32767 and as
// 32767 - u above (32768 -> -1, 65535 -> -32768, the empty value). Not two's complement.
std::int32_t SignedToWireWord(std::int16_t stored);
// Raises Overflow for a u outside -32768..65535.
std::int16_t WireWordToSigned(std::int32_t wire);

// Dial digits: up to four of 0-9, "*" (10) and "#" (11) packed as nibbles, the first in the
// highest; 15 fills unused nibbles; stored under the sign rule ("" <-> -32768).
QString WordToDigitString(std::int16_t code);
// A character other than a digit, "*" or "#" counts as 0; five or more characters give 0.
std::int16_t DigitStringToWord(const QString& digits);

// Two upper-case hexadecimal digits.
QString ByteToHex(std::uint8_t value);
// The hexadecimal address plus rows * 16, upper case, at least eight digits. Never fails:
// unreadable digits count as 0 and an addition that would overflow is skipped.
QString OffsetHexAddress(const QString& address, std::int16_t rows);

// "V1.75" for 175, "V1.00" for 100, "V1.70" for 170.
QString FormatVersion(std::int16_t version);

// The longest leading part whose ANSI form has at most maxBytes bytes. A text that does not
// fit and is longer than 255 characters raises Overflow.
QString TruncateToBytes(const QString& text, std::uint8_t maxBytes);

// Splitting an unsigned 32-bit number into bytes: wrap it to a signed 32-bit number, mask
// and divide each byte, and pass each through ByteToUnsigned (-256..255 -> 0..255).
std::int32_t WrapToLong(double value);
std::uint8_t ByteToUnsigned(std::int16_t value);

// IP addresses in four consecutive byte fields of the current record, from `firstField`.
// The empty text when a field is Null.
QString GetIpAddressText(const db::Recordset& rows, std::int16_t firstField);
// Writes the four parts (the empty text writes 0.0.0.0). The caller has started AddNew or
// Edit and calls Update. `text` is consumed and holds the last part afterwards. A text
// with fewer than three points raises.
void SaveIpAddress(db::Recordset& rows, std::int16_t firstField, QString& text);

// MAC addresses in six consecutive byte fields; Null or 255 reads as FF.
QString GetMacAddressText(const db::Recordset& rows, std::int16_t firstField);
// Writes the six bytes (a blank text writes 255 to all). A text with fewer than six parts
// raises after writing the parts it has.
void SaveMacAddress(db::Recordset& rows, std::int16_t firstField, const QString& text);

// Creates the missing folders of the path (either separator); always true.
bool MakeDirectoryPath(const QString& path);
// The text before the last separator; empty when there is none.
QString ParentFolder(const QString& path);

// The station predicate of the rules that accept every station.
bool AlwaysValid(std::int16_t tenant, const QString& station, std::uint8_t deviceType);
