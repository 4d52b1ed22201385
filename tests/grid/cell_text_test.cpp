// A cell's text drawn from its kept lines comes out as QPainter::drawText draws it, pixel for
// pixel: at every alignment, in cells roomy, narrow and too low for the text, for texts with
// line breaks, tabs and other scripts, in two fonts on screens of two resolutions, the first
// time and from the lines kept.
#include "grid/cell_text.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>

namespace {

const QString kTexts[] = {
    QStringLiteral("0"),
    QStringLiteral("1001"),
    QStringLiteral("Executive"),
    QStringLiteral("  leading"),
    QStringLiteral("trailing  "),
    QStringLiteral("Tab\there"),
    QStringLiteral("two\nlines"),
    QStringLiteral("three\nshort\nlines"),
    QStringLiteral("return\rinside"),
    QStringLiteral("a&b"),
    QStringLiteral("Größe"),
    QStringLiteral("Станция"),
    QStringLiteral("내선 번호"),
    QStringLiteral("A text far longer than the cell it is written in"),
};

const QRect kCells[] = {
    QRect(3, 2, 70, 13),  // lower than a line
    QRect(3, 2, 140, 50), // room for all
    QRect(3, 2, 18, 16),  // narrower than most texts
};

const Qt::Alignment kAlignments[] = {
    Qt::AlignLeft | Qt::AlignTop,     Qt::AlignHCenter | Qt::AlignTop,     Qt::AlignRight | Qt::AlignTop,
    Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
    Qt::AlignLeft | Qt::AlignBottom,  Qt::AlignHCenter | Qt::AlignBottom,  Qt::AlignRight | Qt::AlignBottom,
};

// The cell drawn on a band clipped as a grid's fixed and scrolling parts are, by a painter
// that writes left to right as a widget's does.
QImage drawn(int dotsPerInch, const QFont& font, const std::function<void(QPainter&)>& draw)
{
    QImage image(160, 60, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setClipRect(QRect(1, 1, 150, 55));
    painter.setFont(font);
    painter.setPen(QColor(20, 40, 160));
    draw(painter);
    return image;
}

// "first" and "kept" when the text drawn that time differs from drawText's.
QStringList differingDrawings(int dotsPerInch, const QFont& font, const QString& text, const QRect& cell,
                              Qt::Alignment alignment)
{
    const QImage expected =
        drawn(dotsPerInch, font, [&](QPainter& painter) { painter.drawText(cell, int(alignment), text); });
    QStringList differing;
    for (const char* when : {"first", "kept"}) {
        const auto draw = [&](QPainter& painter) { grid::DrawCellText(painter, cell, alignment, text); };
        if (drawn(dotsPerInch, font, draw) != expected)
            differing << QLatin1String(when);
    }
    return differing;
}

TEST(CellText, DrawsThePixelsOfDrawText)
{
    QFont bold;
    bold.setPointSize(11);
    bold.setBold(true);
    QStringList differing;
    for (const int dotsPerInch : {96, 144}) {
        for (const QFont& font : {QFont(), bold}) {
            for (const QString& text : kTexts) {
                for (const QRect& cell : kCells) {
                    for (const Qt::Alignment alignment : kAlignments) {
                        const QStringList when = differingDrawings(dotsPerInch, font, text, cell, alignment);
                        if (!when.isEmpty())
                            differing << QStringLiteral("%1 dpi %2 \"%3\" in %4x%5 at 0x%6: %7")
                                             .arg(dotsPerInch)
                                             .arg(QLatin1String(font.bold() ? "bold" : "plain"), text)
                                             .arg(cell.width())
                                             .arg(cell.height())
                                             .arg(int(alignment), 0, 16)
                                             .arg(when.join(", "));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(differing.isEmpty()) << differing.join('\n').toStdString();
}

} // namespace
