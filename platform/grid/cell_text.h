#pragma once
// A cell's text drawn as QPainter::drawText(rect, alignment, text) draws it, pixel for pixel,
// from lines laid out once: the same words fill many cells of a sheet and of the next sheet,
// and shaping a text again for every cell and every repaint was most of a grid's drawing.

#include <QRect>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;

namespace grid {

// A cell's text as its grid hands it to DrawCellText: a line break of any kind as a line feed.
QString CellTextAsDrawn(QString text);
void DrawCellText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text);
// The texts laid out ahead as DrawCellText lays them out in the font at the resolution, so that
// their first drawing finds their lines laid out as a later one does.
void LayOutCellTexts(const QStringList& texts, const QFont& font, int dotsPerInch);
// Whether the text is kept laid out in the font at the resolution, for DrawCellText to draw.
bool CellTextLaidOut(const QString& text, const QFont& font, int dotsPerInch);
// How many texts are kept laid out in the font at the resolution.
int CellTextsLaidOut(const QFont& font, int dotsPerInch);

} // namespace grid
