// MMC 831: the IP settings of the gateway cards, one row per card of table 806 whose type is
// LIM, 8VOIP or 16VOIP (cabinet and slot shown counting from 1). The rows are the cards as the
// fill found them; the save writes exactly one record per row.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr std::int16_t kMmc = 831;
constexpr int kCabinetColumn = 0;
constexpr int kSlotColumn = 1;
constexpr int kCabinetField = 0;
constexpr int kSlotField = 1;

// The settings by column (ItemRow::row is the grid column here).
const ItemRows kColumns = {
    {2, ItemKind::Ip, 2},
    {3, ItemKind::Ip, 6},
    {4, ItemKind::Ip, 10},
    {5, ItemKind::Code, 14},
    {6, ItemKind::NibbleVersion, 15},
    {7, ItemKind::Code, 16, {.offset = 20}},
    {8, ItemKind::Code, 17, {.offset = 10}},
    {9, ItemKind::Ip, 18},
    {10, ItemKind::TwoByte, 22, {.emptyStores = 255, .unsetByteEmpties = true}},
};

bool IsSettingColumn(const grid::GridModel& grid, int col)
{
    return col >= grid.FixedCols() && col < grid.Cols();
}

const QString kGatewayCards = QStringLiteral("SELECT * FROM 806 WHERE card_id = 43 or card_id = 44 or card_id = 46");

std::unique_ptr<db::Recordset> OpenGatewayCards()
{
    gsSql = kGatewayCards;
    return gdbWork->openRecordset(gsSql);
}

// A row before its record is read: the first code of each list, every other setting empty.
void ShowCardDefaults(SheetCall& call, int row)
{
    for (int col = call.grid.FixedCols(); col < call.grid.Cols(); ++col)
        call.grid.setTextMatrix(row, col, QString());
    for (const ItemRow& column : kColumns) {
        if (column.kind == ItemKind::Code && IsSettingColumn(call.grid, column.row))
            call.grid.setTextMatrix(row, column.row, call.CodeText(column.options.offset));
    }
}

void ShowCardSettings(SheetCall& call, int row)
{
    for (const ItemRow& column : kColumns) {
        if (IsSettingColumn(call.grid, column.row))
            call.grid.setTextMatrix(row, column.row,
                                    ItemText(call, call.table, column, call.grid.TextMatrix(row, column.row)));
    }
}

void FillCards(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    for (auto cards = OpenGatewayCards(); !cards->eof(); cards->moveNext()) {
        const qint64 cabinet = cards->field(kCabinetField).toLong();
        const qint64 slot = cards->field(kSlotField).toLong();
        grid.setRows(grid.Rows() + 1);
        const int row = grid.Rows() - 1;
        grid.setTextMatrix(row, kCabinetColumn, QString::number(cabinet + 1));
        grid.setTextMatrix(row, kSlotColumn, QString::number(slot + 1));
        ShowCardDefaults(call, row);
        if (FindRecord(call.table, QStringLiteral("cabinet_no =%1and slot_no =%2").arg(cabinet).arg(slot)))
            ShowCardSettings(call, row);
    }
}

void StoreCard(const grid::GridModel& grid, int row, db::Recordset& record)
{
    record.setField(kCabinetField, CellNumber(grid, row, kCabinetColumn) - 1);
    record.setField(kSlotField, CellNumber(grid, row, kSlotColumn) - 1);
    for (const ItemRow& column : kColumns) {
        if (IsSettingColumn(grid, column.row))
            StoreItem(record, column, TrimmedCell(grid, row, column.row));
    }
}

void SaveCards(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, kMmc, [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            records.Append([&](db::Recordset& record) { StoreCard(grid, row, record); });
    });
}

const SheetCaseRegistration mmc831(kMmc, FillCards, SaveCards);
const ReadAheadRegistration mmc831Selections([] { return QStringList{kGatewayCards}; });

}  // namespace
