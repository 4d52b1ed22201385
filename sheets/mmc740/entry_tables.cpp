// MMC 824 and 826: fixed lists of entries, grid row n being entry n (entry_no n - 1). Both
// saves replace the whole table by one record per row, inside the save's transaction.
//
// 824: the waiting entries. Entry n belongs to port n + 548 and shows that port's station
// number; an entry without a text is not in use and shows empty value cells. The number plan
// checks list the entries with a text, a wait length of 1-4 and stn_disp 1 (field 5).
// 826: pairs of numbers shown from 1; a stored 255 in either makes the pair "SELF".

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

namespace {

constexpr int kEntryCol = 0;
constexpr int kEntryField = 0;
constexpr std::int16_t kTextNone = 10000;

// Entry numbers count from 0 while grid rows count from 1, as row 0 is the heading: row 1 is entry
// 0, row 5 is entry 4.
int EntryOfRow(int row)
{
    return row - 1;
}

// MMC 824: columns 2-6 show fields 1-5.
constexpr int kStationCol = 1;
constexpr int kTextCol = 2;
constexpr int kTextField = 1;
constexpr int kFirstCodeField = 2;
constexpr int kWaitLengthField = 3;
constexpr int kLengthField = 4;
constexpr int kShowStationField = 5;
constexpr int kUnsetShowsCode = 0;

// Columns 0 and 1 hold the entry number and the station, so the value fields start one column
// further right: field 1 is in column 2, field 5 in column 6.
int ColumnOfField(int field)
{
    return field + 1;
}

// An unset code is shown as the text of code 0, so the cell no longer tells the two apart when the
// save reads it back.
QString CodeCell(SheetCall& call, const db::Value& code)
{
    return call.CodeText(IsUnsetCode(code) ? kUnsetShowsCode : int(code.toLong()));
}

// Unlike a code, an unset number leaves its cell empty.
QString NumberCell(const db::Value& number)
{
    return IsUnsetCode(number) ? QString() : number.toText();
}

// Fixed columns keep their content. The other cells are emptied explicitly so that values from an
// earlier fill don't stay in the row.
void ClearValueCells(grid::GridModel& grid, int row)
{
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        grid.setTextMatrix(row, col, QString());
}

// Walks the grid rather than the table: each row looks up its record by entry number, so the order
// of the records doesn't matter and a missing one just gives an empty entry.
void FillWaitingEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const PortStations stations(call.tenant);
    const RecordFinder entries(call.table, {kEntryField});
    const QString none = LoadTitleString(kTextNone);
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const int entry = EntryOfRow(row);
        grid.setTextMatrix(row, kEntryCol, QString::number(row));
        const QString station = stations.Of(entry + gnEntryPortBase824);
        grid.setTextMatrix(row, kStationCol, station.isEmpty() ? none : station);
        const RecordValues* record = entries.Find({double(entry)});
        // A record whose text is blank counts as no record, so its codes and numbers stay hidden
        // even if they are set. The null test must come first, since the second test dereferences
        // the record.
        if (!record || TrimmedText(FieldOf(*record, kTextField)).isEmpty()) {
            ClearValueCells(grid, row);
            continue;
        }
        grid.setTextMatrix(row, kTextCol, TrimmedText(FieldOf(*record, kTextField)));
        // Fields 2 and 5 are codes and 3 and 4 plain numbers, hence two loops over pairs instead
        // of one over a range. The save splits them the same way.
        for (const int field : {kFirstCodeField, kShowStationField})
            grid.setTextMatrix(row, ColumnOfField(field), CodeCell(call, FieldOf(*record, field)));
        for (const int field : {kWaitLengthField, kLengthField})
            grid.setTextMatrix(row, ColumnOfField(field), NumberCell(FieldOf(*record, field)));
    }
}

// An empty cell must be caught before the text lookup, so that it is stored as unset and not as
// some code.
db::Value StoredCode(const QString& text)
{
    return text.isEmpty() ? db::Value(kUnsetCode) : db::Value(int(CodeOfText(text, 0)));
}

// An empty number becomes 0, not the unset code that an empty code cell gets.
db::Value StoredNumber(const QString& text)
{
    return text.isEmpty() ? db::Value(0) : db::Value(vb::Val(text));
}

// An entry without text is stored as "", 255, 0, 0, 255.
void SaveWaitingEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // Takes a field number, not a column, so the save reads each value from the column where the
    // fill put it.
    const auto cell = [&](int row, int field) { return TrimmedCell(grid, row, ColumnOfField(field)); };
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        const int rows = grid.Rows();
        for (int row = 1; row < rows; ++row)
            records.Append([&](db::Recordset& record) {
                // The key is read back from the number the fill wrote in column 0, so the grid
                // must be filled before a save: a row showing 3 is stored as entry 2.
                record.setField(kEntryField, CellNumber(grid, row, kEntryCol) - 1);
                record.setField(kTextField, cell(row, kTextField));
                for (const int field : {kFirstCodeField, kShowStationField})
                    record.setField(field, StoredCode(cell(row, field)));
                for (const int field : {kWaitLengthField, kLengthField})
                    record.setField(field, StoredNumber(cell(row, field)));
            });
    });
}

const SheetCaseRegistration mmc824(824, FillWaitingEntries, SaveWaitingEntries);

// MMC 826: columns 1 and 2 show fields 1 and 2.
const QString kSelf = QStringLiteral("SELF");
// Here field and column numbers coincide, so one index serves both and ColumnOfField must not be
// applied.
constexpr int kPairFields[] = {1, 2};
constexpr int kDefaultsPerFirst = 3;   // (1,1), (1,2), (1,3), (2,1) ...

// Rows without a record show a default pair worked out from the entry number. These are ordinary
// cell texts, so the next save stores them as real records.
void FillPairs(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder entries(call.table, {kEntryField});
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const int entry = EntryOfRow(row);
        grid.setTextMatrix(row, kEntryCol, QString::number(row));
        const RecordValues* record = entries.Find({double(entry)});
        if (!record) {
            // For entry 4 (row 5), 4 / 3 + 1 = 2 and 4 % 3 + 1 = 2, giving the pair (2,2).
            grid.setTextMatrix(row, 1, QString::number(entry / kDefaultsPerFirst + 1));
            grid.setTextMatrix(row, 2, QString::number(entry % kDefaultsPerFirst + 1));
            continue;
        }
        // One unset half is enough to show SELF in both cells, so a stored pair of 255 and 4 is
        // saved back as 255 and 255.
        const bool self = IsUnsetCode(FieldOf(*record, 1)) || IsUnsetCode(FieldOf(*record, 2));
        for (const int field : kPairFields)
            grid.setTextMatrix(row, field, self ? kSelf : QString::number(FieldOf(*record, field).toLong() + 1));
    }
}

// Reverses the shift of the fill: a shown 3 is stored as 2. SELF and an empty cell must be tested
// first, as neither is a number to subtract from.
db::Value StoredPairNumber(const QString& text)
{
    return text.isEmpty() || text == kSelf ? db::Value(kUnsetCode) : db::Value(vb::Val(text) - 1);
}

void SavePairs(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        const int rows = grid.Rows();
        for (int row = grid.FixedRows(); row < rows; ++row)
            records.Append([&](db::Recordset& record) {
                // The key comes from the row's position, not from the number shown in column 0 as
                // in the save of 824.
                record.setField(kEntryField, EntryOfRow(row));
                for (const int field : kPairFields)
                    record.setField(field, StoredPairNumber(TrimmedCell(grid, row, field)));
            });
    });
}

const SheetCaseRegistration mmc826(826, FillPairs, SavePairs);

}  // namespace
