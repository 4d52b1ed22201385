// The sheets of MMC 701-705 on-line against the simulated system over the LAN: opening each from
// the on-line tree downloads its table (705 the system's speed-dial blocks of MMC 606 first), an
// edit saved is uploaded, and the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kSpeedDialBlocksMessage = 111;

class OnLineCosAndSpeedDial : public OnLineSheetTest {
protected:
    // Station 201 on port 0, two blocks of system speed dials with an entry going to 201, a
    // class-of-service setting and an entry code of the system's own.
    void seedSystem(db::Database& system) override
    {
        system.execute("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (0, 15, 0, 0, 0)");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
        system.execute("INSERT INTO 606 (port_no, blocks) VALUES (9999, 2)");
        system.execute("INSERT INTO 705 (list_size, spd_no, port, digits, name) VALUES (20, 500, 0, '0123', 'Office')");
        system.execute("INSERT INTO 701 (tenant_no, cos_no, feat_no, setting) VALUES (0, 0, 0, 1)");
        system.execute("INSERT INTO 702 (entry_no, code, class_a, class_b, class_c, class_d, class_e, class_f, "
                       "class_g, class_h) VALUES (0, '001', 1, 0, 0, 0, 0, 0, 0, 0)");
    }
};

TEST_F(OnLineCosAndSpeedDial, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    const struct {
        int mmc;
        int row;
        int col;
        QString downloaded;   // the cell's text as the system's table gives it
        QString text;
    } edits[] = {
        {701, 1, 2, "Enable", "Disable"}, {702, 2, 1, "001", "55"}, {703, 2, 1, "", "66"},
        {704, 1, 1, "None", "A"},         {705, 1, 1, "Office", "Desk"},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        const int blocksAsked = sim_->receivedCount(kSpeedDialBlocksMessage);
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        EXPECT_EQ(sheet->grdForm().TextMatrix(edit.row, edit.col), edit.downloaded);
        if (edit.mmc == 705) {
            EXPECT_GT(sim_->receivedCount(kSpeedDialBlocksMessage), blocksAsked);
            EXPECT_EQ(sheet->grdForm().Rows(), 21);
            EXPECT_EQ(sheet->grdForm().TextMatrix(1, 2), "201");
        }
        editAndSave(*sheet, edit.row, edit.col, edit.text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
