// The single-record, display-only, named-entry and value-list sheets (750-759, 807) on-line
// against the simulated system: opening a sheet downloads its table (750 after table 899),
// a save uploads it (750 with 899), and the system's records come back as the sheet stored them.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

namespace {

// Opens sheets from the tree against a simulated system and checks the transfer in both
// directions. The fixture seeds the system's tables with the records that the two tests expect to
// meet. One test reads a cell of each opened sheet that comes from its seeded record; the other
// edits a cell, saves, closes, and compares the system's own table with the expected records. Rows
// reads either database, so the same helper checks the work copy after a download and the system
// after an upload.
class RecordAndListSheetsOnLine : public OnLineSheetTest {
protected:
    // A record for each sheet; station 218 on port 18 for the named entry's destination.
    void seedSystem(db::Database& system) override
    {
        system.execute("INSERT INTO 899 (value0, value1) VALUES (9, 8)");
        system.execute("INSERT INTO 750 (text1, text2, set2, set20) VALUES ('Main', 'Lobby', 3, 7)");
        system.execute("INSERT INTO 754 (code1, code2) VALUES (2, 1)");
        system.execute("INSERT INTO 755 (flags) VALUES ('01000000')");
        system.execute("INSERT INTO 756 (code) VALUES (1)");
        system.execute("INSERT INTO 757 (code0, code1, code2, code3, code4, code5, code6, code7) "
                       "VALUES (0, 1, 0, 1, 0, 1, 0, 1)");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (18, 20, '218', '318')");
        // dest2 holds port 18, which the 724 record above turns into the station number 218 that
        // the sheet shows. The other destinations hold -32768, the value a new entry also gets in
        // dest2 when it is saved.
        system.execute("INSERT INTO 759 (entry_no, name, dest2, dest3, dest4, dest5, dest6, dest7, kind8, kind9, "
                       "kind10, kind11, kind12, kind13, code14, code15, code16, code17) "
                       "VALUES (0, 'Desk', 18, -32768, -32768, -32768, -32768, -32768, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0)");
        system.execute("INSERT INTO 807 (type, value1, value2) VALUES (0, 3, 255)");
        system.execute("INSERT INTO 807 (type, value1, value2) VALUES (14, 5, 9)");
    }

    static void saveAndClose(frmChild& sheet)
    {
        saveAndUpload(sheet);
        sheet.ExcutetbrChildFunction(kCmdClose);
    }
};

// The records of a table in the system, ordered as the query says.
std::vector<QStringList> Rows(db::Database& database, const QString& sql)
{
    // A Null field becomes ~, so Null and an empty text do not compare as equal.
    std::vector<QStringList> rows;
    auto records = database.openRecordset(sql);
    for (; !records->eof(); records->moveNext()) {
        QStringList fields;
        for (int f = 0; f < records->fieldCount(); ++f)
            fields << records->field(f).textOr("~");
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(RecordAndListSheetsOnLine, EachSheetShowsTheSystemsRecordsOnOpening)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    struct Shown {
        int mmc;
        int row;
        int col;
        QString text;
    };
    // The cells follow from the seed: the second flag of 01000000 falls in column 2 because column
    // 0 of 755 holds the row number, row 2 of 757 is code1, and 807 shows one more than it stores,
    // so value1 3 appears as 4.
    const Shown cells[] = {
        {750, 2, 1, "Lobby"}, {754, 1, 0, "Type 2"}, {755, 1, 2, "Yes"}, {756, 1, 0, "On"},
        {757, 2, 1, "On"},    {759, 1, 3, "218"},    {807, 2, 1, "4"},
    };
    for (const Shown& shown : cells) {
        SCOPED_TRACE(shown.mmc);
        frmChild* sheet = openFromTree(shown.mmc);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->grdForm().TextMatrix(shown.row, shown.col), shown.text) << "downloaded before it opened";
        sheet->ExcutetbrChildFunction(kCmdClose);
    }
    // Read from the work database: no sheet of table 899 was opened, so its record can only have
    // come along with 750.
    EXPECT_EQ(Rows(*gdbWork, "SELECT value0, value1 FROM 899"), std::vector<QStringList>({{"9", "8"}}))
        << "750 comes after table 899";
    EXPECT_TRUE(user.prompts().empty());
}

TEST_F(RecordAndListSheetsOnLine, EachSavedSheetReachesTheSystem)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* options = openFromTree(750);
    ASSERT_NE(options, nullptr);
    editCell(*options, 1, 1, "Night");
    saveAndClose(*options);
    // Only text1 was edited. The other seeded fields return unchanged, while set3, which the seed
    // leaves out, is stored with its default 255.
    EXPECT_EQ(Rows(system(), "SELECT text1, text2, set2, set3, set20 FROM 750"),
              std::vector<QStringList>({{"Night", "Lobby", "3", "255", "7"}}));
    EXPECT_EQ(Rows(system(), "SELECT value0, value1 FROM 899"), std::vector<QStringList>({{"9", "8"}}));

    frmChild* single = openFromTree(756);
    ASSERT_NE(single, nullptr);
    editCell(*single, 1, 0, "Off");
    saveAndClose(*single);
    EXPECT_EQ(Rows(system(), "SELECT * FROM 756"), std::vector<QStringList>({{"0"}}));

    frmChild* list = openFromTree(757);
    ASSERT_NE(list, nullptr);
    editCell(*list, 1, 1, "On");
    saveAndClose(*list);
    EXPECT_EQ(Rows(system(), "SELECT * FROM 757"), std::vector<QStringList>({{"1", "1", "0", "1", "0", "1", "0", "1"}}));

    frmChild* entries = openFromTree(759);
    ASSERT_NE(entries, nullptr);
    editCell(*entries, 2, 1, "Hall");
    saveAndClose(*entries);
    // Row 2 had no record, so naming it adds entry 1 with the defaults for an entry without a
    // destination; entry 0 keeps its values.
    EXPECT_EQ(Rows(system(), "SELECT entry_no, name, dest2, kind8, code14 FROM 759 ORDER BY entry_no"),
              std::vector<QStringList>({{"0", "Desk", "18", "1", "1"}, {"1", "Hall", "-32768", "0", "10"}}));

    frmChild* values = openFromTree(807);
    ASSERT_NE(values, nullptr);
    editCell(*values, 3, 1, "6");
    saveAndClose(*values);
    // Row 3 is value2 of type 0, so the typed 6 is stored as 5 in place of 255. The query names
    // just the two seeded types, so records of other types do not affect the result.
    EXPECT_EQ(Rows(system(), "SELECT type, value1, value2 FROM 807 WHERE type = 0 OR type = 14 ORDER BY type"),
              std::vector<QStringList>({{"0", "3", "5"}, {"14", "5", "9"}}));
    EXPECT_TRUE(user.prompts().empty());
}

}  // namespace
