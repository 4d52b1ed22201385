// The system sheets of MMC 850-860 on-line against the simulated system over the LAN: opening
// each from the on-line tree downloads its table from the system, and an edit saved on the
// edited sheets is uploaded: the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "core/paths.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

#include <optional>

namespace {

struct Cell {
    int row;
    int col;
    QString text;
};

// A cell that shows what the system holds, and for the edited sheets a cell given a new value
// or an entry of the group selector chosen.
struct OnLineSheet {
    int mmc;
    Cell downloaded;
    std::optional<Cell> edited;
    int groupChosen = 0;
};

const OnLineSheet kSheets[] = {
    {850, {1, 2, "39"}, std::nullopt},
    {851, {1, 1, "7"}, std::nullopt},
    {852, {1, 3, "MNF04"}, Cell{1, 4, "Door open"}},
    {853, {1, 1, "202"}, Cell{1, 2, "Off"}},
    {854, {1, 2, "4"}, Cell{2, 1, "1"}},
    {856, {1, 1, "TELLAR"}, std::nullopt},
    {859, {2, 3, "V12"}, std::nullopt},
    {860, {7, 1, "30"}, Cell{8, 1, "12"}},
    {862, {1, 5, "Long Line"}, Cell{2, 6, "50 Hz"}},
    {8511, {1, 1, "On"}, Cell{2, 1, "Off"}},
};

using Records = std::vector<QStringList>;

class OnLineSystemSheets : public OnLineTest {
protected:
    void SetUp() override
    {
        OnLineTest::SetUp();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        seedSystem();
        startAgainstSimulator(kLinkLan);
    }

    // Four single-line stations 201-204 on ports 0-3 of the main board, an IP station 205 on
    // port 4 and a record of each system sheet.
    void seedSystem()
    {
        db::Database& system = sim_->store().database();
        for (int port = 0; port < 4; ++port) {
            system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                          "VALUES (%1, 15, 0, 0, %1)").arg(port));
            system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) "
                                          "VALUES (%1, 15, '%2', '%2')").arg(port).arg(201 + port));
        }
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (4, 65, '205', '205')");
        for (const char* sql : {
                 "INSERT INTO 850 (value0, value1) VALUES (39, 1)",
                 "INSERT INTO 851 (entry_no, code, cabinet, slot, port) VALUES (0, 7, 0, 2, 1)",
                 "INSERT INTO 852 (entry_no, panel_level, remote_level, code_name, description) "
                 "VALUES (0, 1, 2, 'MNF04', 'Fan failure')",
                 "INSERT INTO 853 (port_no, type, state) VALUES (1, 0, 1)",
                 "INSERT INTO 853 (port_no, type, state) VALUES (2, 0, 2)",
                 "INSERT INTO 854 (cabinet, slot, contact) VALUES (0, 4, 1)",
                 "INSERT INTO 856 (port_no, entry_no, line, alarm) VALUES (1200, 0, 1, 0)",
                 "INSERT INTO 859 (value20) VALUES (12)",
                 "INSERT INTO 860 (option6, option39) VALUES (30, 1)",
                 "INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 0, 0)",
                 "INSERT INTO 862 (lpno, slot, card_choice, spare3, entry0_first, entry0_second, entry0_word) "
                 "VALUES (0, 0, 0, 255, 0, 1, 0)",
                 "INSERT INTO 863 (entry, node_name, address2, address3, address4, address5, node_no, node_type) "
                 "VALUES (0, 'Head', 10, 0, 0, 1, 1, 0)",
                 "INSERT INTO 867 (port_no, terminal, user_id, auth_code, codec) VALUES (4, 1, 'u205', '1234', 1)",
                 "INSERT INTO 889 (entry_no, b1, b2, b3, b7) VALUES (0, 1, 0, 0, 0)",
                 "INSERT INTO 890 (port_no, kind) VALUES (1, 1)",
                 "INSERT INTO 8511 (report, log) VALUES (0, 0)",
                 "INSERT INTO 902 (value0) VALUES (3)",
                 "INSERT INTO 997 (item, choice, clear, index, b4, b5, b6, b7, b8, b9) "
                 "VALUES (0, 0, 1, 0, 5, 30, 7, 23, 1, 9)",
             })
            system.execute(sql);
    }
};

TEST_F(OnLineSystemSheets, EachSheetDownloadsItsTableAndTheEditedOnesUploadTheSavedEdit)
{
    whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
    window_->mnuLink_Click(0);
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineSheet& s : kSheets) {
        SCOPED_TRACE("MMC " + std::to_string(s.mmc));
        frmChild* sheet = openFromTree(s.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), s.mmc);
        grid::GridModel& grid = sheet->grdForm();
        EXPECT_EQ(grid.TextMatrix(s.downloaded.row, s.downloaded.col), s.downloaded.text) << "downloaded";
        if (s.edited || s.groupChosen) {
            if (s.groupChosen)
                sheet->cboGroupBox()->setCurrentIndex(s.groupChosen);
            if (s.edited) {
                const Cell& edit = *s.edited;
                grid.Select(edit.row, edit.col);
                ASSERT_TRUE(grid.beginEdit(edit.row, edit.col));
                grid.setEditText(edit.text);
                ASSERT_TRUE(grid.commitEdit());
                EXPECT_EQ(grid.TextMatrix(edit.row, edit.col), edit.text);
            }
            sheet->ExcutetbrChildFunction(kCmdSave);
            EXPECT_EQ(gnLinkState, LINK_OK);
            EXPECT_EQ(gbSheetUploaded, -1);
            const Records uploaded = recordsOf(sim_->store().database(), s.mmc);
            EXPECT_FALSE(uploaded.empty());
            EXPECT_EQ(uploaded, recordsOf(*gdbWork, s.mmc));
        }
        gbSheetModified = 0;
        sheet->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
