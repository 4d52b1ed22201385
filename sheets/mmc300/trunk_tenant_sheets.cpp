// MMC 420-424, 428 and 429: the trunk settings of a tenant (420, a vertical record), numbers
// and codes per trunk (421, 422), the trunk destinations per tenant (428) and two slot lists:
// the reserved slots of table 424 and the clock source of the trunk card slots (429). 423 has
// no case: its sheet opens and closes its table and changes nothing.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"
#include "sheets/common/tenant_record.h"
#include "shellstate/shell_globals.h"

namespace {

std::unique_ptr<db::Recordset> OpenOn(db::Database& database, const QString& sql)
{
    gsSql = sql;
    return database.openRecordset(gsSql);
}

// ---- MMC 420 ----------------------------------------------------------------------------------

constexpr int kTenantField = 1;
constexpr int kValueColumn = 1;

// Row 1 the operator station (field 0); rows 2-8 field r: access codes, dial types, digits.
FieldColumn TrunkSettingOfRow(int row)
{
    switch (row) {
    case 1: return {.column = kValueColumn, .field = 0, .kind = CellKind::Station};
    case 3:
    case 6: return {.column = kValueColumn, .field = row, .kind = CellKind::Code, .emptyStores = kUnsetCode};
    case 4:
    case 7: return {.column = kValueColumn, .field = row, .kind = CellKind::Number, .emptyStores = kUnsetCode};
    default: return {.column = kValueColumn, .field = row, .kind = CellKind::Text};
    }
}

const TenantRecord kTrunkSettings = VerticalRecord(kTenantField, 1, 8, TrunkSettingOfRow);

// ---- MMC 421, 422 -----------------------------------------------------------------------------

// Column c shows field c - 1: 421 a number shown from 1, 422 a code; an emptied cell stores 0.
StationRecords TrunkNumbersOf(const grid::GridModel& grid)
{
    FieldColumns columns;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        columns.push_back(OneBasedColumn(col, col - 1, ShownText::Fixed(QStringLiteral("1")), 0));
    return OneRecordPerPort(std::move(columns));
}

StationRecords TrunkCodesOf(const grid::GridModel& grid)
{
    FieldColumns columns;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        columns.push_back({.column = col, .field = col - 1, .kind = CellKind::Code, .unset = ShownText::Code(0),
                           .emptyStores = 0});
    return OneRecordPerPort(std::move(columns));
}

// ---- MMC 428 ----------------------------------------------------------------------------------

// One record per trunk and tenant; the destination a station of the tenant.
StationRecords DestinationOfTenant(std::int16_t tenant)
{
    return {StationRecord{{{.column = 2, .field = 1, .kind = CellKind::Station}}, QStringLiteral("tenant_no"), 2,
                          tenant}};
}

void FillTrunkDestinations(SheetCall& call)
{
    FillStationSheet(call, DestinationOfTenant(call.tenant));
}

void SaveTrunkDestinations(SheetCall& call)
{
    SaveStationSheet(call, DestinationOfTenant(call.tenant));
}

// ---- MMC 424, 429 -----------------------------------------------------------------------------

constexpr int kCabinetColumn = 0;
constexpr int kSlotColumn = 1;
constexpr int kCardColumn = 2;
constexpr int kCodeColumn = 3;
constexpr int kKept = 1;   // 424: the code of a slot to keep

struct SlotOfCard {
    db::Value cabinet;
    db::Value slot;
};

// Card names by card id; a slot whose card has no row shows no name.
class CardNames {
public:
    CardNames()
        : cards_(OpenOn(*gdbSheetInfo, QStringLiteral("SELECT * FROM card_define"))), names_(*cards_, {0})
    {
    }
    QString Of(const db::Value& card) const
    {
        const RecordValues* row = card.isNull() ? nullptr : names_.Find({card.toDouble()});
        return row ? TrimmedText(FieldOf(*row, 1)) : QString();
    }

private:
    std::unique_ptr<db::Recordset> cards_;
    RecordFinder names_;
};

void AppendSlotRow(SheetCall& call, const SlotOfCard& slot, const QString& card, const QString& code)
{
    grid::GridModel& grid = call.grid;
    const int row = grid.Rows();
    grid.setRows(row + 1);
    grid.setTextMatrix(row, kCabinetColumn, QString::number(slot.cabinet.toDouble() + 1));
    grid.setTextMatrix(row, kSlotColumn, QString::number(slot.slot.toDouble() + 1));
    grid.setTextMatrix(row, kCardColumn, card);
    grid.setTextMatrix(row, kCodeColumn, code);
}

// Cabinet and slot of a row, as stored (from 0).
void StoreSlot(const grid::GridModel& grid, int row, db::Recordset& record)
{
    record.setField(0, CellNumber(grid, row, kCabinetColumn) - 1);
    record.setField(1, CellNumber(grid, row, kSlotColumn) - 1);
}

// 424: the kept slots, each shown with code 0; a slot without a card record shows no card.
void FillKeptSlots(SheetCall& call)
{
    const CardNames names;
    auto cardSlotRecords = OpenOn(*gdbWork, QStringLiteral("SELECT * FROM 806"));
    const RecordFinder cardSlots(*cardSlotRecords, {0, 1});
    std::vector<SlotOfCard> kept;
    for (db::Recordset& table = call.table; !table.eof(); table.moveNext())
        kept.push_back({table.field(0), table.field(1)});
    call.grid.setRows(call.grid.FixedRows());
    for (const SlotOfCard& slot : kept) {
        const RecordValues* cardSlot =
            slot.cabinet.isNull() || slot.slot.isNull() ? nullptr
                                                        : cardSlots.Find({slot.cabinet.toDouble(), slot.slot.toDouble()});
        AppendSlotRow(call, slot, cardSlot ? names.Of(FieldOf(*cardSlot, 2)) : QString(), call.CodeText(0));
    }
}

void SaveKeptSlots(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const QString keep = SavedCodeText(kKept);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& appender) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (TrimmedCell(grid, row, kCodeColumn) == keep)
                appender.Append([&](db::Recordset& record) { StoreSlot(grid, row, record); });
        }
    });
}

