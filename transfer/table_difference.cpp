/*
 * Loads query results into grids, compares two such grids cell by cell and finds the next marked
 * cell. In each grid row 0 holds the column names and column 0 the row numbers, so data start at 1
 * and an index of 0 can mean "not found". Columns are paired by name, and rows by the texts of
 * their shared key columns or, without any, by position. The comparison runs once in each
 * direction, and each pass marks the grid it searches. The marks lie in a flat array, row after
 * row without the header row and number column, and FindMarkedCell walks that array.
 */
#include "transfer/table_difference.h"

#include "db/db.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kNumberColWidth = 500;
constexpr int kFieldColWidth = 1000;

// The key columns of the tables that have keys of their own.
struct TableKeys {
    std::vector<std::int16_t> tables;
    QStringList names;
};

// Names are in upper case because FindKeyColumn upper-cases the name it looks up. The first row
// that lists a table decides, so a table belongs in one row only.
const std::vector<TableKeys>& keyTable()
{
    static const std::vector<TableKeys> rows = {
        {{105}, {"SPD_NO"}},
        {{112}, {"ALARM_NO"}},
        {{321, 734}, {"TABLE_NO"}},
        {{501}, {"TIMER_NO"}},
        {{507}, {"WEEK_NO"}},
        {{512, 610, 707, 708, 709, 710, 713, 714, 718}, {"ENTRY_NO"}},
        {{514}, {"TONE_NO"}},
        {{601}, {"GRP_NO"}},
        {{603}, {"GROUP_NO"}},
        {{604, 605}, {"ZONE_NO"}},
        {{701}, {"COS_NO", "FEAT_NO"}},
        {{711}, {"WEEK_NO", "TIME_NO"}},
        {{712}, {"ROUTE_NO", "ZONE_NO", "LCR_CLASS"}},
        {{715}, {"MSG_NO"}},
        {{722}, {"KEY_NO"}},
        {{723}, {"KEYSET", "KEY_NO"}},
        {{729}, {"RATE"}},
        {{732}, {"TABLE_NO", "ENTRY_NO"}},
        {{733}, {"PLAN_NO"}},
        {{803}, {"SLOT_NO"}},
        {{853}, {"TYPE"}},
        {{999}, {"CABINET_NO", "SLOT_NO"}},
    };
    return rows;
}

const QStringList kKeysOfEveryTable = {"TENANT_NO", "PORT_NO", "ITEM_NO"};

// The columns of one grid, split into keys and values, each with its column in the other grid.
struct SideColumns {
    std::vector<TCompareColumn> keys;     // only the keys the other grid has too
    std::vector<TCompareColumn> values;   // only the values the other grid has too
};

// A key that the other grid lacks is dropped, and rows are then matched by the keys that remain.
// When none remain, matchingRow goes by position.
SideColumns columnsOf(std::int16_t table, const grid::GridModel& own, const grid::GridModel& other)
{
    SideColumns side;
    for (int col = 1; col < own.Cols(); ++col) {
        const QString name = own.TextMatrix(0, col);
        const TCompareColumn column{name, col, FindColumnByName(other, name)};
        // A column the other grid lacks has nothing to match or compare: its cells stay added.
        if (column.OtherCol == 0)
            continue;
        (FindKeyColumn(table, name) ? side.keys : side.values).push_back(column);
    }
    return side;
}

// The first row of `other` whose keys hold the texts of `row`; by position without keys.
// 0 when none.
int matchingRow(const grid::GridModel& own, int row, const grid::GridModel& other,
                const std::vector<TCompareColumn>& keys)
{
    // With 4 data rows in the other grid, Rows() is 5: row 4 is paired with row 4, and row 5 has
    // no partner.
    if (keys.empty())
        return row < other.Rows() ? row : 0;
    // The search starts from the top each time, so rows with equal keys all find the same first
    // candidate.
    for (int candidate = 1; candidate < other.Rows(); ++candidate) {
        const bool same = std::all_of(keys.begin(), keys.end(), [&](const TCompareColumn& key) {
            return own.TextMatrix(row, key.Col) == other.TextMatrix(candidate, key.OtherCol);
        });
        if (same)
            return candidate;
    }
    return 0;
}

