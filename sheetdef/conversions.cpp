/*
 * Turns stored numbers and record fields into cell texts and back, for dial codes, hexadecimal
 * addresses, versions, byte-limited texts, IP addresses and MAC addresses. Dial codes pass through
 * two layers in each direction: nibble helpers handle single characters, and the 16-bit sign rule
 * handles the packed word. Address texts and MAC parts share one hexadecimal digit reader. No
 * state is kept between calls. The record routines touch only fields of the current record, so the
 * caller must position it first.
 */
#include "sheetdef/conversions.h"

#include "core/ansi.h"
#include "core/vb.h"

#include <QDir>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int kErrSubscriptOutOfRange = 9;
constexpr int kNoDigitNibble = 15;
constexpr int kMaxTruncatedChars = 255;

// "*" and "#" follow the ten digits; 12 to 15 hold no character.
int dialNibble(QChar character)
{
    if (character == u'*')
        return 10;
    if (character == u'#')
        return 11;
    return vb::CByte(vb::Val(QString(character)));
}

QString dialCharacter(int nibble)
{
    if (nibble <= 9)
        return QString::number(nibble);
    if (nibble == 10)
        return QStringLiteral("*");
    if (nibble == 11)
        return QStringLiteral("#");
    // Filler nibbles yield no text wherever they stand, so they vanish when the digits are joined.
    return {};
}

// A hexadecimal digit; anything else reads by its leading number (a digit its value, else 0).
int hexDigitValue(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return vb::CByte(vb::Val(QString(character)));
}

// The sum is formed as a double and tested before the cast, so an addend that is too large leaves
// the value as it was instead of wrapping.
void addIfFits(std::int32_t& value, double addend)
{
    const double sum = double(value) + addend;
    if (sum >= std::numeric_limits<std::int32_t>::min() && sum <= std::numeric_limits<std::int32_t>::max())
        value = std::int32_t(sum);
}

QString macPart(const db::Value& field)
{
    if (field.isNull())
        return QStringLiteral("FF");
    const std::int64_t value = field.toLong();
    // Hex gives no leading zero, so values below 16 get one here: 10 becomes "0A".
    return (value < 16 ? QStringLiteral("0") : QString()) + vb::Hex(value);
}

QString normalisedPath(QString path)
{
    return path.replace(u'\\', u'/');
}

}  // namespace

std::int32_t SignedToWireWord(std::int16_t stored)
{
    return stored < 0 ? 32767 - std::int32_t(stored) : stored;
}

std::int16_t WireWordToSigned(std::int32_t wire)
{
    // 65535 gives -32768, the lowest value that fits; 65536 would give -32769 and raises.
    const std::int64_t stored = wire > 32767 ? 32767 - std::int64_t(wire) : wire;
    if (stored < std::numeric_limits<std::int16_t>::min() || stored > std::numeric_limits<std::int16_t>::max())
        throw vb::Error(vb::Error::Overflow, "Overflow");
    return std::int16_t(stored);
}

QString WordToDigitString(std::int16_t code)
{
    const std::int32_t wire = SignedToWireWord(code);
    QString digits;
    // Highest nibble first: 4783 is hexadecimal 12AF, so its nibbles 1, 2, 10 and 15 give "12*".
    for (int shift = 12; shift >= 0; shift -= 4)
        digits += dialCharacter((wire >> shift) & 15);
    return digits;
}

std::int16_t DigitStringToWord(const QString& digits)
{
    // The 0 returned here reads back as "0000", not as the empty text.
    if (digits.size() > 4)
        return 0;
    std::array<int, 4> nibbles{kNoDigitNibble, kNoDigitNibble, kNoDigitNibble, kNoDigitNibble};
    for (int i = 0; i < digits.size(); ++i)
        nibbles[i] = dialNibble(digits.at(i));
    // "9" packs as 9, 15, 15, 15, which is 40959 and is stored as -8192.
    const std::int32_t wire = (nibbles[0] * 16 + nibbles[1]) * 256 + nibbles[2] * 16 + nibbles[3];
    return WireWordToSigned(wire);
}

QString ByteToHex(std::uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QChar(u'0')).toUpper();
}

