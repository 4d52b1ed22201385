/*
 * Gives each transfer test its own writable copies of the sheet information and the work database,
 * opened into the globals that the encoder and decoder tests work with. SetUp has to succeed
 * before a helper is used, since the helpers reach the databases through gdbSheetInfo and gdbWork.
 * A typical test adds a map row and a matching work table, passes bytes to receive and reads the
 * outcome with workRows.
 */
#include "transfer_fixture.h"

#include "../common/built_files.h"
#include "../common/field_defs.h"
#include "../common/shell_defaults.h"

#include "core/paths.h"
#include "link/link_globals.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "transfer/decoder.h"

// GoogleTest finds this by argument-dependent lookup, so it must live in the namespace of Value.
// Texts are quoted, so a failure message tells the text "5" from the number 5.
void db::PrintTo(const Value& value, std::ostream* os)
{
    *os << (value.isNull() ? std::string("Null") : value.isText() ? '"' + value.toText().toStdString() + '"'
                                                                  : value.toText().toStdString());
}

QString allOnes()
{
    return QString(64, u'1');
}

void TransferTest::SetUp()
{
    unscripted_.emplace();
    // A failure here ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(dir_.isValid());
    setProgramDir(CORV_PROGRAM_DIR);
    resetShellDefaults();
    gdbSheetInfo = db::Database::open(copyBuiltFile(QStringLiteral("SheetInfo.mdb"), QStringLiteral("SheetInfo.mdb")));
    gdbWork = db::Database::open(copyBuiltFile(QStringLiteral("D100pInit.mdb"), QStringLiteral("workdb.mdb")));
    // Cleared after the new databases are open and again in TearDown, so nothing cached from one
    // test's files reaches the next.
    ClearTitleCache();
}

void TransferTest::TearDown()
{
    resetShellDefaults();
    ClearTitleCache();
    setProgramDir({});
    unscripted_.reset();
}

// A failed copy marks the test as failed but does not stop it, because a function that returns a
// value cannot use ASSERT; the path is returned either way.
QString TransferTest::copyBuiltFile(const QString& builtName, const QString& copyName) const
{
    const QString copy = dir_.filePath(copyName);
    EXPECT_TRUE(copyWritable(builtDbFile(builtName), copy)) << builtName.toStdString();
    return copy;
}

// The version text has the form mapRows of the round trip test reads, two five-digit numbers in a
// row. Nothing here checks that the widths add up to recordSize.
void TransferTest::addMapRow(std::int16_t msgId, std::int16_t table, int fieldCount, int recordSize,
                             const std::vector<int>& widths, const QString& version)
{
    auto rows = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM db_info"));
    rows->addNew();
    rows->setField(QStringLiteral("msg_id"), int(msgId));
    rows->setField(QStringLiteral("mmc_no"), int(table));
    rows->setField(QStringLiteral("fields_cnt"), fieldCount);
    rows->setField(QStringLiteral("rec_size"), recordSize);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A negative width is stored as Null: widths 1, -1, 4 give width0 = 1, width1 = Null and
        // width2 = 4. Columns past the end of the list are not set.
        const db::Value width = widths[i] < 0 ? db::Value() : db::Value(widths[i]);
        rows->setField(QStringLiteral("width%1").arg(i), width);
    }
    rows->setField(QStringLiteral("country"), allOnes());
    rows->setField(QStringLiteral("System"), allOnes());
    rows->setField(QStringLiteral("Version"), version);
    rows->update();
}

// A table of the same name is dropped first with its records, so a test can replace one that came
// with the copied database.
void TransferTest::createWorkTable(const QString& name, const std::vector<db::FieldDef>& fields)
{
    if (gdbWork->hasTable(name))
        gdbWork->execute(QStringLiteral("DROP TABLE ") + name);
    gdbWork->createTable(db::TableDef{name, fields, {}});
}

db::FieldDef TransferTest::byteField(const QString& name)
{
    return fieldOf(name, db::FieldType::Byte);
}

db::FieldDef TransferTest::integerField(const QString& name)
{
    return fieldOf(name, db::FieldType::Integer);
}

db::FieldDef TransferTest::textField(const QString& name, int size)
{
    return fieldOf(name, db::FieldType::Text, size);
}

void TransferTest::addWorkRow(const QString& table, const std::vector<db::Value>& values)
{
    addRow(*gdbWork, table, values);
}

// Values go in by column position; a shorter list leaves the remaining columns unset.
void TransferTest::addRow(db::Database& database, const QString& table, const std::vector<db::Value>& values)
{
    auto rows = database.openRecordset(QStringLiteral("SELECT * FROM ") + table);
    rows->addNew();
    for (std::size_t i = 0; i < values.size(); ++i)
        rows->setField(int(i), values[i]);
    rows->update();
}

std::vector<std::vector<db::Value>> TransferTest::workRows(const QString& table)
{
    return rowsOf(*gdbWork, table);
}

// Returns the records in the order the recordset gives them, without sorting.
std::vector<std::vector<db::Value>> TransferTest::rowsOf(db::Database& database, const QString& table)
{
    std::vector<std::vector<db::Value>> result;
    auto rows = database.openRecordset(QStringLiteral("SELECT * FROM ") + table);
    for (; !rows->eof(); rows->moveNext()) {
        std::vector<db::Value> record;
        for (int i = 0; i < rows->fieldCount(); ++i)
            record.push_back(rows->field(i));
        result.push_back(record);
    }
    return result;
}

// The decoder takes its bytes from the global buffer and gets only the id and length as arguments,
// so the buffer must be filled first.
void TransferTest::receive(std::int16_t msgId, const std::vector<std::uint8_t>& bytes)
{
    gaReceiveData = bytes;
    StoreReceivedMessageData(msgId, std::int32_t(bytes.size()));
}
