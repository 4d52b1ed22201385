// MMC 728 and 729. 728: the system's numbers, each a number text and a name, row r showing
// entry r - 1; a save writes the rows with either text as entries 0, 1, ... in row order and
// drops every other entry, keeping one empty entry when no row has a text. 729: the tenant's
// rates, row r rate r - 2 (two heading rows), column c field c + 1 (-32768: no value).

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

// ---- MMC 728 ---------------------------------------------------------------------------------

constexpr int kEntryField = 0;
constexpr int kNumberField = 1;
constexpr int kNameField = 2;

// Each row looks up its own entry by number, so gaps in the table and the order of its records do
// not matter. A row without a record is blanked rather than skipped, which clears any text it held
// before.
void FillNumberList(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder entries(call.table, {kEntryField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        const RecordValues* entry = entries.Find({double(row - 1)});
        for (const int field : {kNumberField, kNameField})
            grid.setTextMatrix(row, field, entry ? TrimmedText(FieldOf(*entry, field)) : QString());
    }
}

void SaveNumberList(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString number = TrimmedCell(grid, row, 1);
            const QString name = TrimmedCell(grid, row, 2);
            // A row with just one of the two texts is kept, and its other field is stored empty.
            if (number.isEmpty() && name.isEmpty())
                continue;
            // Entries are numbered by records written, not by rows: with rows 1 and 3 filled and
            // row 2 blank, row 3 becomes entry 1 and shows in row 2 at the next fill.
            const int entry = add.Appended();
            add.Append([&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kNumberField, number);
                record.setField(kNameField, name);
            });
        }
    };
    const auto placeholder = [](db::Recordset& record) {
        record.setField(kEntryField, 0);
        record.setField(kNumberField, QString());
        record.setField(kNameField, QString());
    };
    ClearAndAppend(call.table, call.mmc, appendRows, placeholder);
}

// ---- MMC 729 ---------------------------------------------------------------------------------

constexpr int kRateTenantField = 0;
constexpr int kRateField = 1;

// Has to select the same record as the key built in SaveRates; both take the rate as row - 2.
QString RateCriteria(std::int16_t tenant, int rate)
{
    return TenantCriteria(tenant) + " and rate = " + QString::number(rate);
}

void FillRates(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder rates(call.table, {kRateTenantField, kRateField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // The label counts from 1 and the stored rate from 0: row 2 is labelled 1 and shows rate
        // 0.
        grid.setTextMatrix(row, 0, QString::number(row - 1));
        const RecordValues* rate = rates.Find({double(call.tenant), double(row - 2)});
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            // Fields 0 and 1 hold the tenant and the rate, so column 1 reads field 2. A missing
            // record and a stored empty value both leave the cell blank.
            const bool shown = rate && !IsEmptyPort(FieldOf(*rate, col + 1));
            grid.setTextMatrix(row, col, shown ? QString::number(FieldOf(*rate, col + 1).toLong()) : QString());
        }
    }
}

// Writes each row in place, blank ones included, so a rate never moves to another row as the
// entries of 728 do.
void SaveRates(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordKey key = {{kRateTenantField, call.tenant}, {kRateField, row - 2}};
        UpsertRecord(call.table, RateCriteria(call.tenant, row - 2), key, [&](db::Recordset& record) {
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
                const bool blank = TrimmedCell(grid, row, col).isEmpty();
                // A blank is stored as the empty value, which FillRates shows as a blank again, so
                // it stays distinct from a typed 0.
                record.setField(col + 1, blank ? db::Value(kEmptyPort) : db::Value(CellNumber(grid, row, col)));
            }
        });
    }
}

const SheetCaseRegistration mmc728(728, FillNumberList, SaveNumberList);
const SheetCaseRegistration mmc729(729, FillRates, SaveRates);

}  // namespace
