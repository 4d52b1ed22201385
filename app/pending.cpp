#include "app/pending.h"

#include "app/frmSelectItem.h"
#include "app/text_ids.h"
#include "core/dialogs.h"
#include "sheetdef/lookups.h"

#include <QWidget>

namespace pending {
namespace {

void tellNotAvailable()
{
    dialogs::msgBox(LoadTitleString(kTextNotAvailableYet), dialogs::OKOnly | dialogs::Information);
}

} // namespace

void ShowTraceWindow() { tellNotAvailable(); }
void ShowImportWindow() { tellNotAvailable(); }
void ConnectToSystemForUpload() { tellNotAvailable(); }
void ShowFileUploadOffline() { tellNotAvailable(); }
void ShowConversionWindow() { tellNotAvailable(); }

void ShowCompareWindow()
{
    ShowSelectItemWindow();
}

void ShowDifferenceWindow(QWidget* transferWindow)
{
    tellNotAvailable();
    if (transferWindow)
        transferWindow->setEnabled(true);
}

} // namespace pending
