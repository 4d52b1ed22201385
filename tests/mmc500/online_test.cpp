// The sheets of MMC 500-515 on-line against the simulated system over the LAN: opening each
// from the on-line tree downloads its table from the system, and an edit saved is uploaded:
// the system's table then holds what the work database holds.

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
#include <QTreeWidget>

namespace {

// A cell each sheet takes an accepted value in.
struct OnLineEdit {
    int mmc;
    int row;
    int col;
    QString text;
};

const OnLineEdit kEdits[] = {
    {500, 1, 1, "9"},   {501, 1, 3, "21"}, {502, 1, 2, "16"},  {503, 1, 2, "3"},   {504, 1, 1, "30"},
    {505, 2, 1, "7"},   {506, 2, 4, "12"}, {507, 1, 1, "8"},   {508, 1, 1, "300"}, {510, 1, 3, "12"},
    {511, 2, 1, "5"},   {512, 1, 1, "4"},  {513, 1, 1, "9"},   {514, 1, 1, "202"}, {515, 1, 1, "2030"},
};

using Records = std::vector<QStringList>;

class OnLineSheets : public OnLineTest {
protected:
    void SetUp() override
    {
        OnLineTest::SetUp();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        seedSystem();
        startAgainstSimulator(kLinkLan);
    }

    // Four single-line stations 201-204 on ports 0-3 and the system's own value of MMC 500.
    void seedSystem()
    {
        db::Database& system = sim_->store().database();
        for (int port = 0; port < 4; ++port) {
            system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                          "VALUES (%1, 15, 0, 0, %1)").arg(port));
            system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) "
                                          "VALUES (%1, 15, '%2', '%2')").arg(port).arg(201 + port));
        }
        system.execute("INSERT INTO 500 (tenant_no, value1) VALUES (0, 42)");
    }
};

TEST_F(OnLineSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
    window_->mnuLink_Click(0);
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineEdit& edit : kEdits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        grid::GridModel& grid = sheet->grdForm();
        if (edit.mmc == 500)
            EXPECT_EQ(grid.TextMatrix(1, 1), "42") << "downloaded before the sheet opened";
        grid.Select(edit.row, edit.col);
        ASSERT_TRUE(grid.beginEdit(edit.row, edit.col));
        grid.setEditText(edit.text);
        ASSERT_TRUE(grid.commitEdit());
        EXPECT_EQ(grid.TextMatrix(edit.row, edit.col), edit.text);
        sheet->ExcutetbrChildFunction(kCmdSave);
        EXPECT_EQ(gnLinkState, LINK_OK);
        EXPECT_EQ(gbSheetUploaded, -1);
        const Records uploaded = recordsOf(sim_->store().database(), edit.mmc);
        EXPECT_FALSE(uploaded.empty());
        EXPECT_EQ(uploaded, recordsOf(*gdbWork, edit.mmc));
        gbSheetModified = 0;
        sheet->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
