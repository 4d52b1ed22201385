#include "sheetdef/lookups.h"

#include "app/shell_globals.h"
#include "core/vb.h"

#include <QHash>

namespace {

// The definitions database is read-only while the program runs, so one pass over
// lang_table per language serves every caption and message.
struct TitleCache {
    const db::Database* source = nullptr;
    int language = -1;
    QHash<int, QString> texts;
};

TitleCache& cache()
{
    static TitleCache c;
    return c;
}

void loadTitles(TitleCache& c)
{
    c.texts.clear();
    c.source = gdbSheetInfo.get();
    c.language = gnLanguage;
    gsSql = "SELECT * FROM lang_table";
    auto rs = gdbSheetInfo->openRecordset(gsSql);
    const int column = gnLanguage + 1;
    if (column >= rs->fieldCount())
        return;
    for (; !rs->eof(); rs->moveNext()) {
        const db::Value id = rs->field(0);
        const db::Value text = rs->field(column);
        if (id.isNull() || text.isNull())
            continue;
        const QString trimmed = vb::Trim(text.toText());
        const int key = int(id.toLong());
        if (!trimmed.isEmpty() && !c.texts.contains(key))
            c.texts.insert(key, trimmed);
    }
}

}  // namespace

QString LoadTitleString(std::int16_t textId)
{
    if (!gdbSheetInfo)
        return {};
    TitleCache& c = cache();
    if (c.source != gdbSheetInfo.get() || c.language != gnLanguage)
        loadTitles(c);
    return c.texts.value(textId);
}

void ClearTitleCache()
{
    cache() = TitleCache{};
}
