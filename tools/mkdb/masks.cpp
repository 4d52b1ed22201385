/*
 * Supplies the text a mask gets by default and checks mask text that was written out. Both entry
 * points switch on MaskKind, and for MaskKind::None each returns an empty string.
 */
#include "masks.h"

#include <QRegularExpression>

namespace mkdb {

namespace {

constexpr int kThisSystemId = 39;
constexpr int kOldestVersion = 100;
constexpr int kNewestVersion = 175;

// Pads with leading zeros, so 100 becomes 00100; two such numbers joined have the ten digits
// versionFault expects.
QString fiveDigits(int version)
{
    return QStringLiteral("%1").arg(version, 5, 10, QChar(u'0'));
}

QString flagsFault(const QString& mask, int size)
{
    static const QRegularExpression flags(QStringLiteral("^[01]+$"));
    if (!flags.match(mask).hasMatch())
        return QStringLiteral("a mask is one or more characters 0 or 1, not \"%1\"").arg(mask);
    // Shorter masks pass, as the default system mask does with 39 of 64 characters.
    if (mask.size() > size)
        return QStringLiteral("mask longer than %1 characters").arg(size);
    return {};
}

QString versionFault(const QString& range)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{10}$"));
    if (!digits.match(range).hasMatch())
        return QStringLiteral("a version range is two five-digit numbers, lowest first (0010000175), not \"%1\"")
            .arg(range);
    // 0010000175 splits into 100 and 175; equal halves pass as a range of one version.
    if (range.left(5).toInt() > range.mid(5).toInt())
        return QStringLiteral("version range %1 runs backwards").arg(range);
    return {};
}

} // namespace

QString defaultMask(MaskKind kind)
{
    switch (kind) {
    case MaskKind::Country: return QString(kCountryMaskSize, u'1');
    // 38 zeros, then a 1 as character 39.
    case MaskKind::System: return QString(kThisSystemId - 1, u'0') + u'1';
    case MaskKind::Version: return fiveDigits(kOldestVersion) + fiveDigits(kNewestVersion);
    case MaskKind::None: break;
    }
    return {};
}

QString maskFault(MaskKind kind, const QString& mask)
{
    switch (kind) {
    case MaskKind::Country: return flagsFault(mask, kCountryMaskSize);
    case MaskKind::System: return flagsFault(mask, kSystemMaskSize);
    case MaskKind::Version: return versionFault(mask);
    case MaskKind::None: break;
    }
    return {};
}

} // namespace mkdb
