// The definitions database and the templates as the build leaves them in the program folder:
// every table the program reads is there, with its fields at the positions the program
// reads them by, and the seeded rows are in.
#include "db/db.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using db::FieldType;

// The macro is a string literal joined to the path at compile time; the closing slash is needed
// because openBuilt appends the bare file name.
const QString kDbDir = QStringLiteral(CORV_PROGRAM_DIR "/DB_100D/");
const QString kSheetInfo = QStringLiteral("SheetInfo.mdb");
const QString kNewest = QStringLiteral("D100pInit.mdb");
const QString kOldest = QStringLiteral("D100pInit_org.mdb");

// Opens the file anew on each call. Some tests drop the returned pointer within the statement and
// go on with the recordset, which therefore has to work without the caller holding the database.
std::shared_ptr<db::Database> openBuilt(const QString& file)
{
    return db::Database::open(kDbDir + file, true);
}

// Only presence is checked against this list, so an additional table in the file goes unnoticed.
// lang_table and version_info are left out of kMaskedTables, so the mask test does not look at
// them.
const QStringList kDefinitionTables = {
    "lang_table", "item_select", "item_default", "item_info", "mmc_text", "sheet_draw", "TREE_TEXT",
    "LineType", "card_define", "device_define", "port_info", "BeforeEdit", "KeyPressEdit", "AfterEdit",
    "db_info", "version_info", "conv_db"};
// Both templates are held to this list. file_info is the one with a record; the other four have to
// be empty, which the last test checks.
const QStringList kTemplateTables = {"file_info", "724", "806", "8061", "20000"};

// Tables whose rows carry the applicability masks.
const QStringList kMaskedTables = {
    "item_select", "item_default", "item_info", "mmc_text", "sheet_draw", "TREE_TEXT", "LineType",
    "card_define", "device_define", "port_info", "BeforeEdit", "KeyPressEdit", "AfterEdit", "db_info",
    "conv_db"};

TEST(BuiltDatabases, EachFileOpensAndHoldsItsTables)
{
    const std::vector<std::pair<QString, QStringList>> expected = {
        {kSheetInfo, kDefinitionTables}, {kNewest, kTemplateTables}, {kOldest, kTemplateTables}};
    for (const auto& [file, tables] : expected) {
        SCOPED_TRACE(file.toStdString());
        // A missing file stops the test here, before any attempt to open it, and the files after
        // it are not looked at; a missing table is only noted, so one run lists them all.
        ASSERT_TRUE(QFile::exists(kDbDir + file));
        const auto database = openBuilt(file);
        for (const QString& t : tables)
            EXPECT_TRUE(database->hasTable(t)) << t.toStdString();
    }
}

struct FieldAt {
    QString file;
    QString table;
    // Counted from 0, as an index into the table's field list; a column inserted ahead of it moves
    // it and fails the row.
    int position;
    const char* name;
    FieldType type;
    int size;   // Text only; 0 leaves it unchecked
};

