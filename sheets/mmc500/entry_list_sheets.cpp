// MMC 512 and 515: numbered entries, one per data row, saved compacted: the complete rows become
// entries 0, 1, ... in grid order and empty entries follow, one per data row in all. The save
// replaces only the entries the sheet shows. 512 keeps entries per tenant (two values each)
// and a header record, entry 200, whose field 2 is the default entry counted from 0, shown in
// the group selector counted from 1. 515 keeps dated entries of the system; column 1 is the
// year, kept less 2000.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/sheet_host.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

// Moves two numbered lists between database tables and the grid, with a fill and a save for each
// sheet. Both fills index the table by key and look up one entry per data row, blanking the row
// when none is found. Both saves delete the range of entries the grid covers, then append the
// complete rows under a running number and pad the rest with unset codes. A row's position
// therefore survives a save only if no incomplete row stands above it.
QString NumberText(double value)
{
    return QString::number(qint64(value));
}

// The unset test looks at the stored value before the offset is added, so an unset year gives an
// empty cell and not 2255, while a stored 24 with offset 2000 gives 2024.
QString ShownNumber(const db::Value& value, int offset = 0)
{
    return IsUnsetCode(value) ? QString() : NumberText(value.toDouble() + offset);
}

// Cells are trimmed first, so a cell of blanks counts as empty and keeps its row from being saved.
bool CellsFilled(const grid::GridModel& grid, int row, int firstCol, int lastCol)
{
    for (int col = firstCol; col <= lastCol; ++col) {
        if (TrimmedCell(grid, row, col).isEmpty())
            return false;
    }
    return true;
}

// ---- MMC 512 ---------------------------------------------------------------------------------

constexpr int kHeaderEntry = 200;
constexpr int kFirstValueField = 2;
constexpr int kValueColumns = 2;

void FillTenantEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder entries(call.table, {0, 1});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        // Row 1 is entry 0, which relies on the grid having one fixed row.
        const RecordValues* entry = entries.Find({double(call.tenant), double(row - 1)});
        for (int value = 0; value < kValueColumns; ++value)
            grid.setTextMatrix(row, 1 + value, entry ? ShownNumber(FieldOf(*entry, kFirstValueField + value)) : QString());
    }
    const RecordValues* header = entries.Find({double(call.tenant), double(kHeaderEntry)});
    // A missing header and an unset default both show group 1, the same text as a stored 0.
    const bool chosen = header && !IsUnsetCode(FieldOf(*header, kFirstValueField));
    call.groupList.setText(chosen ? ShownNumber(FieldOf(*header, kFirstValueField), 1) : QStringLiteral("1"));
}

void SaveTenantEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // With 5 grid rows, data rows 1-4 hold entries 0-3, so the last entry is 5 - 2 = 3. The count
    // must stay below the header's number 200, or a data entry would share its key.
    const int lastEntry = grid.Rows() - 2;
    const QString shown = QStringLiteral(" WHERE tenant_no =%1 and (entry_no <= %2 or entry_no = %3)")
                              .arg(call.tenant).arg(lastEntry).arg(kHeaderEntry);
    gsSql = "SELECT * FROM 512" + shown;
    const auto shownRecords = gdbWork->openRecordset(gsSql);
    // The old records go before the append because the new ones reuse their keys; the tenant's
    // entries above the last shown one, except the header, stay.
    ClearKey(*shownRecords, "DELETE * FROM 512" + shown);

    RecordAppender add(call.table, {{0, call.tenant}});
    const auto append = [&](int entry, db::Value first, db::Value second) {
        add.Append([&](db::Recordset& record) {
            record.setField(1, entry);
            record.setField(kFirstValueField, first);
            record.setField(kFirstValueField + 1, second);
        });
    };
    // Counts stored rows, not grid rows: if row 2 of 4 is incomplete, rows 1, 3 and 4 become
    // entries 0, 1 and 2, and the next loop writes entry 3 as unset.
    int entry = 0;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (CellsFilled(grid, row, 1, kValueColumns))
            append(entry++, CellNumber(grid, row, 1), CellNumber(grid, row, 2));
    }
    for (; entry <= lastEntry; ++entry)
        append(entry, kUnsetCode, kUnsetCode);
    // Group 3 is stored as 2; the fill adds the 1 back.
    append(kHeaderEntry, vb::Val(vb::Trim(call.groupList.Text())) - 1, kUnsetCode);
}

// ---- MMC 515 ---------------------------------------------------------------------------------

constexpr int kYearColumn = 1;
constexpr int kFirstYear = 2000;
constexpr int kLastRequiredColumn = 5;   // a row is stored when columns 1-5 are all filled

void FillDatedEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder entries(call.table, {0});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row - 1));
        const RecordValues* entry = entries.Find({double(row - grid.FixedRows())});
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            const int offset = col == kYearColumn ? kFirstYear : 0;
            grid.setTextMatrix(row, col, entry ? ShownNumber(FieldOf(*entry, col), offset) : QString());
        }
    }
}

void SaveDatedEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const int shownEntries = grid.Rows() - grid.FixedRows();
    const auto appendRows = [&](RecordAppender& add) {
        int entry = 0;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (!CellsFilled(grid, row, kYearColumn, kLastRequiredColumn))
                continue;
            add.Append([&](db::Recordset& record) {
                record.setField(0, entry);
                // Column and field numbers agree, so column 0 must stay fixed: field 0 holds the
                // entry number.
                for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                    record.setField(col, CellNumber(grid, row, col) - (col == kYearColumn ? kFirstYear : 0));
            });
            ++entry;
        }
        for (; entry < shownEntries; ++entry) {
            add.Append([&](db::Recordset& record) {
                record.setField(0, entry);
                for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                    record.setField(col, kUnsetCode);
            });
        }
    };
    // The condition covers exactly the numbers appendRows writes, 0 to shownEntries - 1.
    ClearAndAppend(call.table, call.mmc, appendRows, {}, "entry < " + QString::number(shownEntries));
}

const SheetCaseRegistration mmc512(512, FillTenantEntries, SaveTenantEntries);
const SheetCaseRegistration mmc515(515, FillDatedEntries, SaveDatedEntries);

}  // namespace
