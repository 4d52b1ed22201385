/*
 * Reads the three passcode settings from the registry, falling back to the factory value through
 * one shared check.
 */
#include "sheets/common/default_passcode.h"

#include "shellstate/registry.h"

#include <QRegularExpression>

namespace {

QString PasscodeSetting(const QString& name, const QString& factory)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString setting = RegGetString(HKEY_LOCAL_MACHINE, gsRegKey + "OPTION", name);
    // The setting stays a text, so "0042" keeps its zeros, while "42" gives the factory value.
    return fourDigits.match(setting).hasMatch() ? setting : factory;
}

}  // namespace

QString DefaultPasscode()
{
    return PasscodeSetting(QStringLiteral("DEFAULT_PASSCODE"), kFactoryPasscode);
}

QString DefaultSystemPasscode()
{
    return PasscodeSetting(QStringLiteral("SYSTEM_PASSCODE"), kFactorySystemPasscode);
}

QString DefaultIpStationCode()
{
    return PasscodeSetting(QStringLiteral("IP_STATION_CODE"), kFactoryIpStationCode);
}