// The positions the program reads fields by.
const std::vector<FieldAt> kPositions = {
    {kSheetInfo, "lang_table", 0, "lang_id", FieldType::Integer, 0},
    {kSheetInfo, "lang_table", 1, "english", FieldType::Memo, 0},
    {kSheetInfo, "lang_table", 2, "korea", FieldType::Memo, 0},
    {kSheetInfo, "lang_table", 8, "italy", FieldType::Memo, 0},
    {kSheetInfo, "lang_table", 9, "spanish", FieldType::Memo, 0},
    {kSheetInfo, "lang_table", 11, "russian", FieldType::Memo, 0},
    {kSheetInfo, "item_select", 0, "mmc_no", FieldType::Integer, 0},
    {kSheetInfo, "item_select", 1, "text_id", FieldType::Integer, 0},
    {kSheetInfo, "item_select", 5, "english", FieldType::Text, 0},
    {kSheetInfo, "item_select", 6, "korea", FieldType::Text, 0},
    {kSheetInfo, "item_select", 7, "italy", FieldType::Text, 0},
    {kSheetInfo, "item_select", 8, "spanish", FieldType::Text, 0},
    {kSheetInfo, "item_select", 9, "russian", FieldType::Text, 0},
    {kSheetInfo, "item_default", 1, "text_id", FieldType::Integer, 0},
    {kSheetInfo, "item_default", 5, "english", FieldType::Text, 0},
    {kSheetInfo, "item_default", 9, "russian", FieldType::Text, 0},
    {kSheetInfo, "mmc_text", 1, "text_id", FieldType::Integer, 0},
    {kSheetInfo, "mmc_text", 5, "english", FieldType::Text, 0},
    {kSheetInfo, "mmc_text", 9, "russian", FieldType::Text, 0},
    {kSheetInfo, "item_info", 1, "id", FieldType::Integer, 0},
    {kSheetInfo, "item_info", 2, "name", FieldType::Text, 0},
    {kSheetInfo, "item_info", 3, "country", FieldType::Text, 0},
    {kSheetInfo, "item_info", 4, "System", FieldType::Text, 0},
    {kSheetInfo, "item_info", 5, "code", FieldType::Text, 0},
    {kSheetInfo, "item_info", 6, "Version", FieldType::Text, 10},
    {kSheetInfo, "TREE_TEXT", 0, "msg_id", FieldType::Integer, 0},
    {kSheetInfo, "TREE_TEXT", 1, "mmc_no", FieldType::Integer, 0},
    {kSheetInfo, "TREE_TEXT", 7, "english", FieldType::Text, 0},
    {kSheetInfo, "TREE_TEXT", 11, "russian", FieldType::Text, 0},
    {kSheetInfo, "sheet_draw", 1, "selectors", FieldType::Text, 2},
    {kSheetInfo, "sheet_draw", 2, "fixed_cols", FieldType::Integer, 0},
    {kSheetInfo, "sheet_draw", 3, "fixed_rows", FieldType::Integer, 0},
    {kSheetInfo, "sheet_draw", 4, "col_count", FieldType::Integer, 0},
    {kSheetInfo, "sheet_draw", 5, "row_count", FieldType::Integer, 0},
    {kSheetInfo, "sheet_draw", 6, "merge_str", FieldType::Text, 0},
    {kSheetInfo, "sheet_draw", 7, "sort_col", FieldType::Byte, 0},
    {kSheetInfo, "sheet_draw", 8, "width0", FieldType::Integer, 0},
    {kSheetInfo, "sheet_draw", 76, "width68", FieldType::Integer, 0},
    {kSheetInfo, "sheet_draw", 78, "height0", FieldType::Integer, 0},
    {kSheetInfo, "sheet_draw", 79, "height1", FieldType::Integer, 0},
    {kSheetInfo, "LineType", 1, "type_count", FieldType::Integer, 0},
    {kSheetInfo, "LineType", 2, "device1", FieldType::Byte, 0},
    {kSheetInfo, "card_define", 0, "card_id", FieldType::Byte, 0},
    {kSheetInfo, "card_define", 1, "name", FieldType::Text, 0},
    {kSheetInfo, "card_define", 2, "port", FieldType::Byte, 0},
    {kSheetInfo, "card_define", 3, "device", FieldType::Byte, 0},
    {kSheetInfo, "device_define", 0, "device_id", FieldType::Byte, 0},
    {kSheetInfo, "device_define", 1, "name", FieldType::Text, 0},
    {kSheetInfo, "device_define", 3, "port", FieldType::Byte, 0},
    {kSheetInfo, "port_info", 1, "cabinet", FieldType::Byte, 0},
    {kSheetInfo, "port_info", 2, "slot", FieldType::Byte, 0},
    {kSheetInfo, "port_info", 3, "device", FieldType::Byte, 0},
    {kSheetInfo, "port_info", 5, "start", FieldType::Integer, 0},
    {kSheetInfo, "port_info", 6, "end", FieldType::Integer, 0},
    {kSheetInfo, "port_info", 7, "country", FieldType::Text, 0},
    {kSheetInfo, "port_info", 8, "System", FieldType::Text, 0},
    {kSheetInfo, "port_info", 9, "Version", FieldType::Text, 10},
    {kSheetInfo, "BeforeEdit", 1, "orientation", FieldType::Integer, 0},
    {kSheetInfo, "BeforeEdit", 2, "kinds", FieldType::Text, 255},
    {kSheetInfo, "BeforeEdit", 3, "param0", FieldType::Text, 0},
    {kSheetInfo, "KeyPressEdit", 3, "param0", FieldType::Text, 0},
    {kSheetInfo, "AfterEdit", 3, "param0", FieldType::Text, 0},
    {kSheetInfo, "AfterEdit", 257, "param254", FieldType::Text, 0},
    {kSheetInfo, "db_info", 0, "msg_id", FieldType::Integer, 0},
    {kSheetInfo, "db_info", 1, "mmc_no", FieldType::Integer, 0},
    {kSheetInfo, "db_info", 2, "fields_cnt", FieldType::Byte, 0},
    {kSheetInfo, "db_info", 3, "rec_size", FieldType::Integer, 0},
    {kSheetInfo, "db_info", 4, "width0", FieldType::Byte, 0},
    {kSheetInfo, "db_info", 133, "width129", FieldType::Byte, 0},
    {kSheetInfo, "version_info", 0, "current", FieldType::Integer, 0},
    {kSheetInfo, "version_info", 2, "mcp", FieldType::Text, 0},
    {kSheetInfo, "conv_db", 1, "first_field", FieldType::Integer, 0},
    {kSheetInfo, "conv_db", 2, "last_field", FieldType::Integer, 0},
    {kSheetInfo, "conv_db", 3, "modes", FieldType::Text, 0},
    {kSheetInfo, "conv_db", 4, "country", FieldType::Text, 0},
    {kSheetInfo, "conv_db", 6, "Version", FieldType::Text, 10},
    {kNewest, "file_info", 0, "db_version", FieldType::Integer, 0},
    {kNewest, "file_info", 1, "country_id", FieldType::Byte, 0},
    {kNewest, "file_info", 2, "country_name", FieldType::Text, 0},
    {kNewest, "file_info", 3, "System_id", FieldType::Byte, 0},
    {kNewest, "file_info", 4, "system_name", FieldType::Text, 0},
    {kNewest, "file_info", 5, "passcode", FieldType::Text, 4},
    {kNewest, "724", 0, "port_no", FieldType::Integer, 0},
    {kNewest, "724", 1, "device", FieldType::Byte, 0},
    {kNewest, "724", 2, "tenant1_no", FieldType::Text, 4},
    {kNewest, "724", 3, "tenant2_no", FieldType::Text, 4},
    {kNewest, "806", 0, "cabinet_no", FieldType::Byte, 0},
    {kNewest, "806", 1, "slot_no", FieldType::Byte, 0},
    {kNewest, "806", 2, "card_id", FieldType::Byte, 0},
    {kNewest, "806", 6, "card2_id", FieldType::Byte, 0},
    {kNewest, "8061", 0, "port_no", FieldType::Integer, 0},
    {kNewest, "8061", 1, "device_id", FieldType::Byte, 0},
    {kNewest, "8061", 2, "cabinet", FieldType::Byte, 0},
    {kNewest, "8061", 3, "slot", FieldType::Byte, 0},
    {kNewest, "8061", 4, "port", FieldType::Byte, 0},
    {kNewest, "20000", 0, "system_id", FieldType::Byte, 0},
    {kNewest, "20000", 4, "passcode", FieldType::Text, 4},
    {kNewest, "20000", 8, "wbs_type", FieldType::Byte, 0},
    {kOldest, "file_info", 0, "db_version", FieldType::Integer, 0},
    {kOldest, "file_info", 3, "System_id", FieldType::Byte, 0},
    {kOldest, "724", 3, "tenant2_no", FieldType::Text, 4},
};

