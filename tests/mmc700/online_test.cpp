// The tenant lists and tables of MMC 707-719 on-line against the simulated system over the LAN:
// opening each from the on-line tree downloads its table, an edit saved is uploaded, and the
// system's table then holds what the work database holds. The dial code sheet requests the
// message of each page as its selector changes.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

namespace {

class OnLineTenantLists : public OnLineSheetTest {
protected:
    // Single-line stations 201-204 on ports 0-3 and a name of the system's own in MMC 707.
    void seedSystem(db::Database& system) override
    {
        addSingleLineStations(system, 4);
        system.execute("INSERT INTO 707 (entry_no, tenant_no, auth_code, number) VALUES (0, 0, 'Lobby', 2)");
    }
};

struct OnLineEdit {
    int mmc;
    int row;
    int col;
    QString text;
};

const OnLineEdit kEdits[] = {
    {707, 2, 1, "Garage"}, {708, 1, 1, "Front"}, {710, 1, 1, "Desk"},
    {711, 1, 1, "8"},      {712, 3, 2, "4"},     {713, 1, 2, "#9"},
    {714, 1, 1, "123"},    {715, 2, 1, "Lunch"}, {716, 1, 1, "On"},
    {717, 1, 1, "Open"},   {718, 1, 2, "Note"},  {719, 3, 1, "Closed"},
};

TEST_F(OnLineTenantLists, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineEdit& edit : kEdits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        if (edit.mmc == 707)
            EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "Lobby") << "downloaded before the sheet opened";
        editAndSave(*sheet, edit.row, edit.col, edit.text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

TEST_F(OnLineTenantLists, TheDialCodePagesRequestTheirMessageAsTheSelectorChanges)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* sheet = openFromTree(709);
    ASSERT_NE(sheet, nullptr);
    editAndSave(*sheet, 1, 1, "81");
    const struct {
        int page;
        int mmc;
        int msgId;
        int rows;
    } pages[] = {{1, 7091, 113, 11}, {2, 7092, 114, 10}, {0, 709, 112, 6}};
    for (const auto& page : pages) {
        SCOPED_TRACE("MMC " + std::to_string(page.mmc));
        const int before = sim_->receivedCount(page.msgId);
        QComboBox* selector = sheet->cboGroupBox();
        selector->setCurrentIndex(page.page);
        emit selector->activated(page.page);
        QApplication::processEvents();
        EXPECT_GT(sim_->receivedCount(page.msgId), before);
        ASSERT_EQ(sheet->MmcNumber(), page.mmc);
        EXPECT_EQ(sheet->grdForm().Rows(), page.rows);
        if (page.mmc != 709)
            editAndSave(*sheet, 1, 1, "99");
    }
    EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "81");
    closeSheet(*sheet);
    EXPECT_TRUE(user.prompts().empty());
}

}  // namespace
