#pragma once
// OpenMmcSheet: the one way a sheet window comes into being. Opens the entry of gaMenuItems
// whose Index gsSelectedItem holds: settles the active sheet (save question), closes an older
// window of the same MMC, keeps to ten windows, refuses items the system lacks and, on-line,
// downloads the MMC's messages first. gsSelectedItem is empty afterwards on every path.

#include <QString>

#include <cstdint>
#include <vector>

inline constexpr int kMaxSheetWindows = 10;

void OpenMmcSheet();

// The messages an item is downloaded with, in request order.
std::vector<std::int16_t> DownloadRequestsOf(std::int16_t msgId);

// The six characters sent with message 237: shorter values padded with leading zeros,
// longer ones cut.
QString RequestTextOf237(const QString& value);
