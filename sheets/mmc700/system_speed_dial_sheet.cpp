// MMC 705: the system's speed-dial list. Its length is not kept with the list: the system's
// record of table 606 (port_no 9999) gives it in blocks of ten entries. Without that record the
// list cannot be shown or saved, which the fill tells the user. The save rewrites the whole table,
// every row of the list included.

#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "sheetdef/sheet_host.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <algorithm>

namespace {

// list size, spd_no, station port, digits, name.
constexpr int kListSizeField = 0;
constexpr int kNumberField = 1;
constexpr int kPortField = 2;
constexpr int kDigitsField = 3;
constexpr int kNameField = 4;
constexpr int kNameColumn = 1;
constexpr int kStationColumn = 2;
constexpr int kDigitsColumn = 3;
constexpr std::uint8_t kNameBytes = 11;
constexpr std::uint8_t kDigitsBytes = 24;

constexpr int kBlocksField = 1;       // of the 606 record
constexpr int kEntriesUnset = 200;
constexpr int kMostBlocks = 250;      // what the MMC 606 sheet lets the system have
constexpr int kEntriesPerBlock = 10;

constexpr std::int16_t kTextNoListSize = 2342;
constexpr std::int16_t kTextSetListSize = 2343;
constexpr std::int16_t kTextSpeedDialTitle = 2344;

// The entries of the list; a count of blocks out of the system's range (a damaged file) is
// bounded before it sizes the grid.
int EntriesOf(const db::Value& blocks)
{
    if (blocks.isNull())
        return kEntriesUnset;
    const long count = blocks.toLong();
    if (count == kUnsetCode || count == kEmptyPort)
        return kEntriesUnset;
    return int(std::clamp(count, 0L, long(kMostBlocks))) * kEntriesPerBlock;
}

int FirstNumber()
{
    return gbSystemOption25 == -1 ? 50 : 500;
}

void ReportNoListSize(SheetHost& host)
{
    host.grdForm().setRows(host.grdForm().FixedRows());
    if (host.Kind() == SheetHostKind::PrintToFile) {
        host.setNoData(true);
        return;
    }
    dialogs::msgBox(LoadTitleString(kTextNoListSize) + "\n\r" + LoadTitleString(kTextSetListSize),
                    dialogs::OKOnly | dialogs::Information, LoadTitleString(kTextSpeedDialTitle));
    host.tbrChild().setButtonEnabled(HostToolbar::kSaveButton, false);
}

void FillSpeedDials(SheetCall& call)
{
    gsSql = QStringLiteral("SELECT * FROM 606 WHERE port_no = 9999");
    const auto system = gdbWork->openRecordset(gsSql);
    grid::GridModel& grid = call.grid;
    if (system->eof()) {
        ReportNoListSize(*gobjSheetHost);
        return;
    }
    grid.setRows(grid.FixedRows() + EntriesOf(system->field(kBlocksField)));
    system->close();

    const RecordFinder entries(call.table, {kNumberField});
    const PortStations stations(call.tenant);
    const int firstNumber = FirstNumber();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int number = firstNumber + row - grid.FixedRows();
        grid.setTextMatrix(row, 0, QString::number(number));
        const RecordValues* entry = entries.Find({double(number)});
        grid.setTextMatrix(row, kNameColumn, entry ? TrimmedText(FieldOf(*entry, kNameField)) : QString());
        grid.setTextMatrix(row, kStationColumn, entry ? stations.Of(FieldOf(*entry, kPortField)) : QString());
        grid.setTextMatrix(row, kDigitsColumn, entry ? TrimmedText(FieldOf(*entry, kDigitsField)) : QString());
    }
}

// The texts are cut to what the system keeps of them.
void SaveSpeedDials(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const int listSize = grid.Rows() - 1;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            add.Append([&](db::Recordset& record) {
                record.setField(kListSizeField, listSize);
                record.setField(kNumberField, CellNumber(grid, row, 0));
                record.setField(kPortField, PortOfStation(TrimmedCell(grid, row, kStationColumn), call.tenant));
                record.setField(kDigitsField, TruncateToBytes(TrimmedCell(grid, row, kDigitsColumn), kDigitsBytes));
                record.setField(kNameField, TruncateToBytes(TrimmedCell(grid, row, kNameColumn), kNameBytes));
            });
        }
    };
    ClearAndAppend(call.table, call.mmc, appendRows);
}

const SheetCaseRegistration mmc705(705, FillSpeedDials, SaveSpeedDials);

}  // namespace
