// A cell's text drawn from its kept lines comes out as QPainter::drawText draws it, pixel for
// pixel: at every alignment, in cells roomy, narrow and too low for the text, for texts with
// line breaks, tabs and other scripts, in two fonts, the first time and from the lines kept.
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
QImage drawn(const QFont& font, const std::function<void(QPainter&)>& draw)
{
    QImage image(160, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setClipRect(QRect(1, 1, 150, 55));
    painter.setFont(font);
    painter.setPen(QColor(20, 40, 160));
    draw(painter);
    return image;
}

TEST(CellText, DrawsThePixelsOfDrawText)
{
    QFont bold;
    bold.setPointSize(11);
    bold.setBold(true);
    QStringList differing;
    for (const QFont& font : {QFont(), bold}) {
        for (const QString& text : kTexts) {
            for (const QRect& cell : kCells) {
                for (const Qt::Alignment alignment : kAlignments) {
                    const QImage expected =
                        drawn(font, [&](QPainter& painter) { painter.drawText(cell, int(alignment), text); });
                    for (const char* when : {"first", "kept"}) {
                        const QImage image =
                            drawn(font, [&](QPainter& painter) { grid::DrawCellText(painter, cell, alignment, text); });
                        if (image != expected)
                            differing << QStringLiteral("%1 %2 in %3x%4 at 0x%5 (%6)")
                                             .arg(QLatin1String(font.bold() ? "bold" : "plain"), QString(text).replace(u'\n', u'|'))
                                             .arg(cell.width())
                                             .arg(cell.height())
                                             .arg(int(alignment), 0, 16)
                                             .arg(QLatin1String(when));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(differing.isEmpty()) << differing.join('\n').toStdString();
}

} // namespace
