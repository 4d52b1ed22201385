/*
 * Converts a destination between its stored 16-bit value and its cell text, the kind choosing the
 * conversion. Once empty values and letters are dealt with, both directions try the groups, the
 * numbered choices and the dial digits in the same order, and take what is left as a port.
 */
#include "sheets/common/kind_destination.h"

#include "core/vb.h"
#include "sheetdef/conversions.h"
#include "sheets/common/cell_values.h"

namespace {

constexpr int kHighestPort = 32767;

QString StationOfGroup(const PortStations& stations, int group, std::int16_t base)
{
    // Added as int, so a large group number cannot wrap round to a negative port.
    const int port = group + base;
    return port > kHighestPort ? QString() : stations.Of(db::Value(port));
}

}  // namespace

QString DestinationText(const DestinationKinds& kinds, int kind, const db::Value& value,
                        const PortStations& stations)
{
    if (IsEmptyPort(value)) {
        const auto letter = kinds.letters.find(kind);
        return letter == kinds.letters.end() ? QString() : letter->second;
    }
    const std::int16_t number = vb::CInt(value.toDouble());
    if (const auto base = kinds.groupBases.find(kind); base != kinds.groupBases.end())
        return StationOfGroup(stations, number, base->second);
    // A stored 6 shows as "P7"; DestinationValue drops the letter and takes the 1 off again.
    if (kinds.numbered.count(kind))
        return QStringLiteral("P") + QString::number(number + 1);
    if (kinds.dialDigits.count(kind))
        return WordToDigitString(number);
    return stations.Of(value);
}

db::Value DestinationValue(const DestinationKinds& kinds, int kind, const QString& text, std::int16_t tenant)
{
    if (text.isEmpty() || kinds.letters.count(kind))
        return kEmptyPort;
    if (const auto base = kinds.groupBases.find(kind); base != kinds.groupBases.end()) {
        const std::int16_t port = PortOfStation(text, tenant);
        // With a base of 500, port 503 stores 3, and StationOfGroup adds the 500 back.
        return port == kEmptyPort ? kEmptyPort : port - base->second;
    }
    // The first character is taken for the "P" whatever it is.
    if (kinds.numbered.count(kind))
        return vb::Val(text.mid(1)) - 1;
    if (kinds.dialDigits.count(kind))
        return DigitStringToWord(text);
    return PortOfShownStation(text, tenant);
}
