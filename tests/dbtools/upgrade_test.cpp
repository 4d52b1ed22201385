// The upgrade driver: the whole run from 1.00 to 1.75 against a golden log, the header, the
// progress window, and a failing step that leaves the file exactly as it was.

#include "upgrade_fixture.h"

#include "../common/prompt_matchers.h"
#include "../common/whole_file_faults.h"
#include "../crash/failing_disk.h"

#include "dbtools/conversion_log.h"
#include "dbtools/upgrade.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"

#include <QFile>

#include <gmock/gmock.h>

#include <map>

namespace {

using db::Value;

// The tables the steps re-create, with the last field every re-creation keeps: fields up to
// it keep their stored values, later ones take the template's defaults.
struct KeptRange {
    const char* table;
    int lastKept;
};
// For example, table 224 keeps fields 0 to 3, and table 225 keeps field 0 alone.
constexpr KeptRange kKeptRanges[] = {
    {"300", 22},  {"430", 26},  {"830", 67},  {"224", 3},   {"607", 21}, {"763", 10},  {"425", 23},
    {"601", 58},  {"889", 7},   {"717", 2},   {"764", 3},   {"835", 35}, {"8391", 65}, {"841", 77},
    {"326", 1},   {"400", 10},  {"820", 8},   {"867", 26},  {"805", 75}, {"225", 0},   {"436", 7},
    {"860", 39},
};

// A value of the field's type that differs from field to field.
Value sampleValue(const db::FieldDef& field, int position)
{
    // Text is cut to the field's size, or to 255 where the definition gives none, so that it fits.
    // Numbers run from 1 to 50 and then start again (position 49 gives 50, position 50 gives 1),
    // so they stay small and are never 0.
    if (field.type == db::FieldType::Text || field.type == db::FieldType::Memo)
        return QString("v%1").arg(position).left(field.size > 0 ? field.size : 255);
    return position % 50 + 1;
}

// Follows the table's definition as it is in the file at the time of the call, so the record fills
// every field that addRecord can set there.
std::vector<Value> sampleRecord(db::Database& file, const QString& table)
{
    std::vector<Value> values;
    const db::TableDef def = file.tableDef(table);
    for (int position = 0; position < int(def.fields.size()); ++position)
        values.push_back(sampleValue(def.fields[position], position));
    return values;
}

// A file that cannot be opened gives empty bytes, so the comparison with a written log fails
// instead of passing unseen.
QByteArray golden(const char* name)
{
    QFile file(QStringLiteral(CORV_TEST_SOURCE_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(UpgradeTest, From100To175EveryVersionKeepsTheStoredValues)
{
    // The samples are kept here because the upgrade re-creates the tables: afterwards only this
    // map still knows what each field held.
    std::map<QString, std::vector<Value>> stored;
    for (const KeptRange& range : kKeptRanges) {
        stored[range.table] = sampleRecord(*file(), range.table);
        addRecord(range.table, stored[range.table]);
    }

    ASSERT_TRUE(UpgradeDatabaseVersion(100, 175, false));

    EXPECT_EQ(conversionLog(), golden("conversion_100_to_175.log"));
    EXPECT_EQ(storedVersion(), 175);
    const auto file = this->file();
    // No table with this ending may be left behind once the run is over.
    for (const QString& table : file->tableNames())
        EXPECT_FALSE(table.endsWith("_old")) << table.toStdString();
    for (const KeptRange& range : kKeptRanges) {
        SCOPED_TRACE(range.table);
        const auto rows = records(range.table);
        ASSERT_EQ(rows.size(), 1u);
        // The definition is read after the upgrade, so the defaults expected are those of the new
        // table, including the fields that the sample never had.
        const db::TableDef def = file->tableDef(range.table);
        for (int position = 0; position < int(rows[0].size()); ++position) {
            if (position <= range.lastKept)
                EXPECT_EQ(rows[0][position], stored[range.table][position]) << position;
            else if (!(range.table == QString("224") && position == 4)
                     && !(range.table == QString("607") && position >= 22))
                EXPECT_EQ(rows[0][position], def.fields[position].defaultValue) << position;
        }
    }
    EXPECT_EQ(records("224")[0][4], stored["224"][1]) << "the cycles moved to their wide field";
    EXPECT_EQ(records("607")[0][22], stored["607"][2]);
    EXPECT_EQ(records("607")[0][23], stored["607"][3]);
    // Table 8411 got no sample: its one record is made by the run from the record in 841, with
    // fields 0 to 77 taken over.
    const auto ipPhones = records("8411");
    ASSERT_EQ(ipPhones.size(), 1u);
    for (int position = 0; position <= 77; ++position)
        EXPECT_EQ(ipPhones[0][position], stored["841"][position]) << position;
    for (const QString table : {"863", "890"})
        EXPECT_TRUE(file->hasTable(table)) << table.toStdString();
}

TEST_F(UpgradeTest, TheHeaderShowsTheFileAsItWasBeforeTheRun)
{
    struct HeaderCase {
        int fileVersion;
        int start;
        int target;
        const char* versionShown;
        int blocks;
    };
    // The first three cases have a target equal to or below the start, so no step runs and only
    // the header is written. From 104 to 106 there are two steps, 1.05 and 1.06, hence two blocks.
    const HeaderCase cases[] = {
        {100, 100, 100, "V1.00", 0}, {105, 105, 100, "V1.05", 0}, {175, 175, 175, "V1.75", 0},
        {104, 104, 106, "V1.04", 2},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.fileVersion);
        // Each case needs a fresh template, since the one before has changed the version and the
        // country.
        makeFile();
        execute(QString("UPDATE file_info SET db_version = %1, country_name = 'Italia'").arg(c.fileVersion));
        ASSERT_TRUE(UpgradeDatabaseVersion(c.start, c.target, false));
        const QStringList lines = QString::fromLatin1(conversionLog()).split("\r\n");
        // Stops the test here if the log is too short for the lines that are read by index below.
        ASSERT_GE(lines.size(), 8);
        EXPECT_EQ(lines[0], QString(89, '-'));
        EXPECT_EQ(lines[1], "1, System          [Corvanta 100]");
        EXPECT_EQ(lines[2], "2, Country         [Italia]");
        EXPECT_EQ(lines[3], QString("3, DB Version      [%1]").arg(c.versionShown));
        EXPECT_EQ(lines[4], "4, Conversion Date [yyyy-mm-dd    hh-mm-ss]");
        EXPECT_EQ(lines[5], QString(89, '-'));
        EXPECT_EQ(lines.filter("[ Conversion to ").size(), c.blocks);
        EXPECT_EQ(storedVersion(), c.blocks ? c.target : c.fileVersion) << "an empty run writes nothing";
    }
}

TEST_F(UpgradeTest, ANullValueShowsAsNothingAndALongLabelStandsWhole)
{
    // The shared handle is let go while the label is edited through another one, and is opened
    // again as SetUp had it.
    gdbSheetInfo.reset();
    db::Database::open(pathOf("DB_100D/SheetInfo.mdb"))
        ->execute("UPDATE lang_table SET english = 'Name of the switching system' WHERE lang_id = 221");
    // A label looked up earlier would otherwise come from the cache with its old text.
    ClearTitleCache();
    gdbSheetInfo = db::Database::open(pathOf("DB_100D/SheetInfo.mdb"), true);
    ASSERT_TRUE(UpgradeDatabaseVersion(100, 100, false));
    const QStringList lines = QString::fromLatin1(conversionLog()).split("\r\n");
    // Short labels are padded so that the bracket stands in one column: "System" takes ten blanks
    // and "Country" nine. This label of 28 characters is past that column, so it is neither cut
    // nor padded and one blank follows it.
    EXPECT_EQ(lines[1], "1, Name of the switching system [Corvanta 100]");
    EXPECT_EQ(lines[2], "2, Country         []") << "the template names no country";
}

// Stands in for the program's windows and notes the progress calls in the order they come. The
// other methods give null or empty results, as no window exists here.
class ProgressRecorder : public ShellWindows {
public:
    QWidget* mainWindow() override { return nullptr; }
    QMdiArea* sheetArea() override { return nullptr; }
    QWidget* activeForm() override { return nullptr; }
    QMdiSubWindow* addChildWindow(QWidget*, const ChildWindowShape&) override { return nullptr; }
    QWidget* treePanel() override { return nullptr; }
    void showProgress(const QString& line1, const QString& line2) override { calls << line1 + " | " + line2; }
    // Noted like a direct call, so the test does not depend on which of the two the upgrade uses
    // or on how long it takes.
    void showProgressIfSlow(const QString& line1, const QString& line2) override { showProgress(line1, line2); }
    void hideProgress() override { calls << "hide"; }
    void showHelp(int) override {}
    QStringList unsavedSheets() override { return {}; }
    QStringList calls;
};

TEST_F(UpgradeTest, TheProgressWindowIsHiddenWhetherOrNotItWasShown)
{
    ProgressRecorder recorder;
    SetShellWindows(&recorder);
    ASSERT_TRUE(UpgradeDatabaseVersion(100, 150, true));
    ASSERT_TRUE(UpgradeDatabaseVersion(150, 151, false));
    // The recorder is local to this test, so the global pointer to it must not outlive it.
    SetShellWindows(nullptr);
    // The first run shows the window and hides it; the second, told not to show it, adds only the
    // last "hide".
    EXPECT_EQ(recorder.calls,
              QStringList({"Doing database conversion from [V1.00] to [V1.50] ... | Wait a minute ...", "hide",
                           "hide"}));
}

TEST_F(UpgradeTest, EachUpgradeReplacesTheLogOfThePreviousOne)
{
    ASSERT_TRUE(UpgradeDatabaseVersion(100, 120, false));
    ASSERT_TRUE(UpgradeDatabaseVersion(120, 122, false));
    const QString log = QString::fromLatin1(conversionLog());
    // The first run wrote a block for V1.01, so finding none shows that its log was replaced, not
    // added to.
    EXPECT_FALSE(log.contains("V1.01"));
    EXPECT_TRUE(log.endsWith("\r\n[ Conversion to V1.21 ]\r\n\r\n[ Conversion to V1.22 ]\r\n"));
    EXPECT_TRUE(log.contains("[V1.20]")) << "the header shows the version the first run stored";
}

// A log that could not be written to its end is told when it is closed, and no working file
// of it is left.
TEST_F(UpgradeTest, ALogNotWrittenToItsEndIsToldAndLeavesNoWorkingFile)
{
    for (const WholeFileFault& fault : kWholeFileFaults) {
        SCOPED_TRACE(fault.name);
        placeEarlierFile(ConversionLogPath());
        dialogs::Script user;
        user.answer(dialogs::OK);
        ASSERT_TRUE(OpenConversionLog({"System", "Country", "V1.00"}));
        std::unique_ptr<FileSizeLimit> limit = fault.strike(ConversionLogPath());
        WriteConversionLog(QString(400, u'x'));
        EXPECT_FALSE(CloseConversionLog());
        // The limit must hold through the writing and the closing, where the failure is reported,
        // and is lifted before the checks that follow.
        limit.reset();
        EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage(
                                        {.text = LoadTitleString(fault.told) + u'\n' + ConversionLogPath()})));
        expectRunLogAlone(ConversionLogPath(), fault);
    }
    // Clears away a folder standing under the log's name; where there is none, the call does
    // nothing.
    QDir(ConversionLogPath()).removeRecursively();
}

// The template lacks table 607, which 1.05 re-creates: nothing of the run may stand.
TEST_F(UpgradeTest, AFailingStepLeavesTheFileExactlyAsItWas)
{
    {
        // The inner scope closes the template again before the upgrade needs it.
        const auto newest = db::Database::open(pathOf("DB_100D/D100pInit.mdb"));
        newest->execute("DROP TABLE 607");
    }
    addRecord("300", {5, 1, 2});
    addRecord("607", {3, 7, 255});
    const auto before = snapshot();

    // The steps up to 1.04 have succeeded by the time 1.05 fails, so an unchanged file means that
    // their work was undone as well.
    EXPECT_FALSE(UpgradeDatabaseVersion(100, 150, false));

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(storedVersion(), 100);
    const QString log = QString::fromLatin1(conversionLog());
    EXPECT_TRUE(log.endsWith("[ Conversion to V1.05 ]\r\n\r\n[ Conversion to V1.05 failed: the database keeps V1.00 ]\r\n"))
        << log.right(200).toStdString();
    // The log is not rolled back with the database: it still tells of a table created by a step
    // that no longer stands.
    EXPECT_TRUE(log.contains("  01 : Create a new Table : [MMC890 : Port Clear]")) << "earlier blocks stay in the log";
}

// What stopped a step reaches the caller: a full disk is told apart from any other failing
// write, and either leaves the file as it was.
TEST_F(UpgradeTest, AWriteTheDiskRefusesTellsAFullDiskApart)
{
    failing_disk::install();
    // Taken once for all faults, as every failed run must leave the same file for the next one.
    const auto before = snapshot();
    for (const failing_disk::FaultKind& fault : failing_disk::kFaultKinds) {
        if (fault.operation != failing_disk::Operation::Write)
            continue;
        SCOPED_TRACE(fault.name);
        failing_disk::arm({fault.operation, 1, fault.resultCode});
        const UpgradeResult result = UpgradeDatabase(100, 110, false);
        // Without this a run that never met the fault could not be told from one that handled it.
        EXPECT_TRUE(failing_disk::fired());
        // The fault is lifted before the snapshot, which has to open and read the file.
        failing_disk::disarm();
        EXPECT_EQ(result, fault.resultCode == SQLITE_FULL ? UpgradeResult::DiskFull : UpgradeResult::Failed);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(UpgradeTest, AFileWithoutItsIdentityRecordIsNotUpgraded)
{
    // Without this record there is no place to store a version, so both the upgrade and
    // StoreDatabaseVersion must report failure.
    execute("DELETE * FROM file_info");
    const auto before = snapshot();
    EXPECT_FALSE(UpgradeDatabaseVersion(100, 110, false));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(StoreDatabaseVersion());
}

TEST_F(UpgradeTest, StoreDatabaseVersionWritesTheCurrentVersion)
{
    // The template holds 100, so reading 142 back proves that the value of the global was written.
    gnDbVersion = 142;
    EXPECT_TRUE(StoreDatabaseVersion());
    EXPECT_EQ(storedVersion(), 142);
}

} // namespace
