/*
 * Checks how sorting a GridModel reorders its data rows: how each order compares texts, which rows
 * the selection lets move, and what travels with a row. A test fills column 1, makes a selection,
 * sorts with one order constant and reads a column back as a list of strings. Column 0 keeps each
 * row's starting index, so a test can tell where a moved row came from. The selection has to be
 * made before the sort, because it names the rows that move and, for the per-column order, the
 * columns used as keys.
 */
#include "grid/grid_model.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using namespace grid;

// A grid of one fixed row and one fixed column whose data rows hold the given texts in column 1.
class SortGrid : public ::testing::Test {
protected:
    void fill(const QStringList& texts)
    {
        model.setRows(int(texts.size()) + 1);
        model.setCols(3);
        model.setTextMatrix(0, 1, "title");
        for (int i = 0; i < texts.size(); ++i) {
            model.setTextMatrix(i + 1, 0, QString::number(i)); // where the row came from
            model.setTextMatrix(i + 1, 1, texts[i]);
        }
    }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = model.FixedRows(); r < model.Rows(); ++r)
            texts << model.TextMatrix(r, col);
        return texts;
    }
    void sortColumn1(int order)
    {
        // The range runs from the first data row to the last in column 1 alone, so column 1 is the
        // key and the title row stays outside it.
        model.Select(model.FixedRows(), 1, model.Rows() - 1, 1);
        model.Sort(order);
    }

    GridModel model;
};

struct OrderCase {
    const char* name;
    int order;
    QStringList texts;
    QStringList expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class SortOrders : public SortGrid, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortOrders, OrdersTheRows)
{
    fill(GetParam().texts);
    sortColumn1(GetParam().order);
    EXPECT_EQ(column(1), GetParam().expected);
    EXPECT_EQ(model.TextMatrix(0, 1), "title");
}

// The case name becomes the test's suffix, so it must be unique and hold letters and digits only.
// In the generic order an empty text comes first, then numbers by value, then words.
INSTANTIATE_TEST_SUITE_P(
    Orders, SortOrders,
    ::testing::Values(
        OrderCase{"GenericNumbersAsNumbers", flexSortGenericAscending, {"10", "9", "100", "2"},
                  {"2", "9", "10", "100"}},
        OrderCase{"GenericMixed", flexSortGenericAscending, {"b", "10", "", "9", "A"}, {"", "9", "10", "A", "b"}},
        OrderCase{"GenericDescending", flexSortGenericDescending, {"b", "10", "", "9"}, {"b", "10", "9", ""}},
        OrderCase{"NumericReadsLeadingNumber", flexSortNumericAscending, {"10", "9x", "", "2"}, {"", "2", "9x", "10"}},
        OrderCase{"NoCaseKeepsEqualsInPlace", flexSortStringNoCaseAscending, {"b", "A", "a", "B"},
                  {"A", "a", "b", "B"}},
        OrderCase{"NoCaseDescending", flexSortStringNoCaseDescending, {"a", "C", "b"}, {"C", "b", "a"}},
        OrderCase{"StringByCharacterCode", flexSortStringAscending, {"b", "A", "a", "B", "10", "9"},
                  {"10", "9", "A", "B", "a", "b"}},
        OrderCase{"StringDescending", flexSortStringDescending, {"b", "A", "a"}, {"b", "a", "A"}},
        OrderCase{"NoneLeavesTheRows", flexSortNone, {"b", "a"}, {"b", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SortGrid, WholeRowsMoveWithTheirFormats)
{
    fill({"3", "1", "2"});
    model.Select(2, 2); // the row holding "1"
    model.setCellBackColor(Rgb(222, 222, 222));
    model.setRowHeight(2, 0);
    sortColumn1(flexSortGenericAscending);
    // The texts "1", "2", "3" started at indexes 1, 2 and 0. The formatted row 2 therefore ends as
    // row 1, with its colour and zero height.
    EXPECT_EQ(column(0), QStringList({"1", "2", "0"}));
    EXPECT_EQ(model.cellBackColor(1, 2), Rgb(222, 222, 222));
    EXPECT_EQ(model.RowHeight(1), 0);
}

TEST_F(SortGrid, OnlyTheSelectedRowsMove)
{
    fill({"9", "3", "2", "1"});
    model.Select(2, 1, 3, 1);
    model.Sort(flexSortGenericAscending);
    // Rows 2 and 3 swap "3" and "2"; "9" and "1" stay put although they are out of order.
    EXPECT_EQ(column(1), QStringList({"9", "2", "3", "1"}));
}

// A fill that sets Col and ColSel only (Row = RowSel) sorts every data row.
TEST_F(SortGrid, OneSelectedRowMeansAllDataRows)
{
    fill({"c", "a", "b"});
    model.setCol(1);
    model.setColSel(1);
    model.Sort(flexSortGenericAscending);
    EXPECT_EQ(column(1), QStringList({"a", "b", "c"}));
    EXPECT_EQ(model.TextMatrix(0, 1), "title");
}

TEST_F(SortGrid, UseColSortTakesEachColumnsOrderFromLeftToRight)
{
    fill({"b", "a", "b", "a"});
    for (int r = 1; r <= 4; ++r)
        model.setTextMatrix(r, 2, QString::number(r));
    model.setColSort(1, flexSortGenericAscending);
    model.setColSort(2, flexSortGenericDescending);
    model.Select(1, 2, 4, 1); // columns given right to left still key left to right
    model.Sort(flexSortUseColSort);
    EXPECT_EQ(column(1), QStringList({"a", "a", "b", "b"}));
    // The "a" rows held 2 and 4, the "b" rows 1 and 3; descending within each group gives 4, 2, 3,
    // 1.
    EXPECT_EQ(column(2), QStringList({"4", "2", "3", "1"}));
}

TEST_F(SortGrid, UseColSortSkipsColumnsWithoutAnOrder)
{
    fill({"b", "c", "a"});
    for (int r = 1; r <= 3; ++r)
        model.setTextMatrix(r, 2, QString::number(4 - r)); // 3, 2, 1
    model.setColSort(2, flexSortGenericAscending);
    model.Select(1, 1, 3, 2);
    model.Sort(flexSortUseColSort);
    EXPECT_EQ(column(2), QStringList({"1", "2", "3"}));
    // Had column 1 been a key too, it would read a, b, c here.
    EXPECT_EQ(column(1), QStringList({"a", "c", "b"}));
}

} // namespace
