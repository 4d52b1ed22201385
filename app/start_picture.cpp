/*
 * Paints the start picture in layers: a diagonal gradient, a large name at the top left, two small
 * lines at the bottom right. The gradient fills the whole area, so it has to come first. Each text
 * step sets its own font and pen.
 */
#include "app/start_picture.h"

#include "app/frmStart.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

const QString gsStartSystemName = QStringLiteral("Corvanta 100");

namespace {

constexpr int kLetteringMargin = 9;    // from the picture's right and bottom edges
constexpr int kLetteringSpacing = 6;   // between the two lines

void paintBand(QPainter& painter, const QRect& area)
{
    // bottomRight() is the last pixel inside the rectangle; one more in each direction ends the
    // gradient on the true corner.
    QLinearGradient band(area.topLeft(), area.bottomRight() + QPoint(1, 1));
    band.setColorAt(0, QColor(0xE8, 0xEE, 0xF8));
    band.setColorAt(1, QColor(0x9D, 0xB4, 0xDA));
    painter.fillRect(area, band);
}

void paintName(QPainter& painter, const QRect& area, const QFont& base)
{
    QFont big = base;
    big.setPointSizeF(26);
    big.setBold(true);
    painter.setFont(big);
    painter.setPen(QColor(0x20, 0x3A, 0x70));
    painter.drawText(area.adjusted(20, 14, -20, -60), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Vizodize Vovedod"));
}

// Each line in a box of its own extent, the lower line's box on the bottom margin, both on the
// right margin.
void paintLettering(QPainter& painter, const QRect& area)
{
    painter.setFont(StartLetteringFont());
    painter.setPen(QColor(0x00, 0x00, 0x8B));
    // Read after setFont, so the boxes are measured in the lettering font.
    const QFontMetrics metrics = painter.fontMetrics();
    int bottom = area.bottom() + 1 - kLetteringMargin;
    // Runs from the bottom up: the version is the lower line.
    for (const QString& line : {gsVersionString, gsStartSystemName}) {
        const QSize extent = metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextExpandTabs, line).size();
        const QRect box(QPoint(area.right() + 1 - kLetteringMargin - extent.width(), bottom - extent.height()), extent);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight, line);
        bottom = box.top() - kLetteringSpacing;
    }
}

} // namespace

QFont StartLetteringFont()
{
    QFont font;
    // Tried in order, the first installed family being used.
    font.setFamilies({QStringLiteral("Impact"), QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(15.75);
    return font;
}

void PaintStartPicture(QPainter& painter, const QRect& area, const QFont& base)
{
    paintBand(painter, area);
    paintName(painter, area, base);
    paintLettering(painter, area);
}
