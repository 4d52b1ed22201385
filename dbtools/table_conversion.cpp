#include "dbtools/table_conversion.h"

// The tables are not converted yet: every MMC keeps the template's content.
bool ConvertMmcTable(const TConversionState&, std::int16_t)
{
    return true;
}
