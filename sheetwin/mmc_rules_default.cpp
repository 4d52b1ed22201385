// Stand-ins for the per-MMC rules until they are written: every edit they are asked about
// stands, keys pass, lists stay empty and editability is left as the rule tables set it.

#include "sheetwin/mmc_rules.h"

void ApplyMmcSpecialAfterEdit(EditedSheet&, std::int16_t, int, int, QString&) {}

void ApplyTenantRowAction(EditedSheet&, std::int16_t, int, int, QString&, const QString&, std::int16_t,
                          std::int16_t)
{
}

void HandleMmc836Cell(EditedSheet&, std::uint8_t, QString&, int, int, int&) {}

void HandleMmc845Cell(EditedSheet&, std::uint8_t, QString&, int, int, int&) {}
