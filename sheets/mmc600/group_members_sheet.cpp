// MMC 615: the groups, one grid column each (column c is group c - 1): row 1 the group's mode,
// rows 30-269 its 240 member places. A group is stored in up to eight records (seq_no 0-7):
// record s holds the places of rows 30 + 32s onward in fields 4-35, record 7 only 16 of them
// in fields 4-19. Every record carries the mode and the count of filled places (field 3).
// Rows 2-29 stand between the mode and the members and are kept hidden.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

#include <algorithm>

namespace {

constexpr int kModeRow = 1;
constexpr int kFirstHiddenRow = 2;
constexpr int kFirstMemberRow = 30;
constexpr int kPlaces = 240;
constexpr int kLastPart = 7;
constexpr int kPlacesPerPart = 32;
constexpr int kPlacesOfLastPart = 16;
constexpr int kModeField = 2;
constexpr int kCountField = 3;
constexpr int kFirstMemberField = 4;
constexpr std::int16_t kTextModeLabel = 320;   // of the sheet
constexpr std::int16_t kTextMember = 8004;     // followed by the place's number

int PlacesOfPart(int part)
{
    return part == kLastPart ? kPlacesOfLastPart : kPlacesPerPart;
}

// The grid row of a record's first member place.
int FirstRowOfPart(int part)
{
    return kFirstMemberRow + part * kPlacesPerPart;
}

int PartOfRow(int row)
{
    return std::min((row - kFirstMemberRow) / kPlacesPerPart, kLastPart);
}

void WriteLabels(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Select(0, 0, grid.Rows() - 1, 0);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
    grid.setTextMatrix(kModeRow, 0, SheetText(call.mmc, kTextModeLabel));
    const QString member = LoadTitleString(kTextMember);
    for (int row = kFirstMemberRow; row < grid.Rows(); ++row)
        grid.setTextMatrix(row, 0, member + QString::number(row - kFirstMemberRow + 1));
}

void ShowGroup(SheetCall& call, const RecordFinder& parts, const PortStations& stations, int col)
{
    grid::GridModel& grid = call.grid;
    const int group = col - 1;
    const RecordValues* head = parts.Find({double(group), 0});
    if (!head) {
        grid.setTextMatrix(kModeRow, col, call.CodeText(0));
        for (int row = kFirstHiddenRow; row < grid.Rows(); ++row)
            grid.setTextMatrix(row, col, QString());
        return;
    }
    const db::Value& mode = FieldOf(*head, kModeField);
    grid.setTextMatrix(kModeRow, col, call.CodeText(IsUnsetCode(mode) ? 0 : int(mode.toDouble())));
    for (int part = 0; part <= kLastPart; ++part) {
        const RecordValues* record = parts.Find({double(group), double(part)});
        for (int place = 0; place < PlacesOfPart(part); ++place) {
            const int row = FirstRowOfPart(part) + place;
            grid.setTextMatrix(row, col, record ? stations.Of(FieldOf(*record, kFirstMemberField + place)) : QString());
        }
    }
}

void FillGroupMembers(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    WriteLabels(call);
    const RecordFinder parts(call.table, {0, 1});
    const PortStations stations(call.tenant);
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        ShowGroup(call, parts, stations, col);
    grid.setRowHeightMin(0);
    for (int row = kFirstHiddenRow; row < kFirstMemberRow; ++row)
        grid.setRowHeight(row, 0);
}

// Members are stored where they stand: a group with gaps gets as many records as its last
// filled place needs, so no filled place is dropped.
void AppendGroup(SheetCall& call, RecordAppender& add, int col)
{
    const grid::GridModel& grid = call.grid;
    const int lastRow = std::min(grid.Rows(), kFirstMemberRow + kPlaces) - 1;
    int count = 0;
    int lastFilled = -1;
    for (int row = kFirstMemberRow; row <= lastRow; ++row) {
        if (!TrimmedCell(grid, row, col).isEmpty()) {
            ++count;
            lastFilled = row;
        }
    }
    const QString modeText = TrimmedCell(grid, kModeRow, col);
    const std::int16_t mode = modeText.isEmpty() ? 0 : CodeOfText(modeText, 0);
    const int lastPart = lastFilled < 0 ? 0 : PartOfRow(lastFilled);
    for (int part = 0; part <= lastPart; ++part) {
        add.Append([&](db::Recordset& record) {
            record.setField(0, col - 1);
            record.setField(1, part);
            record.setField(kModeField, mode);
            record.setField(kCountField, count);
            for (int place = 0; place < PlacesOfPart(part); ++place) {
                const int row = FirstRowOfPart(part) + place;
                const QString member = row <= lastRow ? TrimmedCell(grid, row, col) : QString();
                record.setField(kFirstMemberField + place, PortOfStation(member, call.tenant));
            }
        });
    }
}

void SaveGroupMembers(SheetCall& call)
{
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        for (int col = call.grid.FixedCols(); col < call.grid.Cols(); ++col)
            AppendGroup(call, add, col);
    });
}

const SheetCaseRegistration mmc615(615, FillGroupMembers, SaveGroupMembers);

}  // namespace
