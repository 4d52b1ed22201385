#pragma once
// The headless sheet window as the editing chain sees it: the sheet of one MMC, with the tenant
// (or other first index) its index label shows.

#include "sheetdef/headless_host.h"
#include "sheetwin/edited_sheet.h"

#include <QString>

#include <cstdint>

class HeadlessEditedSheet : public EditedSheet {
public:
    HeadlessEditedSheet(HeadlessSheetWindow& window, int mmc, int index1 = 0)
        : window_(window), mmc_(QString::number(mmc))
    {
        index1_.setCaption(QString::number(index1));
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
