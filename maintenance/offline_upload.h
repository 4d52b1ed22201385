#pragma once
// The pieces of the upload that goes straight to the program-file port, without a
// configuration connection: the start message it sends, what it shows of a chosen file,
// the delay typed by the user and the texts of its progress and report. Plain C++ without Qt.

#include "maintenance/program_messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace progfile {

constexpr int OFFLINE_PROGRAM_PORT = 5003;
constexpr int OFFLINE_CONNECT_WAIT_MS = 3000;
constexpr std::uint8_t OFFLINE_DEFAULT_DELAY_MS = 40;
// The progress bar's maximum is a 16-bit value of one more than the pieces.
constexpr std::int64_t OFFLINE_MAX_PIECES = MAX_PIECES - 1;

// The start message: kind MPP, upload only; the name cut or blank-padded to 14 characters;
// version and date without their outer blanks, blank-padded to 10, any 0x00 kept as it is.
Bytes OfflineStartMessage(const std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE>& head, std::string_view fileName,
                          std::uint32_t fileSize);

// The captions of the kind labels, in the order they stand in the window.
constexpr std::string_view kOfflineKindLabels[] = {"MPP", "LAN", "SPP", "PRI"};
// The label whose caption equals the last three characters of the header name; none for
// any other ending (case counts). Information only: the kind sent stays MPP.
std::optional<std::size_t> HighlightedKindLabel(std::string_view headerName);

// The delay in milliseconds for the typed text: a decimal number rounded half to even,
// 0-255 taken as it comes out; anything else (empty, letters, out of range) gives 40.
std::uint8_t CheckNumber(std::string_view typed);

// The progress bar's maximum for a file of `size` bytes: one more than the whole pieces.
int UploadBarMaximum(std::uint64_t size);

// Whether a file of `size` bytes fits the piece counter of the upload.
bool UploadSizeAccepted(std::uint64_t size);

// "<sending text>    [sent/size]".
std::string UploadProgressLine(std::string_view sendingText, std::uint64_t sent, std::uint64_t size);

// "Elapsed time for file transmission  [ M : S ]" for whole seconds.
std::string TransmissionTimeReport(std::int64_t elapsedMs);

} // namespace progfile
