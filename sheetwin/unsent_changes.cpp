#include "sheetwin/unsent_changes.h"

#include "grid/grid_model.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

// What the technician typed into a sheet: its cells and, of the card sheet, the cards and port
// devices chosen in the slot table.
struct Typing {
    QStringList cells;
    std::vector<std::vector<std::uint8_t>> cards;

    static Typing of(frmChild& sheet)
    {
        Typing typing;
        const grid::GridModel& grid = sheet.grdForm();
        for (int row = 0; row < grid.Rows(); ++row) {
            for (int col = 0; col < grid.Cols(); ++col)
                typing.cells << grid.TextMatrix(row, col);
        }
        for (const TSlotInfo& slot : gaSlots) {
            std::vector<std::uint8_t> chosen{slot.CardId, slot.CardPorts};
            chosen.insert(chosen.end(), slot.PortDevice.begin(), slot.PortDevice.end());
            typing.cards.push_back(std::move(chosen));
        }
        return typing;
    }

    bool operator==(const Typing&) const = default;
};

struct TablesLeft {
    QPointer<const frmChild> sheet;
    std::vector<std::int16_t> tables;
    Typing typing;
};

std::vector<TablesLeft> tablesLeft;

// The tables the sheet's last save left, while it shows what that save was sent from.
std::optional<std::vector<std::int16_t>> tablesLeftBy(frmChild& sheet)
{
    const auto kept = std::ranges::find_if(tablesLeft, [&](const TablesLeft& left) { return left.sheet == &sheet; });
    if (kept == tablesLeft.end() || !(kept->typing == Typing::of(sheet)))
        return std::nullopt;
    return kept->tables;
}

// "MMC " and the title of the MMC's first item (its number when it has none).
QString lineOfSheet(std::int16_t mmc)
{
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcNo == mmc)
            return QStringLiteral("MMC ") + item.Text;
    }
    return QStringLiteral("MMC %1").arg(mmc);
}

} // namespace

bool SheetWaitsForSaving(const frmChild& sheet)
{
    return sheet.Modified() == -1 || (gbOnLine == -1 && sheet.Uploaded() == 0);
}

void KeepTablesLeft(frmChild& sheet, const std::vector<TableVerdict>& tables)
{
    std::erase_if(tablesLeft, [&](const TablesLeft& left) { return !left.sheet || left.sheet == &sheet; });
    if (!OnlySomeWent(tables))
        return;
    TablesLeft left{&sheet, {}, Typing::of(sheet)};
    for (const TableVerdict& table : tables) {
        if (DidNotGo(table))
            left.tables.push_back(table.msgId);
    }
    tablesLeft.push_back(std::move(left));
}

QStringList UnsavedSheets()
{
    QStringList names;
    for (frmChild* sheet : OpenSheetWindows()) {
        if (SheetWaitsForSaving(*sheet) && !tablesLeftBy(*sheet))
            names.push_back(lineOfSheet(sheet->MmcNumber()));
    }
    return names;
}

std::vector<std::int16_t> TablesLostWithSheets()
{
    std::vector<std::int16_t> lost;
    for (frmChild* sheet : OpenSheetWindows()) {
        const std::optional<std::vector<std::int16_t>> tables = tablesLeftBy(*sheet);
        if (SheetWaitsForSaving(*sheet) && tables)
            lost.insert(lost.end(), tables->begin(), tables->end());
    }
    return lost;
}
