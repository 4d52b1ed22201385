#pragma once
// The texts of the IP phones' version numbers and option bytes. A version shows its hexadecimal
// digits with a point before the last two (0x123 is "V1.23", 5 is "V0.05"); an option byte
// shows its eight bits, bit 7 first ("10000001").

#include <QString>

#include <cstdint>
#include <optional>

// The empty text for a number of more than four hexadecimal digits.
QString VersionText(std::uint32_t version);
// The number of a version text: the first character (the "V") is dropped, the first point after
// it removed and each remaining character read as a hexadecimal digit (any other character
// counts 0). Nothing for a text without a point after its first character.
std::optional<std::int64_t> ParseVersion(const QString& text);

// "0"-"9", "a"-"f" and "A"-"F" as 0-15; any other character 0.
int HexDigitValue(QChar c);

QString FlagText(int byte);
// Character k (1-8) adds its digit value times 2^(8 - k); missing characters count 0, characters
// after the eighth are ignored. The sum may pass 255: the byte field it goes into refuses it.
int FlagValue(const QString& text);
