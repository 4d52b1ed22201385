#include "range_sheets.h"

#include "grid/grid_model.h"

std::vector<int> RangeSheetsTest::hiddenRows()
{
    std::vector<int> rows;
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r) {
        if (grid().RowHeight(r) == 0)
            rows.push_back(r);
    }
    return rows;
}

Texts RangeSheetsTest::column(int col)
{
    Texts texts;
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r)
        texts << grid().TextMatrix(r, col);
    return texts;
}
