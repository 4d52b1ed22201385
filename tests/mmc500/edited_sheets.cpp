/*
 * Drives a sheet in the headless window: the numbers kept at opening go with each edit to the
 * after-edit rules, and the PC clock stays under the test's control from SetUp to TearDown.
 */
#include "edited_sheets.h"

#include "../common/headless_edited_sheet.h"

#include "sheets/mmc500/pc_clock.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetwin/after_edit_rules.h"
#include "sheetwin/sheetwin_globals.h"

const QDateTime kSunday(QDate(2009, 3, 15), QTime(14, 5));
const QDateTime kSaturdayNight(QDate(2009, 3, 14), QTime(23, 59));

void EditedSheetsTest::SetUp()
{
    SheetsTest::SetUp();
    setClock(kSunday);
}

void EditedSheetsTest::TearDown()
{
    // An empty clock replaces the test's, which may capture a local of the test body by reference.
    SetPcClock({});
    SheetsTest::TearDown();
}

void EditedSheetsTest::setClock(const QDateTime& now)
{
    SetPcClock([now] { return now; });
}

void EditedSheetsTest::openSheet(int mmc, int tenant, int group)
{
    mmc_ = mmc;
    tenant_ = tenant;
    window().lblIndex2().setCaption(QString::number(group));
    open(mmc, tenant, group);
}

void EditedSheetsTest::editThroughRules(const std::vector<CellEdit>& edits)
{
    HeadlessEditedSheet sheet(window(), mmc_, tenant_);
    for (const CellEdit& edit : edits) {
        // The old text must be taken before the cell is overwritten.
        gsCellTextBefore = vb::Trim(grid().TextMatrix(edit.row, edit.col));
        grid().setTextMatrix(edit.row, edit.col, edit.text);
        ApplyAfterEditRules(sheet, std::int16_t(mmc_), edit.row, edit.col);
        EXPECT_EQ(gbEditAccepted, -1) << "row " << edit.row << ", column " << edit.col << ": \""
                                      << edit.text.toStdString() << "\" refused";
    }
}
