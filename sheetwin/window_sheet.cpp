/*
 * Passes each call straight to the window and keeps no copy, so a change made through a returned
 * reference lands in the window itself.
 */
#include "sheetwin/window_sheet.h"

#include "sheetwin/frmChild.h"

grid::GridModel& WindowSheet::grdForm()
{
    return window_.grdForm();
}

grid::GridModel& WindowSheet::grdToll()
{
    return window_.grdToll();
}

HostCombo& WindowSheet::cboTenant()
{
    return window_.cboTenant();
}

HostCombo& WindowSheet::cboGroup()
{
    return window_.cboGroup();
}

HostLabel& WindowSheet::lblIndex1()
{
    return window_.lblIndex1();
}

HostLabel& WindowSheet::lblIndex2()
{
    return window_.lblIndex2();
}

// A copy of the text: changing it leaves the window's own as it was.
QString WindowSheet::txtMmc()
{
    return window_.txtMmc().Text();
}

std::uint8_t& WindowSheet::mnSlotIndex()
{
    return window_.mnSlotIndex;
}

HostToolbar& WindowSheet::tbrChild()
{
    return window_.tbrChild();
}

void WindowSheet::ExcutetbrChildFunction(int index)
{
    window_.ExcutetbrChildFunction(index);
}
