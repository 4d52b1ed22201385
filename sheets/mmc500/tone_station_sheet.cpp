// MMC 514: the station that gives each tone of a tenant (data row r is tone r - 1), one record
// per tenant and tone. A tone without a station shows the text of the special destination
// (port 2000), and an emptied cell stores that port too. The save replaces the tenant's
// records of the tones the sheet shows. Country 13 has no fourth tone: its row is hidden.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kStationColumn = 1;
constexpr int kCountryWithoutFourthTone = 13;
constexpr int kFourthToneRow = 4;

const FieldColumns kToneStation = {
    {.column = kStationColumn, .field = 2, .kind = CellKind::ShownStation,
     .unset = ShownText::Title(kTextSpecialDestination), .emptyStores = kSpecialDestinationPort},
};

void FillToneStations(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
    const RecordFinder tones(call.table, {0, 1});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        ShowColumns(call, row, tones.Find({double(call.tenant), double(row - 1)}), kToneStation);
    if (gnCountry == kCountryWithoutFourthTone) {
        grid.setRowHeightMin(0);
        grid.setRowHeight(kFourthToneRow, 0);
    }
}

void SaveToneStations(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const QString shown = QStringLiteral(" WHERE tenant_no =%1 and tone_no < %2").arg(call.tenant).arg(grid.Rows() - 1);
    gsSql = "SELECT * FROM 514" + shown;
    const auto shownRecords = gdbWork->openRecordset(gsSql);
    ClearKey(*shownRecords, "DELETE * FROM 514" + shown);
    RecordAppender add(call.table, {{0, call.tenant}});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        add.Append([&](db::Recordset& record) {
            record.setField(1, row - 1);
            StoreColumns(call, row, record, kToneStation);
        });
    }
}

const SheetCaseRegistration mmc514(514, FillToneStations, SaveToneStations);

}  // namespace
