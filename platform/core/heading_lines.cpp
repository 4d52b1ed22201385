/*
 * Folds heading lines from first to last, each joined result becoming the first text of the next
 * pair.
 */
#include "core/heading_lines.h"

#include <QRegularExpression>

QString JoinedHeadingLines(const QString& first, const QString& second)
{
    // The size check keeps at(size - 2) in range; "-" alone or "5-" takes the blank.
    const bool hyphenAfterLetter = first.size() >= 2 && first.endsWith(u'-') && first.at(first.size() - 2).isLetter();
    if (hyphenAfterLetter && second.startsWith(u'-'))
        return first + second.mid(1);
    if (hyphenAfterLetter && !second.isEmpty() && second.at(0).isLetter())
        return first.chopped(1) + second;
    return first + QLatin1Char(' ') + second;
}

QString OneLineHeading(const QStringList& lines)
{
    QString joined = lines.value(0);
    for (qsizetype i = 1; i < lines.size(); ++i)
        joined = JoinedHeadingLines(joined, lines.at(i));
    return joined;
}

QString OneLineHeading(const QString& text)
{
    // CR LF stands first so that it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return OneLineHeading(text.split(lineBreak));
}
