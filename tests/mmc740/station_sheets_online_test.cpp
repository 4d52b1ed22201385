// The sheets of MMC 740-749 on-line against the simulated system over the LAN: the card and
// dial plan sheets bring the system's cards, ports and stations into the work database, then
// each sheet opened from the tree downloads its table, and an edit saved is uploaded: the
// system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

namespace {

struct Cell {
    int row;
    int col;
    QString text;
};

// A cell that shows what the system holds, and a cell given a new value.
struct OnLineSheet {
    int mmc;
    Cell downloaded;
    Cell edited;
};

// The main board's single-line stations 201-204 on ports 0-3 (both tenants), a keyset 218 on
// port 18, and a record of each sheet.
const OnLineSheet kSheets[] = {
    {740, {1, 0, "No Action"}, {1, 0, "Execute"}},
    {741, {1, 2, "Disable"}, {2, 2, "Disable"}},
    {743, {1, 2, "201"}, {1, 3, "204"}},
    {744, {1, 1, "Enable"}, {3, 1, "Enable"}},
    {745, {1, 0, "203"}, {1, 0, "202"}},
    {746, {1, 0, "No Action"}, {1, 0, "Execute"}},
    {747, {1, 0, "100"}, {1, 0, "120"}},
    {748, {1, 2, "5012"}, {2, 2, "5040"}},
    {749, {2, 2, "High"}, {1, 2, "High"}},
};

class StationSheetsOnLine : public OnLineSheetTest {
protected:
    void seedSystem(db::Database& system) override
    {
        system.execute("INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 0, 0)");
        system.execute("INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 1, 23)");
        addSingleLineStations(system, 4);
        system.execute("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (18, 20, 0, 1, 0)");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (18, 20, '218', '')");
        for (const char* sql : {
                 "INSERT INTO 740 (command) VALUES (1)",
                 "INSERT INTO 741 (port_no, tenant_no, code) VALUES (0, 0, 0)",
                 "INSERT INTO 743 (port_no, port1, port2, code) VALUES (18, 0, -32768, 1)",
                 "INSERT INTO 744 (tenant_no, item1) VALUES (0, 1)",
                 "INSERT INTO 745 (port_no) VALUES (2)",
                 "INSERT INTO 746 (tenant_no, code) VALUES (0, 1)",
                 "INSERT INTO 747 (tenant_no, number) VALUES (0, 100)",
                 "INSERT INTO 748 (port_no, number) VALUES (0, 12)",
                 "INSERT INTO 749 (port_no, code) VALUES (1, 1)",
             })
            system.execute(sql);
    }

    // The sheet of an MMC opened from the tree and closed again: its tables downloaded.
    void download(int mmc)
    {
        frmChild* sheet = openFromTree(mmc);
        ASSERT_NE(sheet, nullptr);
        closeSheet(*sheet);
    }
};

TEST_F(StationSheetsOnLine, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    download(806);
    download(724);
    for (const OnLineSheet& s : kSheets) {
        SCOPED_TRACE("MMC " + std::to_string(s.mmc));
        frmChild* sheet = openFromTree(s.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), s.mmc);
        EXPECT_EQ(sheet->grdForm().TextMatrix(s.downloaded.row, s.downloaded.col), s.downloaded.text) << "downloaded";
        editAndSave(*sheet, s.edited.row, s.edited.col, s.edited.text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
