// MMC 832 and 833: numbered tables chosen with the group list. MMC 832 has one record per
// direction (group "Out" 0, "In" 1) and table number, updated in place; MMC 833 lists the
// entries of one of the tables 0-62, and a save rewrites that table's complete rows as entries
// 0, 1, 2 ... in row order.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"

#include <array>

namespace {

// ---- MMC 832 ------------------------------------------------------------------------------------

constexpr int kTableNoField = 0;
constexpr int kDirectionField = 1;
constexpr int kTableColumn = 0;
constexpr int kCodecColumn = 8;

const ItemOptions kNumberOptions{.unset = UnsetShows::Empty, .emptyStores = 255};

// The cells by column (ItemRow::row is the grid column here).
const ItemRows kColumns832 = {
    {1, ItemKind::Text, 2, {.width = 16}},
    {2, ItemKind::Text, 3, {.width = 16}},
    {3, ItemKind::Number, 4, kNumberOptions},
    {4, ItemKind::Number, 5, kNumberOptions},
    {5, ItemKind::Number, 6, kNumberOptions},
    {6, ItemKind::Number, 7, kNumberOptions},
    {7, ItemKind::Number, 8, kNumberOptions},
    {kCodecColumn, ItemKind::Code, 9, {.emptyStores = 0}},
};

// Widths of columns 5-8 by direction: "In" has no use for them.
const std::array<std::array<int, 4>, 2> kWidthsOfColumns5To8 = {{{1600, 0, 1300, 3000}, {0, 0, 0, 0}}};
constexpr int kFirstSizedColumn = 5;

QString TableCriteria(int direction, int table)
{
    return QStringLiteral("in_out = %1 and table_no =%2").arg(direction).arg(table);
}

bool InGrid(const grid::GridModel& grid, int col)
{
    return col >= grid.FixedCols() && col < grid.Cols();
}

void ShowTable(SheetCall& call, int row, bool found)
{
    grid::GridModel& grid = call.grid;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        grid.setTextMatrix(row, col, QString());
    if (InGrid(grid, kCodecColumn))
        grid.setTextMatrix(row, kCodecColumn, call.CodeText(0));
    if (!found)
        return;
    for (const ItemRow& column : kColumns832) {
        if (InGrid(grid, column.row))
            grid.setTextMatrix(row, column.row, ItemText(call, call.table, column, grid.TextMatrix(row, column.row)));
    }
}

void SizeColumnsOfDirection(grid::GridModel& grid, int direction)
{
    const auto& widths = kWidthsOfColumns5To8[direction == 0 ? 0 : 1];
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int col = kFirstSizedColumn + int(i);
        if (col < grid.Cols())
            grid.setColWidth(col, widths[i]);
    }
}

void Fill832(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, kTableColumn, QString::number(row - 1));
        ShowTable(call, row, FindRecord(call.table, TableCriteria(call.group, row - 1)));
    }
    SizeColumnsOfDirection(grid, call.group);
}

void Save832(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordKey key = {{kTableNoField, CellNumber(grid, row, kTableColumn)}, {kDirectionField, call.group}};
        UpsertRecord(call.table, TableCriteria(call.group, row - 1), key, [&](db::Recordset& record) {
            for (const ItemRow& column : kColumns832) {
                if (InGrid(grid, column.row))
                    StoreItem(record, column, TrimmedCell(grid, row, column.row));
            }
        });
    }
}

// ---- MMC 833 ------------------------------------------------------------------------------------

constexpr std::int16_t kMmc833 = 833;
constexpr int kEntryColumn = 0;
constexpr int kEntryField = 1;
constexpr int kRequiredColumns = 4;   // a row is stored only with columns 1-4 filled

QString EntryCriteria(int table, int entry)
{
    return QStringLiteral("table_no = %1 and entry_no = %2").arg(table).arg(entry);
}

void Fill833(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, kEntryColumn, QString::number(row - 1));
        const bool found = FindRecord(call.table, EntryCriteria(call.group, row - 1));
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            const db::Value value = found ? call.table.field(col + 1) : db::Value();
            grid.setTextMatrix(row, col, value.isNull() ? QString() : QString::number(value.toLong()));
        }
    }
}

bool IsComplete(const grid::GridModel& grid, int row)
{
    for (int col = 1; col <= kRequiredColumns; ++col) {
        if (TrimmedCell(grid, row, col).isEmpty())
            return false;
    }
    return true;
}

// The chosen table's entries that the rows show give way; an entry beyond the rows (written by
// the system or another layout) is not the sheet's to delete.
void Save833(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const KeyOfRecords table{QStringLiteral("table_no"), 0, call.group};
    const QString shownEntries = QStringLiteral("entry_no < %1").arg(grid.Rows() - grid.FixedRows());
    DeleteByKeyAndAppend(call.table, kMmc833, table, [&](RecordAppender& entries) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (!IsComplete(grid, row))
                continue;
            const int entry = entries.Appended();
            entries.Append([&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                    record.setField(col + 1, CellNumber(grid, row, col));
            });
        }
    }, {}, shownEntries);
}

const SheetCaseRegistration mmc832(832, Fill832, Save832);
const SheetCaseRegistration mmc833(kMmc833, Fill833, Save833);

}  // namespace
