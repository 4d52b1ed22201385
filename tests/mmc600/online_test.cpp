// The sheets of MMC 600-616 on-line against the simulated system over the LAN: opening each
// from the on-line tree downloads its table from the system (the groups of MMC 615 after the
// table of message 229), and an edit saved is uploaded: the system's table then holds what the
// work database holds.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

namespace {

struct OnLineEdit {
    int mmc;
    int row;
    int col;
    QString text;
};

const OnLineEdit kEdits[] = {
    {600, 1, 1, "202"}, {601, 5, 1, "7"},   {603, 2, 1, "Circular"}, {604, 30, 1, "201"},
    {605, 2, 1, "201"}, {606, 1, 2, "2"},   {607, 2, 4, "5"},         {608, 1, 2, "10"},
    {609, 1, 2, "20"},  {610, 1, 1, "Ops"}, {611, 1, 2, "Assigned"}, {612, 2, 2, "Assigned"},
    {614, 1, 2, "7"},   {615, 30, 1, "203"}, {616, 1, 2, "202"},
};

class OnLineGroupSheets : public OnLineSheetTest {
protected:
    // Keysets 201 and 202 on ports 0 and 1, single-line phones 203 and 204 on ports 2 and 3, a
    // station group on port 348 (a UCD group of MMC 601) and a trunk group on port 368, and the
    // system's own entry of MMC 610 and group of MMC 615.
    void seedSystem(db::Database& system) override
    {
        for (int port = 0; port < 4; ++port) {
            const int device = port < 2 ? 20 : 15;
            system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                          "VALUES (%1, %2, 0, 0, %1)").arg(port).arg(device));
            system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) "
                                          "VALUES (%1, %2, '%3', '%3')").arg(port).arg(device).arg(201 + port));
        }
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (348, 206, '500', '500')");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (368, 207, '550', '550')");
        system.execute("INSERT INTO 601 (tenant_no, grp_no, type, name) VALUES (0, 0, 2, 'Sales')");
        system.execute("INSERT INTO 610 (tenant_no, entry_no, name, number) VALUES (0, 1, 'Desk', 9)");
        system.execute("INSERT INTO 615 (group_no, seq_no, mode, count, member0) VALUES (0, 0, 2, 1, 1)");
    }

    // The message ids the program requested, in order.
    std::vector<int> requested() const
    {
        std::vector<int> ids;
        for (const auto& message : sim_->received())
            ids.push_back(message.msgId);
        return ids;
    }
};

TEST_F(OnLineGroupSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineEdit& edit : kEdits) {
        SCOPED_TRACE("MMC " + std::to_string(edit.mmc));
        const std::size_t before = sim_->received().size();
        frmChild* sheet = openFromTree(edit.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), edit.mmc);
        grid::GridModel& grid = sheet->grdForm();
        if (edit.mmc == 610)
            EXPECT_EQ(grid.TextMatrix(2, 1), "Desk") << "downloaded before the sheet opened";
        if (edit.mmc == 601) {
            EXPECT_EQ(grid.TextMatrix(2, 1), "Sales");
            const std::vector<int> ids = requested();
            EXPECT_EQ(std::vector<int>(ids.begin() + std::ptrdiff_t(before), ids.end()), (std::vector<int>{163, 15}));
        }
        if (edit.mmc == 607)
            EXPECT_EQ(grid.TextMatrix(2, 1), "500") << "the UCD group of the downloaded groups";
        if (edit.mmc == 615) {
            EXPECT_EQ(grid.TextMatrix(1, 1), "Ring All");
            EXPECT_EQ(grid.TextMatrix(30, 1), "202");
            const std::vector<int> ids = requested();
            const std::vector<int> opening(ids.begin() + std::ptrdiff_t(before), ids.end());
            ASSERT_GE(opening.size(), 2u);
            EXPECT_EQ(opening[0], 229);
            EXPECT_EQ(opening[1], 47);
        }
        editAndSave(*sheet, edit.row, edit.col, edit.text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
