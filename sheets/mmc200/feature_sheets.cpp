// MMC 210, 211, 212 and 214. 210 lists the tenant's feature items (rows laid out from the item
// definitions, each with its default code); 211 and 212 are station rows of station references,
// 212 with a group name; 214 is one record per tenant of six stations, one per row, the tenant
// index in field 6.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"
#include "sheets/common/tenant_record.h"

namespace {

// MMC 210: column 0 the item number, column 2 its default code, column 3 the value. Rows are
// walked from 1 whatever the fixed rows.
constexpr int kFirstItemRow = 1;
constexpr int kDefaultCodeColumn = 2;
constexpr int kItemValueColumn = 3;
constexpr int kItemValueField = 2;

std::int16_t ItemOfRow(const grid::GridModel& grid, int row)
{
    return vb::CInt(CellNumber(grid, row, 0));
}

QString ItemCriteria(std::int16_t tenant, std::int16_t item)
{
    return TenantCriteria(tenant) + " and item_no=" + QString::number(item);
}

void FillFeatureItems(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder items(call.table, {0, 1});
    for (int row = kFirstItemRow; row < grid.Rows(); ++row) {
        const RecordValues* item = items.Find({double(call.tenant), double(ItemOfRow(grid, row))});
        const db::Value value = item ? FieldOf(*item, kItemValueField) : db::Value();
        const int code = IsUnsetCode(value) ? vb::CInt(CellNumber(grid, row, kDefaultCodeColumn))
                                            : vb::CInt(value.toDouble());
        grid.setTextMatrix(row, kItemValueColumn, call.CodeText(code));
    }
}

// An empty cell, or a text not in the list, stores 255: the item's default.
void SaveFeatureItems(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = kFirstItemRow; row < grid.Rows(); ++row) {
        const std::int16_t item = ItemOfRow(grid, row);
        UpsertRecord(call.table, ItemCriteria(call.tenant, item), {{0, call.tenant}, {1, item}},
                     [&](db::Recordset& record) {
                         record.setField(kItemValueField, CodeOfText(TrimmedCell(grid, row, kItemValueColumn), 0));
                     });
    }
}

// MMC 211: six stations in columns 2-7, fields 1-6.
StationRecords Monitors()
{
    FieldColumns columns;
    for (int col = 2; col <= 7; ++col)
        columns.push_back({.column = col, .field = col - 1, .kind = CellKind::Station});
    return OneRecordPerPort(std::move(columns));
}

// MMC 212: the group name in column 2 (field 7), then a station per column from column 3
// (fields 1 onward) to the last column.
StationRecords Groups(const grid::GridModel& grid)
{
    FieldColumns columns = {{.column = 2, .field = 7, .kind = CellKind::Text}};
    for (int col = 3; col < grid.Cols(); ++col)
        columns.push_back({.column = col, .field = col - 2, .kind = CellKind::Station});
    return OneRecordPerPort(std::move(columns));
}

// MMC 214: row r is field r - 1; column 0 numbers the rows.
constexpr int kTenantFieldOf214 = 6;

TenantRecord AlarmStations(const grid::GridModel& grid)
{
    return VerticalRecord(kTenantFieldOf214, grid.FixedRows(), grid.Rows() - 1, [](int row) {
        return FieldColumn{.column = 1, .field = row - 1, .kind = CellKind::Station};
    });
}

void FillAlarmStations(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, 0, QString::number(row));
    FillTenantRecord(call, AlarmStations(grid));
}

void SaveAlarmStations(SheetCall& call)
{
    SaveTenantRecord(call, AlarmStations(call.grid));
}

const SheetCaseRegistration mmc210(210, FillFeatureItems, SaveFeatureItems);
const StationSheetRegistration mmc211(211, Monitors());
const StationSheetRegistration mmc212(212, Groups);
const SheetCaseRegistration mmc214(214, FillAlarmStations, SaveAlarmStations);

}  // namespace
