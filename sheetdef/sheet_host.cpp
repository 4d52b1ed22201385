/*
 * Defines the shared current-host pointer, null until a host is set, and the interfaces' few
 * non-pure members.
 */
#include "sheetdef/sheet_host.h"

SheetHost* gobjSheetHost = nullptr;

HostCombo::~HostCombo() = default;

void HostCombo::AddItems(const QStringList& items)
{
    for (const QString& item : items)
        AddItem(item);
}
HostLabel::~HostLabel() = default;
HostToolbar::~HostToolbar() = default;
SheetHost::~SheetHost() = default;
