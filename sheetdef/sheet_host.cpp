#include "sheetdef/sheet_host.h"

SheetHost* gobjSheetHost = nullptr;

HostCombo::~HostCombo() = default;
HostLabel::~HostLabel() = default;
HostToolbar::~HostToolbar() = default;
SheetHost::~SheetHost() = default;
