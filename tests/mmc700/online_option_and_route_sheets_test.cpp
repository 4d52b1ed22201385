// The tenant options, lists, tables, plans and station numbers of MMC 725, 726 and 728-735
// on-line against the simulated system over the LAN: opening each from the on-line tree
// downloads its table (the plans after the entry tables' message), an edit saved is uploaded,
// and the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

class OnLineOptionAndRouteSheets : public OnLineSheetTest {
protected:
    // Single-line stations 201-204 on ports 0-3, a slot position the system keeps and an entry
    // of the first entry table.
    void seedSystem(db::Database& system) override
    {
        addSingleLineStations(system, 4);
        system.execute("INSERT INTO 731 (cabinet_no, slot_no) VALUES (0, 3)");
        system.execute("INSERT INTO 732 (tenant_no, table_no, entry_no, digits, kind, destination) "
                       "VALUES (0, 0, 0, '9', 1, 2)");
    }
};

struct OnLineEdit {
    int mmc;
    int msgId;   // the message that downloads the sheet's table
    int row;
    int col;
    QString text;
};

const OnLineEdit kEdits[] = {
    {725, 121, 2, 1, "7"},  {726, 177, 6, 2, "5"},   {728, 178, 1, 1, "0211"}, {729, 179, 2, 1, "5"},
    {730, 180, 1, 1, "91"}, {731, 182, 1, 3, "Yes"}, {732, 88, 2, 1, "5"},     {733, 89, 2, 1, "2"},
    {734, 183, 2, 1, "3"},  {735, 184, 1, 2, "4"},
};

TEST_F(OnLineOptionAndRouteSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineEdit& edit : kEdits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        const int before = sim_->receivedCount(edit.msgId);
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        EXPECT_GT(sim_->receivedCount(edit.msgId), before);
        if (edit.mmc == 732)
            EXPECT_EQ(sheet->grdForm().TextMatrix(1, 3), "203") << "downloaded before the sheet opened";
        editAndSave(*sheet, edit.row, edit.col, edit.text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

TEST_F(OnLineOptionAndRouteSheets, ThePlansComeWithTheEntryTablesMessage)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    const int entryTables = sim_->receivedCount(88);
    frmChild* sheet = openFromTree(733);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sim_->receivedCount(88), entryTables + 1);
    EXPECT_EQ(sim_->receivedCount(89), 1);
    closeSheet(*sheet);
    EXPECT_TRUE(user.prompts().empty());
}

}  // namespace
