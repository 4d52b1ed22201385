#pragma once
// What the print window keeps of the sheet window it prints, read once when it loads. A
// rebuild after a range selection prints the same sheet, also after another sheet window
// became active; the window closes with its sheet.

#include <QString>

#include <cstdint>

struct PrintedSheet {
    std::int16_t mmc = 0;        // txtMmc
    QString caption;             // the window's title
    bool tenantEnabled = false;  // cboTenant
    QString tenantText;
    QString tenantLabel;         // lblTenant
    QString groupLabel;          // lblGroup
    QString groupText;           // cboGroup
    int groupIndex = -1;
    QString groupView;           // lblIndex2: the group index as text
};
