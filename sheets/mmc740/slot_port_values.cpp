// MMC 803: a number per port of one slot, for the ports that carry a device in the port table
// 8061. The tenant selector chooses the cabinet and the group selector the slot; the number is
// stored from 0 and shown from 1. Records of ports the sheet does not list stay as they are.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/first_names.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <map>

namespace {

constexpr int kPositionCol = 0;
constexpr int kDeviceCol = 1;
constexpr int kNumberCol = 2;

// Table 803 and the port table by position.
constexpr int kNumberField = 3;
constexpr int kPortDeviceField = 1;
constexpr int kPortPositionField = 4;


QString SlotPortCriteria(const SheetCall& call, const QString& position)
{
    return "cabinet_no = " + QString::number(call.tenant) + " and slot_no = " + QString::number(call.group)
           + " and port_no = " + position;
}

QString ShownNumber(const RecordValues* record)
{
    if (!record || IsUnsetCode(FieldOf(*record, kNumberField)))
        return QStringLiteral("1");
    return QString::number(FieldOf(*record, kNumberField).toLong() + 1);
}

QString PortsOfSlot(std::int16_t cabinet, std::int16_t slot)
{
    return "SELECT * FROM 8061 WHERE cabinet = " + QString::number(cabinet) + " and slot = " + QString::number(slot) +
           " ORDER BY port_no";
}

void FillSlotPortValues(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const std::map<long long, QString> names = FirstNamesById(QStringLiteral("device_define"), DeviceName);
    const RecordFinder stored(call.table, {0, 1, 2});
    gsSql = PortsOfSlot(call.tenant, call.group);
    const auto ports = gdbWork->openRecordset(gsSql);
    grid.setRows(grid.FixedRows());
    for (; !ports->eof(); ports->moveNext()) {
        const db::Value device = ports->field(kPortDeviceField);
        if (IsUnsetCode(device))
            continue;
        const db::Value position = ports->field(kPortPositionField);
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, kPositionCol, position.textOr());
        const auto name = names.find(device.toLong());
        grid.setTextMatrix(row, kDeviceCol, name == names.end() ? QString() : name->second);
        const RecordValues* record =
            position.isNull() ? nullptr : stored.Find({double(call.tenant), double(call.group), position.toDouble()});
        grid.setTextMatrix(row, kNumberCol, ShownNumber(record));
    }
}

// Row upsert by cabinet, slot and position; an empty cell stores 0, as "1" does.
void SaveSlotPortValues(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const double position = CellNumber(grid, row, kPositionCol);
        const bool empty = TrimmedCell(grid, row, kNumberCol).isEmpty();
        const double number = empty ? 0 : CellNumber(grid, row, kNumberCol) - 1;
        UpsertRecord(call.table, SlotPortCriteria(call, QString::number(position)),
                     {{0, call.tenant}, {1, call.group}, {2, position}},
                     [&](db::Recordset& record) { record.setField(kNumberField, number); });
    }
}

const SheetCaseRegistration mmc803(803, FillSlotPortValues, SaveSlotPortValues);
const ReadAheadRegistration mmc803Selections([] { return QStringList{PortsOfSlot(0, 0)}; });   // it opens at the first slot

}  // namespace
