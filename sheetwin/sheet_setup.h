#pragma once
// The per-MMC set-up of a new sheet window: which toolbar commands it offers, its hint line
// and whether its tenant selector is usable.

#include <QString>

#include <optional>

class frmChild;

// Disables the buttons the MMC never offers and sets the Find button both ways.
void ApplyToolbarRules(frmChild& window, int mmc);
// Shows the MMC's hint line (or hides it) and enables the tenant selector for the MMCs that use it.
void ApplyHintAndTenant(frmChild& window, int mmc);

bool OffersFind(int mmc);
// The hint line of the MMC: empty for none; nullopt where the fill's own hint stands.
std::optional<QString> HintLineOf(int mmc);
