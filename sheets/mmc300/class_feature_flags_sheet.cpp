// MMC 304: which features (rows numbered from 101) each class of service (the group list's
// classes 1-100, stored as 0-99) may use by day and by night: two flag columns of 13 bytes.
// The all choice shows every flag set without reading the table and saves the grid into every
// class.

#include "grid/grid_model.h"
#include "sheets/common/flag_rows.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <vector>

namespace {

constexpr int kFlagEntries = 400;
constexpr int kFlagBytes = 13;
constexpr int kFirstFeatureNumber = 100;   // data row r is feature r + 100
constexpr int kLastClass = 99;
constexpr int kDayColumn = 1;
constexpr int kNightColumn = 2;

struct FlagColumn {
    int flagColumn;   // of gaRowFlags
    int gridColumn;
    int firstField;
};

const FlagColumn kFlagColumns[] = {
    {0, kDayColumn, 1},
    {1, kNightColumn, 1 + kFlagBytes},
};

void NumberTheFeatures(grid::GridModel& grid)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, 0, QString::number(row + kFirstFeatureNumber));
}

void ReadFlagsOfTheClass(SheetCall& call)
{
    if (call.AllChosen() || !FindRecord(call.table, PortCriteria(call.group))) {
        SetAllRowFlags();
        return;
    }
    for (const FlagColumn& column : kFlagColumns)
        for (int byte = 0; byte < kFlagBytes; ++byte)
            UnpackFlagByte(column.flagColumn, byte, call.table.field(column.firstField + byte));
}

void FillClassFeatures(SheetCall& call)
{
    ResetRowFlags(kFlagEntries);
    NumberTheFeatures(call.grid);
    ReadFlagsOfTheClass(call);
    for (const FlagColumn& column : kFlagColumns)
        ShowRowFlags(call, column.flagColumn, column.gridColumn);
}

void SaveClassFeatures(SheetCall& call)
{
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const FlagColumn& column : kFlagColumns)
        bytes.push_back(PackFlagRows(call.grid, column.gridColumn, kFlagBytes, MissingFlagRows::Skip));
    const SetFields flags = [&](db::Recordset& record) {
        for (std::size_t column = 0; column < bytes.size(); ++column)
            for (int byte = 0; byte < kFlagBytes; ++byte)
                record.setField(kFlagColumns[column].firstField + byte, bytes[column][std::size_t(byte)]);
    };
    if (!call.AllChosen()) {
        DeleteByKeyAndAppend(call.table, call.mmc, {"port_no", 0, call.group},
                             [&](RecordAppender& add) { add.Append(flags); });
        return;
    }
    const auto everyClass = [&](RecordAppender& add) {
        for (int group = 0; group <= kLastClass; ++group)
            add.Append([&](db::Recordset& record) {
                record.setField(0, group);
                flags(record);
            });
    };
    ClearAndAppend(call.table, call.mmc, everyClass, {}, "port_no >= 0 and port_no <= " + QString::number(kLastClass));
}

const SheetCaseRegistration mmc304(304, FillClassFeatures, SaveClassFeatures);

}  // namespace
