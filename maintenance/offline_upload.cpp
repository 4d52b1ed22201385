/*
 * Builds the start message of an off-line upload and works out the values and texts shown around
 * it. The functions keep no state between calls, so they can be called in any order. The message
 * begins as the general program-file header, whose version and date fields are then written over
 * with trimmed text from the file's head. Typed delays and header names pass through the same
 * blank trimming before they are judged, and unusable input yields a default or no value instead
 * of an error.
 */
#include "maintenance/offline_upload.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace progfile {
namespace {

// Offsets in the file's head, then in the message. In the message the two fields touch: 28 + 10 =
// 38, so a longer text would run from the version into the date.
constexpr std::size_t kHeadVersion = 16, kHeadDate = 32, kHeadTextLength = 10;
constexpr std::size_t kStartVersion = 28, kStartDate = 38;

// A header text without its outer blanks, left-aligned in its field; a 0x00 is not a blank
// here and goes out as it stands.
void putTrimmedField(Bytes& message, std::size_t offset, const std::uint8_t* text)
{
    const std::uint8_t* end = text + kHeadTextLength;
    const std::uint8_t* first = std::find_if(text, end, [](std::uint8_t b) { return b != ' '; });
    const std::uint8_t* last = end;
    // A text of blanks alone leaves first at the end, so this loop never runs and the field stays
    // blank.
    while (last > first && last[-1] == ' ')
        --last;
    std::fill_n(message.begin() + std::ptrdiff_t(offset), kHeadTextLength, std::uint8_t(' '));
    std::copy(first, last, message.begin() + std::ptrdiff_t(offset));
}

std::string_view trimmedBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    // Without this return, substr would throw on a text that is empty or all blanks.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A plain decimal: optional sign, digits with at most one point, at least one digit.
std::optional<double> decimalValue(std::string_view text)
{
    text = trimmedBlanks(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])))
            digit = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    // The check above keeps out exponents, hex and "inf", which strtod would accept. The copy
    // supplies the terminating zero that a string_view lacks.
    return std::strtod(std::string(text).c_str(), nullptr);
}

} // namespace

Bytes OfflineStartMessage(const std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE>& head, std::string_view fileName,
                          std::uint32_t fileSize)
{
    Bytes message = ProgramFileHeader(head, fileName, fileSize, FILE_KIND_MPP, PF_UPLOAD_ONLY);
    putTrimmedField(message, kStartVersion, head.data() + kHeadVersion);
    putTrimmedField(message, kStartDate, head.data() + kHeadDate);
    return message;
}

std::optional<std::size_t> HighlightedKindLabel(std::string_view headerName)
{
    const std::string_view name = trimmedBlanks(headerName);
    // The min keeps a name shorter than three characters from throwing; it is compared whole and
    // matches no caption.
    const std::string_view ending = name.substr(name.size() - std::min<std::size_t>(3, name.size()));
    for (std::size_t i = 0; i < std::size(kOfflineKindLabels); ++i) {
        if (ending == kOfflineKindLabels[i])
            return i;
    }
    return std::nullopt;
}

std::uint8_t CheckNumber(std::string_view typed)
{
    const std::optional<double> value = decimalValue(typed);
    if (!value)
        return OFFLINE_DEFAULT_DELAY_MS;
    // The range is tested after rounding: 40.5 gives 40, 41.5 gives 42, -0.4 gives 0, but 255.5
    // becomes 256 and falls back to the default.
    const double rounded = std::nearbyint(*value);   // the default rounding: halves to even
    if (rounded < 0 || rounded > 255)
        return OFFLINE_DEFAULT_DELAY_MS;
    return std::uint8_t(rounded);
}

int UploadBarMaximum(std::uint64_t size)
{
    // The added one counts a partial last piece and keeps the maximum at 1 for an empty file.
    return int(size / PF_CHUNK_LAN) + 1;
}

bool UploadSizeAccepted(std::uint64_t size)
{
    return PieceCount(size, PF_CHUNK_LAN) <= OFFLINE_MAX_PIECES;
}

std::string UploadProgressLine(std::string_view sendingText, std::uint64_t sent, std::uint64_t size)
{
    return std::string(sendingText) + "    [" + std::to_string(sent) + "/" + std::to_string(size) + "]";
}

std::string TransmissionTimeReport(std::int64_t elapsedMs)
{
    // Part seconds are dropped and a negative time counts as 0. Minutes don't roll into hours and
    // seconds get no leading zero: 125999 ms reads "2 : 5".
    const std::int64_t seconds = std::max<std::int64_t>(0, elapsedMs / 1000);
    return "Elapsed time for file transmission  [ " + std::to_string(seconds / 60) + " : " +
           std::to_string(seconds % 60) + " ]";
}

} // namespace progfile
