#include "edited_sheets.h"

#include "sheets/mmc500/pc_clock.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/headless_host.h"
#include "sheetwin/after_edit_rules.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/sheetwin_globals.h"

const QDateTime kSunday(QDate(2009, 3, 15), QTime(14, 5));
const QDateTime kSaturdayNight(QDate(2009, 3, 14), QTime(23, 59));

namespace {

// The headless sheet window as the editing rules see it.
class RuledSheet : public EditedSheet {
public:
    RuledSheet(HeadlessSheetWindow& window, int mmc, int tenant)
        : window_(window), mmc_(QString::number(mmc))
    {
        index1_.setCaption(QString::number(tenant));
    }

    grid::GridModel& grdForm() override { return window_.grdForm(); }
    grid::GridModel& grdToll() override { return window_.grdToll(); }
    HostCombo& cboTenant() override { return window_.cboTenant(); }
    HostCombo& cboGroup() override { return window_.cboGroup(); }
    HostLabel& lblIndex1() override { return index1_; }
    HostLabel& lblIndex2() override { return window_.lblIndex2(); }
    QString txtMmc() override { return mmc_; }
    std::uint8_t& mnSlotIndex() override { return slot_; }
    HostToolbar& tbrChild() override { return window_.tbrChild(); }
    void ExcutetbrChildFunction(int) override {}

private:
    HeadlessSheetWindow& window_;
    QString mmc_;
    PlainLabel index1_{false};
    std::uint8_t slot_ = 0;
};

}  // namespace

void EditedSheetsTest::SetUp()
{
    SheetsTest::SetUp();
    setClock(kSunday);
}

void EditedSheetsTest::TearDown()
{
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
    RuledSheet sheet(window(), mmc_, tenant_);
    for (const CellEdit& edit : edits) {
        gsCellTextBefore = vb::Trim(grid().TextMatrix(edit.row, edit.col));
        grid().setTextMatrix(edit.row, edit.col, edit.text);
        ApplyAfterEditRules(sheet, std::int16_t(mmc_), edit.row, edit.col);
        EXPECT_EQ(gbEditAccepted, -1) << "row " << edit.row << ", column " << edit.col << ": \""
                                      << edit.text.toStdString() << "\" refused";
    }
}
