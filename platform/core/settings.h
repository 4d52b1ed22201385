#pragma once
// The program's settings: text values by section and key.
//
// On Windows they live in the registry under
// HKEY_LOCAL_MACHINE\SOFTWARE\Harvel Electronics\QRD_100D; elsewhere, and whenever
// useFile() names one, in an INI file. Section and key names compare without case.
// Every value is text; nothing is deleted but a value the program no longer uses; every
// write reaches the store at once.

#include <QString>

namespace settings {

// Keeps the settings in this INI file from now on (tests, portable installs).
void useFile(const QString& iniPath);

// The folder of the user's own files beside the settings: the INI file's folder, or the
// user's configuration folder when the settings live in the registry.
QString folder();

// The stored text; `fallback` when the value is missing, empty or not a text value.
// A text is cut at its first NUL character.
QString get(const QString& section, const QString& key, const QString& fallback = {});

// Whether the value exists at all (an empty text counts).
bool contains(const QString& section, const QString& key);

// Stores the text and syncs the store. Failures are silent; later reads then give the fallback.
void set(const QString& section, const QString& key, const QString& value);

// Removes a value an earlier version stored and this one no longer uses. Silent as set.
void remove(const QString& section, const QString& key);

} // namespace settings
