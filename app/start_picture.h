#pragma once
// The start window's picture: a gradient band with the program's name in the application's font,
// large and bold, and at its foot, right-aligned, the system's name above the version in a narrow
// lettering.

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;

// The picture's place in the start window: its whole width inside the frame.
inline constexpr QSize kStartPictureSize(478, 170);

// The system's name as the start window letters it.
extern const QString gsStartSystemName;

// The list from its first family the system lists (`systemFamilies`, as QFontDatabase names
// them): for a missing first family Qt sorts every font for fallbacks before it takes the next
// family of the list. The whole list when none but its last (a generic family) is listed.
QStringList FamiliesFromFirstInstalled(const QStringList& families, const QStringList& systemFamilies);

// Impact where it is installed, else a narrow sans-serif of the system, asked from the first of
// them the system lists.
QFont StartLetteringFont(const QStringList& systemFamilies);

// Draws the picture on the area; `base` is the font the program's name is made from.
void PaintStartPicture(QPainter& painter, const QRect& area, const QFont& base, const QStringList& systemFamilies);