QString OffsetHexAddress(const QString& address, std::int16_t rows)
{
    std::int32_t value = 0;
    const int length = int(address.size());
    // Each digit is weighted by its place: "1F0" gives 256 + 240 = 496, and two rows add 32, so
    // the result is "00000210".
    for (int i = 0; i < length; ++i)
        addIfFits(value, hexDigitValue(address.at(i)) * std::pow(16.0, length - 1 - i));
    addIfFits(value, rows * 16.0);
    // The unsigned cast prints a negative sum as its 32-bit pattern: address "0" with -1 rows
    // gives "FFFFFFF0".
    return QString::number(std::uint32_t(value), 16).toUpper().rightJustified(8, u'0');
}

QString FormatVersion(std::int16_t version)
{
    // The 'g' format drops trailing zeros, leaving "1.7" for 170 and "2" for 200; the branches
    // below put them back. Multiples of 100 must leave first, or 200 would end as "V20".
    const QString number = QString::number(version / 100.0, 'g', 15);
    if (version % 100 == 0)
        return "V" + number + ".00";
    if (version % 10 != 0)
        return "V" + number;
    return "V" + number + "0";
}

QString TruncateToBytes(const QString& text, std::uint8_t maxBytes)
{
    if (text.isEmpty() || ansi::byteLength(text) <= maxBytes)
        return text;
    if (text.size() > kMaxTruncatedChars)
        throw vb::Error(vb::Error::Overflow, "Overflow");
    return ansi::truncateToBytes(text, maxBytes);
}

std::int32_t WrapToLong(double value)
{
    // Values above the signed maximum move down by 2^32: 4294967295 becomes -1.
    if (value > 2147483647.0)
        value -= 4294967296.0;
    return vb::CLng(value);
}

std::uint8_t ByteToUnsigned(std::int16_t value)
{
    return vb::CByte(value < 0 ? value + 256 : value);
}

QString GetIpAddressText(const db::Recordset& rows, std::int16_t firstField)
{
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        const db::Value part = rows.field(firstField + i);
        // One Null part blanks the whole address, so no partial address is shown.
        if (part.isNull())
            return {};
        parts << part.toText();
    }
    return parts.join(u'.');
}

void SaveIpAddress(db::Recordset& rows, std::int16_t firstField, QString& text)
{
    if (text.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            rows.setField(firstField + i, 0);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const int point = vb::InStr(text, ".");
        rows.setField(firstField + i, vb::Val(vb::Left(text, point - 1)));
        text = vb::Mid(text, point + 1);
    }
    rows.setField(firstField + 3, vb::Val(text));
}

QString GetMacAddressText(const db::Recordset& rows, std::int16_t firstField)
{
    QStringList parts;
    for (int i = 0; i < 6; ++i)
        parts << vb::Trim(macPart(rows.field(firstField + i)));
    return parts.join(u':');
}

void SaveMacAddress(db::Recordset& rows, std::int16_t firstField, const QString& text)
{
    if (vb::Trim(text).isEmpty()) {
        for (int i = 0; i < 6; ++i)
            rows.setField(firstField + i, 255);
        return;
    }
    const QStringList parts = text.split(u':');
    for (int i = 0; i < 6; ++i) {
        if (i >= parts.size())
            throw vb::Error(kErrSubscriptOutOfRange, "Subscript out of range");
        const QString& part = parts.at(i);
        // The first character is the high digit even when it stands alone, so "A" stores 160.
        // Characters after the second are ignored, as are parts after the sixth.
        const int high = part.size() > 0 ? hexDigitValue(part.at(0)) : 0;
        const int low = part.size() > 1 ? hexDigitValue(part.at(1)) : 0;
        rows.setField(firstField + i, 16 * high + low);
    }
}

bool MakeDirectoryPath(const QString& path)
{
    // The outcome of mkpath is not passed on, so the returned true does not tell whether the
    // folder exists.
    QDir().mkpath(normalisedPath(path));
    return true;
}

QString ParentFolder(const QString& path)
{
    // Normalising swaps one character for another, so the position also holds in the original
    // path, whose own separators are kept.
    const qsizetype separator = normalisedPath(path).lastIndexOf(u'/');
    return separator < 0 ? QString() : path.left(separator);
}

bool AlwaysValid(std::int16_t, const QString&, std::uint8_t)
{
    return true;
}
