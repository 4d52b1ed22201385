// MMC 862: the ports of the single-line cards of the slot table, a block of sixteen rows a card
// (port j of the i-th card is row 16 i + j + 1) of which the card's own ports are shown. A
// card's record holds all sixteen entries of its block, the spare ones as (255, setting,
// -32768), and the card's choice from column 6 of the block's first row.

#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kPortsPerBlock = 16;
constexpr int kSparePosition = 255;
constexpr int kCardChoiceOffset = 10;
constexpr int kPositionColumn = 2;
constexpr int kPortColumn = 3;
constexpr int kSettingColumn = 5;
constexpr int kCardChoiceColumn = 6;

struct PortCard {
    int id;
    int ports;          // shown rows of its block
    int firstPosition;  // position of its first port in the slot
};

constexpr PortCard kPortCards[] = {{0, 16, 0}, {4, 8, 0}, {5, 6, 0}, {13, 4, 2}};

const PortCard& PortCardOf(const db::Value& id)
{
    for (const PortCard& card : kPortCards) {
        if (card.id == id.toLong())
            return card;
    }
    return kPortCards[0];
}

QString CardsQuery()
{
    QString sql = QStringLiteral("SELECT * FROM 806 WHERE ");
    for (const PortCard& card : kPortCards)
        sql += (&card == kPortCards ? QString() : QStringLiteral(" or ")) + "card_id=" + QString::number(card.id);
    return sql + " ORDER BY cabinet_no, slot_no";
}

// The port number at a position of the card's slot; -32768 when the port table lacks it.
db::Value PortAt(db::Recordset& ports, const db::Value& cabinet, const db::Value& slot, int position)
{
    const QString criteria = "cabinet=" + cabinet.toText() + " AND slot=" + slot.toText() + " AND port="
                             + QString::number(position);
    return FindRecord(ports, criteria) ? ports.field(0) : db::Value(kEmptyPort);
}

struct PortRow {
    db::Value cabinet;
    db::Value slot;
    db::Value position;
    db::Value port;
    db::Value setting;  // Null shows item 0
};

PortRow RowOfPort(const PortCard& card, db::Recordset& cardsOfSlots, const RecordValues* record, const db::Value& first,
                  int j)
{
    if (j >= card.ports)
        return {cardsOfSlots.field(0), cardsOfSlots.field(1), kSparePosition, kEmptyPort, {}};
    if (!record) {
        const bool noPort = first.longOr(kEmptyPort) == kEmptyPort;
        return {cardsOfSlots.field(0), cardsOfSlots.field(1), j, noPort ? first : db::Value(first.toLong() + j), {}};
    }
    const int entry = 4 + 3 * j;
    return {FieldOf(*record, 0), FieldOf(*record, 1), FieldOf(*record, entry), FieldOf(*record, entry + 2),
            FieldOf(*record, entry + 1)};
}

QString SettingText(SheetCall& call, const db::Value& setting)
{
    const bool unset = setting.isNull() || setting.toLong() > 1;
    return call.CodeText(unset ? 0 : int(setting.toLong()));
}

void FillCard(SheetCall& call, int block, db::Recordset& cardsOfSlots, db::Recordset& ports, const PortStations& stations)
{
    const PortCard& card = PortCardOf(cardsOfSlots.field(2));
    const db::Value first = PortAt(ports, cardsOfSlots.field(0), cardsOfSlots.field(1), card.firstPosition);
    const bool found = FindRecord(call.table, "lpno=" + cardsOfSlots.field(0).toText() + " AND slot=" + cardsOfSlots.field(1).toText());
    const RecordValues record = found ? ValuesOf(call.table) : RecordValues();
    grid::GridModel& grid = call.grid;
    for (int j = 0; j < kPortsPerBlock; ++j) {
        AddRowAtBottom(grid);
        const int row = kPortsPerBlock * block + j + 1;
        const PortRow port = RowOfPort(card, cardsOfSlots, found ? &record : nullptr, first, j);
        grid.setTextMatrix(row, 0, port.cabinet.textOr());
        grid.setTextMatrix(row, 1, port.slot.textOr());
        grid.setTextMatrix(row, kPositionColumn, port.position.textOr());
        grid.setTextMatrix(row, kPortColumn, port.port.textOr());
        grid.setTextMatrix(row, 4, stations.Of(port.port));
        grid.setTextMatrix(row, kSettingColumn, SettingText(call, port.setting));
        grid.setTextMatrix(row, kCardChoiceColumn, call.CodeText(kCardChoiceOffset));
    }
}

// Rows without a port (spare entries, a stored -32768) are hidden.
void HidePortlessRows(grid::GridModel& grid)
{
    grid.setRowHeightMin(0);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (CellNumber(grid, row, kPortColumn) == kEmptyPort)
            HideRow(grid, row);
        else
            ShowRow(grid, row);
    }
}

void FillCardPorts(SheetCall& call)
{
    gsSql = CardsQuery();
    const auto cardsOfSlots = gdbWork->openRecordset(gsSql);
    gsSql = QStringLiteral("SELECT * FROM 8061");
    const auto ports = gdbWork->openRecordset(gsSql);
    const PortStations stations(call.tenant);
    call.grid.setRows(call.grid.FixedRows());
    const int count = CountRecords(*cardsOfSlots);
    for (int block = 0; block < count; ++block, cardsOfSlots->moveNext())
        FillCard(call, block, *cardsOfSlots, *ports, stations);
    HidePortlessRows(call.grid);
}

// One record a block, begun at the block's first row: a block whose first position is not 0
// still stores its card.
void SaveCardPorts(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        for (int first = grid.FixedRows(); first < grid.Rows(); first += kPortsPerBlock) {
            add.Append([&](db::Recordset& record) {
                record.setField(0, CellNumber(grid, first, 0));
                record.setField(1, CellNumber(grid, first, 1));
                record.setField(2, CodeOfText(TrimmedCell(grid, first, kCardChoiceColumn), kCardChoiceOffset));
                record.setField(3, kUnsetCode);
                for (int j = 0; j < kPortsPerBlock && first + j < grid.Rows(); ++j) {
                    const int row = first + j;
                    const int entry = 4 + 3 * j;
                    record.setField(entry, CellNumber(grid, row, kPositionColumn));
                    record.setField(entry + 1, CodeOfText(TrimmedCell(grid, row, kSettingColumn), 0));
                    record.setField(entry + 2, CellNumber(grid, row, kPortColumn));
                }
            });
        }
    });
}

const SheetCaseRegistration mmc862(862, FillCardPorts, SaveCardPorts);
const ReadAheadRegistration mmc862Selections([] { return QStringList{CardsQuery()}; });

}  // namespace