grid::Color colorOf(CellMark mark)
{
    switch (mark) {
    case MARK_SAME: return kColorSame;
    case MARK_MODIFIED: return kColorModified;
    case MARK_ADDED: break;
    }
    return kColorAdded;
}

void markCell(grid::GridModel& table, std::vector<std::uint8_t>& marks, int row, int col, CellMark mark)
{
    // The colour call names no cell and acts on the selection, so the cell has to be selected
    // first.
    table.Select(row, col);
    table.setCellBackColor(colorOf(mark));
    // Row and column count from 1 and the number column is left out. In a grid of 4 columns, row
    // 2, column 1 gives (2 - 1) * 3 + 0 = 3.
    marks[std::size_t((row - 1) * (table.Cols() - 1) + col - 1)] = mark;
}

// Marks the cells of `to` that the rows of `from` find there.
void markPass(const grid::GridModel& from, const SideColumns& columns, grid::GridModel& to,
              std::vector<std::uint8_t>& marks, const std::function<void()>& yield)
{
    for (int row = 1; row < from.Rows(); ++row) {
        // A row without a partner marks nothing here. It shows as added in its own grid, where the
        // opposite pass does not reach it.
        if (const int match = matchingRow(from, row, to, columns.keys)) {
            // The keys are what matched, so their cells are the same without another comparison.
            for (const TCompareColumn& key : columns.keys)
                markCell(to, marks, match, key.OtherCol, MARK_SAME);
            for (const TCompareColumn& value : columns.values) {
                const bool same = from.TextMatrix(row, value.Col) == to.TextMatrix(match, value.OtherCol);
                // If several source rows find the same partner, the last one decides its marks.
                markCell(to, marks, match, value.OtherCol, same ? MARK_SAME : MARK_MODIFIED);
            }
        }
        // Called once per source row, matched or not; an empty function is skipped.
        if (yield)
            yield();
    }
}

void startColouring(grid::GridModel& table, std::vector<std::uint8_t>& marks)
{
    // Redrawing stays off until endColouring turns it on again, so the two calls belong together.
    table.setRedraw(false);
    // Every cell starts as added, in colour and in the marks, and the passes only change the cells
    // they reach.
    table.setBackColor(kColorAdded);
    table.setBackColorAlternate(kColorAdded);
    table.setFillStyle(grid::flexFillSingle);
    // One mark per data cell: 4 columns and 6 rows give 3 * 5 = 15. markCell relies on this size
    // for its index.
    marks.assign(std::size_t((table.Cols() - 1) * (table.Rows() - 1)), MARK_ADDED);
}

void endColouring(grid::GridModel& table)
{
    // Moves the selection off the last cell marked. Row 1 exists because FillComparisonGrids turns
    // back when a grid has no data row.
    table.Select(1, 1);
    table.setRedraw(true);
}

} // namespace

bool FindKeyColumn(std::int16_t table, const QString& name)
{
    const QString upper = name.toUpper();
    if (kKeysOfEveryTable.contains(upper))
        return true;
    for (const TableKeys& row : keyTable()) {
        // The search ends at the first row listing the table, even when the name is not among its
        // keys.
        if (std::find(row.tables.begin(), row.tables.end(), table) != row.tables.end())
            return row.names.contains(upper);
    }
    return false;
}

std::int32_t FindColumnByName(const grid::GridModel& table, const QString& name)
{
    // Column 0 is not searched, as it holds row numbers. Of several columns with the same name,
    // the first is taken.
    for (int col = 1; col < table.Cols(); ++col) {
        if (table.TextMatrix(0, col).compare(name, Qt::CaseInsensitive) == 0)
            return col;
    }
    return 0;
}

