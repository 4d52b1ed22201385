// Sheets whose rows are card slots, identified by cabinet and slot shown from 1:
// - 751, 808 and 821 list the slots of table 806 that hold one of their cards, with one or two
//   coded settings per slot; a save rewrites the table with exactly the listed slots, so a slot
//   whose card changed loses its record.
// - 752 and 753 list the slots stored in their own table; every fill offers code 0 and a save
//   keeps only the rows set to code 1.
// - 809 is one coded choice whose default is code 1.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <QStringList>

#include <vector>

namespace {

constexpr int kCabinetCol = 0;
constexpr int kSlotCol = 1;
constexpr int kCabinetField = 0;
constexpr int kSlotField = 1;

// A number stored from 0, shown from 1; an unset one shows an empty cell.
QString OneBasedText(const db::Value& value)
{
    return IsUnsetCode(value) ? QString() : QString::number(value.toLong() + 1);
}

void ShowSlot(grid::GridModel& grid, int row, const db::Value& cabinet, const db::Value& slot)
{
    grid.setTextMatrix(row, kCabinetCol, OneBasedText(cabinet));
    grid.setTextMatrix(row, kSlotCol, OneBasedText(slot));
}

void StoreSlot(const grid::GridModel& grid, int row, db::Recordset& record)
{
    record.setField(kCabinetField, CellNumber(grid, row, kCabinetCol) - 1);
    record.setField(kSlotField, CellNumber(grid, row, kSlotCol) - 1);
}

int AppendRow(grid::GridModel& grid)
{
    const int row = grid.Rows();
    grid.setRows(row + 1);
    return row;
}

// A sheet of the slots holding some cards: the cards, whether the slots come by cabinet and
// slot (otherwise in the order of table 806), and the setting columns.
struct CardSlotSheet {
    std::vector<int> cards;
    bool sorted = false;
    FieldColumns settings;
};

QString SlotsQuery(const CardSlotSheet& sheet)
{
    QStringList holding;
    for (const int card : sheet.cards)
        holding << "card_id = " + QString::number(card);
    const QString order = sheet.sorted ? QStringLiteral(" ORDER BY cabinet_no,slot_no") : QString();
    return "SELECT * FROM 806 WHERE (" + holding.join(QStringLiteral(" or ")) + ")" + order;
}

void FillCardSlots(SheetCall& call, const CardSlotSheet& sheet)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder stored(call.table, {kCabinetField, kSlotField});
    gsSql = SlotsQuery(sheet);
    const auto slotRecords = gdbWork->openRecordset(gsSql);
    grid.setRows(grid.FixedRows());
    for (; !slotRecords->eof(); slotRecords->moveNext()) {
        const db::Value cabinet = slotRecords->field(kCabinetField);
        const db::Value slot = slotRecords->field(kSlotField);
        const int row = AppendRow(grid);
        ShowSlot(grid, row, cabinet, slot);
        const bool keyed = !cabinet.isNull() && !slot.isNull();
        ShowColumns(call, row, keyed ? stored.Find({cabinet.toDouble(), slot.toDouble()}) : nullptr, sheet.settings);
    }
}

void SaveCardSlots(SheetCall& call, const CardSlotSheet& sheet)
{
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        const int rows = call.grid.Rows();
        for (int row = call.grid.FixedRows(); row < rows; ++row) {
            records.Append([&](db::Recordset& record) {
                StoreSlot(call.grid, row, record);
                StoreColumns(call, row, record, sheet.settings);
            });
        }
    });
}

using CardSlotRegistration = TableSheetRegistration<CardSlotSheet, FillCardSlots, SaveCardSlots>;

// A setting in field f shown in column f; the item list holds it at code + offset.
FieldColumn Setting(int field, int offset, ShownText unset, std::optional<db::Value> emptyStores)
{
    return {.column = field, .field = field, .kind = CellKind::Code, .offset = offset, .unset = std::move(unset),
            .emptyStores = std::move(emptyStores)};
}

constexpr int kSecondSettingOffset = 10;

