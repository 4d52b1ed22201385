// The key sheets on-line against the simulated system over the LAN: opening each from the tree
// requests the key table (message 206, answered empty) and then the sheet's own table; a key
// saved is uploaded, and the system's table then holds what the work database holds.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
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

constexpr int kKeyTable = 206;

struct KeySheet {
    int mmc;
    int msgId;
    int keysOnSystem;   // records of the sheet's table the system holds before the edit
};

const KeySheet kSheets[] = {{722, 41, 2}, {723, 117, 1}};

using Records = std::vector<QStringList>;

Records recordsOf(db::Database& database, int table)
{
    Records records;
    gsSql = "SELECT * FROM " + QString::number(table);
    for (auto rows = database.openRecordset(gsSql); !rows->eof(); rows->moveNext()) {
        QStringList fields;
        for (int f = 0; f < rows->fieldCount(); ++f)
            fields << rows->field(f).textOr("~");
        records.push_back(fields);
    }
    return records;
}

class OnLineKeySheets : public OnLineTest {
protected:
    void SetUp() override
    {
        OnLineTest::SetUp();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        sim_->store().setReplyData(kKeyTable, QByteArray());
        seedSystem();
        startAgainstSimulator(kLinkLan);
    }

    // A digital keyset 201 on port 0 with two keys, and one key of the first keyset template.
    void seedSystem()
    {
        db::Database& system = sim_->store().database();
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
    whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
    window_->mnuLink_Click(0);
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
        grid::GridModel& grid = sheet->grdForm();
        EXPECT_EQ(grid.TextMatrix(1, 1), keys.mmc == 722 ? "DND" : "CONF");
        grid.Select(3, 1);
        ASSERT_TRUE(grid.beginEdit(3, 1));
        grid.setEditText("HOLD");
        ASSERT_TRUE(grid.commitEdit());
        EXPECT_EQ(grid.TextMatrix(3, 1), "HOLD");
        sheet->ExcutetbrChildFunction(kCmdSave);
        EXPECT_EQ(gnLinkState, LINK_OK);
        EXPECT_EQ(gbSheetUploaded, -1);
        const Records uploaded = recordsOf(sim_->store().database(), keys.mmc);
        EXPECT_EQ(uploaded.size(), 24u);
        EXPECT_EQ(uploaded, recordsOf(*gdbWork, keys.mmc));
        gbSheetModified = 0;
        sheet->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_TRUE(user.prompts().empty());
    }
}

}  // namespace
