#include "grid/cell_text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace grid {

namespace {

// The texts the read-ahead lays out (about 2900 for the largest tree, those the sheets' first
// screens show) and those of a few sheets' later screens; one takes about 0.6 kB.
constexpr int kTextsKept = 4000;

// Fonts equal but for the resolution they are drawn at (screens of their own) lay out apart.
struct TextKey {
    QString text;
    QFont font;
    int dotsPerInch = 0;

    bool operator==(const TextKey& other) const
    {
        return text == other.text && font == other.font && dotsPerInch == other.dotsPerInch;
    }
};

size_t qHash(const TextKey& key, size_t seed = 0) { return qHash(key.text, seed); }

// A line as drawing it needs it: its glyphs where the layout put them (a run for each font the
// line falls back to) and its measures. The layout itself, with the text's shaping, is not
// kept: it took about twice as much.
struct LaidOutLine {
    QList<QGlyphRun> glyphs;
    qreal ascent = 0;
    qreal descent = 0;
    qreal naturalTextWidth = 0;
    qreal horizontalAdvance = 0;
};

// A text's lines as drawText lays them out: no wrapping, one under the other on whole pixels.
struct LaidOutText {
    std::vector<LaidOutLine> lines;
    qreal leading = 0;

    LaidOutText(const QString& text, const QFont& font) : leading(QFontMetricsF(font).leading())
    {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = -leading;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(0x01000000);
            height += leading;
            height = qCeil(height);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
        }
        layout.endLayout();
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            lines.push_back({line.glyphRuns(), line.ascent(), line.descent(), line.naturalTextWidth(), line.horizontalAdvance()});
            lines.back().glyphs.squeeze();
        }
        lines.shrink_to_fit();
    }
};

// The texts laid out, the least recently drawn dropped first past kTextsKept. Their table is
// made for all of them at once: grown while a sheet opens, it hashed every text kept again.
class LaidOutTexts {
public:
    LaidOutTexts() { index_.reserve(kTextsKept); }

    bool contains(const TextKey& key) const { return index_.contains(key); }
    LaidOutText* find(const TextKey& key)
    {
        const auto found = index_.constFind(key);
        if (found == index_.cend())
            return nullptr;
        kept_.splice(kept_.begin(), kept_, found.value());
        return found.value()->second.get();
    }
    LaidOutText* insert(const TextKey& key, std::unique_ptr<LaidOutText> text)
    {
        if (index_.size() >= kTextsKept) {
            index_.remove(kept_.back().first);
            kept_.pop_back();
        }
        kept_.emplace_front(key, std::move(text));
        index_.insert(key, kept_.begin());
        return kept_.front().second.get();
    }
    int countIn(const QFont& font, int dotsPerInch) const
    {
        return int(std::count_if(kept_.begin(), kept_.end(), [&](const auto& text) {
            return text.first.font == font && text.first.dotsPerInch == dotsPerInch;
        }));
    }
    void clear()
    {
        index_.clear();
        kept_.clear();
    }

private:
    using Kept = std::list<std::pair<TextKey, std::unique_ptr<LaidOutText>>>;
    Kept kept_;   // the most recently drawn first
    QHash<TextKey, Kept::iterator> index_;
};

LaidOutTexts& laidOutTexts()
{
    static LaidOutTexts* texts = [] {
        auto* kept = new LaidOutTexts;
        // The glyph runs hold the fonts' engines, which must go before the application's fonts.
        qAddPostRoutine([] { laidOutTexts().clear(); });
        return kept;
    }();
    return *texts;
}

// Carriage returns and tabs show as spaces, line feeds break the line, as drawText has them;
// null when drawText would lay the text out another way (a string of length variants).
std::optional<QString> textAsLaidOut(const QString& text)
{
    QString shown = text;
    for (QChar& character : shown) {
        switch (character.unicode()) {
        case u'\r':
        case u'\t':
            character = u' ';
            break;
        case u'\n':
            character = QChar::LineSeparator;
            break;
        case u'\x9c':
            return std::nullopt;
        default:
            break;
        }
    }
    return shown;
}

// Where drawText puts the lines within the rectangle: as many as reach its bottom, aligned as a
// block, clipped to it when they stand out.
void drawLines(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const LaidOutText& text)
{
    qreal height = -text.leading;
    qreal width = 0;
    std::size_t shown = 0;
    while (shown < text.lines.size()) {
        const LaidOutLine& line = text.lines[shown++];
        height = qCeil(height + text.leading) + line.ascent + line.descent;
        width = std::max(width, line.naturalTextWidth);
        if (height >= rect.height())
            break;
    }
    qreal top = 0;
    if (alignment & Qt::AlignBottom)
        top = rect.height() - height;
    else if (alignment & Qt::AlignVCenter)
        top = (rect.height() - height) / 2;
    qreal left = 0;
    if (alignment & Qt::AlignRight)
        left = rect.width() - width;
    else if (alignment & Qt::AlignHCenter)
        left = (rect.width() - width) / 2;
    const bool clipped = !rect.contains(QRectF(rect.x() + left, rect.y() + top, width, height));
    if (clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (std::size_t index = 0; index < shown; ++index) {
        const LaidOutLine& line = text.lines[index];
        qreal lineLeft = 0;
        if (alignment & Qt::AlignRight)
            lineLeft = rect.width() - line.horizontalAdvance;
        else if (alignment & Qt::AlignHCenter)
            lineLeft = (rect.width() - line.horizontalAdvance) / 2;
        // on 64ths of a pixel, cut toward zero, as QTextLine::draw places a line
        const QPointF origin(int((rect.x() + lineLeft) * 64) / 64.0, int((rect.y() + top) * 64) / 64.0);
        for (const QGlyphRun& glyphs : line.glyphs)
            painter.drawGlyphRun(origin, glyphs);
    }
    if (clipped)
        painter.restore();
}

// The text's lines laid out in the font, kept for the next drawing; null when drawText would
// lay it out another way.
LaidOutText* laidOutText(const QString& text, const QFont& font, int dotsPerInch)
{
    const TextKey key{text, font, dotsPerInch};
    if (LaidOutText* laidOut = laidOutTexts().find(key))
        return laidOut;
    const std::optional<QString> shown = textAsLaidOut(text);
    if (!shown)
        return nullptr;
    return laidOutTexts().insert(key, std::make_unique<LaidOutText>(*shown, font));
}

} // namespace

QString CellTextAsDrawn(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

void DrawCellText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    const QFont& font = painter.font();
    // Right to left, and lines drawn under or through the text, take drawText's own way.
    const bool plain = painter.layoutDirection() == Qt::LeftToRight && !(alignment & Qt::AlignJustify) &&
                       !font.underline() && !font.overline() && !font.strikeOut();
    LaidOutText* laidOut = plain ? laidOutText(text, font, painter.device()->logicalDpiY()) : nullptr;
    if (laidOut)
        drawLines(painter, QRectF(rect), alignment, *laidOut);
    else
        painter.drawText(rect, int(alignment), text);
}

void LayOutCellTexts(const QStringList& texts, const QFont& font, int dotsPerInch)
{
    for (const QString& text : texts)
        laidOutText(text, font, dotsPerInch);
}

bool CellTextLaidOut(const QString& text, const QFont& font, int dotsPerInch)
{
    return laidOutTexts().contains(TextKey{text, font, dotsPerInch});
}

int CellTextsLaidOut(const QFont& font, int dotsPerInch)
{
    return laidOutTexts().countIn(font, dotsPerInch);
}

} // namespace grid
