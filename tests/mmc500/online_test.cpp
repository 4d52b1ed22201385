// The sheets of MMC 500-515 on-line against the simulated system over the LAN: opening each
// from the on-line tree downloads its table from the system, and an edit saved is uploaded:
// the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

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

class OnLineSheets : public OnLineSheetTest {
protected:
    // Four single-line stations 201-204 on ports 0-3 and the system's own value of MMC 500.
    void seedSystem(db::Database& system) override
    {
        addSingleLineStations(system, 4);
        system.execute("INSERT INTO 500 (tenant_no, value1) VALUES (0, 42)");
    }
};

TEST_F(OnLineSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineEdit& edit : kEdits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        if (edit.mmc == 500)
            EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "42") << "downloaded before the sheet opened";
        editAndSave(*sheet, edit.row, edit.col, edit.text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
