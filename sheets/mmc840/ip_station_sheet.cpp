// MMC 840: the IP stations of the tenant, one row per station port of the sheet's device types,
// one record per port in table 840. Each column is one item; a port without a record shows the
// default of every column and the save adds its record.

#include "grid/grid_model.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"
#include "sheets/mmc840/port_records.h"

namespace {

constexpr std::int16_t kMmc = 840;
constexpr int kPortField = 0;

ItemOptions Option(int offset)
{
    return {.offset = offset, .store = CodeStore::LastDigit};
}

// Item `row` is the grid column here.
const ItemRows kColumns = {
    {2, ItemKind::Ip, 1},
    {3, ItemKind::MacColons, 5},
    {4, ItemKind::Text, 11, {.width = 16, .textUnset = TextUnset::BlankKeepsDefault}},
    {5, ItemKind::Text, 12, {.width = 8, .textUnset = TextUnset::BlankKeepsDefault}},
    {6, ItemKind::VersionBytes, 23},
    {7, ItemKind::Code, 14, Option(10)},
    {8, ItemKind::Code, 15, Option(20)},
    {9, ItemKind::Code, 16, Option(30)},
    {10, ItemKind::Code, 17, Option(30)},
    {11, ItemKind::FlagBits, 18},
    {12, ItemKind::TwoByte, 19},
    {13, ItemKind::TwoByte, 21},
    {14, ItemKind::Code, 13, Option(0)},
    // A text not in the list stores 155 here: the id less the offset, not its last digit.
    {15, ItemKind::Code, 25, {.offset = 100}},
    {16, ItemKind::Code, 26, Option(40)},
    {17, ItemKind::Code, 27, Option(50)},
    {18, ItemKind::Code, 28, Option(60)},
    {19, ItemKind::Code, 29, Option(70)},
    {20, ItemKind::Ip, 30},
    {21, ItemKind::Code, 34, Option(80)},
    {22, ItemKind::Code, 35, Option(90)},
};

void ShowDefaults(SheetCall& call, int row)
{
    for (int col = call.grid.FixedCols(); col < call.grid.Cols(); ++col)
        call.grid.setTextMatrix(row, col, call.DefaultText(col));
}

void ShowRecord(SheetCall& call, int row)
{
    for (const ItemRow& column : kColumns) {
        if (column.row < call.grid.Cols())
            call.grid.setTextMatrix(row, column.row,
                                    ItemText(call, call.table, column, call.grid.TextMatrix(row, column.row)));
    }
}

void Fill(SheetCall& call)
{
    FillStationRows(kMmc, call.tenant);
    PortRecords records(call.table);
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        ShowDefaults(call, row);
        if (records.MoveTo(PortOfRow(grid, row)))
            ShowRecord(call, row);
    }
}

void Save(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{kPortField, port}}, [&](db::Recordset& record) {
            for (const ItemRow& column : kColumns) {
                if (column.row < grid.Cols())
                    StoreItem(record, column, TrimmedCell(grid, row, column.row));
            }
        });
    }
}

const SheetCaseRegistration mmc840(kMmc, Fill, Save);

}  // namespace
