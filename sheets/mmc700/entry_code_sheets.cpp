// MMC 702 and 703, the entry codes of the toll classes, and MMC 704, the characters of the
// dial keys: plain tables of coded cells. 702 and 703 are lists of entries (row r is entry
// r - 2) saved compacted: the rows with a code become entries 0, 1, ... in grid order. 704 is
// the twelve keys against the presses, one record per press.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

// ---- MMC 702, 703 -----------------------------------------------------------------------------

// entry_no, the code, then one setting per grid column from column 2 on.
constexpr int kEntryField = 0;
constexpr int kCodeField = 1;
constexpr int kFirstSettingColumn = 2;
// With the layout's two fixed rows the first data row is entry 0, labelled 1.
constexpr int kEntryOfRow = -2;
constexpr int kLabelOfRow = -1;

void FillEntryCodes(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder entries(call.table, {kEntryField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row + kLabelOfRow));
        const RecordValues* entry = entries.Find({double(row + kEntryOfRow)});
        if (!entry) {
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                grid.setTextMatrix(row, col, QString());
            continue;
        }
        grid.setTextMatrix(row, 1, TrimmedText(FieldOf(*entry, kCodeField)));
        for (int col = kFirstSettingColumn; col < grid.Cols(); ++col) {
            const db::Value& setting = FieldOf(*entry, col);
            grid.setTextMatrix(row, col, call.CodeText(IsUnsetCode(setting) ? 0 : int(setting.toLong())));
        }
    }
}

void SaveEntryCodes(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString code = TrimmedCell(grid, row, 1);
            if (code.isEmpty())
                continue;
            const int entry = add.Appended();
            add.Append([&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kCodeField, code);
                for (int col = kFirstSettingColumn; col < grid.Cols(); ++col) {
                    const QString setting = TrimmedCell(grid, row, col);
                    record.setField(col, setting.isEmpty() ? 0 : CodeOfText(setting, 0));
                }
            });
        }
    };
    const auto placeholder = [&](db::Recordset& record) {
        record.setField(kEntryField, 0);
        record.setField(kCodeField, db::Value());
        for (int col = kFirstSettingColumn; col < grid.Cols(); ++col)
            record.setField(col, 0);
    };
    // Only the entries the sheet has rows for give way.
    const QString shown = "entry_no < " + QString::number(grid.Rows() - grid.FixedRows());
    ClearAndAppend(call.table, call.mmc, appendRows, placeholder, shown);
}

// ---- MMC 704 ----------------------------------------------------------------------------------

// char_no, then the key of grid row r in field r.
constexpr int kPressField = 0;
constexpr int kStarRow = 11;
constexpr int kHashRow = 12;

QString KeyLabel(const grid::GridModel& grid, int row)
{
    if (row == kStarRow)
        return QStringLiteral("*");
    if (row == kHashRow)
        return QStringLiteral("#");
    return QString::number(row - grid.FixedRows());
}

void FillKeyCharacters(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const QString none = call.CodeText(0);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, KeyLabel(grid, row));
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, none);
    }
    const RecordFinder presses(call.table, {kPressField});
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        const RecordValues* press = presses.Find({double(col - 1)});
        if (!press)
            continue;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const db::Value& character = FieldOf(*press, row);
            if (!IsUnsetCode(character))
                grid.setTextMatrix(row, col, call.CodeText(int(character.toLong())));
        }
    }
}

void SaveKeyCharacters(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendColumns = [&](RecordAppender& add) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            add.Append([&](db::Recordset& record) {
                record.setField(kPressField, col - 1);
                for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
                    record.setField(row, CodeOfText(TrimmedCell(grid, row, col), 0));
            });
        }
    };
    // Only the presses the sheet has columns for give way.
    const QString shown = "char_no < " + QString::number(grid.Cols() - grid.FixedCols());
    ClearAndAppend(call.table, call.mmc, appendColumns, {}, shown);
}

const SheetCaseRegistration mmc702(702, FillEntryCodes, SaveEntryCodes);
const SheetCaseRegistration mmc703(703, FillEntryCodes, SaveEntryCodes);
const SheetCaseRegistration mmc704(704, FillKeyCharacters, SaveKeyCharacters);

}  // namespace
