// MMC 304 and 314: flag rows of one group at a time. The group list holds the groups 1-100
// (stored as port_no 0-99) and the all choice, which shows every flag set without reading the
// table and saves the grid into every group. 304: which features (rows numbered from 101) a
// class of service may use by day and by night, two flag columns of 13 bytes. 314: which
// entries (rows 1-100) belong to a class group, one flag column of 13 bytes.

#include "grid/grid_model.h"
#include "sheets/common/flag_rows.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <vector>

namespace {

constexpr int kFlagBytes = 13;
constexpr int kLastGroup = 99;

struct FlagColumn {
    int flagColumn;   // of gaRowFlags
    int gridColumn;
    int firstField;
};

struct GroupFlagSheet {
    int flagEntries;        // flags decoded per column; the rest of the bytes is not shown
    int firstRowNumber;     // column 0 of data row r shows r + firstRowNumber - 1
    std::vector<FlagColumn> columns;
};

void NumberTheRows(grid::GridModel& grid, const GroupFlagSheet& sheet)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, 0, QString::number(row + sheet.firstRowNumber - 1));
}

void ReadFlagsOfTheGroup(SheetCall& call, const GroupFlagSheet& sheet)
{
    if (call.AllChosen() || !FindRecord(call.table, PortCriteria(call.group))) {
        SetAllRowFlags();
        return;
    }
    for (const FlagColumn& column : sheet.columns)
        for (int byte = 0; byte < kFlagBytes; ++byte)
            UnpackFlagByte(column.flagColumn, byte, call.table.field(column.firstField + byte));
}

void FillGroupFlags(SheetCall& call, const GroupFlagSheet& sheet)
{
    ResetRowFlags(sheet.flagEntries);
    NumberTheRows(call.grid, sheet);
    ReadFlagsOfTheGroup(call, sheet);
    for (const FlagColumn& column : sheet.columns)
        ShowRowFlags(call, column.flagColumn, column.gridColumn);
}

void SaveGroupFlags(SheetCall& call, const GroupFlagSheet& sheet)
{
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const FlagColumn& column : sheet.columns)
        bytes.push_back(PackFlagRows(call.grid, column.gridColumn, kFlagBytes, MissingFlagRows::Skip));
    const SetFields flags = [&](db::Recordset& record) {
        for (std::size_t column = 0; column < bytes.size(); ++column)
            for (int byte = 0; byte < kFlagBytes; ++byte)
                record.setField(sheet.columns[column].firstField + byte, bytes[column][std::size_t(byte)]);
    };
    if (!call.AllChosen()) {
        DeleteByKeyAndAppend(call.table, call.mmc, {"port_no", 0, call.group},
                             [&](RecordAppender& add) { add.Append(flags); });
        return;
    }
    const auto everyGroup = [&](RecordAppender& add) {
        for (int group = 0; group <= kLastGroup; ++group)
            add.Append([&](db::Recordset& record) {
                record.setField(0, group);
                flags(record);
            });
    };
    ClearAndAppend(call.table, call.mmc, everyGroup, {}, "port_no >= 0 and port_no <= " + QString::number(kLastGroup));
}

using GroupFlagSheetRegistration = TableSheetRegistration<GroupFlagSheet, FillGroupFlags, SaveGroupFlags>;

const GroupFlagSheetRegistration mmc304(304, GroupFlagSheet{400, 101, {{0, 1, 1}, {1, 2, 1 + kFlagBytes}}});
const GroupFlagSheetRegistration mmc314(314, GroupFlagSheet{100, 1, {{0, 1, 1}}});

}  // namespace
