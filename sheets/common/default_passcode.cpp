#include "sheets/common/default_passcode.h"

#include "shellstate/registry.h"

#include <QRegularExpression>

QString DefaultPasscode()
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString setting = RegGetString(HKEY_LOCAL_MACHINE, gsRegKey + "OPTION", QStringLiteral("DEFAULT_PASSCODE"));
    return fourDigits.match(setting).hasMatch() ? setting : kFactoryPasscode;
}
