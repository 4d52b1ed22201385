/*
 * Keeps, per sheet window, the tables that a partly sent save left, together with the typing it
 * was sent from. KeepTablesLeft writes the record after a save; UnsavedSheets and
 * TablesLostWithSheets read it and divide the waiting sheets between them, so a sheet is named
 * whole or by its tables, not both. A record counts only while its typing matches the sheet, which
 * is checked at every reading.
 */
#include "sheetwin/unsent_changes.h"

#include "grid/grid_model.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/sheet_reading.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

struct TablesLeft {
    // Turns null when the window is destroyed, so a later window at the same address does not
    // inherit the record.
    QPointer<const frmChild> sheet;
    std::vector<std::int16_t> tables;
    SheetTyping typing;
};

std::vector<TablesLeft> tablesLeft;

// The tables the sheet's last save left, while it shows what that save was sent from.
std::optional<std::vector<std::int16_t>> tablesLeftBy(frmChild& sheet)
{
    const auto kept = std::ranges::find_if(tablesLeft, [&](const TablesLeft& left) { return left.sheet == &sheet; });
    if (kept == tablesLeft.end() || !kept->typing.shownBy(sheet))
        return std::nullopt;
    return kept->tables;
}

QStringList cellsOf(frmChild& sheet)
{
    QStringList cells;
    const grid::GridModel& grid = sheet.grdForm();
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col)
            cells << grid.TextMatrix(row, col);
    }
    return cells;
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

// Reads only the cells; the member initializers copy the globals at this moment, so a snapshot
// built after the save would hold what the save left.
SheetTyping::SheetTyping(frmChild& sheet)
    : cells_(cellsOf(sheet))
{
}

void SheetTyping::settleAfter(SaveOutcome outcome) const
{
    if (outcome == SaveOutcome::Saved)
        return;
    // Outcomes other than Failed keep the slot table as it now stands and take back only the two
    // values below.
    if (outcome == SaveOutcome::Failed)
        gaSlots = slots_;
    gnWbsType = wbsType_;
    gbResetRequired = resetRequired_;
}

// The WBS type and the reset request do not count here.
bool SheetTyping::shownBy(frmChild& sheet) const
{
    const auto sameChoice = [](const TSlotInfo& typed, const TSlotInfo& shown) {
        return typed.CardId == shown.CardId && typed.CardPorts == shown.CardPorts && typed.PortDevice == shown.PortDevice;
    };
    return cells_ == cellsOf(sheet) && std::ranges::equal(slots_, gaSlots, sameChoice);
}

void KeepTablesLeft(frmChild& sheet, const SheetTyping& typed, const std::vector<TableVerdict>& tables)
{
    const Reached reached = ReachedOf(tables);
    if (reached == Reached::None)
        return;
    // An earlier record goes even when everything went this time; records of destroyed windows go
    // with it.
    std::erase_if(tablesLeft, [&](const TablesLeft& left) { return !left.sheet || left.sheet == &sheet; });
    if (reached != Reached::Some)
        return;
    TablesLeft left{&sheet, {}, typed};
    for (const TableVerdict& table : tables) {
        if (!Went(table))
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
    // Two sheets that left the same table both add its id.
    std::vector<std::int16_t> lost;
    for (frmChild* sheet : OpenSheetWindows()) {
        const std::optional<std::vector<std::int16_t>> tables = tablesLeftBy(*sheet);
        if (SheetWaitsForSaving(*sheet) && tables)
            lost.insert(lost.end(), tables->begin(), tables->end());
    }
    return lost;
}
