/*
 * Answers a request for the off-line upload with an information box and does nothing else.
 */
#include "app/pending.h"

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

void ShowFileUploadOffline() { tellNotAvailable(); }

} // namespace pending
