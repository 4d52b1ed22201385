#pragma once
// Text as bytes in the "ANSI code page" the program and its files use.
//
// The code page is derived from the system locale (CP949 Korean, CP1251 Russian, CP1252
// otherwise) and can be set from the user's language. Conversions go through iconv;
// a character the code page cannot hold becomes '?', a byte sequence it cannot read too.

#include <QByteArray>
#include <QString>

namespace ansi {

QString codePage();
// Throws std::invalid_argument for a code page iconv does not know.
void setCodePage(const QString& name);
// Language index as in the language menu: 1 Korean, 10 Russian, anything else CP1252.
void setCodePageForLanguage(int languageIndex);

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

int byteLength(const QString& text);
// The longest leading part of `text` whose encoded form has at most maxBytes bytes;
// a character is never split.
QString truncateToBytes(const QString& text, int maxBytes);

} // namespace ansi
