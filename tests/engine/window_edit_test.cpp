// Edits in a real sheet window: the window hands its grid events to the editing chain.

#include "../sheetwin/sheetwin_fixture.h"

#include "app/shell_globals.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/sheetwin_globals.h"

namespace {

class WindowEditTest : public SheetWindowTest {
protected:
    void SetUp() override
    {
        SheetWindowTest::SetUp();
        setRule("KeyPressEdit", "0111", {"~", "4", "4", "4"});
        setRule("AfterEdit", "0200", {"~", "   1 999"});
    }

    // One rule row of the test sheet (MMC 304), parameters from column 0 on ("~": none).
    static void setRule(const QString& table, const QString& kinds, const QStringList& parameters)
    {
        gdbSheetInfo->execute("DELETE * FROM " + table + " WHERE mmc_no = 304");
        auto rows = gdbSheetInfo->openRecordset("SELECT * FROM " + table);
        rows->addNew();
        rows->setField("mmc_no", 304);
        rows->setField("orientation", 0);
        rows->setField("kinds", kinds);
        for (int i = 0; i < parameters.size(); ++i) {
            if (parameters[i] != "~")
                rows->setField("param" + QString::number(i), parameters[i]);
        }
        rows->setField("country", QString(64, u'1'));
        QString system(64, u'0');
        system[38] = u'1';
        rows->setField("System", system);
        rows->setField("Version", QStringLiteral("  100  175"));
        rows->update();
    }
};

TEST_F(WindowEditTest, ARefusedEditKeepsTheOldTextAndTheSheetUnmodified)
{
    frmChild* window = open(304);
    ASSERT_NE(window, nullptr);
    grid::GridModel& grid = window->grdForm();
    user_.answer(dialogs::OK);
    typeInto(grid, 1, 1, "1000");
    EXPECT_EQ(grid.TextMatrix(1, 1), "1.1");
    EXPECT_EQ(gbSheetModified, 0);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts().back().text,
              LoadTitleString(2025) + " 1 " + LoadTitleString(2026) + " 999" + LoadTitleString(2027));
}

TEST_F(WindowEditTest, AnAcceptedEditMarksTheSheetModified)
{
    frmChild* window = open(304);
    ASSERT_NE(window, nullptr);
    grid::GridModel& grid = window->grdForm();
    typeInto(grid, 1, 1, "5");
    EXPECT_EQ(grid.TextMatrix(1, 1), "5");
    EXPECT_EQ(gbSheetModified, -1);
}

TEST_F(WindowEditTest, OnlyCellsTheRulesOpenCanBeEdited)
{
    frmChild* window = open(304);
    ASSERT_NE(window, nullptr);
    grid::GridModel& grid = window->grdForm();
    grid.Select(1, 2);
    EXPECT_EQ(grid.Editable(), grid::flexEDKbdMouse);
    grid.Select(1, 3);
    EXPECT_TRUE(grid.beginEdit(1, 3));
    grid.cancelEdit();
    setRule("KeyPressEdit", "0100", {"~", "4"});
    grid.Select(1, 1);
    grid.Select(1, 2);
    EXPECT_FALSE(grid.beginEdit(1, 2));
}

} // namespace
