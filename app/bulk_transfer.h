#pragma once
// The bulk transfer run: the upload or download of the chosen MMCs position by position with
// the progress window, the verification after an upload with its report, and the closing
// steps that make the work database current again.

#include "sheetdef/menu_items.h"

#include <cstdint>
#include <vector>

// The action button of the selection window (which has closed): builds the transfer list of
// gnTransferMode from the entries and runs it.
void RunBulkTransfer(const std::vector<TMenuItem>& entries);
// The Cancel button of the selection window: the closing steps only.
void CancelBulkTransfer();

// Requests every uploaded position again into the work database, compares each with the
// uploaded file, shows the results and writes the report. `hasData`: per position, whether its
// table was uploaded. Returns false when the verification ended early (cancel, lost link).
bool DownloadAndVerify(const std::vector<std::int16_t>& hasData);

// The report file of the verification.
QString VerifyReportPath();
