/*
 * Paints the toolbar's icons at run time with QPainter. ToolbarPicture finds the drawing function
 * in a table and runs it on two transparent pixmaps, of 24 and 48 pixels, with the painter scaled
 * so that the same 24-unit coordinates serve both. The drawings are put together from a few shared
 * shapes. Pen and brush stay on the painter from one step to the next, so the order of the calls
 * decides both the colours and what covers what.
 */
#include "app/toolbar_picture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Every picture is drawn on a grid of kToolbarPicturePixels units a side.
constexpr qreal kGrid = kToolbarPicturePixels;

const QColor kOutline(0x30, 0x30, 0x30);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kFolder(0xF0, 0xC0, 0x40);
const QColor kGreen(0x20, 0x9A, 0x30);
const QColor kRed(0xD0, 0x20, 0x20);
const QColor kBlue(0x20, 0x50, 0xB0);
const QColor kBoard(0x2E, 0x7D, 0x32);
const QColor kScreen(0x70, 0xA8, 0xE0);
const QColor kWood(0x9A, 0x60, 0x30);

void outlined(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
}

// A sheet of paper with its top right corner folded.
void page(QPainter& p)
{
    outlined(p, kPaper);
    QPainterPath sheet;
    sheet.moveTo(4.5, 1.5);
    sheet.lineTo(14.5, 1.5);
    sheet.lineTo(19.5, 6.5);
    sheet.lineTo(19.5, 22.5);
    sheet.lineTo(4.5, 22.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    // The crease of the fold, drawn with the outline pen still set; a polyline is not filled.
    p.drawPolyline(QPolygonF({{14.5, 1.5}, {14.5, 6.5}, {19.5, 6.5}}));
}

// The page with a round mark of the colour at its lower right corner, the two white strokes on it.
void markedPage(QPainter& p, const QColor& colour, const QLineF& first, const QLineF& second)
{
    page(p);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(colour);
    // The mark spans 10.5 to 23.5, and its white ring, half a unit further out, just reaches the
    // grid's edge at 24.
    p.drawEllipse(QPointF(17, 17), 6.5, 6.5);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(first);
    p.drawLine(second);
}

// A thick arrow along the column x from y `from` to y `to`.
void arrow(QPainter& p, qreal x, qreal from, qreal to, qreal half, const QColor& colour)
{
    // The head is half + 1 long and lies on the tail's side of the tip. Upload's arrow, from 17 to
    // 1.5 with half 6, gets +7: the head starts at 8.5 and spans x 6 to 18, the shaft 9 to 15. The
    // arrow must be longer than its head.
    const qreal head = to > from ? -half - 1 : half + 1;
    outlined(p, colour);
    p.drawPolygon(QPolygonF({{x - half / 2, from}, {x + half / 2, from}, {x + half / 2, to + head},
                             {x + half, to + head}, {x, to}, {x - half, to + head}, {x - half / 2, to + head}}));
}

void drawNewFile(QPainter& p)
{
    markedPage(p, kGreen, QLineF(17, 13.5, 17, 20.5), QLineF(13.5, 17, 20.5, 17));
}

void drawOpenFile(QPainter& p)
{
    outlined(p, kFolder.darker(115));
    p.drawPolygon(QPolygonF({{1.5, 5.5}, {8.5, 5.5}, {10.5, 7.5}, {19.5, 7.5}, {19.5, 20.5}, {1.5, 20.5}}));
    // The front goes on last, since it has to cover the lower part of the darker back.
    outlined(p, kFolder);
    p.drawPolygon(QPolygonF({{5.5, 11.5}, {23.5, 11.5}, {19.5, 20.5}, {1.5, 20.5}}));
}

void drawCloseFile(QPainter& p)
{
    markedPage(p, kRed, QLineF(14.5, 14.5, 19.5, 19.5), QLineF(19.5, 14.5, 14.5, 19.5));
}

void drawTreeMode(QPainter& p)
{
    // The connecting lines come first, so that the boxes cover their ends. They meet the lower
    // boxes at mid-height: 8.5 + 3 = 11.5 and 15.5 + 3 = 18.5.
    p.setPen(QPen(kOutline, 1));
    p.drawPolyline(QPolygonF({{5.5, 7}, {5.5, 18.5}, {12, 18.5}}));
    p.drawLine(QPointF(5.5, 11.5), QPointF(12, 11.5));
    outlined(p, kBlue);
    p.drawRect(QRectF(1.5, 1.5, 8, 6));
    outlined(p, kFolder);
    p.drawRect(QRectF(12.5, 8.5, 10, 6));
    p.drawRect(QRectF(12.5, 15.5, 10, 6));
}

// The PC and the system as two boxes joined by the link.
void linkEnds(QPainter& p)
{
    outlined(p, kScreen);
    p.drawRect(QRectF(1.5, 7.5, 6, 9));
    outlined(p, kOutline.lighter(250));
    // Both boxes are centred on y 12, where the callers draw the link: 7.5 + 4.5 and 5.5 + 6.5.
    p.drawRect(QRectF(16.5, 5.5, 6, 13));
}

void drawOnLine(QPainter& p)
{
    linkEnds(p);
    p.setPen(QPen(kGreen, 3));
    // The pen's default square caps add 1.5 at each end, so the line runs from 6.5 to 17.5 and
    // overlaps both boxes' edges.
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
}

void drawOffLine(QPainter& p)
{
    linkEnds(p);
    p.setPen(QPen(kRed, 3));
    p.drawLine(QPointF(8, 12), QPointF(10.5, 12));
    p.drawLine(QPointF(13.5, 12), QPointF(16, 12));
    p.setPen(QPen(kRed, 1.5));
    p.drawLine(QPointF(10, 7), QPointF(14, 17));
}

// The system's tray the tables go to or come from.
void tray(QPainter& p)
{
    outlined(p, kOutline.lighter(250));
    p.drawRect(QRectF(2.5, 18.5, 19, 4));
}

void drawUpload(QPainter& p)
{
    tray(p);
    arrow(p, 12, 17, 1.5, 6, kGreen);
}

void drawDownload(QPainter& p)
{
    tray(p);
    arrow(p, 12, 1.5, 17, 6, kBlue);
}

void drawCardSheet(QPainter& p)
{
    outlined(p, kBoard);
    p.drawRect(QRectF(2.5, 3.5, 19, 14));
    // Without a pen the parts keep their exact size; an outline would narrow the gaps between the
    // contacts.
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawRect(QRectF(5, 6, 6, 5));
    p.drawRect(QRectF(13, 6, 6, 5));
    p.drawRect(QRectF(5, 13, 14, 2));
    p.setBrush(QColor(0xD4, 0xA0, 0x17));
    // Six contacts, at x 4, 7, 10, 13, 16 and 19; the last ends at 21, within the board's edge at
    // 21.5.
    for (qreal x = 4; x < 21; x += 3)
        p.drawRect(QRectF(x, 18, 2, 4));
}

void drawProgramUpload(QPainter& p)
{
    outlined(p, kOutline.lighter(150));
    p.drawRect(QRectF(5.5, 9.5, 13, 10));
    p.setPen(QPen(kOutline, 1));
    // Four pins on each side, at x 7.5, 10.5, 13.5 and 16.5, ending on the chip's edges at 9.5 and
    // 19.5.
    for (qreal x = 7.5; x < 18; x += 3) {
        p.drawLine(QPointF(x, 19.5), QPointF(x, 22.5));
        p.drawLine(QPointF(x, 6.5), QPointF(x, 9.5));
    }
    arrow(p, 12, 17, 1.5, 4, kGreen);
}

void drawLinkSetup(QPainter& p)
{
    outlined(p, kScreen);
    p.drawRect(QRectF(2.5, 2.5, 19, 13));
    outlined(p, kOutline.lighter(250));
    p.drawRect(QRectF(9.5, 15.5, 5, 3));
    p.drawRect(QRectF(5.5, 18.5, 13, 3));
    // the serial plug on the screen
    outlined(p, kOutline.lighter(150));
    p.drawPolygon(QPolygonF({{6.5, 6.5}, {17.5, 6.5}, {16.5, 11.5}, {7.5, 11.5}}));
}

void drawExit(QPainter& p)
{
    outlined(p, kWood.lighter(160));
    p.drawRect(QRectF(3.5, 1.5, 12, 21));
    outlined(p, kWood);
    p.drawPolygon(QPolygonF({{3.5, 1.5}, {10.5, 4.5}, {10.5, 23.5}, {3.5, 22.5}}));
    p.save();
    // Together with the turn this maps (x, y) to (24 - y, x): the tail at (12, 11) lands on (13,
    // 12), the tip at (12, 0.5) on (23.5, 12).
    p.translate(24, 0);
    p.rotate(90);
    arrow(p, 12, 11, 0.5, 4, kRed);   // drawn up a column, turned to point out of the door
    p.restore();
}

// A white character on a round mark of the colour.
void drawCharacterMark(QPainter& p, const QColor& colour, QChar character)
{
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    QFont font;
    // The size is in grid units, as the painter's scale applies to text too: 17 pixels in the
    // small pixmap, 34 in the large one.
    font.setPixelSize(17);
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kGrid, kGrid), Qt::AlignCenter, QString(character));
}

