/*
 * Gives each test its own writable copies of the two databases, resets the shell defaults, title
 * cache and program folder around it so that nothing carries over to the next test, and builds
 * mask strings for added rows.
 */
#include "sheetdef_fixture.h"

#include "../common/built_files.h"
#include "../common/shell_defaults.h"

#include "core/paths.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

QString allCountries()
{
    return QString(64, u'1');
}

QString systemMaskFor(int systemId, int length)
{
    QString mask(length, u'0');
    // Ids count from one and string positions from zero, so 39 sets position 38; an id outside the
    // mask leaves it all zeros.
    if (systemId >= 1 && systemId <= length)
        mask[systemId - 1] = u'1';
    return mask;
}

void SheetdefTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    setProgramDir(CORV_PROGRAM_DIR);
    resetShellDefaults();
    gdbSheetInfo = db::Database::open(copyBuiltFile("SheetInfo.mdb", "SheetInfo.mdb"));
    gdbWork = db::Database::open(copyBuiltFile("D100pInit.mdb", "work.dpl"));
}

void SheetdefTest::TearDown()
{
    resetShellDefaults();
    ClearTitleCache();
    setProgramDir({});
}

QString SheetdefTest::pathOf(const QString& name) const
{
    return dir_.filePath(name);
}

QString SheetdefTest::copyBuiltFile(const QString& builtName, const QString& copyName) const
{
    const QString copy = pathOf(copyName);
    // EXPECT, since ASSERT needs a function returning void.
    EXPECT_TRUE(copyWritable(builtDbFile(builtName), copy)) << builtName.toStdString();
    return copy;
}

void SheetdefTest::addRow(db::Database& database, const QString& table, const FieldValues& fields)
{
    auto rows = database.openRecordset("SELECT * FROM " + table);
    rows->addNew();
    for (const auto& [name, value] : fields)
        rows->setField(name, value);
    rows->update();
}
