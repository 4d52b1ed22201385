/*
 * Holds the upload buffer with its stated length and hands out a bounded view of it.
 */
#include "transfer/transfer_globals.h"

#include "shellstate/shell_globals.h"

#include <algorithm>

std::vector<std::uint8_t> gaUploadData;
std::int32_t gnUploadLength = 0;

std::span<const std::uint8_t> UploadImage()
{
    // Negative lengths give an empty view; 500 over a 300-byte buffer gives 300.
    const auto length = std::size_t(std::clamp<std::int64_t>(gnUploadLength, 0, std::int64_t(gaUploadData.size())));
    return {gaUploadData.data(), length};
}

WireContext CurrentWireContext()
{
    WireContext context;
    context.version = gnDbVersion;
    context.textMode = gsOsLanguage == QLatin1String("Russian") ? TextMode::ByteByByte : TextMode::WholeText;
    return context;
}
