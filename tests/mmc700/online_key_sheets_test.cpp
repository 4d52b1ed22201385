// The key sheets on-line against the simulated system over the LAN: opening each from the tree
// requests the key table (message 206, answered empty) and then the sheet's own table; a key
// saved is uploaded, and the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kKeyTable = 206;

struct KeySheet {
    int mmc;
    int msgId;
    int keysOnSystem;   // records of the sheet's table the system holds before the edit
};

const KeySheet kSheets[] = {{722, 41, 2}, {723, 117, 1}};

class OnLineKeySheets : public OnLineSheetTest {
protected:
    // A digital keyset 201 on port 0 with two keys, and one key of the first keyset template;
    // the key table answered empty.
    void seedSystem(db::Database& system) override
    {
        sim_->store().setReplyData(kKeyTable, QByteArray());
        system.execute("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (0, 20, 0, 0, 0)");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 20, '201', '301')");
        system.execute("INSERT INTO 722 (port_no, key_no, kind, value) VALUES (0, 0, 1, -32768)");
        system.execute("INSERT INTO 722 (port_no, key_no, kind, value) VALUES (0, 1, 4, -32768)");
        system.execute("INSERT INTO 723 (keyset, key_no, value, kind) VALUES (0, 0, -32768, 2)");
    }

    // The requests for the sheet's tables, in the order the system received them.
    std::vector<int> requestsSince(std::size_t first) const
    {
        std::vector<int> ids;
        const auto& received = sim_->received();
        for (std::size_t i = first; i < received.size(); ++i) {
            const int id = received[i].msgId;
            if ((id == kKeyTable || id == 41 || id == 117) && (ids.empty() || ids.back() != id))
                ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(OnLineKeySheets, EachSheetDownloadsAfterTheKeyTableAndUploadsTheSavedKey)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;   // nothing queued: a message fails the sheet
    for (const KeySheet& keys : kSheets) {
        SCOPED_TRACE("MMC " + std::to_string(keys.mmc));
        const std::size_t before = sim_->received().size();
        frmChild* sheet = openFromTree(keys.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->MmcNumber(), keys.mmc);
        EXPECT_EQ(requestsSince(before), (std::vector<int>{kKeyTable, keys.msgId}));
        EXPECT_EQ(int(recordsOf(*gdbWork, keys.mmc).size()), keys.keysOnSystem) << "downloaded";
        EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), keys.mmc == 722 ? "DND" : "CONF");
        editAndSave(*sheet, 3, 1, "HOLD");
        EXPECT_EQ(recordsOf(system(), keys.mmc).size(), 24u);
        closeSheet(*sheet);
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
