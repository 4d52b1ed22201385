#include "transfer/transfer_globals.h"

#include "shellstate/shell_globals.h"

std::vector<std::uint8_t> gaUploadData;
std::int32_t gnUploadLength = 0;

WireContext CurrentWireContext()
{
    WireContext context;
    context.version = gnDbVersion;
    context.textMode = gsOsLanguage == QLatin1String("Russian") ? TextMode::ByteByByte : TextMode::WholeText;
    return context;
}