// 429: the slots of the trunk cards, by cabinet and slot, each with its stored code.
const QString kTrunkCardSlots = QStringLiteral(
    "SELECT * FROM 806 WHERE (card_id = 20 or card_id = 21 or (card_id >= 33 and card_id <= 38)) "
    "ORDER BY cabinet_no,slot_no");

QString ShownClock(SheetCall& call, const RecordValues* record)
{
    if (!record || IsUnsetCode(FieldOf(*record, 2)))
        return call.CodeText(0);
    return call.CodeText(vb::CInt(FieldOf(*record, 2).toDouble()));
}

void FillClockSlots(SheetCall& call)
{
    const CardNames names;
    auto trunkSlots = OpenOn(*gdbWork, kTrunkCardSlots);
    const RecordFinder clocks(call.table, {0, 1});
    call.grid.setRows(call.grid.FixedRows());
    for (; !trunkSlots->eof(); trunkSlots->moveNext()) {
        const SlotOfCard slot{trunkSlots->field(0), trunkSlots->field(1)};
        const RecordValues* clock = clocks.Find({slot.cabinet.toDouble(), slot.slot.toDouble()});
        AppendSlotRow(call, slot, names.Of(trunkSlots->field(2)), ShownClock(call, clock));
    }
}

void SaveClockSlots(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& appender) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            appender.Append([&](db::Recordset& record) {
                StoreSlot(grid, row, record);
                record.setField(2, CodeOfText(TrimmedCell(grid, row, kCodeColumn), 0));
            });
        }
    });
}

const TenantSheetRegistration mmc420(420, kTrunkSettings);
const StationSheetRegistration mmc421(421, TrunkNumbersOf);
const StationSheetRegistration mmc422(422, TrunkCodesOf);
const SheetCaseRegistration mmc424(424, FillKeptSlots, SaveKeptSlots);
const SheetCaseRegistration mmc428(428, FillTrunkDestinations, SaveTrunkDestinations);
const SheetCaseRegistration mmc429(429, FillClockSlots, SaveClockSlots);
const ReadAheadRegistration mmc429Selections([] { return QStringList{kTrunkCardSlots}; });

}  // namespace
