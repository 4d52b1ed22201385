#pragma once
// The passcode that the passcode-reset sheets (MMC 101 for stations, 201 for tenants) give.
// It is a setting: section "OPTION", value "DEFAULT_PASSCODE"; a missing value, or one that is
// not four digits, gives the factory passcode.

#include <QString>

inline const QString kFactoryPasscode = QStringLiteral("6095");

QString DefaultPasscode();
