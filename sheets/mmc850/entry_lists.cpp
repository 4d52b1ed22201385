// MMC 851 and 856: display lists read in entry order. 851 keeps one grid row per record and
// hides the rows of unused entries; 856 shows only the used entries, each with the station of
// its port (or "TELLAR" for the ports above the station range) and its states. Neither has a
// save.

#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

namespace {

// Fills two display-only grids from tables read through OpenInEntryOrder, each in a single forward
// pass. FillSystemEntries sizes its grid from the record count and hides unused rows, while
// FillPortStates starts from the fixed rows and adds one for each used entry. PortText and
// StateText turn the stored numbers of the second list into cell text.
constexpr int kLastStationPort = 1159;
constexpr int kStateUnknown = 111;
constexpr std::int16_t kTextStateNotSet = 9231;
constexpr std::int16_t kTextStateUnknown = 9183;

// Shared by the fills and the read-ahead registration, so both use the same query text.
QString InEntryOrder(std::int16_t mmc)
{
    return "SELECT * FROM " + QString::number(mmc) + " ORDER BY entry_no";
}

std::unique_ptr<db::Recordset> OpenInEntryOrder(std::int16_t mmc)
{
    gsSql = InEntryOrder(mmc);
    return gdbWork->openRecordset(gsSql);
}

// Entries are stored from 0 and shown from 1: 0 gives "1".
QString EntryText(const db::Value& entry)
{
    return QString::number(entry.toLong() + 1);
}

// ---- MMC 851 ----------------------------------------------------------------------------------

void FillSystemEntries(SheetCall& call)
{
    const auto entries = OpenInEntryOrder(call.mmc);
    const int count = CountRecords(*entries);
    // An empty table leaves the grid as it was.
    if (count == 0)
        return;
    grid::GridModel& grid = call.grid;
    grid.setRows(count + 1);
    for (int row = 1; row < grid.Rows(); ++row, entries->moveNext()) {
        const db::Value entry = entries->field(0);
        // The row is hidden and not left out, so row n still belongs to the n-th record.
        if (IsUnsetCode(entry)) {
            HideRow(grid, row);
            continue;
        }
        grid.setTextMatrix(row, 0, EntryText(entry));
        for (int col = 1; col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, TrimmedText(entries->field(col)).isEmpty() ? QString() : entries->field(col).toText());
    }
}

// ---- MMC 856 ----------------------------------------------------------------------------------

QString PortText(const db::Value& port, std::int16_t tenant)
{
    if (IsEmptyPort(port))
        return {};
    // Port 1159 is still looked up as a station; 1160 gives the fixed text.
    if (port.toLong() > kLastStationPort)
        return QStringLiteral("TELLAR");
    return StationOfPort(port, tenant);
}

// Two values have texts of their own, unset and 111; other states appear as the stored number.
QString StateText(const db::Value& state)
{
    if (IsUnsetCode(state))
        return LoadTitleString(kTextStateNotSet);
    if (state.toLong() == kStateUnknown)
        return LoadTitleString(kTextStateUnknown);
    return state.toText();
}

void FillPortStates(SheetCall& call)
{
    const auto entries = OpenInEntryOrder(call.mmc);
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    const int count = CountRecords(*entries);
    for (int visited = 0; visited < count; ++visited, entries->moveNext()) {
        // In this table the entry is field 1 and the port field 0, the reverse of the grid's first
        // two columns.
        const db::Value entry = entries->field(1);
        if (IsUnsetCode(entry))
            continue;
        const int row = AddRowAtBottom(grid);
        grid.setTextMatrix(row, 0, EntryText(entry));
        grid.setTextMatrix(row, 1, PortText(entries->field(0), call.tenant));
        // From here on column and field numbers agree again; with one fixed column the states
        // begin at column 2.
        for (int col = grid.FixedCols() + 1; col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, StateText(entries->field(col)));
    }
}

// The null save marks both sheets as display only.
const SheetCaseRegistration mmc851(851, FillSystemEntries, nullptr);
const SheetCaseRegistration mmc856(856, FillPortStates, nullptr);
const ReadAheadRegistration entryOrderSelections([] { return QStringList{InEntryOrder(851), InEntryOrder(856)}; });

}  // namespace
