// MMC 730, 731 and 734. 730: the tenant's entries, a pattern and a number counted from 1, row
// r showing entry r - 1; a save writes the rows with a pattern as entries 0, 1, ... in row
// order. 731: the slot positions the system keeps, each shown with the choice "No"; a save
// keeps only the rows turned to the choice of code 1. 734: the tenant's code tables, row r
// table r - 2 (two heading rows), codes counted from 1.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/entry_rows.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

// What a value counted from 0 shows (the empty text when unset), and what a cell stores.
QString OneBasedText(const db::Value& value)
{
    // A stored 0 shows "1". Unset has to be tested first, or the unset code would be shown as a
    // number.
    return IsUnsetCode(value) ? QString() : QString::number(value.toLong() + 1);
}

// The reverse of OneBasedText: "1" stores 0. The caller chooses what an empty cell stores, as 730
// wants 0 and 734 the unset code.
db::Value OneBasedValue(const grid::GridModel& grid, int row, int col, const db::Value& blank)
{
    return TrimmedCell(grid, row, col).isEmpty() ? blank : db::Value(CellNumber(grid, row, col) - 1);
}

// ---- MMC 730 ---------------------------------------------------------------------------------

constexpr int kEntryField = 0;
constexpr int kTenantField = 1;
constexpr int kPatternField = 2;
constexpr int kNumberField = 3;

// An entry counts as shown only if its pattern has text, so the placeholder that SaveEntries
// describes leaves its row blank.
void FillEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    FillEntryRows(call, [&grid](int row, const RecordValues* entry) {
        const bool shown = entry && !TrimmedText(FieldOf(*entry, kPatternField)).isEmpty();
        // Cleared before the test, so rows without a record and rows with an empty pattern both
        // lose their old text.
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, QString());
        if (!shown)
            return;
        grid.setTextMatrix(row, 1, FieldOf(*entry, kPatternField).toText());
        grid.setTextMatrix(row, 2, OneBasedText(FieldOf(*entry, kNumberField)));
    });
}

// The entries a save replaces: those the grid shows.
QString ShownEntries(const grid::GridModel& grid)
{
    // With 11 rows, one of them fixed, entries 0 to 9 are replaced and higher ones are outside the
    // criteria.
    return "entry_no < " + QString::number(grid.Rows() - grid.FixedRows());
}

void SaveEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString pattern = TrimmedCell(grid, row, 1);
            if (pattern.isEmpty())
                continue;
            // Counts the rows saved so far, not the grid row. Patterns in rows 2 and 5 become
            // entries 0 and 1 and move up to rows 1 and 2 at the next fill.
            const int entry = add.Appended();
            add.Append([&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kPatternField, pattern);
                // An empty number is stored as 0, so it comes back as "1" when the sheet is filled
                // again.
                record.setField(kNumberField, OneBasedValue(grid, row, 2, 0));
            });
        }
    };
    const auto placeholder = [](db::Recordset& record) {
        record.setField(kEntryField, 0);
        record.setField(kPatternField, QString());
        record.setField(kNumberField, kUnsetCode);
    };
    // The tenant is not set by the row code above; it goes in here, with its field, as the key.
    DeleteByKeyAndAppend(call.table, call.mmc, {QStringLiteral("tenant_no"), kTenantField, call.tenant}, appendRows,
                         placeholder, ShownEntries(grid));
}

// ---- MMC 731 ---------------------------------------------------------------------------------

constexpr int kCabinetField = 0;
constexpr int kSlotField = 1;
constexpr int kKeepColumn = 3;
constexpr int kShownChoice = 0;
constexpr int kKeptChoice = 1;

// Shared by FillSlots and the read-ahead registration, so both use exactly the same query text.
const QString kSlotsInOrder = QStringLiteral("SELECT * FROM 731 ORDER BY cabinet_no,slot_no");

// The table decides the number of rows: the grid is cut back to its fixed rows and grows by one
// for each usable position. The query text goes through the shared gsSql, which keeps it
// afterwards.
void FillSlots(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    gsSql = kSlotsInOrder;
    const auto positions = gdbWork->openRecordset(gsSql);
    grid.setRows(grid.FixedRows());
    for (; !positions->eof(); positions->moveNext()) {
        const db::Value cabinet = positions->field(kCabinetField);
        const db::Value slot = positions->field(kSlotField);
        // Tested before the grid grows, so a position without a cabinet or slot leaves no empty
        // row.
        if (IsUnsetCode(cabinet) || IsUnsetCode(slot))
            continue;
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, 0, OneBasedText(cabinet));
        grid.setTextMatrix(row, 1, OneBasedText(slot));
        grid.setTextMatrix(row, 2, QStringLiteral("AA"));
        // Each position starts at this choice whatever was chosen before, so the user has to turn
        // every row that is to be kept on each save.
        grid.setTextMatrix(row, kKeepColumn, call.CodeText(kShownChoice));
    }
}

// The cells are the only source of the positions: cabinet and slot are read back from the grid and
// reduced by one, undoing OneBasedText. Cabinet 1, slot 3 is stored as 0 and 2.
void SaveSlots(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // The choice is compared by its text, so this has to be the same text the cell shows for code
    // 1.
    const QString kept = SavedCodeText(kKeptChoice);
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (TrimmedCell(grid, row, kKeepColumn) != kept)
                continue;
            add.Append([&](db::Recordset& record) {
                record.setField(kCabinetField, CellNumber(grid, row, 0) - 1);
                record.setField(kSlotField, CellNumber(grid, row, 1) - 1);
            });
        }
    };
    // Neither a placeholder nor criteria are passed, so the positions are not limited to a tenant
    // or to the shown rows.
    ClearAndAppend(call.table, call.mmc, appendRows);
}

// ---- MMC 734 ---------------------------------------------------------------------------------

constexpr int kCodeTenantField = 0;
constexpr int kTableField = 1;

QString TableCriteria(std::int16_t tenant, int table)
{
    return TenantCriteria(tenant) + " and table_no =" + QString::number(table);
}

// Row 2 is the first data row: it is labelled 1 and shows table 0. Column c shows field c + 1,
// since the tenant and table numbers take the first two fields.
void FillCodeTables(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder tables(call.table, {kCodeTenantField, kTableField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString label = QString::number(row - 1);
        grid.setTextMatrix(row, 0, label);
        const RecordValues* table = tables.Find({double(call.tenant), double(row - 2)});
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            if (table)
                grid.setTextMatrix(row, col, OneBasedText(FieldOf(*table, col + 1)));
            else
                grid.setTextMatrix(row, col, col == grid.FixedCols() ? label : QString());
        }
    }
}

void SaveCodeTables(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // The key and the criteria must name the same table. They do so with two fixed rows, where
        // row - FixedRows() equals row - 2.
        const RecordKey key = {{kCodeTenantField, call.tenant}, {kTableField, row - grid.FixedRows()}};
        UpsertRecord(call.table, TableCriteria(call.tenant, row - 2), key, [&](db::Recordset& record) {
            // Empty cells are written too, as the unset code, so clearing a cell clears the stored
            // code.
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                record.setField(col + 1, OneBasedValue(grid, row, col, kUnsetCode));
        });
    }
}

const SheetCaseRegistration mmc730(730, FillEntries, SaveEntries);
const SheetCaseRegistration mmc731(731, FillSlots, SaveSlots);
const ReadAheadRegistration mmc731Selections([] { return QStringList{kSlotsInOrder}; });
const SheetCaseRegistration mmc734(734, FillCodeTables, SaveCodeTables);

}  // namespace
