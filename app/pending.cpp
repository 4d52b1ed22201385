#include "app/pending.h"

#include "app/shell_globals.h"
#include "app/text_ids.h"
#include "core/dialogs.h"
#include "sheetdef/lookups.h"

namespace pending {
namespace {

void tellNotAvailable()
{
    dialogs::msgBox(LoadTitleString(kTextNotAvailableYet), dialogs::OKOnly | dialogs::Information);
}

} // namespace

void OpenMmcSheet()
{
    tellNotAvailable();
    gsSelectedItem.clear();
}

void ShowTraceWindow() { tellNotAvailable(); }
void ShowPasscodeWindow(std::shared_ptr<db::Database>) { tellNotAvailable(); }
void ShowNewDatabaseWindow() { tellNotAvailable(); }
void ShowPrintFileWindow() { tellNotAvailable(); }
void ShowImportWindow() { tellNotAvailable(); }
void ConnectToSystemForUpload() { tellNotAvailable(); }
void ShowFileUploadOffline() { tellNotAvailable(); }
void ShowConversionWindow() { tellNotAvailable(); }
void FillTreeView() {}
void ShowLinkSetup() { tellNotAvailable(); }

} // namespace pending
