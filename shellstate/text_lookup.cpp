#include "shellstate/text_lookup.h"

#include "core/vb.h"
#include "shellstate/shell_globals.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QStringList>

#include <memory>

namespace {

// The definitions database is read-only while the program runs, so one pass over
// lang_table per database and language serves every caption and message.
struct TitleCache {
    std::weak_ptr<db::Database> source;
    int language = -1;
    QHash<int, QString> texts;
};

TitleCache& titleCache()
{
    static TitleCache cache;
    return cache;
}

QString trimmedTextOrEmpty(const db::Value& value)
{
    return value.isNull() ? QString() : vb::Trim(value.toText());
}

// The ids and the language's texts alone, as a snapshot (a column named AS): a dynaset would
// read and keep the texts of every language, a tenth of the start's work. The first row of a
// text id wins, even when its text is blank.
QHash<int, QString> readTitles(db::Database& sheetInfo, int column)
{
    const std::vector<db::FieldDef> fields = sheetInfo.tableDef(QStringLiteral("lang_table")).fields;
    const QString text = column < int(fields.size()) ? u'[' + fields[size_t(column)].name + u']'
                                                     : QStringLiteral("Null");
    gsSql = QStringLiteral("SELECT lang_id, %1 AS title FROM lang_table").arg(text);
    auto rows = sheetInfo.openRecordset(gsSql);
    QHash<int, QString> texts;
    for (; !rows->eof(); rows->moveNext()) {
        const db::Value id = rows->field(0);
        if (id.isNull() || texts.contains(int(id.toLong())))
            continue;
        QString title;
        try {
            title = trimmedTextOrEmpty(rows->field(1));
        } catch (const std::runtime_error&) {
            // An unreadable text reads as no text, like a missing one.
        }
        texts.insert(int(id.toLong()), title);
    }
    return texts;
}

} // namespace

QString LoadTitleString(std::int16_t textId)
{
    if (!gdbSheetInfo)
        return {};
    TitleCache& cache = titleCache();
    if (cache.source.lock() != gdbSheetInfo || cache.language != gnLanguage) {
        cache.texts = readTitles(*gdbSheetInfo, gnLanguage + 1);
        cache.source = gdbSheetInfo;
        cache.language = gnLanguage;
    }
    return cache.texts.value(textId);
}

void ClearTitleCache()
{
    titleCache() = TitleCache{};
}

QString JoinedTexts(std::initializer_list<int> ids)
{
    QStringList lines;
    for (int id : ids)
        lines << LoadTitleString(std::int16_t(id));
    return lines.join(QLatin1Char('\n'));
}

void TranslateCaptions(QWidget* window)
{
    for (QObject* control : window->findChildren<QObject*>()) {
        const QString tag = vb::Trim(control->property("Tag").toString());
        if (tag.isEmpty())
            continue;
        const QString caption = LoadTitleString(std::int16_t(vb::Val(tag)));
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(caption);
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(caption);
        else if (auto* frame = qobject_cast<QGroupBox*>(control))
            frame->setTitle(caption);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setText(caption);
    }
}
