/*
 * Gives each upgrade test a configuration file of its own and the means to fill it, run SQL on it
 * and read it back. SetUp opens the definitions in a global and copies a template to the path in
 * gsDbPath. The helpers reach the file through file(), which opens that path anew at each call, so
 * they read what an upgrade has stored there.
 */
#include "upgrade_fixture.h"

#include "../common/built_files.h"

#include "dbtools/conversion_log.h"
#include "shellstate/shell_globals.h"

#include <QFile>
#include <QRegularExpression>

void UpgradeTest::SetUp()
{
    ShellTest::SetUp();
    gdbSheetInfo = db::Database::open(pathOf("DB_100D/SheetInfo.mdb"), true);
    gsDbPath = pathOf("DB_USER/site.dpl");
    makeFile();
}

void UpgradeTest::TearDown()
{
    // The definitions are held by a global, which would otherwise keep them open after the test.
    gdbSheetInfo.reset();
    ShellTest::TearDown();
}

void UpgradeTest::makeFile(std::int16_t latest)
{
    const QString name = latest == -1 ? "D100pInit.mdb" : "D100pInit_org.mdb";
    ASSERT_TRUE(copyWritable(pathOf("DB_100D/" + name), gsDbPath));
}

std::shared_ptr<db::Database> UpgradeTest::file() const
{
    return db::Database::open(gsDbPath);
}

void UpgradeTest::execute(const QString& sql) const
{
    file()->execute(sql);
}

std::vector<std::vector<db::Value>> UpgradeTest::records(const QString& table) const
{
    std::vector<std::vector<db::Value>> rows;
    const auto rs = file()->openRecordset("SELECT * FROM " + table);
    for (; !rs->eof(); rs->moveNext()) {
        auto& row = rows.emplace_back();
        for (int field = 0; field < rs->fieldCount(); ++field)
            row.push_back(rs->field(field));
    }
    return rows;
}

void UpgradeTest::addRecord(const QString& table, const std::vector<db::Value>& fields) const
{
    const auto rs = file()->openRecordset("SELECT * FROM " + table);
    rs->addNew();
    for (int field = 0; field < int(fields.size()); ++field)
        rs->setField(field, fields[field]);
    rs->update();
}

std::vector<std::pair<QString, std::vector<std::vector<db::Value>>>> UpgradeTest::snapshot() const
{
    std::vector<std::pair<QString, std::vector<std::vector<db::Value>>>> tables;
    for (const QString& table : file()->tableNames())
        tables.emplace_back(table, records(table));
    return tables;
}

std::int16_t UpgradeTest::storedVersion() const
{
    // Takes the first field of the first record, so file_info must have one.
    return std::int16_t(file()->openRecordset("SELECT * FROM file_info")->field(0).toLong());
}

QByteArray UpgradeTest::conversionLog()
{
    QFile log(ConversionLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = log.readAll();
    static const QRegularExpression date(R"(\[\d{4}-\d{2}-\d{2}    \d{2}-\d{2}-\d{2}\])");
    // Latin-1 maps each byte to one character and back, so only the date changes: "[2024-01-02
    // 03-04-05]" becomes the fixed text that tests and the golden log can compare with.
    return QString::fromLatin1(bytes).replace(date, "[yyyy-mm-dd    hh-mm-ss]").toLatin1();
}
