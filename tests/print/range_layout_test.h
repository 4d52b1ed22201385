#pragma once
// The layout tests of MMC 110-399 on grid copies of the sheets of mkfixture's file: the copy
// trimmed to a few shown rows and given the cells a case needs, printed again.

#include "print_fixture.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/text_layout.h"
#include "printdoc/print_control.h"

#include <initializer_list>
#include <ostream>
#include <utility>

// Failure messages name the line that differs.
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << '"' << text.toStdString() << '"';
}

class RangeLayoutTest : public PrintTest {
protected:
    grid::GridModel& copy() { return window_->grdPrint(); }

    // The sheet of `mmc` laid out, filled and printed once.
    void printSheet(int mmc)
    {
        open(mmc);
        print();
    }
    // Leaves the first `count` data rows of the copy shown.
    void showFirstRows(int count)
    {
        for (int row = copy().FixedRows(); row < copy().Rows(); ++row)
            copy().setRowHeight(row, row < copy().FixedRows() + count ? 255 : 0);
    }
    // Cells of one row, by column.
    void setCells(int row, std::initializer_list<std::pair<int, QString>> cells)
    {
        for (const auto& [col, text] : cells)
            copy().setTextMatrix(row, col, text);
    }
    void hideCols(int first, int last)
    {
        for (int col = first; col <= last; ++col)
            copy().setColWidth(col, 0);
    }
    // The copy widened to `cols` columns, the new ones shown and headed by `headings`.
    void widen(int cols, std::initializer_list<std::pair<int, QString>> headings)
    {
        const int before = copy().Cols();
        copy().setCols(cols);
        for (int col = before; col < cols; ++col)
            copy().setColWidth(col, 1000);
        setCells(0, headings);
    }
    QString cell(int row, int col) { return vb::Trim(copy().TextMatrix(row, col)); }
    QString heading(int col) { return cell(0, col); }
    QString stationKey(int row) { return KeyPrefix(cell(row, 1)); }
    int firstRow() { return copy().FixedRows(); }

    // Every document of `mmcs` printed from the sheet of `shown` holds its page frame alone.
    void expectOnlyPageFrame(int shown, std::initializer_list<int> mmcs)
    {
        open(shown);
        for (const int mmc : mmcs) {
            PrintedSheet sheet = shownSheet();
            sheet.mmc = std::int16_t(mmc);
            print(sheet);
            EXPECT_TRUE(paragraphs().isEmpty()) << mmc;
            EXPECT_EQ(window_->vpPrint->PageCount(), 1) << mmc;
        }
    }
};
