// MMC 304, 314 and 433: flag rows of one group at a time. The group list holds the groups
// and the all choice, which shows every flag set without reading the table and saves the grid
// into every group. 304: which features (rows numbered from 101) a class of service may use by
// day and by night, two flag columns of 13 bytes. 314: which entries (rows 1-100) belong to a
// class group, one flag column of 13 bytes; both keep the groups 1-100 as port_no 0-99. 433:
// which trunk groups (rows 101-200) a trunk group overflows to, 25 bytes of 200 flags; the
// groups 101-200 are kept as port_no 100-199, the all choice writes port_no 100-299, and the
// flags of the last 100 rows stay hidden and are saved with the rest.

#include "grid/grid_model.h"
#include "sheets/common/flag_rows.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <vector>

namespace {

struct FlagColumn {
    int flagColumn;   // of gaRowFlags
    int gridColumn;
    int firstField;
};

struct GroupFlagSheet {
    int flagEntries;        // flags decoded per column; the rest of the bytes is not shown
    int firstRowNumber;     // column 0 of data row r shows r + firstRowNumber - 1
    std::vector<FlagColumn> columns;
    int flagBytes = 13;     // per column
    int firstKey = 0;       // port_no of the group at list index 0
    int keysOfAll = 100;    // the all choice writes port_no firstKey to firstKey + keysOfAll - 1
    int shownRows = 0;      // data rows beyond stay hidden; 0: every row shows
    MissingFlagRows missing = MissingFlagRows::Skip;
};

std::int16_t KeyOfGroup(const SheetCall& call, const GroupFlagSheet& sheet)
{
    return std::int16_t(call.group + sheet.firstKey);
}

void HideRowsBeyond(grid::GridModel& grid, const GroupFlagSheet& sheet)
{
    if (sheet.shownRows == 0)
        return;
    for (int row = grid.FixedRows() + sheet.shownRows; row < grid.Rows(); ++row)
        grid.setRowHidden(row, true);
}

// A sheet read whole: more data rows than its bytes hold would lose flags.
void CheckRowCount(const grid::GridModel& grid, const GroupFlagSheet& sheet)
{
    if (sheet.missing == MissingFlagRows::Read && grid.Rows() - grid.FixedRows() > sheet.flagBytes * kFlagsPerByte)
        throw db::Error(db::kErrOverflow, QStringLiteral("More flag rows than the record holds."));
}

void NumberTheRows(grid::GridModel& grid, const GroupFlagSheet& sheet)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, 0, QString::number(row + sheet.firstRowNumber - 1));
}

void ReadFlagsOfTheGroup(SheetCall& call, const GroupFlagSheet& sheet)
{
    if (call.AllChosen() || !FindRecord(call.table, PortCriteria(KeyOfGroup(call, sheet)))) {
        SetAllRowFlags();
        return;
    }
    for (const FlagColumn& column : sheet.columns)
        for (int byte = 0; byte < sheet.flagBytes; ++byte)
            UnpackFlagByte(column.flagColumn, byte, call.table.field(column.firstField + byte));
}

void FillGroupFlags(SheetCall& call, const GroupFlagSheet& sheet)
{
    ResetRowFlags(sheet.flagEntries);
    NumberTheRows(call.grid, sheet);
    ReadFlagsOfTheGroup(call, sheet);
    for (const FlagColumn& column : sheet.columns)
        ShowRowFlags(call, column.flagColumn, column.gridColumn);
    HideRowsBeyond(call.grid, sheet);
}

void SaveGroupFlags(SheetCall& call, const GroupFlagSheet& sheet)
{
    CheckRowCount(call.grid, sheet);
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const FlagColumn& column : sheet.columns)
        bytes.push_back(PackFlagRows(call.grid, column.gridColumn, sheet.flagBytes, sheet.missing));
    const SetFields flags = [&](db::Recordset& record) {
        for (std::size_t column = 0; column < bytes.size(); ++column)
            for (int byte = 0; byte < sheet.flagBytes; ++byte)
                record.setField(sheet.columns[column].firstField + byte, bytes[column][std::size_t(byte)]);
    };
    if (!call.AllChosen()) {
        DeleteByKeyAndAppend(call.table, call.mmc, {"port_no", 0, KeyOfGroup(call, sheet)},
                             [&](RecordAppender& add) { add.Append(flags); });
        return;
    }
    const int lastKey = sheet.firstKey + sheet.keysOfAll - 1;
    const auto everyGroup = [&](RecordAppender& add) {
        for (int key = sheet.firstKey; key <= lastKey; ++key)
            add.Append([&](db::Recordset& record) {
                record.setField(0, std::int16_t(key));
                flags(record);
            });
    };
    ClearAndAppend(call.table, call.mmc, everyGroup, {},
                   "port_no >= " + QString::number(sheet.firstKey) + " and port_no <= " + QString::number(lastKey));
}

using GroupFlagSheetRegistration = TableSheetRegistration<GroupFlagSheet, FillGroupFlags, SaveGroupFlags>;

const GroupFlagSheetRegistration mmc304(304, GroupFlagSheet{400, 101, {{0, 1, 1}, {1, 2, 14}}});
const GroupFlagSheetRegistration mmc314(314, GroupFlagSheet{100, 1, {{0, 1, 1}}});
const GroupFlagSheetRegistration mmc433(433, GroupFlagSheet{.flagEntries = 200, .firstRowNumber = 101,
                                                            .columns = {{0, 1, 1}}, .flagBytes = 25,
                                                            .firstKey = 100, .keysOfAll = 200, .shownRows = 100,
                                                            .missing = MissingFlagRows::Read});

}  // namespace