// Long runs of numbered columns are pinned at their ends: sheet_draw has width0 at 8 and width68
// at 76, 8 + 68, and db_info has width0 at 4 and width129 at 133, 4 + 129. A column added or
// dropped inside such a run shifts its end and is caught, without a row for each column between.
TEST(BuiltDatabases, FieldsStandAtThePositionsTheProgramReads)
{
    for (const FieldAt& at : kPositions) {
        SCOPED_TRACE((at.file + " " + at.table + " " + QString::number(at.position)).toStdString());
        // The definition is held by value, so it outlives the database opened for this one row,
        // and the reference taken below stays valid.
        const db::TableDef def = openBuilt(at.file)->tableDef(at.table);
        // Guards the index in the next statement. A position past the end leaves the whole test,
        // so the rows after it are not checked.
        ASSERT_LT(at.position, int(def.fields.size()));
        const db::FieldDef& field = def.fields[at.position];
        EXPECT_EQ(field.name, QLatin1String(at.name));
        EXPECT_EQ(field.type, at.type);
        // A Version field is held to 10 characters this way, while a language column such as
        // english in item_select passes with any size.
        if (at.size > 0)
            EXPECT_EQ(field.size, at.size);
    }
}

// The masks are looked up by name because their places differ: country is field 3 in item_info, 4
// in conv_db and 7 in port_info.
TEST(BuiltDatabases, DefinitionTablesCarryTheMasksByName)
{
    const auto database = openBuilt(kSheetInfo);
    for (const QString& table : kMaskedTables) {
        SCOPED_TRACE(table.toStdString());
        // Rows do not matter here, only the columns the query brings, so an empty table can pass
        // too.
        const auto rs = database->openRecordset("SELECT * FROM " + table);
        for (const char* mask : {"country", "System", "Version"})
            EXPECT_GE(rs->fieldIndex(mask), 0) << mask;
    }
}

