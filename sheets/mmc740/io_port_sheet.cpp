// MMC 804: the I/O ports, one row and one record per port (ioport = row - 1). Column 1 is the
// port's use, columns 2-5 and 7 serial settings from the same code list, each column's codes
// starting at its own offset; columns 6 and 8 are numbers. Every position has a default text
// of its own (id column x 10 + row), shown for an unset setting and stored for an empty cell.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <map>
#include <optional>

namespace {

constexpr int kPortCol = 0;
constexpr int kUseCol = 1;
constexpr int kTimeCol = 8;   // a 16-bit number: 255 is a time like any other
constexpr int kPortField = 0;
constexpr int kSmdrTime = 300;

// The first code of each list column; the other columns hold numbers.
const std::map<int, int> kListOffsets = {{1, 0}, {2, 40}, {3, 43}, {4, 55}, {5, 59}, {7, 70}};

std::optional<int> ListOffset(int col)
{
    const auto found = kListOffsets.find(col);
    return found == kListOffsets.end() ? std::nullopt : std::optional<int>(found->second);
}

int DefaultId(int row, int col)
{
    return col * 10 + row;
}

bool IsUnsetSetting(const db::Value& value, int col)
{
    return col == kTimeCol ? IsEmptyPort(value) : IsUnsetCode(value);
}

QString ShownSetting(SheetCall& call, const RecordValues* record, int row, int col)
{
    if (!record)
        return call.DefaultText(DefaultId(row, col));
    const db::Value& value = FieldOf(*record, col);
    if (IsUnsetSetting(value, col))
        return call.DefaultText(DefaultId(row, col));
    if (const std::optional<int> offset = ListOffset(col))
        return call.CodeText(int(value.toLong()) + *offset);
    return value.toText();
}

void FillIoPorts(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    const RecordFinder records(call.table, {kPortField});
    const int rows = grid.Rows();
    const int cols = grid.Cols();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        grid.setTextMatrix(row, kPortCol, QString::number(row));
        const RecordValues* record = records.Find({double(row - 1)});
        for (int col = grid.FixedCols(); col < cols; ++col)
            grid.setTextMatrix(row, col, ShownSetting(call, record, row, col));
    }
}

// An empty list cell stores the code of its default text, as the text chosen would; an empty
// number cell the default's number.
db::Value StoredDefault(int row, int col)
{
    const QString text = GetItemText(*grsSaveItemDefault, std::int16_t(DefaultId(row, col)));
    if (const std::optional<int> offset = ListOffset(col))
        return CodeOfText(text, *offset);
    return text;
}

db::Value StoredSetting(const grid::GridModel& grid, int row, int col)
{
    const QString text = TrimmedCell(grid, row, col);
    if (text.isEmpty()) {
        if (col == kTimeCol && TrimmedCell(grid, row, kUseCol) == QLatin1String("SMDR"))
            return kSmdrTime;
        return StoredDefault(row, col);
    }
    if (const std::optional<int> offset = ListOffset(col))
        return CodeOfText(text, *offset);
    return CellNumber(grid, row, col);
}

void SaveIoPorts(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const int rows = grid.Rows();
    const int cols = grid.Cols();
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < rows; ++row) {
            records.Append([&](db::Recordset& record) {
                record.setField(kPortField, row - 1);
                for (int col = grid.FixedCols(); col < cols; ++col)
                    record.setField(col, StoredSetting(grid, row, col));
            });
        }
    });
}

const SheetCaseRegistration mmc804(804, FillIoPorts, SaveIoPorts);

}  // namespace
