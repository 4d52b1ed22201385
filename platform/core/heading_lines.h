#pragma once
// A column heading written on two lines (two texts one above the other, or a cell's text with
// a line break) as the one line that a printout, a list or a message shows (data/README.md,
// "Headings of two lines"): a word hyphenated across the lines is joined whole ("Переадре-",
// "сация"), a compound whose hyphen the second line repeats keeps one ("Конференц-", "-связь"),
// any other pair takes a blank between.

#include <QString>
#include <QStringList>

QString JoinedHeadingLines(const QString& first, const QString& second);

// The lines joined in order, each pair as above.
QString OneLineHeading(const QStringList& lines);
// The lines of a text split at its line breaks (CR LF, CR or LF), joined as above.
QString OneLineHeading(const QString& text);
