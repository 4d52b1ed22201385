/*
 * Keeps one recordset open for the object's lifetime: the constructor leaves its query in the
 * global gsSql and opens it on gdbSheetInfo, Text searches it, and the destructor closes it.
 */
#include "print/label_source.h"

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

namespace {

QString queryOf(LabelSource::Table table, std::int16_t mmc)
{
    const QString name = table == LabelSource::CodeTexts ? QStringLiteral("item_select") : QStringLiteral("mmc_text");
    return QStringLiteral("SELECT * FROM %1 WHERE mmc_no =%2").arg(name).arg(mmc);
}

} // namespace

LabelSource::LabelSource(Table table, std::int16_t mmc)
{
    gsSql = queryOf(table, mmc);
    rows_ = gdbSheetInfo->openRecordset(gsSql);
}

LabelSource::~LabelSource()
{
    rows_->close();
}

QString LabelSource::Text(std::int16_t code)
{
    return GetItemText(*rows_, code);
}
