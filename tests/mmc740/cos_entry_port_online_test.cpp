// The sheets of MMC 823-829 on-line against the simulated system over the LAN: opening each
// from the on-line tree downloads its table, a saved edit is uploaded so that the system's table
// then holds what the work database holds, and a downloaded waiting entry with station display
// set is one that the number plan checks list.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "core/paths.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/number_plan.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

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

class OnLineClassEntryAndPortSheets : public OnLineTest {
protected:
    void SetUp() override
    {
        OnLineTest::SetUp();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        seedSystem();
        startAgainstSimulator(kLinkLan);
        whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
        window_->mnuLink_Click(0);
    }

    void seedSystem()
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
            system().execute(sql);
    }
    db::Database& system() { return sim_->store().database(); }

    frmChild* openAndEdit(const OnLineSheet& s)
    {
        frmChild* sheet = openFromTree(s.mmc);
        if (!sheet)
            return nullptr;
        grid::GridModel& grid = sheet->grdForm();
        EXPECT_EQ(grid.TextMatrix(s.downloaded.row, s.downloaded.col), s.downloaded.text) << "downloaded";
        grid.Select(s.edited.row, s.edited.col);
        EXPECT_TRUE(grid.beginEdit(s.edited.row, s.edited.col));
        grid.setEditText(s.edited.text);
        EXPECT_TRUE(grid.commitEdit());
        EXPECT_EQ(grid.TextMatrix(s.edited.row, s.edited.col), s.edited.text);
        return sheet;
    }
};

TEST_F(OnLineClassEntryAndPortSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineSheet& s : kSheets) {
        SCOPED_TRACE("MMC " + std::to_string(s.mmc));
        frmChild* sheet = openAndEdit(s);
        ASSERT_NE(sheet, nullptr);
        sheet->ExcutetbrChildFunction(kCmdSave);
        EXPECT_EQ(gnLinkState, LINK_OK);
        EXPECT_EQ(gbSheetUploaded, -1);
        // The wire carries a blank text for Null and "" alike.
        const auto uploaded = recordsOf(system(), s.mmc, QString());
        EXPECT_FALSE(uploaded.empty());
        EXPECT_EQ(uploaded, recordsOf(*gdbWork, s.mmc, QString()));
        gbSheetModified = 0;
        sheet->parentWidget()->close();
        QApplication::processEvents();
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