void drawAbout(QPainter& p)
{
    drawCharacterMark(p, kBlue, u'i');
}

void drawHelp(QPainter& p)
{
    drawCharacterMark(p, kGreen, u'?');
}

using Drawing = void (*)(QPainter&);

struct PictureDrawing {
    ToolPicture which;
    Drawing draw;
};

// Each ToolPicture needs a row here: drawingOf returns null for one without, and ToolbarPicture
// passes the result on to be called untested.
constexpr PictureDrawing kDrawings[] = {
    {ToolPicture::NewFile, drawNewFile},     {ToolPicture::OpenFile, drawOpenFile},
    {ToolPicture::CloseFile, drawCloseFile}, {ToolPicture::TreeMode, drawTreeMode},
    {ToolPicture::OnLine, drawOnLine},       {ToolPicture::OffLine, drawOffLine},
    {ToolPicture::Upload, drawUpload},       {ToolPicture::Download, drawDownload},
    {ToolPicture::CardSheet, drawCardSheet}, {ToolPicture::ProgramUpload, drawProgramUpload},
    {ToolPicture::LinkSetup, drawLinkSetup}, {ToolPicture::Exit, drawExit},
    {ToolPicture::About, drawAbout},         {ToolPicture::Help, drawHelp},
};

Drawing drawingOf(ToolPicture which)
{
    for (const PictureDrawing& drawing : kDrawings) {
        if (drawing.which == which)
            return drawing.draw;
    }
    return nullptr;
}

QPixmap drawn(Drawing draw, int pixels)
{
    QPixmap pixmap(pixels, pixels);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // kGrid is a qreal, so this is no integer division; 48 pixels give a scale of 2.
    painter.scale(pixels / kGrid, pixels / kGrid);
    draw(painter);
    return pixmap;
}

} // namespace

QIcon ToolbarPicture(ToolPicture which)
{
    const Drawing draw = drawingOf(which);
    QIcon icon;
    // QIcon shrinks a pixmap but does not enlarge it, so the 48-pixel one is needed for sharp
    // icons at double density.
    for (const int pixels : {kToolbarPicturePixels, 2 * kToolbarPicturePixels})
        icon.addPixmap(drawn(draw, pixels));
    return icon;
}
