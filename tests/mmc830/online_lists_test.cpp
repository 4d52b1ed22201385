// The sheets of MMC 831-833, 835, 836, 838 and 8391 on-line against the simulated system over
// the LAN: each opened from the on-line tree shows what the system holds, and an edit saved is
// uploaded and reaches the system's table. MMC 835 is run against systems of configuration
// versions 1.07, 1.09 and 1.10, whose messages carry 41, 62 and 69 fields.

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

#include <algorithm>

namespace {

struct OnLineEdit {
    int mmc;
    int row;
    int col;
    QString downloaded;   // the cell after the download
    QString text;
    QStringList key;      // the leading fields of the system's record that holds the edit
    int field;            // the first edited field of that record
    QStringList uploaded; // its fields after the upload
};

const OnLineEdit kEdits[] = {
    {831, 1, 2, "10.0.1.20", "10.0.1.21", {"0", "3"}, 2, {"10", "0", "1", "21"}},
    {832, 1, 1, "GW", "GW2", {"0", "0"}, 2, {"GW2"}},
    {833, 1, 6, "6", "9", {"0", "0"}, 2, {"1", "2", "3", "4", "5", "9"}},
    {835, 21, 1, "96", "97", {}, 31, {"97"}},
    {836, 15, 1, "5", "6", {"0"}, 106, {"6"}},
    {838, 1, 1, "10.0.0.1", "10.0.0.2", {"0"}, 2, {"10", "0", "0", "2"}},
    {8391, 1, 1, "A", "AB", {"0", "2"}, 2, {"65", "66", "32"}},
};

using Records = std::vector<QStringList>;

class OnLineListSheets : public OnLineSheetTest {
protected:
    // A system of configuration version 1.xx, xx = minor().
    void seedSystem(db::Database& system) override
    {
        sim::SystemInfo info = sim_->store().systemInfo();
        info.configMinor = std::uint8_t(minor());
        sim_->store().setSystemInfo(info);
        for (const char* sql : {
                 "INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 3, 44)",
                 "INSERT INTO 831 (cabinet_no, slot_no, value2, value3, value4, value5) VALUES (0, 3, 10, 0, 1, 20)",
                 "INSERT INTO 832 (table_no, in_out, name, digits) VALUES (0, 0, 'GW', '9')",
                 "INSERT INTO 833 (table_no, entry_no, value2, value3, value4, value5, value6, value7) "
                 "VALUES (0, 0, 1, 2, 3, 4, 5, 6)",
                 "INSERT INTO 835 (b0, d31) VALUES (0, 96)",
                 "INSERT INTO 836 (item, value106) VALUES (0, 5)",
                 "INSERT INTO 838 (entry, octet2, octet3, octet4, octet5) VALUES (0, 10, 0, 0, 1)",
                 "INSERT INTO 8391 (table_no, item_no, first2) VALUES (0, 2, 65)",
             })
            system.execute(sql);
    }
    virtual int minor() const { return 75; }

    // The system's record whose leading fields are the key.
    QStringList systemRecord(int mmc, const QStringList& key)
    {
        const Records records = recordsOf(sim_->store().database(), mmc);
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const QStringList& record) { return record.mid(0, key.size()) == key; });
        return found == records.end() ? QStringList() : *found;
    }

    void editAndUpload(const OnLineEdit& edit)
    {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        EXPECT_EQ(sheet->grdForm().TextMatrix(edit.row, edit.col), edit.downloaded);
        editAndSave(*sheet, edit.row, edit.col, edit.text);
        EXPECT_EQ(systemRecord(edit.mmc, edit.key).mid(edit.field, edit.uploaded.size()), edit.uploaded);
        closeSheet(*sheet);
    }
};

TEST_F(OnLineListSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineEdit& edit : kEdits)
        editAndUpload(edit);
    EXPECT_TRUE(user.prompts().empty());
}

class OnLineGatewayVersions : public OnLineListSheets, public ::testing::WithParamInterface<int> {
protected:
    int minor() const override { return GetParam(); }
};

TEST_P(OnLineGatewayVersions, TheMediaGatewaySheetTravelsInTheVersionsLayout)
{
    ASSERT_EQ(gbOnLine, -1);
    ASSERT_EQ(gnDbVersion, 100 + GetParam());
    dialogs::Script user;
    editAndUpload(kEdits[3]);
    EXPECT_TRUE(user.prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Mmc835, OnLineGatewayVersions, ::testing::Values(7, 9, 10));

}  // namespace