// The twelve columns divide into lang_id at 0, the five languages at 1, 2, 8, 9 and 11, and six
// unused ones: 1 + 5 + 6 = 12.
TEST(BuiltDatabases, ShellTextsHaveFiveLanguagesAndEmptyUnusedColumns)
{
    const auto rs = openBuilt(kSheetInfo)->openRecordset("SELECT * FROM lang_table");
    EXPECT_EQ(rs->fieldCount(), 12);
    rs->findFirst("lang_id = 21");
    // Without a match the field reads below would say nothing about row 21, so the test ends here.
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->field(1).toText(), "&Open...");
    // Only the English text is compared word for word; the other four need some visible text, and
    // trimming makes a value of spaces fail.
    for (int position : {2, 8, 9, 11})
        EXPECT_FALSE(rs->field(position).textOr().trimmed().isEmpty()) << position;
    // The unused columns still hold their places: removing them would move spanish from 9 and
    // russian from 11, which are read by position.
    for (int position : {3, 4, 5, 6, 7, 10})
        EXPECT_TRUE(rs->field(position).isNull()) << position;
}

TEST(BuiltDatabases, EachTemplateHoldsOneIdentityRecordOfItsVersion)
{
    // Both pairs deduce to QString and int, which lets the braces form one list to loop over. The
    // versions tell the two templates apart; the other expectations are the same for both.
    for (const auto& [file, version] : {std::pair{kNewest, 175}, std::pair{kOldest, 100}}) {
        SCOPED_TRACE(file.toStdString());
        const auto rs = openBuilt(file)->openRecordset("SELECT * FROM file_info");
        // One record is expected, so the last is also the one the field checks below read; the
        // count is asserted before them, as the values describe the template only when no second
        // record exists.
        rs->moveLast();
        ASSERT_EQ(rs->recordCount(), 1);
        EXPECT_EQ(rs->field(0).toLong(), version);
        EXPECT_EQ(rs->field("System_id").toLong(), 39);
        EXPECT_EQ(rs->field("system_name").toText(), "Corvanta 100");
        EXPECT_TRUE(rs->field("passcode_hash").isNull());
        // Each literal becomes a temporary QString that the reference keeps alive for its turn of
        // the loop; joining it to the query text needs a QString on one side.
        for (const QString& table : {"724", "806", "8061", "20000"})
            EXPECT_EQ(openBuilt(file)->openRecordset("SELECT * FROM " + table)->recordCount(), 0) << table.toStdString();
    }
}

} // namespace
