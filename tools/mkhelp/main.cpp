// mkhelp SHEETINFO LANGUAGE OUT
// Writes the help file of one language (a text column of the definitions tables: english,
// korea, ...) as one HTML page: the contents, then one topic per MMC of TREE_TEXT with its
// title, the texts of its sheet (mmc_text) and its code lists (item_select). A topic's anchor
// is "mmc" followed by the MMC number, the contents' anchor "contents".

#include "core/heading_lines.h"
#include "db/db.h"
#include "sheetdef/header_scheme.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// Texts by id of one MMC in one of the item tables; the first row of an id wins.
QMap<int, QString> textsOf(db::Database& sheetInfo, const QString& table, int mmc, const QString& language)
{
    QMap<int, QString> texts;
    auto rows = sheetInfo.openRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE mmc_no = %2 ORDER BY text_id").arg(table).arg(mmc));
    for (; !rows->eof(); rows->moveNext()) {
        const int id = int(rows->field(QStringLiteral("text_id")).toLong());
        QString text = rows->field(language).textOr().trimmed();
        if (text.isEmpty())
            text = rows->field(QStringLiteral("english")).textOr().trimmed();
        if (!texts.contains(id) && !text.isEmpty())
            texts.insert(id, text);
    }
    return texts;
}

QString langText(db::Database& sheetInfo, int id, const QString& language)
{
    auto rows = sheetInfo.openRecordset(QStringLiteral("SELECT * FROM lang_table WHERE lang_id = %1").arg(id));
    if (rows->eof())
        return {};
    const QString text = rows->field(language).textOr().trimmed();
    return text.isEmpty() ? rows->field(QStringLiteral("english")).textOr().trimmed() : text;
}

struct Topic {
    int mmc = 0;
    QString title;
};

// One topic per MMC number, in number order, titled by its first tree row.
QList<Topic> topicsOf(db::Database& sheetInfo, const QString& language)
{
    QMap<int, QString> titles;
    auto rows = sheetInfo.openRecordset(QStringLiteral("SELECT * FROM TREE_TEXT ORDER BY mmc_no"));
    for (; !rows->eof(); rows->moveNext()) {
        const int mmc = int(rows->field(QStringLiteral("mmc_no")).toLong());
        QString title = rows->field(language).textOr().trimmed();
        if (title.isEmpty())
            title = rows->field(QStringLiteral("english")).textOr().trimmed();
        if (!titles.contains(mmc))
            titles.insert(mmc, title);
    }
    QList<Topic> topics;
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        topics.append({it.key(), it.value()});
    return topics;
}

// The sheet's texts as the sheet shows them: where its column headings are of two texts, the
// two as one heading, written on one line.
QStringList columnsOf(const QMap<int, QString>& texts, int mmc)
{
    const bool twoTextHeadings = HeaderSchemeOf(std::int16_t(mmc)) != HeaderScheme::RunningNumber;
    QStringList shown;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const int id = it.key();
        const bool heading = twoTextHeadings && id < kFirstCaptionTextId;
        if (heading && id % 2 == 1 && texts.contains(id - 1))
            continue;   // the second line of the heading before it
        if (heading && id % 2 == 0 && texts.contains(id + 1))
            shown << JoinedHeadingLines(it.value(), texts.value(id + 1));
        else
            shown << it.value();
    }
    return shown;
}

void writeTopic(QTextStream& out, db::Database& sheetInfo, const Topic& topic, const QString& language,
                const QString& sheetHeading, const QString& choicesHeading)
{
    out << "<hr><h2><a name=\"mmc" << topic.mmc << "\"></a>" << topic.title.toHtmlEscaped() << "</h2>\n";
    const QStringList sheetTexts = columnsOf(textsOf(sheetInfo, QStringLiteral("mmc_text"), topic.mmc, language), topic.mmc);
    if (!sheetTexts.isEmpty()) {
        out << "<h3>" << sheetHeading.toHtmlEscaped() << "</h3>\n<ul>\n";
        for (const QString& text : sheetTexts)
            out << "<li>" << text.toHtmlEscaped() << "</li>\n";
        out << "</ul>\n";
    }
    const QMap<int, QString> choices = textsOf(sheetInfo, QStringLiteral("item_select"), topic.mmc, language);
    if (!choices.isEmpty()) {
        out << "<h3>" << choicesHeading.toHtmlEscaped() << "</h3>\n<table border=\"1\" cellpadding=\"3\">\n";
        for (auto it = choices.cbegin(); it != choices.cend(); ++it)
            out << "<tr><td align=\"right\">" << it.key() << "</td><td>" << it.value().toHtmlEscaped() << "</td></tr>\n";
        out << "</table>\n";
    }
    out << "<p><a href=\"#contents\">" << "&#8593;" << "</a></p>\n";
}

void writeHelp(QTextStream& out, db::Database& sheetInfo, const QString& language)
{
    const QString contents = langText(sheetInfo, 9503, language);
    const QString sheetHeading = langText(sheetInfo, 9504, language);
    const QString choicesHeading = langText(sheetInfo, 9505, language);
    const QList<Topic> topics = topicsOf(sheetInfo, language);

    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vizodize Vovedod</title></head><body>\n";
    out << "<h1><a name=\"contents\"></a>Vizodize Vovedod ( Corvanta 100 ) - " << contents.toHtmlEscaped() << "</h1>\n<ul>\n";
    for (const Topic& topic : topics)
        out << "<li><a href=\"#mmc" << topic.mmc << "\">" << topic.title.toHtmlEscaped() << "</a></li>\n";
    out << "</ul>\n";
    for (const Topic& topic : topics)
        writeTopic(out, sheetInfo, topic, language, sheetHeading, choicesHeading);
    out << "</body></html>\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: mkhelp SHEETINFO LANGUAGE OUT\n");
        return 2;
    }
    try {
        auto sheetInfo = db::Database::open(args[1], true);
        QSaveFile file(args[3]);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + args[3].toStdString());
        QTextStream out(&file);
        out.setEncoding(QStringConverter::Utf8);
        writeHelp(out, *sheetInfo, args[2]);
        out.flush();
        if (!file.commit())
            throw std::runtime_error("cannot write " + args[3].toStdString());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkhelp: %s\n", e.what());
        return 1;
    }
    return 0;
}
