// The dial number plan and the card sheets on-line against the simulated system over the LAN:
// opening 724, 727, 736 or 737 downloads the system's table, and a saved edit of 724, 736 or
// 737 is uploaded into it.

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
#include "simulator.h"

#include <QTreeWidget>

namespace {

// Each test runs after a passcode login to a simulator that holds a small hand-made plant. A test
// opens a sheet through the tree, checks that the grid shows the seeded values, edits a cell
// through the grid model, saves, and then reads the simulator's own database to see what arrived.
// The simulator's store and the program's work database are separate, so a value seen on both
// sides must have crossed the link or been copied by downloadCardTables.
class CardSheetsOnLine : public OnLineTest {
protected:
    // The simulator is loaded and seeded before the program starts against it, so the login
    // already meets the full plant. The passcode handler is set before the menu click because the
    // click is what brings up that window. -1 is the on-line value of gbOnLine, not 1.
    void SetUp() override
    {
        OnLineTest::SetUp();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        seedSystem();
        startAgainstSimulator(kLinkLan);
        whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
        window_->mnuLink_Click(0);
        ASSERT_EQ(gbOnLine, -1);
    }

    // Stations 201-204 on ports 0-3, a 16SLI card in slot 9 whose ports 96 and 97 are stations
    // 296 and 297, and the versions of two cards.
    void seedSystem()
    {
        // Port 2, for example, becomes position 2 of slot 0 with station number 201 + 2 = 203, the
        // value the first test looks for.
        for (int port = 0; port < 4; ++port)
            addStation(port, 0, port, QString::number(201 + port));
        addStation(96, 8, 0, "296");
        addStation(97, 8, 1, "297");
        system().execute("INSERT INTO 806 (cabinet_no, slot_no, card_id) VALUES (0, 8, 19)");
        system().execute("INSERT INTO 737 (cabinet_no, slot_no, tx_gain, rx_gain) VALUES (0, 8, 2, 3)");
        system().execute("INSERT INTO 736 (port_no, number) VALUES (97, 4)");
        system().execute("INSERT INTO 727 (index, card_id, year, number3, number4, major, minor) "
                         "VALUES (0, 0, 24, 3, 15, 1, 5)");
        system().execute("INSERT INTO 727 (index, card_id, year, number3, number4, major, minor) "
                         "VALUES (10, 0, 23, 1, 9, 2, 12)");
    }
    void addStation(int port, int slot, int position, const QString& number)
    {
        system().execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                        "VALUES (%1, 15, 0, %2, %3)").arg(port).arg(slot).arg(position));
        system().execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) "
                                        "VALUES (%1, 15, '%2', '')").arg(port).arg(number));
    }
    // This is the simulator's store, not gdbWork; checks through it show what the system holds
    // after an upload.
    db::Database& system() { return sim_->store().database(); }

    // The card sheets read the slot and port tables, which the card sheet (MMC 806) downloads.
    void downloadCardTables()
    {
        for (const char* table : {"806", "8061"}) {
            // The old rows go first, so the copy neither mixes with them nor doubles them.
            gdbWork->execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(table)));
            auto from = system().openRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            auto to = gdbWork->openRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            for (; !from->eof(); from->moveNext()) {
                to->addNew();
                // Fields are copied by position, which relies on both databases having the same
                // column order in these tables.
                for (int f = 0; f < from->fieldCount(); ++f)
                    to->setField(f, from->field(f));
                to->update();
            }
        }
    }

    // Raises the tree's click and double-click signals directly, without mouse events, on the
    // first node that matches. The " : " after the number keeps "724" from matching a longer
    // number that starts the same way. The result is null when no node matches, so callers check
    // it before use.
    frmChild* openFromTree(const QString& mmc)
    {
        QTreeWidget& tree = *window_->tvTreeView;
        for (QTreeWidgetItem* node : tree.findItems(mmc + " : ", Qt::MatchStartsWith | Qt::MatchRecursive)) {
            emit tree.itemClicked(node, 0);
            emit tree.itemDoubleClicked(node, 0);
            return ActiveSheetWindow();
        }
        return nullptr;
    }

    // A failed ASSERT leaves only this helper, not the calling test, which runs on with the
    // failure recorded.
    static void typeInto(grid::GridModel& grid, int row, int col, const QString& text)
    {
        ASSERT_TRUE(grid.beginEdit(row, col));
        grid.setEditText(text);
        ASSERT_TRUE(grid.commitEdit());
    }

    // Looks the port up by the number in column 0, since the row order need not follow the port
    // numbers: the 736 sheet lists port 97 above port 96. Gives -1 when the port is not listed.
    static int rowOfPort(const grid::GridModel& grid, int port)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, 0).toInt() == port)
                return r;
        }
        return -1;
    }

    // Returns the fields of the first matching record in column order, or an empty list when there
    // is none. Callers that index into it check the size first.
    QStringList systemRecord(const QString& sql)
    {
        auto rows = system().openRecordset(sql);
        QStringList fields;
        if (!rows->eof()) {
            for (int f = 0; f < rows->fieldCount(); ++f)
                fields << rows->field(f).textOr("~");
        }
        return fields;
    }
};

