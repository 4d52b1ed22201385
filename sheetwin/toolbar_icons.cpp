/*
 * Draws the toolbar pictures in code and caches one icon per position. A request looks in the map
 * first; on a miss a transparent pixmap gets a painter with antialiasing and a thin black pen, and
 * a switch on the position chooses the shapes. Each picture has its own painter, so pen and brush
 * changes in one case never reach another. The first request needs an existing QGuiApplication,
 * because QPixmap does.
 */
#include "sheetwin/toolbar_icons.h"

#include "sheetwin/frmChild.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace {

constexpr int kSize = 24;

QPixmap blank()
{
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    return picture;
}

void drawPage(QPainter& p, QRectF page, const QColor& fill = Qt::white)
{
    p.setBrush(fill);
    p.drawRect(page);
    // Text lines start 4 below the top edge, 3 apart, and stop short of the last 2: a page from y
    // 3 to 17 gets them at 7, 10 and 13.
    for (qreal y = page.top() + 4; y < page.bottom() - 2; y += 3)
        p.drawLine(QPointF(page.left() + 2, y), QPointF(page.right() - 2, y));
}

void drawArrow(QPainter& p, bool left)
{
    QPainterPath arrow;
    // The two directions mirror about x 12: the tip at 4 with its back at 16 becomes 20 and 8.
    const qreal tip = left ? 4 : 20;
    const qreal back = left ? 16 : 8;
    arrow.moveTo(tip, 12);
    arrow.lineTo(back, 4);
    arrow.lineTo(back, 20);
    arrow.closeSubpath();
    p.setBrush(QColor(0, 96, 192));
    p.drawPath(arrow);
}

void draw(QPainter& p, int position)
{
    switch (position) {
    case kCmdSave:
        p.setBrush(QColor(40, 70, 160));
        p.drawRect(3, 3, 18, 18);
        p.setBrush(Qt::white);
        p.drawRect(6, 3, 12, 7);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(7, 14, 10, 7);
        break;
    case kCmdPrint:
        drawPage(p, QRectF(7, 2, 10, 9));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(3, 10, 18, 8);
        drawPage(p, QRectF(7, 15, 10, 7));
        break;
    case kCmdCut:
        p.drawLine(7, 3, 15, 15);
        p.drawLine(17, 3, 9, 15);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
        p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
        break;
    case kCmdCopy:
        drawPage(p, QRectF(3, 3, 11, 14));
        drawPage(p, QRectF(10, 7, 11, 14));
        break;
    case kCmdPaste:
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(4, 4, 14, 17);
        drawPage(p, QRectF(10, 9, 11, 13));
        break;
    case kCmdFind:
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // Set after the lens, whose rim keeps the thin pen.
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(14, 14, 21, 21);
        break;
    case kCmdPrevious:
        drawArrow(p, true);
        break;
    case kCmdNext:
        drawArrow(p, false);
        break;
    case kCmdHelp:
        p.setBrush(QColor(255, 240, 120));
        p.drawEllipse(2, 2, 20, 20);
        p.setFont(QFont(QStringLiteral("Sans"), 12, QFont::Bold));
        p.drawText(QRect(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case kCmdClose:
        p.setPen(QPen(QColor(190, 0, 0), 3));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
        break;
    case kCmdReload:
        p.setPen(QPen(QColor(0, 128, 0), 3));
        // Angles count in sixteenths of a degree, counterclockwise from three o'clock: the arc
        // runs from 60 to 330 degrees, and its start, near (16, 5), lies under the arrowhead.
        p.drawArc(4, 4, 16, 16, 60 * 16, 270 * 16);
        p.setBrush(QColor(0, 128, 0));
        p.drawPolygon(QPolygonF({QPointF(14, 1), QPointF(21, 5), QPointF(14, 9)}));
        break;
    case kCmdRepeat:
        p.setFont(QFont(QStringLiteral("Sans"), 8, QFont::Bold));
        p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("1,2\n3.."));
        break;
    // An unlisted position stays transparent, and that empty icon is cached too.
    default:
        break;
    }
}

QIcon drawnIcon(int position)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    draw(painter, position);
    painter.end();
    return QIcon(picture);
}

} // namespace

QIcon ToolbarIcon(int position)
{
    // Drawn once: every sheet window shows the same pictures.
    static auto* drawn = new std::map<int, QIcon>;   // kept to the end, past the application
    auto found = drawn->find(position);
    if (found == drawn->end())
        found = drawn->emplace(position, drawnIcon(position)).first;
    return found->second;
}
