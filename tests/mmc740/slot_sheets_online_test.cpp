// The slot, port value, halt and port type sheets (MMC 751-753, 803, 808-810, 821, 822) on-line
// against the simulated system over the LAN: opening each from the tree downloads its table, an
// edit saved is uploaded, and the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

namespace {

struct Cell {
    int row;
    int col;
    QString text;
};

struct OnLineSheet {
    int mmc;
    Cell downloaded;
    Cell edited;
    std::vector<QStringList> uploaded;   // the system's table after the save
};

using Records = std::vector<QStringList>;

// The 18 ports of the main board, which the card sheet gave port records: the first one's
// number typed, every other one's saved as shown (0).
Records MainBoardValues()
{
    Records records{{"0", "0", "0", "8"}};
    for (int position = 1; position < 18; ++position)
        records.push_back({"0", "0", QString::number(position), "0"});
    return records;
}

const OnLineSheet kSheets[] = {
    {751, {1, 3, "Record All"}, {1, 2, "Auto Attendant"}, {{"0", "3", "1", "1"}}},
    {752, {1, 1, "2"}, {1, 2, "Yes"}, {{"0", "1"}}},
    {753, {1, 0, "2"}, {1, 2, "Yes"}, {{"1", "2"}}},
    {803, {1, 2, "3"}, {1, 2, "9"}, MainBoardValues()},
    {808, {1, 2, "Master"}, {1, 3, "AMI"}, {{"0", "4", "1", "1"}}},
    {809, {1, 0, "Internal"}, {1, 0, "External"}, {{"1"}}},
    {810, {1, 3, "Yes"}, {1, 3, "No"}, {{"0", "255", "255"}}},
    {821, {1, 2, "On"}, {1, 2, "Off"}, {{"0", "4", "0"}}},
    {822, {1, 3, "SIP Phone"}, {1, 3, "IP Keyset 8"}, {{"144", "4"}}},
};

class OnLineSlotSheets : public OnLineSheetTest {
protected:
    // A voice mail card in slot 3 and an E1 card in slot 4, two station ports of slot 0, an IP
    // phone on port 144, and a record of each sheet's table.
    void seedSystem(db::Database& system) override
    {
        for (const char* sql : {
                 "INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 3, 24)",
                 "INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 4, 33)",
                 "INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (0, 15, 0, 0, 0)",
                 "INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (144, 51, 0, 20, 0)",
                 "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '')",
                 "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (144, 51, '250', '')",
                 "INSERT INTO 751 (cabinet_no, slot_no, use, recording) VALUES (0, 3, 0, 1)",
                 "INSERT INTO 752 (cabinet_no, slot_no) VALUES (0, 1)",
                 "INSERT INTO 753 (cabinet_no, slot_no) VALUES (1, 2)",
                 "INSERT INTO 803 (cabinet_no, slot_no, port_no, value) VALUES (0, 0, 0, 2)",
                 "INSERT INTO 808 (cabinet_no, slot_no, clock, line_code) VALUES (0, 4, 1, 0)",
                 "INSERT INTO 809 (source) VALUES (0)",
                 "INSERT INTO 810 (type, cabinet_no, slot_no) VALUES (1, 255, 255)",
                 "INSERT INTO 821 (cabinet_no, slot_no, echo) VALUES (0, 4, 1)",
                 "INSERT INTO 822 (port_no, type) VALUES (144, 7)",
             })
            system.execute(sql);
    }
};

TEST_F(OnLineSlotSheets, EachSheetDownloadsItsTableAndUploadsTheSavedEdit)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    frmChild* cards = openFromTree(806);   // the cards and their ports, which the sheets list
    ASSERT_NE(cards, nullptr);
    closeSheet(*cards);
    for (const OnLineSheet& s : kSheets) {
        SCOPED_TRACE("MMC " + std::to_string(s.mmc));
        frmChild* sheet = openFromTree(s.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), s.mmc);
        EXPECT_EQ(sheet->grdForm().TextMatrix(s.downloaded.row, s.downloaded.col), s.downloaded.text) << "downloaded";
        editAndSave(*sheet, s.edited.row, s.edited.col, s.edited.text);
        EXPECT_EQ(recordsOf(system(), s.mmc), s.uploaded);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
