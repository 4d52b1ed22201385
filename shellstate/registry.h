#pragma once
// The program's registry values: text values under
// HKEY_LOCAL_MACHINE\SOFTWARE\Harvel Electronics\QRD_100D\<section>.
// Every read and write of a setting goes through these two routines.

#include <QString>

enum RegistryHive { HKEY_LOCAL_MACHINE };

// The program's key; a section name follows it without a backslash.
inline const QString gsRegKey = QStringLiteral("SOFTWARE\\Harvel Electronics\\QRD_100D\\");

// The text of the value; the empty text when the key or the value is missing, when the value
// is not a text, or on any failure. A text is cut at its first NUL. Never raises.
QString RegGetString(RegistryHive hive, const QString& subKey, const QString& valueName);

// Stores the text as the value, creating the key when it is missing. Failures are silent.
void RegSetString(RegistryHive hive, const QString& subKey, const QString& valueName,
                  const QString& data);
