// The system sheets of MMC 850-999 on-line against the simulated system over the LAN: opening
// each from the on-line tree downloads its table from the system, and an edit saved on the
// edited sheets is uploaded: the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <optional>

namespace {

struct Cell {
    int row;
    int col;
    QString text;
};

class OnLineSystemSheets : public OnLineSheetTest {
protected:
    // Four single-line stations 201-204 on ports 0-3 of the main board, an IP station 205 on
    // port 4 (with its port record: without one the program keeps no station there, and 867
    // opens empty) and a record of each system sheet.
    void seedSystem(db::Database& system) override
    {
        addSingleLineStations(system, 4);
        for (const char* sql : {
                 "INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (4, 65, 0, 0, 4)",
                 "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (4, 65, '205', '205')",
                 "INSERT INTO 850 (value0, value1) VALUES (39, 1)",
                 "INSERT INTO 851 (entry_no, code, cabinet, slot, port) VALUES (0, 7, 0, 2, 1)",
                 "INSERT INTO 852 (entry_no, panel_level, remote_level, code_name, description) "
                 "VALUES (0, 1, 2, 'MNF04', 'Fan failure')",
                 "INSERT INTO 853 (port_no, type, state) VALUES (1, 0, 1)",
                 "INSERT INTO 853 (port_no, type, state) VALUES (2, 0, 2)",
                 "INSERT INTO 854 (cabinet, slot, contact) VALUES (0, 4, 1)",
                 "INSERT INTO 856 (port_no, entry_no, line, alarm) VALUES (1200, 0, 1, 0)",
                 "INSERT INTO 859 (value20) VALUES (12)",
                 "INSERT INTO 860 (option6, option39) VALUES (30, 1)",
                 "INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 0, 0)",
                 "INSERT INTO 862 (lpno, slot, card_choice, spare3, entry0_first, entry0_second, entry0_word) "
                 "VALUES (0, 0, 0, 255, 0, 1, 0)",
                 // The system keeps an address stored without a value as four bytes of 255.
                 "INSERT INTO 863 (entry, node_name, address2, address3, address4, address5, "
                 "address6, address7, address8, address9, node_no, node_type, priority) "
                 "VALUES (0, 'Head', 10, 0, 0, 1, 255, 255, 255, 255, 1, 0, 255)",
                 "INSERT INTO 867 (port_no, terminal, ip2, ip3, ip4, ip5, mac6, mac7, mac8, mac9, mac10, mac11, "
                 "user_id, auth_code, codec, registration, frame_size) "
                 "VALUES (4, 1, 10, 0, 0, 5, 255, 255, 255, 255, 255, 255, 'u205', '1234', 1, 0, 2)",
                 "INSERT INTO 889 (entry_no, b1, b2, b3, b7) VALUES (0, 1, 0, 0, 0)",
                 "INSERT INTO 890 (port_no, kind) VALUES (1, 1)",
                 "INSERT INTO 8511 (report, log) VALUES (0, 0)",
                 "INSERT INTO 902 (value0) VALUES (3)",
                 "INSERT INTO 997 (item, choice, clear, index, b4, b5, b6, b7, b8, b9) "
                 "VALUES (0, 0, 1, 0, 5, 30, 7, 23, 1, 9)",
             })
            system.execute(sql);
    }

    // Every cell of the sheet's data rows.
    static std::vector<QStringList> shownCells(frmChild& sheet)
    {
        const grid::GridModel& grid = sheet.grdForm();
        std::vector<QStringList> rows;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            QStringList cells;
            for (int col = 0; col < grid.Cols(); ++col)
                cells << grid.TextMatrix(row, col);
            rows.push_back(cells);
        }
        return rows;
    }
};

// A cell that shows what the system holds, and for the edited sheets a cell given a new value.
struct OnLineSheet {
    int mmc;
    Cell downloaded;
    std::optional<Cell> edited;
};

const OnLineSheet kSheets[] = {
    {850, {1, 2, "39"}, std::nullopt},
    {851, {1, 1, "7"}, std::nullopt},
    {852, {1, 3, "MNF04"}, Cell{1, 4, "Door open"}},
    {853, {1, 1, "202"}, Cell{1, 2, "Off"}},
    {854, {1, 2, "4"}, Cell{2, 1, "1"}},
    {856, {1, 1, "TELLAR"}, std::nullopt},
    {859, {2, 3, "V12"}, std::nullopt},
    {860, {7, 1, "30"}, Cell{8, 1, "12"}},
    {862, {1, 5, "Long Line"}, Cell{2, 6, "50 Hz"}},
    {8511, {1, 1, "On"}, Cell{2, 1, "Off"}},
};

TEST_F(OnLineSystemSheets, EachSheetDownloadsItsTableAndTheEditedOnesUploadTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const OnLineSheet& s : kSheets) {
        SCOPED_TRACE("MMC " + std::to_string(s.mmc));
        frmChild* sheet = openFromTree(s.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), s.mmc);
        EXPECT_EQ(sheet->grdForm().TextMatrix(s.downloaded.row, s.downloaded.col), s.downloaded.text) << "downloaded";
        if (s.edited)
            editAndSave(*sheet, s.edited->row, s.edited->col, s.edited->text);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

// What a sheet uploads comes back with the next download as it was shown, though the wire
// carries no Null: the system returns 255 for a byte and the empty text for a text.
struct RoundTrip {
    int mmc;
    std::vector<Cell> downloaded;
    Cell edited;
};

const RoundTrip kRoundTrips[] = {
    {863, {{1, 1, "Head"}, {1, 2, "10.0.0.1"}, {1, 3, ""}, {1, 4, ""}, {1, 10, "0"}, {2, 1, ""}}, {2, 1, "Branch"}},
    {867,
     {{1, 1, "205"}, {1, 2, "Soft Phone"}, {1, 3, "10.0.0.5"}, {1, 5, "u205"}, {1, 6, "1234"}, {1, 7, "G.711 µ-law"},
      {1, 9, "30 ms"}},
     {1, 5, "u250"}},
};

TEST_F(OnLineSystemSheets, AnUploadedSheetComesBackAsItWasShown)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const RoundTrip& trip : kRoundTrips) {
        SCOPED_TRACE("MMC " + std::to_string(trip.mmc));
        frmChild* sheet = openFromTree(trip.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), trip.mmc);
        for (const Cell& cell : trip.downloaded)
            EXPECT_EQ(sheet->grdForm().TextMatrix(cell.row, cell.col), cell.text) << cell.row << "," << cell.col;
        editAndSave(*sheet, trip.edited.row, trip.edited.col, trip.edited.text);
        const std::vector<QStringList> saved = shownCells(*sheet);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());

        sheet = openFromTree(trip.mmc);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(shownCells(*sheet), saved);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
