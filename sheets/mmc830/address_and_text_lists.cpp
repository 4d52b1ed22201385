// MMC 838 and 8391: numbered lists, one entry per grid row. MMC 838 holds an IPv4 address per
// entry, updated in place (an emptied cell leaves the entry without an address); MMC 8391 two
// texts of 32 characters per entry in the records of item 2, which every save rewrites.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"
#include "sheetdef/conversions.h"

namespace {

constexpr int kNumberColumn = 0;

// ---- MMC 838 ------------------------------------------------------------------------------------

constexpr int kEntryField = 0;
const ItemRow kAddress = {1, ItemKind::Ip, 2, {.emptyIsNull = true}};

QString EntryCriteria(int entry)
{
    return QStringLiteral("entry = %1").arg(entry);
}

void FillAddresses(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, kNumberColumn, QString::number(row));
        const bool found = FindRecord(call.table, EntryCriteria(row - 1));
        grid.setTextMatrix(row, kAddress.row, found ? GetIpAddressText(call.table, std::int16_t(kAddress.field)) : QString());
    }
}

void SaveAddresses(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        UpsertRecord(call.table, EntryCriteria(row - 1), {{kEntryField, row - 1}},
                     [&](db::Recordset& record) { StoreItem(record, kAddress, TrimmedCell(grid, row, kAddress.row)); });
    }
}

// ---- MMC 8391 -----------------------------------------------------------------------------------

constexpr std::int16_t kMmc8391 = 8391;
constexpr int kTableNoField = 0;
constexpr int kItemNoField = 1;
constexpr std::int16_t kTextsItem = 2;
constexpr int kTextWidth = 32;
constexpr int kTextColumns = 2;

int FirstFieldOfColumn(int col)
{
    return 2 + kTextWidth * (col - 1);
}

QString TextsCriteria(int entry)
{
    return QStringLiteral("item_no = %1 and table_no = %2").arg(kTextsItem).arg(entry);
}

// The whole block of each text is shown, so that a save keeps what it holds.
void FillTexts(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, kNumberColumn, QString::number(row));
        const bool found = FindRecord(call.table, TextsCriteria(row - grid.FixedRows()));
        for (int col = 1; col <= kTextColumns; ++col) {
            grid.setTextMatrix(row, col,
                               found ? BlockText(call.table, FirstFieldOfColumn(col), kTextWidth, SkipRule::NoneSkipped)
                                     : QString());
        }
    }
}

// Only the records of item 2 give way: the table's other items are not the sheet's.
void SaveTexts(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const KeyOfRecords item{QStringLiteral("item_no"), kItemNoField, kTextsItem};
    DeleteByKeyAndAppend(call.table, kMmc8391, item, [&](RecordAppender& entries) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            entries.Append([&](db::Recordset& record) {
                record.setField(kTableNoField, row - grid.FixedRows());
                for (int col = 1; col <= kTextColumns; ++col)
                    StoreTextBlock(record, FirstFieldOfColumn(col), kTextWidth, TrimmedCell(grid, row, col));
            });
        }
    });
}

const SheetCaseRegistration mmc838(838, FillAddresses, SaveAddresses);
const SheetCaseRegistration mmc8391(kMmc8391, FillTexts, SaveTexts);

}  // namespace
