// The sheets of MMC 823-829 on-line against the simulated system over the LAN: opening each
// from the on-line tree downloads its table, a saved edit is uploaded so that the system's table
// then holds what the work database holds, and a downloaded waiting entry with station display
// set is one that the number plan checks list.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/number_plan.h"
#include "shellstate/shell_globals.h"

namespace {

struct Cell {
    int row;
    int col;
    QString text;
};

// A cell that shows what the system holds, and a cell given a new value before the save.
struct OnLineSheet {
    int mmc;
    Cell downloaded;
    Cell edited;
};

const OnLineSheet kSheets[] = {
    {823, {8, 2, "Denied"}, {2, 2, "Denied"}},
    {824, {1, 2, "Q"}, {2, 2, "Hall"}},
    {825, {4, 2, "Lobby"}, {9, 2, "Desk"}},
    {826, {1, 1, "SELF"}, {2, 2, "9"}},
    {829, {4, 1, "10.0.0.9"}, {8, 1, "30"}},
};

class OnLineClassEntryAndPortSheets : public OnLineSheetTest {
protected:
    void seedSystem(db::Database& system) override
    {
        for (const char* sql : {
                 "INSERT INTO 823 (cos_no, item8) VALUES (0, 0)",
                 "INSERT INTO 824 (entry_no, entry_text, entry_code, wait_len, entry_len, stn_disp) "
                 "VALUES (0, 'Q', 1, 2, 2, 1)",
                 "INSERT INTO 824 (entry_no, entry_text, entry_code, wait_len, entry_len, stn_disp) "
                 "VALUES (1, '', 255, 0, 0, 255)",
                 "INSERT INTO 825 (code0, text3, stn2) VALUES (1, 'Lobby', -32768)",
                 "INSERT INTO 826 (entry_no, first_no, second_no) VALUES (0, 255, 255)",
                 "INSERT INTO 829 (prt_port, ip4, ip5, ip6, ip7, rtp_port) VALUES (19, 10, 0, 0, 9, -7233)",
             })
            system.execute(sql);
    }
};

TEST_F(OnLineClassEntryAndPortSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineSheet& s : kSheets) {
        SCOPED_TRACE("MMC " + std::to_string(s.mmc));
        frmChild* sheet = openFromTree(s.mmc);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->grdForm().TextMatrix(s.downloaded.row, s.downloaded.col), s.downloaded.text) << "downloaded";
        editAndSave(*sheet, s.edited.row, s.edited.col, s.edited.text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

TEST_F(OnLineClassEntryAndPortSheets, ADownloadedEntryWithStationDisplayIsAWaitingStation)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* sheet = openFromTree(824);
    ASSERT_NE(sheet, nullptr);
    gdbWork->execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (549, 20, '55', '')");
    gdbWork->execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (550, 20, '56', '')");
    EXPECT_EQ(ListWaitingStations(0), QStringList({"55"}));
    EXPECT_TRUE(user.prompts().empty());
}

}  // namespace
