// The IP station and IP phone sheets on-line against the simulated system over the LAN: opening
// each from the on-line tree downloads its table, an edit saved is uploaded and reaches the
// system's table; MMC 841 in the record layouts of configuration versions 1.07, 1.09 and 1.10.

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

namespace {

struct OnLineEdit {
    int mmc;
    int version;
    int row;
    int col;
    QString downloaded;   // the cell's text after the download
    QString text;
    int field;            // the first of the edited fields in the system's first record
    QStringList uploaded; // those fields after the upload
};

const OnLineEdit kEdits[] = {
    {840, 175, 1, 12, "5060", "1000", 19, {"3", "232"}},
    {841, 107, 1, 2, "V1.05", "V2.35", 0, {"565"}},
    {841, 109, 11, 2, "V1.10", "V1.11", 78, {"273"}},
    {841, 110, 65, 2, "0", "9", 48, {"9"}},
    {8411, 175, 111, 2, "4", "3", 99, {"3"}},
};

using Records = std::vector<QStringList>;

class OnLineIpPhoneSheets : public OnLineSheetTest, public ::testing::WithParamInterface<OnLineEdit> {
protected:
    // A system of the case's configuration version; an IP station on port 176 with its port of
    // 5060; the IP phone options.
    void seedSystem(db::Database& system) override
    {
        sim::SystemInfo info;
        info.configMinor = std::uint8_t(GetParam().version % 100);
        info.softwareMinor = info.configMinor;
        sim_->store().setSystemInfo(info);
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no) VALUES (176, 65, '230')");
        system.execute("INSERT INTO 840 (port_no, c19, c20) VALUES (176, 19, 196)");
        system.execute("INSERT INTO 841 (w0, y78, e85) VALUES (261, 272, 7)");
        system.execute("INSERT INTO 8411 (w0, z98, z99) VALUES (261, 12, 4)");
    }
};

TEST_P(OnLineIpPhoneSheets, TheSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    const OnLineEdit& edit = GetParam();
    ASSERT_EQ(gbOnLine, -1);
    ASSERT_EQ(gnDbVersion, edit.version);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    frmChild* sheet = openFromTree(edit.mmc);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
    EXPECT_EQ(sheet->grdForm().TextMatrix(edit.row, edit.col), edit.downloaded);
    // Older layouts leave fields off the wire, so only the edited fields are compared.
    editCell(*sheet, edit.row, edit.col, edit.text);
    saveAndUpload(*sheet);
    const Records uploaded = recordsOf(system(), edit.mmc);
    ASSERT_FALSE(uploaded.empty());
    EXPECT_EQ(uploaded[0].mid(edit.field, edit.uploaded.size()), edit.uploaded);
    closeSheet(*sheet);
    EXPECT_TRUE(user.prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(IpPhones, OnLineIpPhoneSheets, ::testing::ValuesIn(kEdits),
                         [](const auto& info) {
                             return "Mmc" + std::to_string(info.param.mmc) + "Version"
                                    + std::to_string(info.param.version);
                         });

}  // namespace
