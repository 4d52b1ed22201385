// MMC 762, 764 and 765: numbered lists of the whole system, one record per entry. 762 keeps a
// number per row (100 when not set), 764 a name per row; 765 keeps the names of its visible
// rows without gaps, and an empty list as one empty entry.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc740/replaced_records.h"

namespace {

constexpr int kEntryField = 0;
constexpr int kValueCol = 1;

QString WholeTable(std::int16_t mmc)
{
    return "SELECT * FROM " + QString::number(mmc);
}

// The entries from `first` that the rows show: entries beyond them stay.
QString ShownEntries(const grid::GridModel& grid, int first)
{
    return QStringLiteral("entry_no >= %1 and entry_no < %2").arg(first).arg(first + grid.Rows() - grid.FixedRows());
}

// ---- MMC 762: row r is entry r - FixedRows; its number is field 2.

constexpr int kNumberField = 2;
constexpr int kNumberNotSet = 100;

void FillNumbers(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const ReplacedRecords stored(WholeTable(call.mmc), kEntryField);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordValues* record = stored.Of(row - grid.FixedRows());
        const bool unset = !record || IsEmptyPort(FieldOf(*record, kNumberField));
        grid.setTextMatrix(row, kValueCol,
                           unset ? QString::number(kNumberNotSet) : FieldOf(*record, kNumberField).toText());
    }
}

// Field 1, which no cell writes, stays as the entry held it.
void SaveNumbers(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const ReplacedRecords replaced(WholeTable(call.mmc), kEntryField);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const int entry = row - grid.FixedRows();
            const QString text = TrimmedCell(grid, row, kValueCol);
            AppendReplacing(records, replaced.Of(entry), [&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kNumberField, text.isEmpty() ? double(kNumberNotSet) : vb::Val(text));
            });
        }
    }, {}, ShownEntries(grid, 0));
}

const SheetCaseRegistration mmc762(762, FillNumbers, SaveNumbers);

// ---- MMC 764: column 0 the row number, row r entry r - FixedRows; the name is field 1.

constexpr int kNameField = 1;

void FillNames(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const ReplacedRecords stored(WholeTable(call.mmc), kEntryField);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        const RecordValues* record = stored.Of(row - grid.FixedRows());
        grid.setTextMatrix(row, kValueCol, record ? TrimmedText(FieldOf(*record, kNameField)) : QString());
    }
}

// Every row is an entry. The fields after the name, which no cell writes, stay as the entry
// held them; so does a blank name the row showed empty, while a name the user emptied goes.
void SaveNames(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const ReplacedRecords replaced(WholeTable(call.mmc), kEntryField);
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const int entry = row - grid.FixedRows();
            const RecordValues* filledFrom = replaced.Of(entry);
            const QString name = TrimmedCell(grid, row, kValueCol);
            const bool blankKept = filledFrom && TrimmedText(FieldOf(*filledFrom, kNameField)).isEmpty();
            AppendReplacing(records, filledFrom, [&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                if (!name.isEmpty())
                    record.setField(kNameField, name);
                else if (!blankKept)
                    record.setField(kNameField, db::Value());
            });
        }
    }, {}, ShownEntries(grid, 0));
}

const SheetCaseRegistration mmc764(764, FillNames, SaveNames);

// ---- MMC 765: row r shows entry (number of column 0) - 1; the save renumbers from 0.

void FillNameList(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const ReplacedRecords stored(WholeTable(call.mmc), kEntryField);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        const RecordValues* record = stored.Of(CellNumber(grid, row, 0) - 1);
        grid.setTextMatrix(row, kValueCol, record ? TrimmedText(FieldOf(*record, kNameField)) : QString());
    }
}

bool RowShown(const grid::GridModel& grid, int row)
{
    return grid.shownRowHeight(row) != 0;
}

void SaveNameList(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(
        call.table, call.mmc,
        [&](RecordAppender& records) {
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
                const QString name = TrimmedCell(grid, row, kValueCol);
                if (name.isEmpty() || !RowShown(grid, row))
                    continue;
                const int entry = records.Appended();
                records.Append([&](db::Recordset& record) {
                    record.setField(kEntryField, entry);
                    record.setField(kNameField, name);
                });
            }
        },
        [](db::Recordset& record) {
            record.setField(kEntryField, 0);
            record.setField(kNameField, QString());
        });
}

const SheetCaseRegistration mmc765(765, FillNameList, SaveNameList);

}  // namespace
