// The station IP, IP port type and WLAN sheets on-line against the simulated system over the
// LAN: opening each from the on-line tree downloads its table, an edit saved is uploaded and
// reaches the system's table.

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
    int row;
    int col;
    QString downloaded;   // the cell's text after the download
    QString text;
    QString systemRecord; // the query of the system's record the edit reaches
    int field;            // the first of the edited fields in that record
    QStringList uploaded; // those fields after the upload
};

const OnLineEdit kEdits[] = {
    {842, 1, 4, "Desk 230", "Hall", "port_no = 176", 6, {"Hall"}},
    {844, 1, 2, "IP Station", "IP Keyset", "port_no = 176", 1, {"1"}},
    {846, 1, 7, "9", "12", "port_no = 176", 6, {"12"}},
    {848, 2, 3, "", "10.0.0.9", "item = 0 AND index = 1", 4, {"10", "0", "0", "9"}},
    {849, 1, 3, "Default", "Profile 2", "port_no = 176", 1, {"2"}},
};

class OnLineStationIpSheets : public OnLineSheetTest, public ::testing::WithParamInterface<OnLineEdit> {
protected:
    // An IP station on port 176 with a record in each table; the first WLAN entry.
    void seedSystem(db::Database& system) override
    {
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no) VALUES (176, 65, '230')");
        system.execute("INSERT INTO 842 (port_no, ip_mode, text6) VALUES (176, 1, 'Desk 230')");
        system.execute("INSERT INTO 844 (port_no, itp_type) VALUES (176, 0)");
        system.execute("INSERT INTO 846 (port_no, b6) VALUES (176, 9)");
        system.execute("INSERT INTO 848 (item, index, port_offset, spare) VALUES (0, 0, 0, 0)");
        system.execute("INSERT INTO 849 (port_no, code, switch) VALUES (176, 0, 1)");
    }

    QStringList systemFields(const OnLineEdit& edit)
    {
        auto rows = sim_->store().database().openRecordset("SELECT * FROM " + QString::number(edit.mmc) + " WHERE " +
                                                            edit.systemRecord);
        QStringList fields;
        for (int i = 0; !rows->eof() && i < edit.uploaded.size(); ++i)
            fields << rows->field(edit.field + i).textOr("~");
        return fields;
    }
};

TEST_P(OnLineStationIpSheets, TheSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    const OnLineEdit& edit = GetParam();
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    frmChild* sheet = openFromTree(edit.mmc);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
    EXPECT_EQ(sheet->grdForm().TextMatrix(edit.row, edit.col), edit.downloaded);
    editAndSave(*sheet, edit.row, edit.col, edit.text);
    EXPECT_EQ(systemFields(edit), edit.uploaded);
    closeSheet(*sheet);
    EXPECT_TRUE(user.prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(StationIp, OnLineStationIpSheets, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return "Mmc" + std::to_string(info.param.mmc); });

}  // namespace
