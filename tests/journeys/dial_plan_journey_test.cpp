// The dial number plan and the card sheets as a technician uses them on the fixture file: the
// plan opens on its card-slot page, a station number typed and saved stands in the file, the
// named-port page is chosen from the group list, and the card sheets open without a message.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/frmDuplicate.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <functional>

namespace {

// Works the 724 sheet with simulated mouse and keys, then checks the result in the grid and, for
// saved numbers, in the stored table too. Cells are addressed by port instead of a fixed row:
// shownPorts collects the ports of the visible rows, and rowOfPort turns a port back into a row.
// Tests that expect no message keep an unanswered dialogs::Script alive and assert that it
// recorded no prompts; the duplicate test arms whenWindowActive before it types.
constexpr int kStationCol = 5;
constexpr int kNameCol = 4;

class DialPlanJourney : public JourneyTest {
protected:
    // Searches hidden rows too and gives -1 when no row has the port; callers pass the result
    // straight on, so the port must be listed. toInt yields 0 for text that is no number, so a
    // blank first column would match port 0.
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
            // Rows outside the chosen page stay in the model without height, so the height and not
            // the row count tells what is on screen.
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
        // Events queued by the choice run here, before a caller reads the rows of the new page.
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
    // The file is opened a second time, apart from the sheet, to see what was written. Fields
    // count from 0, so field(2) is the third column and depends on the table's column order.
    auto plan = db::Database::open(fixturePath_, true);
    EXPECT_EQ(plan->openRecordset("SELECT * FROM 724 WHERE port_no = 5")->field(2).toText(), "2059");
    closeSheet(again);
}

// The number of another port typed on the card-slot page opens the duplicate list. Escape and
// Cancel keep the entry's old number, so no two ports are saved with one number; OverWrite
// moves the number and empties the other port.
TEST_F(DialPlanJourney, AnotherPortsNumberStandsOnlyByOverWrite)
{
    startOnScreen();
    frmChild& sheet = openSheetByMouse(724);
    std::vector<int> numbered;
    for (const int port : shownPorts(sheet)) {
        if (!cell(sheet, rowOfPort(sheet, port), kStationCol).isEmpty())
            numbered.push_back(port);
    }
    ASSERT_GE(numbered.size(), 2u);
    const int entryRow = rowOfPort(sheet, numbered[0]);
    const int otherRow = rowOfPort(sheet, numbered[1]);
    const QString oldNumber = cell(sheet, entryRow, kStationCol);
    const QString taken = cell(sheet, otherRow, kStationCol);
    // Lists the ports that hold the contested number: a refusal must leave numbered[1] alone, an
    // overwrite numbered[0] alone, and a number saved twice would give two records.
    const QString holders = "SELECT port_no FROM 724 WHERE tenant1_no = '" + taken + "' ORDER BY port_no";
    // Null unless the active modal window is a duplicate list, so it serves as the condition to
    // wait for and as the check that the list has gone.
    const auto activeList = [] { return static_cast<QWidget*>(qobject_cast<frmDuplicate*>(QApplication::activeModalWidget())); };

    struct Answer {
        const char* name;
        std::function<void(frmDuplicate&)> give;
    };
    const Answer refusals[] = {
        {"Escape", [](frmDuplicate&) { press(Qt::Key_Escape); }},
        {"Cancel", [](frmDuplicate& list) { click(list.cmdCancel, list.cmdCancel->rect().center()); }},
    };
    for (const Answer& answer : refusals) {
        SCOPED_TRACE(answer.name);
        bool listed = false;
        // Armed before the typing, because the modal list comes up during typeIntoCell and must be
        // answered there. The captured listed and answer live for this round of the loop only.
        whenWindowActive(activeList, [&] {
            auto& list = *qobject_cast<frmDuplicate*>(QApplication::activeModalWidget());
            // Row 0 is the heading, so two rows mean exactly one other port.
            listed = list.grdData->Rows() == 2 && list.grdData->TextMatrix(1, 2) == taken;
            screenshot(&list, "mmc724_duplicate_list");
            answer.give(list);
        });
        typeIntoCell(sheet, entryRow, kStationCol, taken);
        EXPECT_TRUE(listed) << "the list shows the other port with the number";
        EXPECT_EQ(activeList(), nullptr);
        EXPECT_EQ(cell(sheet, entryRow, kStationCol), oldNumber);
        EXPECT_EQ(cell(sheet, otherRow, kStationCol), taken);
        save();
        EXPECT_EQ(recordsOfQuery(holders), (std::vector<QStringList>{{QString::number(numbered[1])}}));
    }

    whenWindowActive(activeList, [] {
        auto& list = *qobject_cast<frmDuplicate*>(QApplication::activeModalWidget());
        click(list.cmdSave, list.cmdSave->rect().center());
    });
    typeIntoCell(sheet, entryRow, kStationCol, taken);
    EXPECT_EQ(cell(sheet, entryRow, kStationCol), taken);
    EXPECT_EQ(cell(sheet, otherRow, kStationCol), "");
    save();
    EXPECT_EQ(recordsOfQuery(holders), (std::vector<QStringList>{{QString::number(numbered[0])}}));
    closeSheet(sheet);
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
    // The sheet's order is compared with a sorted copy. Case is ignored, so "alpha" comes before
    // "Beta", although a plain comparison of character codes would put the capital first.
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
        // A sheet with nothing but its fixed heading rows fails here; at least one data row is
        // needed.
        EXPECT_GT(sheet.grdForm().Rows(), sheet.grdForm().FixedRows()) << mmc;
        screenshot(window_, QStringLiteral("mmc%1").arg(mmc));
        closeSheet(sheet);
    }
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
