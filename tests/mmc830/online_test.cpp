// The sheets of MMC 830, 834 and 837 on-line against the simulated system over the LAN: opening
// each from the on-line tree downloads its table, an edit saved is uploaded and reaches the
// system's table. Answering Yes to the reset question of MMC 830 ends the connection once the
// upload is accepted, the request in field 16 of the system's record.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "app/modal_guard.h"
#include "app/frmPW.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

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

class OnLineIpSheets : public OnLineSheetTest {
protected:
    // The system's own values: an address in 830, a port of 1720 in 834, 300 in row 7 of 837.
    void seedSystem(db::Database& system) override
    {
        system.execute("INSERT INTO 830 (value0, value1, value2, value3) VALUES (10, 1, 2, 3)");
        system.execute("INSERT INTO 834 (gateway_name, value14, value15) VALUES ('GW', 6, 184)");
        system.execute("INSERT INTO 837 (item, value38, value39) VALUES (0, 1, 44)");
        system.execute("INSERT INTO 837 (item) VALUES (2)");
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
        editAndSave(*sheet, edit.row, 1, edit.text);
        const Records uploaded = recordsOf(system(), edit.mmc);
        ASSERT_FALSE(uploaded.empty());
        EXPECT_EQ(uploaded[0].mid(edit.field, 2), edit.uploaded);
        closeSheet(*sheet);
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
    editCell(*sheet, 1, 1, "10.1.2.4");
    user.answer(dialogs::Yes);
    user.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdSave);
    ASSERT_EQ(user.prompts().size(), 2u) << "the question, then why the program went off-line";
    EXPECT_EQ(user.prompts()[1].text, LoadTitleString(9938));
    const Records system = recordsOf(sim_->store().database(), 830);
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0].mid(0, 4), (QStringList{"10", "1", "2", "4"}));
    EXPECT_EQ(system[0][16], "1");
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(gbResetRequired, 0);
    EXPECT_TRUE(PromptsInsideWriteTransactions().isEmpty()) << "the question comes before the save's transaction";
    PromptsInsideWriteTransactions().clear();
}

}  // namespace
