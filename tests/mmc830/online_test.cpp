// The sheets of MMC 830, 834 and 837 on-line against the simulated system over the LAN: opening
// each from the on-line tree downloads its table, an edit saved is uploaded and reaches the
// system's table. Answering Yes to the reset question of MMC 830 ends the connection once the
// upload is accepted, the request in field 16 of the system's record.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "core/dialogs.h"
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

struct OnLineEdit {
    int mmc;
    int row;
    QString text;
    QString downloaded;   // the row's text after the download
    int field;            // the first field of the row's value in the system's first record
    QStringList uploaded; // its fields after the upload
};

const OnLineEdit kEdits[] = {
    {834, 15, "300", "1720", 14, {"1", "44"}},
    {837, 7, "6000", "300", 38, {"23", "112"}},
};

using Records = std::vector<QStringList>;

class OnLineIpSheets : public OnLineTest {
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

    // The system's own values: an address in 830, a port of 1720 in 834, 300 in row 7 of 837.
    void seedSystem()
    {
        db::Database& system = sim_->store().database();
        system.execute("INSERT INTO 830 (value0, value1, value2, value3) VALUES (10, 1, 2, 3)");
        system.execute("INSERT INTO 834 (gateway_name, value14, value15) VALUES ('GW', 6, 184)");
        system.execute("INSERT INTO 837 (item, value38, value39) VALUES (0, 1, 44)");
        system.execute("INSERT INTO 837 (item) VALUES (2)");
    }

    static void type(frmChild& sheet, int row, const QString& text)
    {
        grid::GridModel& grid = sheet.grdForm();
        grid.Select(row, 1);
        ASSERT_TRUE(grid.beginEdit(row, 1));
        grid.setEditText(text);
        ASSERT_TRUE(grid.commitEdit());
        EXPECT_EQ(grid.TextMatrix(row, 1), text);
    }
};

TEST_F(OnLineIpSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineEdit& edit : kEdits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        EXPECT_EQ(sheet->grdForm().TextMatrix(edit.row, 1), edit.downloaded);
        type(*sheet, edit.row, edit.text);
        sheet->ExcutetbrChildFunction(kCmdSave);
        EXPECT_EQ(gnLinkState, LINK_OK);
        EXPECT_EQ(gbSheetUploaded, -1);
        // A field no cell writes travels as the wire's unset value, so the edited one is compared.
        const Records uploaded = recordsOf(sim_->store().database(), edit.mmc);
        ASSERT_EQ(uploaded.size(), recordsOf(*gdbWork, edit.mmc).size());
        EXPECT_EQ(uploaded[0].mid(edit.field, 2), edit.uploaded);
        gbSheetModified = 0;
        sheet->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_TRUE(user.prompts().empty());
    }
}

TEST_F(OnLineIpSheets, YesToTheResetQuestionEndsTheConnectionAfterTheUpload)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* sheet = openFromTree(830);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "10.1.2.3");
    type(*sheet, 1, "10.1.2.4");
    user.answer(dialogs::Yes);
    sheet->ExcutetbrChildFunction(kCmdSave);
    ASSERT_EQ(user.prompts().size(), 1u);
    const Records system = recordsOf(sim_->store().database(), 830);
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0].mid(0, 4), (QStringList{"10", "1", "2", "4"}));
    EXPECT_EQ(system[0][16], "1");
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(gbResetRequired, 0);
}

}  // namespace
