#pragma once
// The sheet window as the editing rules see it: its two grids, its selectors, the hidden MMC
// number and index labels, the slot of the card sheet and the toolbar. The grid events hand the
// rules the window they came from (WindowSheet); tests hand them a sheet of their own.

#include "sheetdef/sheet_host.h"

#include <QString>

#include <cstdint>

namespace grid {
class GridModel;
}

class EditedSheet {
public:
    virtual ~EditedSheet();

    virtual grid::GridModel& grdForm() = 0;
    virtual grid::GridModel& grdToll() = 0;
    virtual HostCombo& cboTenant() = 0;
    virtual HostCombo& cboGroup() = 0;
    virtual HostLabel& lblIndex1() = 0;   // tenant index of the data shown, as text
    virtual HostLabel& lblIndex2() = 0;   // group index, as text
    virtual QString txtMmc() = 0;         // the MMC number, as text
    virtual std::uint8_t& mnSlotIndex() = 0;   // slot of the card sheet's current row (MMC 806)
    virtual HostToolbar& tbrChild() = 0;
    virtual void ExcutetbrChildFunction(int index) = 0;

    // Numeric values of txtMmc, lblIndex1 and lblIndex2 (16-bit; overflow raises).
    std::int16_t MmcNumber();
    std::int16_t Index1();
    std::int16_t Index2();
};