// 751: the voice mail and modem cards; an emptied cell is a text like any other (255).
const CardSlotSheet kVoiceMailAndModemSlots{{24, 25}, true,
                                            {Setting(2, 0, ShownText::Default(2), std::nullopt),
                                             Setting(3, kSecondSettingOffset, ShownText::Default(3), std::nullopt)}};
// 808: the DID and digital trunk cards; an emptied cell stores 0.
const CardSlotSheet kTrunkSlots{{21, 33, 35, 36, 37, 38}, false,
                                {Setting(2, 0, ShownText::Default(2), db::Value(0)),
                                 Setting(3, kSecondSettingOffset, ShownText::Default(3), db::Value(0))}};
// 821: the same cards and the loop trunk card, one setting shown as code 0 when unset.
const CardSlotSheet kTrunkAndLoopSlots{{20, 21, 33, 35, 36, 37, 38}, false, {Setting(2, 0, ShownText::Code(0), db::Value(0))}};

const CardSlotRegistration mmc751(751, kVoiceMailAndModemSlots);
const CardSlotRegistration mmc808(808, kTrunkSlots);
const CardSlotRegistration mmc821(821, kTrunkAndLoopSlots);

// 752 and 753: column 2 offers code 0 (leave out) on every fill; code 1 keeps the slot.
constexpr int kChoiceCol = 2;
constexpr int kLeaveOutCode = 0;
constexpr int kKeepCode = 1;

QString ChosenSlotsQuery(std::int16_t mmc)
{
    return "SELECT * FROM " + QString::number(mmc) + " ORDER BY cabinet_no,slot_no";
}

void FillChosenSlots(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    gsSql = ChosenSlotsQuery(call.mmc);
    const auto slotRecords = gdbWork->openRecordset(gsSql);
    grid.setRows(grid.FixedRows());
    for (; !slotRecords->eof(); slotRecords->moveNext()) {
        const int row = AppendRow(grid);
        ShowSlot(grid, row, slotRecords->field(kCabinetField), slotRecords->field(kSlotField));
        grid.setTextMatrix(row, kChoiceCol, call.CodeText(kLeaveOutCode));
    }
}

void SaveChosenSlots(SheetCall& call)
{
    const QString keep = SavedCodeText(kKeepCode);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        const int rows = call.grid.Rows();
        for (int row = call.grid.FixedRows(); row < rows; ++row) {
            if (keep.isEmpty() || TrimmedCell(call.grid, row, kChoiceCol) != keep)
                continue;
            records.Append([&](db::Recordset& record) { StoreSlot(call.grid, row, record); });
        }
    });
}

const SheetCaseRegistration mmc752(752, FillChosenSlots, SaveChosenSlots);
const SheetCaseRegistration mmc753(753, FillChosenSlots, SaveChosenSlots);

const ReadAheadRegistration slotSelections([] {
    return QStringList{SlotsQuery(kVoiceMailAndModemSlots), SlotsQuery(kTrunkSlots), SlotsQuery(kTrunkAndLoopSlots),
                       ChosenSlotsQuery(752), ChosenSlotsQuery(753)};
});

// 809: the choice in row 1, column 0.
constexpr int kChoiceRow = 1;
constexpr int kSingleChoiceCol = 0;
constexpr int kDefaultChoice = 1;

void FillSingleChoice(SheetCall& call)
{
    const db::Value stored = call.table.eof() ? db::Value() : call.table.field(0);
    const int code = IsUnsetCode(stored) ? kDefaultChoice : int(stored.toLong());
    call.grid.setTextMatrix(kChoiceRow, kSingleChoiceCol, call.CodeText(code));
}

void SaveSingleChoice(SheetCall& call)
{
    const QString text = TrimmedCell(call.grid, kChoiceRow, kSingleChoiceCol);
    const std::int16_t code = text.isEmpty() ? std::int16_t(kDefaultChoice) : CodeOfText(text, 0);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) { record.setField(0, code); });
    });
}

const SheetCaseRegistration mmc809(809, FillSingleChoice, SaveSingleChoice);

}  // namespace
