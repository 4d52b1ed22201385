#pragma once
// The passcodes that sheets store for a cell saved empty. Each is a setting of section
// "OPTION": "DEFAULT_PASSCODE" for the passcode-reset sheets (MMC 101 for stations, 201 for
// tenants), "SYSTEM_PASSCODE" for the system passcode sheet (MMC 801), "IP_STATION_CODE" for
// the authentication code of an IP station without one (MMC 867). A missing value, or one that
// is not four digits, gives the factory value.

#include <QString>

inline const QString kFactoryPasscode = QStringLiteral("6095");
inline const QString kFactorySystemPasscode = QStringLiteral("5817");
inline const QString kFactoryIpStationCode = QStringLiteral("0000");

QString DefaultPasscode();
QString DefaultSystemPasscode();
QString DefaultIpStationCode();
