// The station class sheets on-line against the simulated system over TCP: opening each sheet
// from the on-line tree downloads its table, an edit made in the grid is saved and uploaded,
// and the system's own table then holds it.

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

#include <ostream>

namespace {

struct OnLineCase {
    int mmc;
    QString seed;      // a record the system holds before the sheet opens
    int row;
    int col;
    QString typed;
    QString shownBefore;   // the cell as the download shows it
    QString query;     // on the system's table after the upload
    QString stored;
};

void PrintTo(const OnLineCase& c, std::ostream* out)
{
    *out << "MMC " << c.mmc;
}

const OnLineCase kCases[] = {
    {300, "INSERT INTO 300 (port_no, trunk_access) VALUES (0, 0)", 1, 2, "Allowed", "Denied",
     "SELECT trunk_access FROM 300 WHERE port_no = 0", "1"},
    {301, "INSERT INTO 301 (port_no, cos_day) VALUES (0, 2)", 1, 2, "5", "3",
     "SELECT cos_day FROM 301 WHERE port_no = 0", "4"},
    {302, "INSERT INTO 302 (port_no, toll_level) VALUES (0, 9)", 1, 2, "7", "10",
     "SELECT toll_level FROM 302 WHERE port_no = 0", "6"},
    {303, "INSERT INTO 303 (port_no, port1) VALUES (2, 3)", 1, 3, "202", "204",
     "SELECT port_no, port1 FROM 303", "2 1"},
    {304, "INSERT INTO 304 (port_no, flags1) VALUES (0, 255)", 1, 1, "Denied", "Allowed",
     "SELECT flags1 FROM 304 WHERE port_no = 0", "254"},
    {305, "INSERT INTO 305 (port_no, code) VALUES (0, 1)", 1, 2, "Silence", "Music 1",
     "SELECT code FROM 305 WHERE port_no = 0", "3"},
    {306, "INSERT INTO 306 (port_no, route_port, dial_no) VALUES (0, 3, '')", 1, 2, "202", "204",
     "SELECT route_port FROM 306 WHERE port_no = 0", "1"},
    {308, "INSERT INTO 308 (port_no, dest_port) VALUES (0, -32768)", 1, 2, "203", "None",
     "SELECT dest_port FROM 308 WHERE port_no = 0", "2"},
    {309, "INSERT INTO 309 (port_no, dest_port) VALUES (0, 1)", 1, 2, "Voice Mail", "202",
     "SELECT dest_port FROM 309 WHERE port_no = 0", "2000"},
    {408, "INSERT INTO 408 (port_no, day_port, night_port) VALUES (48, 0, -32768)", 1, 3, "204", "None",
     "SELECT day_port, night_port FROM 408 WHERE port_no = 48", "0 3"},
};

constexpr int kStations = 4;
constexpr int kFirstTrunkPort = 48;
constexpr int kTrunks = 2;

class OnLineStationClassSheets : public OnLineTest, public ::testing::WithParamInterface<OnLineCase> {
protected:
    void SetUp() override
    {
        OnLineTest::SetUp();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        seedPlan();
        sim_->store().database().execute(GetParam().seed);
        startAgainstSimulator(kLinkLan);
    }

    // Single-line stations 201-204 on ports 0-3 and two loop trunks 701-702 on ports 48-49.
    void seedPlan()
    {
        db::Database& system = sim_->store().database();
        const auto addPort = [&system](int port, int device, int number) {
            system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                          "VALUES (%1, %2, 0, 0, %1)").arg(port).arg(device));
            system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no) VALUES (%1, %2, '%3')")
                               .arg(port).arg(device).arg(number));
        };
        for (int port = 0; port < kStations; ++port)
            addPort(port, 15, 201 + port);
        for (int trunk = 0; trunk < kTrunks; ++trunk)
            addPort(kFirstTrunkPort + trunk, 32, 701 + trunk);
    }

    void goOnLine()
    {
        whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
        window_->mnuLink_Click(0);
        ASSERT_EQ(gbOnLine, -1);
    }

    frmChild* openFromTree(int mmc)
    {
        QTreeWidget& tree = *window_->tvTreeView;
        for (QTreeWidgetItem* node :
             tree.findItems(QString::number(mmc) + " : ", Qt::MatchStartsWith | Qt::MatchRecursive)) {
            emit tree.itemClicked(node, 0);
            emit tree.itemDoubleClicked(node, 0);
            return ActiveSheetWindow();
        }
        return nullptr;
    }

    QString systemAnswer(const QString& query) const
    {
        auto rows = sim_->store().database().openRecordset(query);
        QStringList values;
        for (; !rows->eof(); rows->moveNext())
            for (int f = 0; f < rows->fieldCount(); ++f)
                values << rows->field(f).textOr("~");
        return values.join(' ');
    }
};

TEST_P(OnLineStationClassSheets, OpeningDownloadsAndSavingUploadsTheEdit)
{
    const OnLineCase& c = GetParam();
    goOnLine();
    frmChild* sheet = openFromTree(c.mmc);
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.shownBefore) << "downloaded before the sheet opened";

    grid.Select(c.row, c.col);
    ASSERT_TRUE(grid.beginEdit(c.row, c.col));
    grid.setEditText(c.typed);
    ASSERT_TRUE(grid.commitEdit());
    ASSERT_EQ(grid.TextMatrix(c.row, c.col), c.typed);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(gnLinkState, LINK_OK);
    EXPECT_EQ(gbSheetUploaded, -1);
    EXPECT_EQ(systemAnswer(c.query), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Mmc300, OnLineStationClassSheets, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OnLineCase>& info) {
                             return "Mmc" + std::to_string(info.param.mmc);
                         });

}  // namespace
