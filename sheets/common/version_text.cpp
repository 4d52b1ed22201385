/*
 * Converts version numbers and option bytes to the texts a sheet shows, and back. Both directions
 * work digit by digit, and characters that are no digit count as 0 instead of raising.
 */
#include "sheets/common/version_text.h"

namespace {

constexpr int kFlagBits = 8;
constexpr int kMaxVersionDigits = 4;

}  // namespace

int HexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return 0;
}

QString VersionText(std::uint32_t version)
{
    // The number of digits picks the form: 0 gives "V0.00", 0x45 "V0.45" and 0x1234 "V12.34".
    const QString hex = QString::number(version, 16).toUpper();
    switch (hex.size()) {
    case 1:
        return QStringLiteral("V0.0") + hex;
    case 2:
        return QStringLiteral("V0.") + hex;
    case 3:
    case kMaxVersionDigits:
        return u'V' + hex.left(hex.size() - 2) + u'.' + hex.right(2);
    default:
        return {};
    }
}

std::optional<std::int64_t> ParseVersion(const QString& text)
{
    // "V1.23" becomes "1.23", then "123", and is read as 0x123, which is 291.
    QString digits = text.mid(1);
    const qsizetype point = digits.indexOf(u'.');
    if (point < 0)
        return std::nullopt;
    digits.remove(point, 1);
    std::int64_t value = 0;
    for (const QChar c : digits) {
        value = value * 16 + HexDigitValue(c);
        // Held at one above the 32-bit range, so further digits cannot overflow the 64-bit value
        // however long the text is.
        if (value > 0xFFFFFFFFLL)
            value = 0xFFFFFFFFLL + 1;   // beyond any field: the store refuses it
    }
    return value;
}

QString FlagText(int byte)
{
    QString text;
    for (int bit = kFlagBits - 1; bit >= 0; --bit)
        text += (byte & (1 << bit)) ? u'1' : u'0';
    return text;
}

int FlagValue(const QString& text)
{
    int value = 0;
    for (int k = 0; k < kFlagBits && k < text.size(); ++k) {
        const QChar c = text[k];
        const int digit = c >= u'0' && c <= u'9' ? c.digitValue() : 0;
        // The first character weighs 128 and the eighth 1, so "00000101" gives 5, while a leading
        // "9" alone gives 1152.
        value += digit << (kFlagBits - 1 - k);
    }
    return value;
}
