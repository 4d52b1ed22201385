#pragma once
// The start window's picture: a gradient band with the program's name in the application's font,
// large and bold, and at its foot, right-aligned, the system's name above the version in a narrow
// lettering.

#include <QFont>
#include <QSize>
#include <QString>

class QPainter;
class QRect;

// The picture's place in the start window: its whole width inside the frame.
inline constexpr QSize kStartPictureSize(478, 170);

// The system's name as the start window letters it.
extern const QString gsStartSystemName;

// Impact where it is installed, else a narrow sans-serif of the system.
QFont StartLetteringFont();

// Draws the picture on the area; `base` is the font the program's name is made from.
void PaintStartPicture(QPainter& painter, const QRect& area, const QFont& base);
