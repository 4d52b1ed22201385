// MMC 811, 812 and 816: sheets kept whole in one record, which every save replaces. 811 is an
// order to the system: its cell always opens on code 0 and the save stores the code chosen.
// 812 is the system's country (code 1 when none is stored). 816 is a block of level pairs
// behind a master switch, the sheet's selector ("No" / "Yes"): row r packs its two levels into
// field r, the first in the high four bits.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <optional>

namespace {

// MMC 811 and 812: the one cell and its field.
constexpr int kCodeRow = 1;
constexpr int kCodeCol = 0;
constexpr int kCodeField = 0;
constexpr int kNoCommand = 0;
constexpr int kDefaultCountry = 1;

void FillCommand(SheetCall& call)
{
    call.grid.setTextMatrix(kCodeRow, kCodeCol, call.CodeText(kNoCommand));
}

void FillCountry(SheetCall& call)
{
    const db::Value stored = call.table.eof() ? db::Value() : call.table.field(kCodeField);
    const int code = IsUnsetCode(stored) ? kDefaultCountry : int(stored.toLong());
    call.grid.setTextMatrix(kCodeRow, kCodeCol, call.CodeText(code));
}

// The table named by the MMC holds the chosen code alone; a text not in the list stores 255.
void SaveSingleCode(SheetCall& call)
{
    const std::int16_t code = CodeOfText(TrimmedCell(call.grid, kCodeRow, kCodeCol), 0);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) { record.setField(kCodeField, code); });
    });
}

const SheetCaseRegistration mmc811(811, FillCommand, SaveSingleCode);
const SheetCaseRegistration mmc812(812, FillCountry, SaveSingleCode);

// MMC 816: column 0 the group (3, 4, 5: five rows each), column 1 the position in the group,
// columns 2 and 3 the two levels (codes 0-15 of one list).
constexpr int kGroupCol = 0;
constexpr int kPositionCol = 1;
constexpr int kHighCol = 2;
constexpr int kLowCol = 3;
constexpr int kSwitchField = 0;
constexpr int kFirstGroup = 3;
constexpr int kRowsPerGroup = 5;
constexpr int kLowDefaultOffset = 20;
constexpr int kHiddenRows[] = {4, 5, 10};
constexpr int kHighestLevel = 15;
// The master switch's entries of the selector, texts of the sheet.
constexpr std::int16_t kTextSwitchOff = 310;
constexpr std::int16_t kTextSwitchOn = 311;

bool SwitchedOn(const std::optional<RecordValues>& record)
{
    if (!record)
        return true;
    const db::Value& value = FieldOf(*record, kSwitchField);
    return !IsUnsetCode(value) && value.toLong() != 0;
}

void ShowLevels(SheetCall& call, const std::optional<RecordValues>& record, int row)
{
    grid::GridModel& grid = call.grid;
    const db::Value value = record ? FieldOf(*record, row) : db::Value();
    if (IsUnsetCode(value)) {
        grid.setTextMatrix(row, kHighCol, call.DefaultText(row));
        grid.setTextMatrix(row, kLowCol, call.DefaultText(row + kLowDefaultOffset));
        return;
    }
    const int levels = int(value.toLong());
    grid.setTextMatrix(row, kHighCol, call.CodeText((levels & 0xF0) / 16));
    grid.setTextMatrix(row, kLowCol, call.CodeText(levels & 0x0F));
}

void FillLevels(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const std::optional<RecordValues> record =
        call.table.eof() ? std::nullopt : std::optional<RecordValues>(ValuesOf(call.table));
    call.groupList.setText(SheetText(call.mmc, SwitchedOn(record) ? kTextSwitchOn : kTextSwitchOff));
    int group = kFirstGroup;
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        grid.setTextMatrix(row, kGroupCol, QString::number(group));
        grid.setTextMatrix(row, kPositionCol, QString::number((row - 1) % kRowsPerGroup));
        ShowLevels(call, record, row);
        if (row % kRowsPerGroup == 0)
            ++group;
    }
    grid.setRowHeightMin(0);
    for (const int row : kHiddenRows) {
        if (row < rows)
            grid.setRowHeight(row, 0);
    }
}

// A hidden row, and a row whose level is not in the list, stores 255: no levels.
int StoredLevels(const grid::GridModel& grid, int row)
{
    if (grid.RowHeight(row) == 0)
        return kUnsetCode;
    const int high = CodeOfText(TrimmedCell(grid, row, kHighCol), 0);
    const int low = CodeOfText(TrimmedCell(grid, row, kLowCol), 0);
    if (high < 0 || high > kHighestLevel || low < 0 || low > kHighestLevel)
        return kUnsetCode;
    return 16 * high + low;
}

void SaveLevels(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const bool on = call.groupList.Text().trimmed() == SheetText(call.mmc, kTextSwitchOn);
    const int rows = grid.Rows();
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) {
            record.setField(kSwitchField, on ? 1 : 0);
            for (int row = grid.FixedRows(); row < rows; ++row)
                record.setField(row, StoredLevels(grid, row));
        });
    });
}

const SheetCaseRegistration mmc816(816, FillLevels, SaveLevels);

}  // namespace
