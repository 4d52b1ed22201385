// MMC 825: the one record of table 825 as a list, one row per field, the value in column 2:
// six leading rows (mode, music, station, message, ring, delay), then six groups of a code, a
// station and a text. Codes show the text of code + offset (10 for the delay, 0 elsewhere),
// stations the station number of the chosen tenant, texts as stored (trimmed). The delay row
// is hidden below version 1.03 but filled and saved like the others.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <utility>

namespace {

constexpr int kValueCol = 2;
constexpr int kDelayRow = 6;
constexpr int kDelayFromVersion = 103;

enum class RowKind { Code, Station, Text };

struct RecordRow {
    RowKind kind;
    int field;
    int offset = 0;
    int defaultCode = 0;   // a code row's code for Null, 255 and an empty cell
};

// The leading rows 1-6.
const RecordRow kLeadingRows[] = {
    {RowKind::Code, 0, 0, 1},
    {RowKind::Code, 1},
    {RowKind::Station, 2},
    {RowKind::Text, 3},
    {RowKind::Code, 4},
    {RowKind::Code, 5, 10},
};
constexpr int kLeadingRowCount = 6;
constexpr int kLastGroupCodeRow = 22;
constexpr int kLastGroupStationRow = 23;

// The rows after the leading ones, in walking order: group codes from field 18 up by one,
// group stations from field 6 and texts from field 7 up by two; every row that is neither a
// group code nor a group station is a text row.
class RowWalk {
public:
    RecordRow Next(int row)
    {
        if (row <= kLeadingRowCount)
            return kLeadingRows[row - 1];
        const int inGroup = (row - kLeadingRowCount - 1) % 3;
        if (inGroup == 0 && row <= kLastGroupCodeRow)
            return {RowKind::Code, codeField_++};
        if (inGroup == 1 && row <= kLastGroupStationRow)
            return {RowKind::Station, std::exchange(stationField_, stationField_ + 2)};
        return {RowKind::Text, std::exchange(textField_, textField_ + 2)};
    }

private:
    int codeField_ = 18;
    int stationField_ = 6;
    int textField_ = 7;
};

QString ShownValue(SheetCall& call, const RecordRow& row, const db::Value* value)
{
    switch (row.kind) {
    case RowKind::Code:
        return call.CodeText((!value || IsUnsetCode(*value) ? row.defaultCode : int(value->toLong())) + row.offset);
    case RowKind::Station:
        return value ? StationOfPort(*value, call.tenant) : QString();
    case RowKind::Text:
        return value ? TrimmedText(*value) : QString();
    }
    return {};
}

void AlignLabelsLeft(grid::GridModel& grid)
{
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 1);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
}

void FillGroupedRecord(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    AlignLabelsLeft(grid);
    const bool stored = !call.table.eof();
    const RecordValues record = stored ? ValuesOf(call.table) : RecordValues{};
    RowWalk walk;
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const RecordRow shown = walk.Next(row);
        grid.setTextMatrix(row, kValueCol, ShownValue(call, shown, stored ? &FieldOf(record, shown.field) : nullptr));
    }
    // A grid laid out again keeps its hidden rows: the row is shown whenever the version has it.
    if (grid.Rows() > kDelayRow)
        grid.setRowHidden(kDelayRow, gnDbVersion < kDelayFromVersion);
}

// The text of port 2000 stores port 2000; the station lookup quotes the cell's text.
db::Value StoredValue(const RecordRow& row, const QString& text, std::int16_t tenant)
{
    switch (row.kind) {
    case RowKind::Code:
        return text.isEmpty() ? row.defaultCode : int(CodeOfText(text, row.offset));
    case RowKind::Station:
        return int(PortOfShownStation(text, tenant));
    case RowKind::Text:
        return text;
    }
    return {};
}

void SaveGroupedRecord(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) {
            RowWalk walk;
            const int rows = grid.Rows();
            for (int row = grid.FixedRows(); row < rows; ++row) {
                const RecordRow stored = walk.Next(row);
                record.setField(stored.field, StoredValue(stored, TrimmedCell(grid, row, kValueCol), call.tenant));
            }
        });
    });
}

const SheetCaseRegistration mmc825(825, FillGroupedRecord, SaveGroupedRecord);

}  // namespace
