#pragma once
// The sheet layout builder: shapes gobjSheetHost from the sheet's applicable "sheet_draw" row
// and its "mmc_text" texts, fills the group selector of the sheets that have one and ends
// with FillSheet.

#include <QStringList>

#include <cstdint>

// Texts of the message shown when a sheet cannot be laid out.
constexpr std::int16_t kTextNoLayout = 2340;
constexpr std::int16_t kTextNoLayoutTitle = 2341;

// Column width and data-row height of the layout, in twips, where the layout gives none.
constexpr int kSheetColWidth = 1100;
constexpr int kSheetRowHeight = 350;

// Every caller passes 0 for both indices; they go on unchanged to FillGroupCombo and FillSheet.
void DrawSheet(std::int16_t mmc, std::int16_t index1, std::int16_t index2);

// The entries of the MMC's tenant selector: the classes of service and the entry for all of
// them on MMC 701, the one tenant on 431 and 803, both tenants elsewhere.
QStringList TenantEntries(std::int16_t mmc);
