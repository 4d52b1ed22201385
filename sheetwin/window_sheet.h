/*
 * Lets code written against EditedSheet work on a real frmChild by overriding its members with
 * forwarding calls.
 */
#pragma once
// A sheet window seen by the editing rules (EditedSheet over frmChild).

#include "sheetwin/edited_sheet.h"

class frmChild;

class WindowSheet : public EditedSheet {
public:
    explicit WindowSheet(frmChild& window) : window_(window) {}

    grid::GridModel& grdForm() override;
    grid::GridModel& grdToll() override;
    HostCombo& cboTenant() override;
    HostCombo& cboGroup() override;
    HostLabel& lblIndex1() override;
    HostLabel& lblIndex2() override;
    QString txtMmc() override;
    std::uint8_t& mnSlotIndex() override;
    HostToolbar& tbrChild() override;
    void ExcutetbrChildFunction(int index) override;

private:
    // Held by reference and not owned: the window must outlive this object.
    frmChild& window_;
};
