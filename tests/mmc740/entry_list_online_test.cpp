// The entry, route and list sheets (760-765) and the sub-code sheets (7511, 7531) on-line against
// the simulated system over the LAN: opening each from the tree downloads its table, an edit
// saved is uploaded, and the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

using Records = std::vector<QStringList>;

class OnLineEntryLists : public OnLineSheetTest {
protected:
    // Single-line stations 201-204 on ports 0-3 and one record of each table.
    void seedSystem(db::Database& system) override
    {
        addSingleLineStations(system, 4);
        const char* const records[] = {
            "INSERT INTO 760 (tenant_no, spare, entry_no, name, code4) VALUES (0, 3, 0, 'Front', 1)",
            "INSERT INTO 761 (tenant_no, code_digit, entry_no, amount, name) VALUES (0, 0, 0, 1205, 'Day')",
            "INSERT INTO 762 (entry_no, spare, number) VALUES (0, 2, 50)",
            "INSERT INTO 763 (entry_no, tenant_no, spare, digits, name, caller_port, dest_port) "
            "VALUES (0, 0, 1, '9', 'Out', 1, -32768)",
            "INSERT INTO 764 (entry_no, name, b2) VALUES (0, 'Hall', 4)",
            "INSERT INTO 765 (entry_no, name) VALUES (0, 'Lobby')",
            "INSERT INTO 7511 (port_no, code1, code2) VALUES (0, 0, 3)",
            "INSERT INTO 7531 (first, second, mask, all_enabled, enabled, mask2) VALUES (0, 1, 5, 0, 1, 5)",
        };
        for (const char* record : records)
            system.execute(QString::fromLatin1(record));
    }
};

struct OnLineEdit {
    int mmc;
    int row;
    int col;
    QString downloaded;   // the cell's text after the download
    QString text;         // then edited to this
};

const OnLineEdit kEdits[] = {
    {760, 1, 1, "Front", "Desk"},   {761, 1, 3, "Day", "Night"},     {762, 1, 1, "50", "42"},
    {763, 1, 3, "202", "ALL"},      {764, 1, 1, "Hall", "Dock"},     {765, 1, 1, "Lobby", "Yard"},
    {7511, 1, 3, "Pattern 4", "Pattern 2"},                          {7531, 1, 3, "Yes", "No"},
};

TEST_F(OnLineEntryLists, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineEdit& edit : kEdits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        EXPECT_EQ(sheet->grdForm().TextMatrix(edit.row, edit.col), edit.downloaded)
            << "downloaded before the sheet opened";
        editAndSave(*sheet, edit.row, edit.col, edit.text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
    EXPECT_EQ(recordsOf(sim_->store().database(), 7531), Records({{"0", "1", "4", "1", "1", "4"}}));
    EXPECT_EQ(recordsOf(sim_->store().database(), 762).front(), QStringList({"0", "2", "42"}));
}

}  // namespace
