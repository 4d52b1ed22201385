// The dial number plan and the card sheets as a technician uses them on the fixture file: the
// plan opens on its card-slot page, a station number typed and saved stands in the file, the
// named-port page is chosen from the group list, and the card sheets open without a message.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QComboBox>

namespace {

constexpr int kStationCol = 5;
constexpr int kNameCol = 4;

class DialPlanJourney : public JourneyTest {
protected:
    static int rowOfPort(frmChild& sheet, int port)
    {
        const grid::GridModel& grid = sheet.grdForm();
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, 0).toInt() == port)
                return r;
        }
        return -1;
    }
    static std::vector<int> shownPorts(frmChild& sheet)
    {
        const grid::GridModel& grid = sheet.grdForm();
        std::vector<int> ports;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (grid.shownRowHeight(r) > 0)
                ports.push_back(grid.TextMatrix(r, 0).toInt());
        }
        return ports;
    }
    // The last page of the group list: a click into the list's box, Alt+Down, End and Return.
    static void chooseLastPage(frmChild& sheet)
    {
        QComboBox* groups = sheet.cboGroupBox();
        click(groups, groups->rect().center());
        press(Qt::Key_Down, Qt::AltModifier);
        press(Qt::Key_End);
        press(Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(DialPlanJourney, AStationNumberTypedOnTheCardSlotPageStandsAfterSaveAndReopen)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(724);
    const std::vector<int> shown = shownPorts(sheet);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_LE(shown.back(), 141) << "the card-slot page shows the ports of the slots only";
    screenshot(window_, "mmc724_card_slots");

    const int row = rowOfPort(sheet, 5);
    clickCell(sheet, row, kStationCol);
    type("2059");
    press(Qt::Key_Return);
    EXPECT_TRUE(unexpected.prompts().empty());
    save();
    closeSheet(sheet);
    frmChild& again = openSheetByMouse(724);
    EXPECT_EQ(cell(again, rowOfPort(again, 5), kStationCol), "2059");
    auto plan = db::Database::open(fixturePath_, true);
    EXPECT_EQ(plan->openRecordset("SELECT * FROM 724 WHERE port_no = 5")->field(2).toText(), "2059");
    closeSheet(again);
}

TEST_F(DialPlanJourney, TheNamedPortPageListsTheNamesInOrder)
{
    startOnScreen();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(724);
    chooseLastPage(sheet);
    const std::vector<int> shown = shownPorts(sheet);
    ASSERT_EQ(shown.size(), 162u) << sheet.cboGroupBox()->currentText().toStdString() << " first " << shown.front();
    QStringList names;
    for (const int port : shown)
        names << cell(sheet, rowOfPort(sheet, port), kNameCol);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    screenshot(window_, "mmc724_named_ports");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(DialPlanJourney, TheCardSheetsOpenWithoutAMessage)
{
    startOnScreen();
    dialogs::Script unexpected;
    for (const int mmc : {727, 736, 737}) {
        frmChild& sheet = openSheetByMouse(mmc);
        EXPECT_GT(sheet.grdForm().Rows(), sheet.grdForm().FixedRows()) << mmc;
        screenshot(window_, QStringLiteral("mmc%1").arg(mmc));
        closeSheet(sheet);
    }
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
