/*
 * Gives print tests a newly written configuration file as the global database, a headless sheet
 * host and a clock fixed on one day. A test calls open to fill a sheet on the host, then print to
 * load a window from a snapshot of its selectors and its two grids; rebuild and paragraphs need
 * that window.
 */
#include "print_fixture.h"

#include "fixture_file.h"

#include "printdoc/print_clock.h"
#include "printdoc/print_control.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "shellstate/shell_globals.h"

void PrintTest::SetUp()
{
    SheetdefTest::SetUp();
    const QString file = pathOf("fixture.dpl");
    MakeFixtureFile(file, "Ab12");
    gdbWork = db::Database::open(file);
    gobjSheetHost = &host_;
    printdoc::SetTodayClock([] { return kPrintDay; });
}

void PrintTest::TearDown()
{
    // The window goes while the host, database and clock it was loaded with still stand; the
    // QPointer is null if it already deleted itself.
    delete window_.data();
    printdoc::SetTodayClock({});
    gobjSheetHost = nullptr;
    user_.reset();
    SheetdefTest::TearDown();
}

void PrintTest::open(int mmc, int group)
{
    mmc_ = mmc;
    DrawSheet(std::int16_t(mmc), 0, 0);
    if (group != 0) {
        host_.cboGroup().setListIndex(group);
        host_.lblIndex2().setCaption(QString::number(group));
        FillSheet(std::int16_t(mmc), 0, std::int16_t(group));
    }
}

PrintedSheet PrintTest::shownSheet() const
{
    auto& host = const_cast<HeadlessHost&>(host_);
    PrintedSheet sheet;
    sheet.mmc = std::int16_t(mmc_);
    sheet.caption = QStringLiteral("MMC %1").arg(mmc_);
    sheet.tenantText = host.cboTenant().Text();
    sheet.tenantLabel = host.lblTenant().Caption();
    sheet.groupLabel = host.lblGroup().Caption();
    sheet.groupText = host.cboGroup().Text();
    sheet.groupIndex = host.cboGroup().ListIndex();
    sheet.groupView = host.lblIndex2().Caption();
    return sheet;
}

frmPrint& PrintTest::print(const PrintedSheet& sheet)
{
    // A second print ends the earlier window, so references taken from that one dangle.
    delete window_.data();
    window_ = new frmPrint(sheet, host_.grdForm(), host_.grdToll());
    return *window_;
}

QStringList PrintTest::rebuild()
{
    std::int16_t mmc = window_->Sheet().mmc;
    window_->PrintForEachMMC(mmc);
    return paragraphs();
}

QStringList PrintTest::paragraphs() const
{
    return window_->vpPrint->paragraphs();
}
