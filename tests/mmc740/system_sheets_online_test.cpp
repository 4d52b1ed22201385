// The I/O ports (804), the numbered options (805), the system orders and country (811, 812),
// the level block (816) and the IP address list (820) on-line against the simulated system:
// opening a sheet downloads its table, a save uploads it, and a saved order or country ends
// the connection once the system has accepted it.

#include "../tree/online_fixture.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

namespace {

struct CellText {
    int row;
    int col;
    QString text;
};

// The system's records before, a cell the download shows, a cell typed, and the system's
// records after the upload.
struct OnLineTrip {
    int mmc;
    std::vector<QString> systemRecords;   // statements on the simulator's database
    CellText downloaded;
    CellText typed;
    QString query;                        // on the simulator's database after the save
    std::vector<QStringList> uploaded;
};

void PrintTo(const OnLineTrip& c, std::ostream* out)
{
    *out << "MMC " << c.mmc;
}

class OnLineTripTest : public OnLineSheetTest, public ::testing::WithParamInterface<OnLineTrip> {
protected:
    void seedSystem(db::Database& system) override
    {
        for (const QString& statement : GetParam().systemRecords)
            system.execute(statement);
    }
};

const OnLineTrip kTrips[] = {
    {804,
     {"INSERT INTO 804 (ioport, use, parity, baud, data_bits, stop_bits, lines, flow, time) "
      "VALUES (1, 3, 1, 9, 2, 0, 70, 2, 900)"},
     {2, 1, "TELLAR"}, {2, 6, "50"}, "SELECT * FROM 804 WHERE ioport <= 1 ORDER BY ioport",
     {{"0", "1", "0", "5", "3", "0", "66", "0", "0"}, {"1", "3", "1", "9", "2", "0", "50", "2", "900"}}},
    {805, {"INSERT INTO 805 (value0, value64) VALUES (2, 7)"}, {1, 2, "Mode 2"}, {65, 2, "9"},
     "SELECT value0, value1, value64 FROM 805", {{"2", "1", "9"}}},
    {816, {"INSERT INTO 816 (master, level1) VALUES (1, 90)"}, {1, 2, "5"}, {1, 3, "3"},
     "SELECT master, level1, level4 FROM 816", {{"1", "83", "255"}}},
    // An empty description travels as blanks, which the system keeps as no text.
    {820,
     {"INSERT INTO 820 (name, entry_no, ip1, ip2, ip3, ip4, protocol, description) "
      "VALUES ('Seoul', 0, 10, 0, 0, 1, 1, 'Head office')"},
     {1, 1, "Seoul"}, {2, 1, "Busan"}, "SELECT name, entry_no, ip1, ip4, protocol, description FROM 820 WHERE entry_no <= 1 ORDER BY entry_no",
     {{"Seoul", "0", "10", "1", "1", "Head office"}, {"Busan", "1", "0", "0", "0", "~"}}},
};

TEST_P(OnLineTripTest, TheTableDownloadsAndTheSavedSheetUploads)
{
    const OnLineTrip& c = GetParam();
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* sheet = openFromTree(c.mmc);
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    EXPECT_EQ(grid.TextMatrix(c.downloaded.row, c.downloaded.col), c.downloaded.text) << "downloaded before the sheet opened";
    editCell(*sheet, c.typed.row, c.typed.col, c.typed.text);
    saveAndUpload(*sheet);
    EXPECT_EQ(gbOnLine, -1);
    auto rows = system().openRecordset(c.query);
    std::vector<QStringList> uploaded;
    for (; !rows->eof(); rows->moveNext()) {
        QStringList fields;
        for (int f = 0; f < rows->fieldCount(); ++f)
            fields << rows->field(f).textOr("~");
        uploaded.push_back(fields);
    }
    EXPECT_EQ(uploaded, c.uploaded);
    EXPECT_TRUE(user.prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Mmc804To820, OnLineTripTest, ::testing::ValuesIn(kTrips));

// 811 gives the system an order, 812 its country: the system restarts, so the program ends the
// connection once the upload is accepted.
struct RestartingSave {
    int mmc;
    QString systemRecord;
    QString shown;
    QString chosen;
    QString stored;
};

void PrintTo(const RestartingSave& c, std::ostream* out)
{
    *out << "MMC " << c.mmc;
}

class RestartingSaveTest : public OnLineSheetTest, public ::testing::WithParamInterface<RestartingSave> {
protected:
    void seedSystem(db::Database& system) override { system.execute(GetParam().systemRecord); }
};

const RestartingSave kRestartingSaves[] = {
    {811, "INSERT INTO 811 (command) VALUES (2)", "No Action", "System Restart", "1"},
    {812, "INSERT INTO 812 (country) VALUES (6)", "Italy", "Spain", "7"},
};

TEST_P(RestartingSaveTest, TheAcceptedUploadEndsTheConnection)
{
    const RestartingSave& c = GetParam();
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* sheet = openFromTree(c.mmc);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->grdForm().TextMatrix(1, 0), c.shown);
    editCell(*sheet, 1, 0, c.chosen);
    sheet->ExcutetbrChildFunction(kCmdSave);
    QApplication::processEvents();
    EXPECT_EQ(gbOnLine, 0) << "the connection ends after the upload";
    EXPECT_EQ(recordsOf(system(), c.mmc), std::vector<QStringList>({{c.stored}}));
}

INSTANTIATE_TEST_SUITE_P(Mmc811And812, RestartingSaveTest, ::testing::ValuesIn(kRestartingSaves));

}  // namespace
