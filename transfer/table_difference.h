#pragma once
// Two copies of one configuration table side by side in two grids: the user's file and the
// work database after a verified upload. Loading a copy into a grid, pairing the rows of the
// two grids by their key columns, colouring and marking every cell as equal, modified or
// without a counterpart, and finding the next marked cell from the current one.

#include "grid/grid_model.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What a data cell of one grid found in the other.
enum CellMark : std::uint8_t {
    MARK_ADDED = 0,      // no counterpart
    MARK_SAME = 1,       // matched and equal
    MARK_MODIFIED = 2,   // matched, the value differs
};

inline constexpr grid::Color kColorAdded = 0xAAAAFF;      // light red
inline constexpr grid::Color kColorSame = 0xFFFFFF;       // white
inline constexpr grid::Color kColorModified = 0xFFBBBB;   // light blue

// One data column of a grid: its field name, its column, and the column of the same name in
// the other grid (0 when there is none).
struct TCompareColumn {
    QString Name;
    std::int32_t Col = 0;
    std::int32_t OtherCol = 0;
};

// Whether the field name is a key column of the table: "TENANT_NO", "PORT_NO", "ITEM_NO" of
// every table, and the table's own keys. Without regard to case.
bool FindKeyColumn(std::int16_t table, const QString& name);

// The first data column (1 to Cols - 1) whose row-0 text is the name without regard to case;
// 0 when none.
std::int32_t FindColumnByName(const grid::GridModel& table, const QString& name);

// Reads the query on the database file (opened read-only for the loading) into the grid:
// the field names in row 0, the record numbers in column 0, each field as text (empty for
// Null). A table without records leaves the row count. Returns 0, or the number of the error
// that stopped the loading where it stood.
int LoadComparedTable(grid::GridModel& table, const QString& path, const QString& sql);

// Pairs the rows of the two grids both ways by the key columns of the table (by position when
// the grids share none), colours every data cell and sets its mark. Grids of fewer than two
// rows are left alone and the marks stay empty. `yield` runs after each compared row.
void FillComparisonGrids(std::int16_t table, grid::GridModel& file, grid::GridModel& work,
                         std::vector<std::uint8_t>& fileMarks, std::vector<std::uint8_t>& workMarks,
                         const std::function<void()>& yield);

enum class SearchDirection { Up, Down, Left, Right };

struct TGridCell {
    int Row = 0;
    int Col = 0;
    bool operator==(const TGridCell&) const = default;
};

// The first wanted cell from the current one in the direction, running on across row ends:
// Down from the first cell of the next row, Up from the last cell of the previous row, Right
// from the next cell, Left from the previous one. `cols` and `rows` count the data columns and
// rows of the grid the marks belong to.
std::optional<TGridCell> FindMarkedCell(const std::vector<std::uint8_t>& marks, int cols, int rows, TGridCell current,
                                        SearchDirection direction, bool added, bool modified);
