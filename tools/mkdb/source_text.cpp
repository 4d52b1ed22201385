/*
 * Cuts source lines into raw pieces and turns those into values, in two stages. splitCells and
 * splitWords only find the cuts and leave quotes and escapes in place; parseValue later removes
 * the quotes and resolves the escapes. Faults are thrown as SourceError without a position, which
 * the callers that know the line add.
 */
#include "source_text.h"

#include <QFile>

namespace mkdb {

namespace {

// Cuts `text` wherever isCut says so, outside quotes and escapes.
template <typename IsCut>
QStringList splitOutsideQuotes(const QString& text, IsCut isCut, bool keepEmpty)
{
    QStringList parts;
    QString current;
    bool inQuote = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The backslash and the next character are copied as a pair, so \| makes no cut and \"
        // neither opens nor closes a quote.
        if (c == u'\\' && i + 1 < text.size()) {
            current += c;
            current += text[++i];
        } else if (c == u'"') {
            inQuote = !inQuote;
            current += c;
        } else if (!inQuote && isCut(c)) {
            // The quotes are still part of the text, so a word written as "" survives even when
            // empty parts are dropped.
            if (keepEmpty || !current.trimmed().isEmpty())
                parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (inQuote)
        throw SourceError(QStringLiteral("unterminated quote"));
    // The last part has no separator behind it; with keepEmpty, a|b| gives three parts, the last
    // one empty.
    if (keepEmpty || !current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\') {
            out += s[i];
            continue;
        }
        if (i + 1 >= s.size())
            throw SourceError(QStringLiteral("a backslash ends the value"));
        const QChar e = s[++i];
        switch (e.unicode()) {
        // \~ allows a text that is just ~, which bare means Null, and \# allows a row to begin
        // with #.
        case '|': case '\\': case '"': case '~': case '#': out += e; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        default:
            throw SourceError(QStringLiteral("unknown escape \\%1").arg(e));
        }
    }
    return out;
}

// Index of the quote that closes the quote at position 0, or -1.
qsizetype closingQuote(const QString& raw)
{
    for (qsizetype i = 1; i < raw.size(); ++i) {
        if (raw[i] == u'\\')
            ++i;
        else if (raw[i] == u'"')
            return i;
    }
    return -1;
}

} // namespace

QStringList splitCells(const QString& line)
{
    return splitOutsideQuotes(line, [](QChar c) { return c == u'|'; }, true);
}

QStringList splitWords(const QString& text)
{
    return splitOutsideQuotes(text, [](QChar c) { return c.isSpace(); }, false);
}

CellValue parseValue(const QString& raw)
{
    if (raw.isEmpty())
        throw SourceError(QStringLiteral("empty value: write ~ for Null or \"\" for an empty text"));
    if (raw == u"~")
        return CellValue::null();
    if (raw.startsWith(u'"')) {
        const qsizetype end = closingQuote(raw);
        if (end < 0)
            throw SourceError(QStringLiteral("unterminated quote"));
        if (end != raw.size() - 1)
            throw SourceError(QStringLiteral("text after the closing quote: %1").arg(raw));
        // The closing quote sits at `end`, so end - 1 characters lie between the quotes; for ""
        // that is 0.
        return CellValue::of(unescape(raw.mid(1, end - 1)));
    }
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\')
            ++i;
        else if (raw[i] == u'"')
            throw SourceError(QStringLiteral("a quote inside a bare value is written \\\": %1").arg(raw));
    }
    return CellValue::of(unescape(raw));
}

// A blank cell gives an empty list, not the fault parseValue raises for an empty value.
std::vector<CellValue> parseList(const QString& raw)
{
    std::vector<CellValue> values;
    for (const QString& word : splitWords(raw))
        values.push_back(parseValue(word));
    return values;
}

bool isBlankOrComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(u'#');
}

QStringList readSourceLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(QStringLiteral("cannot read the file: %1").arg(file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    // Left in place, the mark would stick to the first word and hide its keyword.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Empty lines are kept, so index + 1 is the line number used in diagnostics.
    QStringList lines = text.split(u'\n');
    for (QString& l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return lines;
}

} // namespace mkdb