TEST_F(CardSheetsOnLine, ThePlanDownloadsOnOpenAndAStationNumberIsUploadedOnSave)
{
    frmChild* sheet = openFromTree("724");
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    const int row = rowOfPort(grid, 2);
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid.TextMatrix(row, 5), "203") << "downloaded before the sheet opened";
    typeInto(grid, row, 5, "209");
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(gbSheetUploaded, -1);
    // The record is read from the simulator, so "209" can be there only if the save sent it. Index
    // 2 is tenant1_no, the column seeded with "203".
    const QStringList stored = systemRecord("SELECT * FROM 724 WHERE port_no = 2");
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[2], "209");
}

TEST_F(CardSheetsOnLine, TheCardVersionsDownloadAndShow)
{
    frmChild* sheet = openFromTree("727");
    ASSERT_NE(sheet, nullptr);
    const grid::GridModel& grid = sheet->grdForm();
    ASSERT_EQ(grid.Rows() - grid.FixedRows(), 2);
    // The minor version is padded to two digits: major 1 and minor 5 show as "1.05", while 2 and
    // 12 show as "2.12".
    EXPECT_EQ(grid.TextMatrix(1, 6), "1.05");
    EXPECT_EQ(grid.TextMatrix(2, 1), "SCP");
    EXPECT_EQ(grid.TextMatrix(2, 6), "2.12");
}

TEST_F(CardSheetsOnLine, CardPortNumbersAndSlotGainsDownloadAndUpload)
{
    frmChild* plan = openFromTree("724");   // the station numbers the card port sheet lists
    ASSERT_NE(plan, nullptr);
    plan->ExcutetbrChildFunction(kCmdClose);
    // Needed before 736 and 737 open, because opening them does not fetch the slot and port tables
    // they read.
    downloadCardTables();

    frmChild* ports = openFromTree("736");
    ASSERT_NE(ports, nullptr);
    grid::GridModel& portGrid = ports->grdForm();
    ASSERT_EQ(portGrid.Rows() - portGrid.FixedRows(), 2);
    // The sheet shows one more than the table stores: the seeded 4 of port 97 reads "5", and the
    // "7" typed below is stored as 6.
    EXPECT_EQ(portGrid.TextMatrix(1, 2), "5") << "downloaded before the sheet opened";
    typeInto(portGrid, 2, 2, "7");   // port 96
    ports->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(gbSheetUploaded, -1);
    EXPECT_EQ(systemRecord("SELECT * FROM 736 WHERE port_no = 96"), QStringList({"96", "6"}));
    ports->ExcutetbrChildFunction(kCmdClose);

    frmChild* gains = openFromTree("737");
    ASSERT_NE(gains, nullptr);
    grid::GridModel& gainGrid = gains->grdForm();
    ASSERT_EQ(gainGrid.Rows(), 2);
    EXPECT_EQ(gainGrid.TextMatrix(1, 2), "3") << "downloaded before the sheet opened";
    typeInto(gainGrid, 1, 3, "9");
    gains->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(gbSheetUploaded, -1);
    // The gains are offset by one as well: the stored tx_gain 2 shows as "3", and the typed "9"
    // arrives as rx_gain 8. The untouched tx_gain must come back as 2.
    EXPECT_EQ(systemRecord("SELECT * FROM 737"), QStringList({"0", "8", "2", "8"}));
}

}  // namespace
