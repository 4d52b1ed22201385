// MMC 830: the IP network of the system, one record of addresses, a coded choice and the MAC
// address, one item per row. Saved on-line it asks whether the system is to be reset; the
// answer travels in field 16 of the record and gbResetRequired tells the sheet window to end
// the connection once the upload is accepted.

#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "shellstate/text_lookup.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/mmc830/item_rows.h"
#include "shellstate/shell_globals.h"

#include <utility>

namespace {

constexpr std::int16_t kMmc = 830;
constexpr int kResetField = 16;
constexpr std::int16_t kTextResetQuestion = 2330;
constexpr std::int16_t kTextResetTitle = 2331;

constexpr int kMacRow = 16;          // from version 1.02
constexpr int kNinthAddressRow = 9;  // from version 1.07
constexpr int kTenthAddressRow = 10; // up to version 1.10

const ItemOptions kReservedZeros{.fixed = {0, 0, 0, 0}, .hidden = true};
const ItemOptions kReservedPair{.fixed = {255, 255}, .hidden = true};
const ItemOptions kReservedByte{.fixed = {255}, .hidden = true};

const ItemRows kRows = {
    {1, ItemKind::Ip, 0},
    {2, ItemKind::Ip, 4},
    {3, ItemKind::Ip, 8},
    {4, ItemKind::Fixed, 12, kReservedZeros},
    {5, ItemKind::Code, 17, {.emptyStores = 0}},
    {6, ItemKind::Ip, 18},
    {7, ItemKind::Fixed, 22, kReservedPair},
    {8, ItemKind::Ip, 24, {.hidden = true}},
    {kNinthAddressRow, ItemKind::Ip, 28},
    {kTenthAddressRow, ItemKind::Ip, 32},
    {11, ItemKind::Ip, 36},
    {12, ItemKind::Fixed, 40, kReservedByte},
    {13, ItemKind::Fixed, 41, kReservedByte},
    {14, ItemKind::Ip, 42},
    {15, ItemKind::Ip, 46},
    {kMacRow, ItemKind::Mac, 50},
    {17, ItemKind::Ip, 56},
};

void HideRowsOfVersion(grid::GridModel& grid)
{
    const std::pair<int, bool> rows[] = {
        {kMacRow, gnDbVersion < 102},
        {kNinthAddressRow, gnDbVersion < 107},
        {kTenthAddressRow, gnDbVersion >= 111},
    };
    for (const auto& [row, hidden] : rows) {
        if (hidden && row < grid.Rows())
            grid.setRowHidden(row, true);
    }
}

void FillNetwork(SheetCall& call)
{
    ShowRowDefaults(call);
    if (!call.table.eof()) {
        call.table.moveFirst();
        ShowItemRows(call, call.table, kRows);
    }
    HideItemRows(call.grid, kRows);
    HideRowsOfVersion(call.grid);
}

// Only asked on-line: off-line there is no system to reset.
bool ResetConfirmed()
{
    return gbOnLine == -1
           && dialogs::msgBox(LoadTitleString(kTextResetQuestion), dialogs::YesNo | dialogs::Question,
                              LoadTitleString(kTextResetTitle)) == dialogs::Yes;
}

// The answer of the reset question, asked before the save's transaction opened.
bool resetAnswered = false;

// No saves without the reset: nothing typed is lost, so the question needs no Cancel.
bool AskReset(const grid::GridModel&, std::int16_t)
{
    resetAnswered = ResetConfirmed();
    return true;
}

void SaveNetwork(SheetCall& call)
{
    gbResetRequired = 0;
    ReplaceSingleRecord(call.table, kMmc, [&](db::Recordset& record) {
        StoreItemRows(call.grid, record, kRows);
        record.setField(kResetField, 0);
        if (std::exchange(resetAnswered, false)) {
            record.setField(kResetField, 1);
            gbResetRequired = -1;
        }
    });
}

const SheetCaseRegistration mmc830(kMmc, FillNetwork, SaveNetwork);
const SaveQuestionRegistration question830(kMmc, AskReset);

}  // namespace
