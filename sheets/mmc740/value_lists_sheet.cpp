// MMC 807: value lists by type, one record per type (field 0) with its values in the fields
// after it. The "ALL" page (group 0) shows types 0 to 13 side by side in grdForm, the "FX" page
// the list of type 14 in grdToll. Values are stored from 0 and shown from 1; a value not set
// shows its cell's default text, which begins with the number it stands for.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/sheet_host.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <QStringList>

namespace {

constexpr int kTypeField = 0;
constexpr int kTypeRow = 0;         // hidden row of the "ALL" page: each column's type
constexpr int kFxType = 14;
constexpr int kValueCol = 1;        // of the "FX" page
constexpr int kLateDefaultsCol = 14;   // type 13 takes other defaults from version 1.11
constexpr std::int16_t kLateDefaultsVersion = 111;

bool IsAllPage(const SheetCall& call)
{
    return call.group == 0;
}

int TypeOfColumn(int col)
{
    return col - 1;
}

// What a value cell shows: the stored value + 1, or the default text when nothing is set.
QString ShownValue(SheetCall& call, const RecordValues* record, int field, int defaultId)
{
    if (!record || IsUnsetCode(FieldOf(*record, field)))
        return call.DefaultText(defaultId);
    return QString::number(FieldOf(*record, field).toLong() + 1);
}

// What a value cell stores: 255 for an empty cell, else the number it begins with - 1.
db::Value StoredValue(const grid::GridModel& grid, int row, int col)
{
    if (TrimmedCell(grid, row, col).isEmpty())
        return kUnsetCode;
    return CellNumber(grid, row, col) - 1;
}

void AlignLabels(grid::GridModel& grid)
{
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
}

QString PageQuery(const QString& condition)
{
    return "SELECT * FROM 807 WHERE " + condition;
}

std::unique_ptr<db::Recordset> OpenPage(const QString& condition)
{
    gsSql = PageQuery(condition);
    return gdbWork->openRecordset(gsSql);
}

const QString kAllPageRecords = QStringLiteral("type <> 14");

// ---- "ALL": row r of column c is field r - 1 of type c - 1 ------------------------------------

int AllPageDefaultId(int row, int col)
{
    return col == kLateDefaultsCol && gnDbVersion >= kLateDefaultsVersion ? row + 29 : row - 1;
}

void FillAllPage(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const auto page = OpenPage(kAllPageRecords);
    const RecordFinder types(*page, {kTypeField});
    AlignLabels(grid);
    grid.setRowHeightMin(0);
    grid.setRowHeight(kTypeRow, 0);
    const int rows = grid.Rows();
    const int cols = grid.Cols();
    for (int col = grid.FixedCols(); col < cols; ++col) {
        grid.setTextMatrix(kTypeRow, col, QString::number(TypeOfColumn(col)));
        const RecordValues* record = types.Find({double(TypeOfColumn(col))});
        for (int row = grid.FixedRows(); row < rows; ++row)
            grid.setTextMatrix(row, col, ShownValue(call, record, row - 1, AllPageDefaultId(row, col)));
    }
}

// Only the types of the columns shown are rewritten: a column the layout hides (width 0) keeps
// its record.
void SaveAllPage(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    std::vector<int> shownCols;
    QStringList shownTypes;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        if (grid.ColWidth(col) == 0)
            continue;
        shownCols.push_back(col);
        shownTypes << "type = " + QString::number(TypeOfColumn(col));
    }
    if (shownCols.empty())
        return;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
        for (const int col : shownCols) {
            records.Append([&](db::Recordset& record) {
                record.setField(kTypeField, TypeOfColumn(col));
                const int rows = grid.Rows();
                for (int row = grid.FixedRows(); row < rows; ++row)
                    record.setField(row - 1, StoredValue(grid, row, col));
            });
        }
    }, {}, shownTypes.join(" or "));
}

// ---- "FX": row r is field r of type 14 ---------------------------------------------------------

int FxPageDefaultId(int row)
{
    return row + 20;
}

void FillFxPage(SheetCall& call)
{
    grid::GridModel& grid = gobjSheetHost->grdToll();
    const auto page = OpenPage("type = " + QString::number(kFxType));
    const bool stored = !page->eof();
    const RecordValues record = stored ? ValuesOf(*page) : RecordValues{};
    AlignLabels(grid);
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row)
        grid.setTextMatrix(row, kValueCol, ShownValue(call, stored ? &record : nullptr, row, FxPageDefaultId(row)));
}

void SaveFxPage(SheetCall& call)
{
    const grid::GridModel& grid = SavedSheet().grdToll();
    DeleteByKeyAndAppend(call.table, call.mmc, {"type", kTypeField, kFxType}, [&](RecordAppender& records) {
        records.Append([&](db::Recordset& record) {
            const int rows = grid.Rows();
            for (int row = grid.FixedRows(); row < rows; ++row)
                record.setField(row, StoredValue(grid, row, kValueCol));
        });
    });
}

void FillValueLists(SheetCall& call)
{
    if (IsAllPage(call))
        FillAllPage(call);
    else
        FillFxPage(call);
}

void SaveValueLists(SheetCall& call)
{
    if (IsAllPage(call))
        SaveAllPage(call);
    else
        SaveFxPage(call);
}

const SheetCaseRegistration mmc807(807, FillValueLists, SaveValueLists);
const ReadAheadRegistration mmc807Selections([] { return QStringList{PageQuery(kAllPageRecords)}; });   // it opens at ALL

}  // namespace