int LoadComparedTable(grid::GridModel& table, const QString& path, const QString& sql)
{
    try {
        const std::shared_ptr<db::Database> database = db::Database::open(path, true);
        const std::unique_ptr<db::Recordset> rows = database->openRecordset(sql);
        const int fields = rows->fieldCount();
        // One column more than the fields, for the row numbers, so field f goes to column f + 1.
        table.setCols(fields + 1);
        table.setColWidth(0, kNumberColWidth);
        for (int field = 0; field < fields; ++field) {
            table.setTextMatrix(0, field + 1, rows->fieldName(field));
            table.setColWidth(field + 1, kFieldColWidth);
        }
        // An empty result is a success: the column names are in place and the row count stays as
        // it was on entry.
        if (rows->eof())
            return 0;
        rows->moveLast();
        table.setRows(rows->recordCount() + 1);
        // The count was taken at the last record, and the loop below reads from the current one,
        // so without this step it would start at the end.
        rows->moveFirst();
        for (int row = 1; !rows->eof(); ++row, rows->moveNext()) {
            table.setTextMatrix(row, 0, QString::number(row));
            for (int field = 0; field < fields; ++field) {
                const db::Value value = rows->field(field);
                // A Null writes nothing to its cell.
                if (!value.isNull())
                    table.setTextMatrix(row, field + 1, value.toText());
            }
        }
        return 0;
    } catch (const db::Error& error) {
        // A failure is returned as its number, and what was already put into the grid stays there.
        return error.number();
    } catch (const grid::Error& error) {
        return error.number();
    } catch (const std::exception&) {
        // Other exceptions carry no number of their own, so they share this one.
        return db::kErrEngine;
    }
}

void FillComparisonGrids(std::int16_t table, grid::GridModel& file, grid::GridModel& work,
                         std::vector<std::uint8_t>& fileMarks, std::vector<std::uint8_t>& workMarks,
                         const std::function<void()>& yield)
{
    // Cleared before the early return, so marks of an earlier comparison do not outlive it; with
    // empty marks FindMarkedCell finds nothing.
    fileMarks.clear();
    workMarks.clear();
    if (file.Rows() < 2 || work.Rows() < 2)
        return;
    const SideColumns fileColumns = columnsOf(table, file, work);
    const SideColumns workColumns = columnsOf(table, work, file);
    // Both grids have to be reset before the first pass, since each pass writes to the grid that
    // is not its source and a later reset would wipe its marks.
    startColouring(file, fileMarks);
    startColouring(work, workMarks);
    markPass(file, fileColumns, work, workMarks, yield);
    markPass(work, workColumns, file, fileMarks, yield);
    endColouring(file);
    endColouring(work);
}

std::optional<TGridCell> FindMarkedCell(const std::vector<std::uint8_t>& marks, int cols, int rows, TGridCell current,
                                        SearchDirection direction, bool added, bool modified)
{
    // Here cols and rows count data cells only, without the header row and the number column, as
    // the marks do.
    const int last = cols * rows - 1;
    // Marks that do not cover the whole grid give no result, which keeps the index in the loop
    // within the array.
    if (cols < 1 || rows < 1 || int(marks.size()) <= last)
        return std::nullopt;
    // The cell's place in the marks: with 5 columns, row 2, column 3 is 1 * 5 + 3 - 1 = 7.
    const int here = (current.Row - 1) * cols + current.Col - 1;
    int from = here + 1;
    int step = 1;
    switch (direction) {
    // Down starts at the first cell of the next row and Up at the last cell of the row before.
    // From row 2 of 5 columns these are 10 and 4, and the search then goes on cell by cell, across
    // rows.
    case SearchDirection::Down: from = current.Row * cols; break;
    case SearchDirection::Up: from = (current.Row - 1) * cols - 1; step = -1; break;
    case SearchDirection::Right: break;
    case SearchDirection::Left: from = here - 1; step = -1; break;
    }
    // There is no wrapping round: a start outside the marks, such as Up from row 1, ends the loop
    // at once.
    for (int x = from; x >= 0 && x <= last; x += step) {
        const std::uint8_t mark = marks[std::size_t(x)];
        // With both flags off no cell qualifies, and the search ends without a result.
        if ((added && mark == MARK_ADDED) || (modified && mark == MARK_MODIFIED))
            return TGridCell{x / cols + 1, x % cols + 1};
    }
    return std::nullopt;
}
