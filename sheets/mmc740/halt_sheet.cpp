// MMC 810: what the system is to halt, at the level of the group selector: the whole system
// (one row), each cabinet (two rows), or the card in each slot 0-7 that holds one. Column 3 is
// the choice: code 0 not halted, code 1 halted. A save clears the whole table and stores every
// row of the level: the system row its code as the type, a halted cabinet type 2, a halted card
// type 3, anything not halted type 0. So the table holds the last saved level only.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/first_names.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <map>
#include <optional>

namespace {

enum class HaltLevel { System, Cabinet, Card };

HaltLevel LevelOf(std::int16_t group)
{
    switch (group) {
    case 1: return HaltLevel::Cabinet;
    case 2: return HaltLevel::Card;
    default: return HaltLevel::System;
    }
}

constexpr int kNumberCol = 0;
constexpr int kSlotCol = 1;
constexpr int kCardCol = 2;
constexpr int kChoiceCol = 3;

constexpr int kNotHalted = 0;
constexpr int kHalted = 1;
constexpr int kCabinetHalted = 2;
constexpr int kCardHalted = 3;
constexpr int kNoNumber = 255;

// Table 810 by position.
constexpr int kTypeField = 0;
constexpr int kCabinetField = 1;
constexpr int kSlotField = 2;

constexpr int kSystemRows = 2;
constexpr int kCabinetRows = 3;
constexpr int kSlotWidth = 1100;
constexpr int kCardWidth = 1400;

// The headings and the label of the levels, texts of the sheet.
constexpr std::int16_t kTextSystemHeading = 320;
constexpr std::int16_t kTextHaltLabel = 321;
constexpr std::int16_t kTextCabinetHeading = 322;

void ShowColumns(grid::GridModel& grid, const QString& heading, int slotWidth, int cardWidth)
{
    grid.setTextMatrix(0, kNumberCol, heading);
    grid.setColWidth(kSlotCol, slotWidth);
    grid.setColWidth(kCardCol, cardWidth);
}

// The system and cabinet levels hide the slot and card columns; what the card level wrote
// there must not stay behind them (a print shows every column).
void EmptyHiddenColumns(grid::GridModel& grid)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, kSlotCol, QString());
        grid.setTextMatrix(row, kCardCol, QString());
    }
}

bool HoldsRecords(db::Recordset& table)
{
    return !(table.bof() && table.eof());
}

void FillSystemLevel(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    ShowColumns(grid, SheetText(call.mmc, kTextSystemHeading), 0, 0);
    grid.setRows(kSystemRows);
    EmptyHiddenColumns(grid);
    grid.setTextMatrix(1, kNumberCol, SheetText(call.mmc, kTextHaltLabel));
    int code = kNotHalted;
    if (HoldsRecords(call.table) && FindRecord(call.table, QStringLiteral("type = 0 or type = 1 ")))
        code = int(call.table.field(kTypeField).toLong());
    grid.setTextMatrix(1, kChoiceCol, call.CodeText(code));
}

void FillCabinetLevel(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    ShowColumns(grid, SheetText(call.mmc, kTextCabinetHeading), 0, 0);
    grid.setRows(kCabinetRows);
    EmptyHiddenColumns(grid);
    const bool empty = !HoldsRecords(call.table);
    for (int row = grid.FixedRows(); row < kCabinetRows; ++row) {
        grid.setTextMatrix(row, kNumberCol, QString::number(row));
        const bool halted =
            !empty && FindRecord(call.table, "type = 2 and cabinet_no = " + QString::number(row - 1));
        grid.setTextMatrix(row, kChoiceCol, call.CodeText(halted ? kHalted : kNotHalted));
    }
}


void FillCardLevel(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    ShowColumns(grid, SheetText(call.mmc, kTextCabinetHeading), kSlotWidth, kCardWidth);
    grid.setRows(grid.FixedRows());
    const std::map<long long, QString> names = FirstNamesById(QStringLiteral("card_define"));
    const RecordFinder stored(call.table, {kCabinetField, kSlotField});
    gsSql = QStringLiteral("SELECT * FROM 806 WHERE slot_no < 8 ORDER BY cabinet_no,slot_no");
    const auto slotRecords = gdbWork->openRecordset(gsSql);
    for (; !slotRecords->eof(); slotRecords->moveNext()) {
        const db::Value card = slotRecords->field(2);
        const db::Value cabinet = slotRecords->field(0);
        const db::Value slot = slotRecords->field(1);
        if (IsUnsetCode(card) || cabinet.isNull() || slot.isNull())
            continue;
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, kNumberCol, QString::number(cabinet.toLong() + 1));
        grid.setTextMatrix(row, kSlotCol, QString::number(slot.toLong() + 1));
        const auto name = names.find(card.toLong());
        grid.setTextMatrix(row, kCardCol, name == names.end() ? QString() : name->second);
        const RecordValues* record = stored.Find({cabinet.toDouble(), slot.toDouble()});
        const bool halted = record && !FieldOf(*record, kTypeField).isNull()
                            && FieldOf(*record, kTypeField).toLong() == kCardHalted;
        grid.setTextMatrix(row, kChoiceCol, call.CodeText(halted ? kHalted : kNotHalted));
    }
}

void FillHalts(SheetCall& call)
{
    switch (LevelOf(call.group)) {
    case HaltLevel::System: FillSystemLevel(call); break;
    case HaltLevel::Cabinet: FillCabinetLevel(call); break;
    case HaltLevel::Card: FillCardLevel(call); break;
    }
}

struct HaltRecord {
    int type;
    double cabinet;
    double slot;
};

// The record of a row of the level; a hidden card row has none.
std::optional<HaltRecord> RecordOfRow(const grid::GridModel& grid, HaltLevel level, int row)
{
    const std::int16_t code = CodeOfText(TrimmedCell(grid, row, kChoiceCol), 0);
    switch (level) {
    case HaltLevel::System: return HaltRecord{code, kNoNumber, kNoNumber};
    case HaltLevel::Cabinet:
        return HaltRecord{code == kHalted ? kCabinetHalted : kNotHalted, CellNumber(grid, row, kNumberCol) - 1,
                          kNoNumber};
    case HaltLevel::Card:
        if (grid.shownRowHeight(row) <= 0)
            return std::nullopt;
        return HaltRecord{code == kHalted ? kCardHalted : kNotHalted, CellNumber(grid, row, kNumberCol) - 1,
                          CellNumber(grid, row, kSlotCol) - 1};
    }
    return std::nullopt;
}

void SaveHalts(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const HaltLevel level = LevelOf(call.group);
    const int first = level == HaltLevel::System ? 1 : grid.FixedRows();
    const int end = level == HaltLevel::System ? 2 : grid.Rows();
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        Windows().hideProgress();
        for (int row = first; row < end; ++row) {
            const std::optional<HaltRecord> halt = RecordOfRow(grid, level, row);
            if (!halt)
                continue;
            records.Append([&](db::Recordset& record) {
                record.setField(kTypeField, halt->type);
                record.setField(kCabinetField, halt->cabinet);
                record.setField(kSlotField, halt->slot);
            });
        }
    });
}

const SheetCaseRegistration mmc810(810, FillHalts, SaveHalts);

}  // namespace
