/*
 * Rebuilds tables of an open configuration file from a template database, carries stored records
 * over by field position, and resets a type field in table 844. Both copying routines have the
 * template's table created first and then append the stored records to whatever rows came with it.
 * Every recordset query here goes through the shared gsSql, so its earlier text is lost.
 */
#include "dbtools/table_recreation.h"

#include "sheetdef/workdb.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kMostTypeOneRecords = 32;
constexpr int kItpTypeOne = 1;
constexpr int kItpTypeTwo = 2;

QString newestTemplate()
{
    return ConfigurationTemplatePath(-1);
}

void copyTableFromTemplate(db::Database& file, const QString& name)
{
    file.execute("SELECT * INTO " + name + " FROM " + name + " IN " + db::quote(newestTemplate()));
}

// Appends fields first..last of every record of `from` to `to`, in the order of `from`.
void appendRecords(db::Database& file, const QString& from, const QString& to, std::uint8_t first,
                   std::uint8_t last)
{
    gsSql = "SELECT * FROM " + to;
    const auto target = file.openRecordset(gsSql);
    gsSql = "SELECT * FROM " + from;
    const auto source = file.openRecordset(gsSql);
    for (; !source->eof(); source->moveNext()) {
        target->addNew();
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never pass a
        // `last` of 255.
        for (int field = first; field <= last; ++field)
            target->setField(field, source->field(field));
        target->update();
    }
    source->close();
    target->close();
}

} // namespace

void RecreateTableFromTemplate(db::Database& file, std::int16_t table, std::uint8_t first, std::uint8_t last)
{
    const QString name = QString::number(table);
    const QString old = name + "_old";
    const bool existed = file.tableNames().contains(name);
    if (existed)
        file.renameTable(name, old);
    // SELECT INTO creates a table called `name`, so the stored one must have been renamed away by
    // now.
    copyTableFromTemplate(file, name);
    if (!existed)
        return;
    appendRecords(file, old, name, first, last);
    file.execute("DROP TABLE " + old);
}

void CopyRowsToNewTable(db::Database& file, const QString& source, const QString& target, std::uint8_t first,
                        std::uint8_t last)
{
    if (file.tableNames().contains(target))
        return;
    copyTableFromTemplate(file, target);
    appendRecords(file, source, target, first, last);
}

void UpgradeItpTypeField(db::Database& file)
{
    gsSql = QStringLiteral("SELECT * FROM 844");
    const auto ports = file.openRecordset(gsSql);
    int typeOneKept = 0;
    for (; !ports->eof(); ports->moveNext()) {
        const std::int64_t type = ports->field(QStringLiteral("itp_type")).longOr(-1);
        if (typeOneKept < kMostTypeOneRecords && type == kItpTypeOne) {
            ++typeOneKept;
            continue;
        }
        // Until 32 records of type 1 are kept, only type 2 gets past this line to be zeroed; a
        // type 3 or a Null, read as -1, stays as it is. After the 32nd, every later record is
        // zeroed whatever its type.
        if (typeOneKept < kMostTypeOneRecords && type != kItpTypeTwo)
            continue;
        ports->edit();
        ports->setField(QStringLiteral("itp_type"), 0);
        ports->update();
    }
    ports->close();
}
