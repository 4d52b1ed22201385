// The WLAN sheets on-line against the simulated system over the LAN: MMC 845 and 847 download
// their tables when opened and upload a saved edit; a WBS type changed on-line and confirmed
// ends the connection once the system took the upload, and the system then holds the new type.

#include "../tree/online_fixture.h"

#include "../common/prompt_matchers.h"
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

#include <gmock/gmock.h>

namespace {

constexpr int kValue = 2;

class OnLineWlanSheets : public OnLineSheetTest {
protected:
    void seedSystem(db::Database& system) override
    {
        system.execute("INSERT INTO 845 (item_no, wbs_no, value14, value15, value56, value57) VALUES (0, 0, 65, 80, 0, 1)");
        system.execute("INSERT INTO 845 (item_no, wbs_no, value18, value19) VALUES (0, 1, 19, 196)");
        system.execute("INSERT INTO 847 (value0, value9, value34) VALUES (10, 77, 1)");
    }
    void TearDown() override
    {
        gnWbsType = 0;
        gbResetRequired = 0;
        OnLineSheetTest::TearDown();
    }

    // The system's record of the table whose first fields match the key.
    QStringList systemRecord(int table, const QStringList& key)
    {
        for (const QStringList& record : recordsOf(sim_->store().database(), table)) {
            if (record.mid(0, key.size()) == key)
                return record;
        }
        return {};
    }
};

TEST_F(OnLineWlanSheets, The845PageDownloadsAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* sheet = openFromTree(845);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->grdForm().TextMatrix(4, kValue), "AP");
    EXPECT_EQ(sheet->grdForm().TextMatrix(30, kValue), "Profile 2");
    EXPECT_EQ(sheet->grdForm().TextMatrix(43, kValue), "5060");
    editCell(*sheet, 4, kValue, "APX");
    saveAndUpload(*sheet);
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_EQ(systemRecord(845, {"0", "0"}).mid(14, 4), QStringList({"65", "80", "88", "32"}));
    EXPECT_EQ(systemRecord(845, {"0", "1"}).mid(18, 2), QStringList({"19", "196"}));
    closeSheet(*sheet);
    EXPECT_TRUE(user.prompts().empty());
}

TEST_F(OnLineWlanSheets, AConfirmedTypeChangeEndsTheConnectionAfterTheUpload)
{
    dialogs::Script user;
    frmChild* sheet = openFromTree(845);
    ASSERT_NE(sheet, nullptr);
    editCell(*sheet, 29, kValue, "Combo WBS");
    user.answer(dialogs::Yes);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage({.text = LoadTitleString(9620)})));
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(gbResetRequired, 0);
    EXPECT_EQ(gnWbsType, 1);
    EXPECT_EQ(systemRecord(845, {"0", "0"}).value(56), "1");
    EXPECT_TRUE(PromptsInsideWriteTransactions().isEmpty()) << "the question comes before the save's transaction";
    PromptsInsideWriteTransactions().clear();
}

// Escape or the close box on the type question (Cancel) stops the save: nothing goes to the
// system, the connection stands and the sheet keeps the typed type, still to be saved.
TEST_F(OnLineWlanSheets, ACancelledTypeQuestionSendsNothingAndKeepsTheTypedType)
{
    dialogs::Script user;
    frmChild* sheet = openFromTree(845);
    ASSERT_NE(sheet, nullptr);
    editCell(*sheet, 4, kValue, "APX");
    editCell(*sheet, 29, kValue, "Combo WBS");
    const std::size_t sent = sim_->received().size();
    user.answer(dialogs::Cancel);
    sheet->ExcutetbrChildFunction(kCmdSave);
    ASSERT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage({.text = LoadTitleString(9620)})));
    EXPECT_EQ(user.prompts()[0].style & 0xF, dialogs::YesNoCancel);
    EXPECT_EQ(sim_->received().size(), sent) << "nothing sent";
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_EQ(gnWbsType, 0);
    EXPECT_EQ(systemRecord(845, {"0", "0"}).value(56), "0");
    EXPECT_EQ(sheet->grdForm().TextMatrix(29, kValue), "Combo WBS");
    EXPECT_EQ(sheet->grdForm().TextMatrix(4, kValue), "APX");
    EXPECT_EQ(gbSheetModified, -1) << "still to be saved";
    user.answer(dialogs::Yes);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(systemRecord(845, {"0", "0"}).value(56), "1") << "the kept type saved after all";
    PromptsInsideWriteTransactions().clear();
}

TEST_F(OnLineWlanSheets, The847ListDownloadsAndUploadsWithItsField9)
{
    dialogs::Script user;
    frmChild* sheet = openFromTree(847);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->grdForm().TextMatrix(1, 3), "10");
    EXPECT_EQ(sheet->grdForm().TextMatrix(28, 1), "Enable");
    editCell(*sheet, 1, 3, "12");
    saveAndUpload(*sheet);
    const QStringList record = systemRecord(847, {});
    ASSERT_FALSE(record.isEmpty());
    EXPECT_EQ(record.mid(0, 1), QStringList({"12"}));
    EXPECT_EQ(record.value(9), "77");
    EXPECT_EQ(record.value(34), "0");
    closeSheet(*sheet);
    EXPECT_TRUE(user.prompts().empty());
}

}  // namespace
