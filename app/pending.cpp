#include "app/pending.h"

#include "app/text_ids.h"
#include "core/dialogs.h"
#include "sheetdef/lookups.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

namespace pending {
namespace {

void tellNotAvailable()
{
    dialogs::msgBox(LoadTitleString(kTextNotAvailableYet), dialogs::OKOnly | dialogs::Information);
}

} // namespace

void ShowTraceWindow() { tellNotAvailable(); }
void ShowNewDatabaseWindow() { tellNotAvailable(); }
void ShowImportWindow() { tellNotAvailable(); }
void ConnectToSystemForUpload() { tellNotAvailable(); }
void ShowFileUploadOffline() { tellNotAvailable(); }
void ShowConversionWindow() { tellNotAvailable(); }
void ShowUpgradeWindow() { tellNotAvailable(); }

bool UpgradeDatabaseVersion(std::int16_t, std::int16_t, bool)
{
    tellNotAvailable();
    return false;
}

void ShowCompareWindow()
{
    tellNotAvailable();
    gnTransferMode = 0;
    ReopenWorkDatabase();
}

void ShowSelectItemWindow()
{
    tellNotAvailable();
    gnTransferMode = 0;
    ReopenWorkDatabase();
}

} // namespace pending
