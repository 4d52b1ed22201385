// Tile Horizontally and Tile Vertically over sheet areas of the small and the large screen:
// every window inside the area and at least of its least size; where they cannot all have it
// without overlapping, no window covers the top left corner of one placed before it (its title,
// toolbar, selectors and first grid row), and the windows reach the area's far edges.

#include "app/window_arrangement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

constexpr QSize kLeast(348, 274);   // a sheet window's least frame at 96 dpi
constexpr QSize kCorner(108, 158);  // its title, toolbar, selectors, grid header and first row

struct Case {
    const char* name;
    int count;
    QSize area;
    bool stacked;
    bool overlapping;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class TileWindowsTest : public ::testing::TestWithParam<Case> {};

TEST_P(TileWindowsTest, EveryWindowInsideTheAreaAtItsLeastSizeWithItsCornerInSight)
{
    const Case& c = GetParam();
    const Tiling tiling = TileWindows(c.count, c.area, kLeast, kCorner, c.stacked);
    ASSERT_EQ(int(tiling.places.size()), c.count);
    EXPECT_EQ(tiling.overlapping, c.overlapping);
    const QRect area(QPoint(0, 0), c.area);
    for (std::size_t i = 0; i < tiling.places.size(); ++i) {
        const QRect& place = tiling.places[i];
        SCOPED_TRACE(testing::Message() << "window " << i);
        EXPECT_TRUE(area.contains(place));
        EXPECT_GE(place.width(), kLeast.width());
        EXPECT_GE(place.height(), kLeast.height());
        const QRect corner(place.topLeft(), kCorner);
        for (std::size_t later = i + 1; later < tiling.places.size(); ++later) {
            const QRect& over = tiling.places[later];
            EXPECT_FALSE(c.overlapping ? over.intersects(corner) : over.intersects(place)) << "window " << later;
        }
    }
    QRect reached;
    for (const QRect& place : tiling.places)
        reached |= place;
    EXPECT_EQ(reached, area) << "the windows leave part of the area empty";
}

// The sheet area of the main window at 1024 x 768 is about 760 x 600 (690 x 669 maximised with
// the tree at its widest: one column), at 1600 x 1000 about 1340 x 830.
INSTANTIATE_TEST_SUITE_P(
    Areas, TileWindowsTest,
    ::testing::Values(Case{"one_fills_the_area", 1, {760, 600}, true, false},
                      Case{"four_small_stacked", 4, {760, 600}, true, false},
                      Case{"four_small_side_by_side", 4, {760, 600}, false, false},
                      Case{"five_small_stacked", 5, {760, 600}, true, true},
                      Case{"five_small_side_by_side", 5, {760, 600}, false, true},
                      Case{"eight_small_stacked", 8, {760, 600}, true, true},
                      Case{"ten_small_side_by_side", 10, {760, 600}, false, true},
                      Case{"eight_large_stacked", 8, {1340, 830}, true, false},
                      Case{"six_large_side_by_side", 6, {1340, 830}, false, false},
                      Case{"ten_large_stacked", 10, {1340, 830}, true, true},
                      Case{"narrower_than_two", 3, {600, 900}, true, false},
                      Case{"lower_than_two", 3, {1100, 500}, false, false},
                      Case{"five_low_and_wide_side_by_side", 5, {1500, 500}, false, true},
                      Case{"five_low_and_wide_stacked", 5, {1500, 500}, true, true},
                      Case{"ten_beside_the_widest_tree_stacked", 10, {690, 669}, true, true},
                      Case{"ten_beside_the_widest_tree_side_by_side", 10, {690, 669}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Fitting tiles share the area out: a single line of stacked windows takes the whole width,
// one above the other.
TEST(TileWindows, FittingStackedWindowsShareTheHeightAndTakeTheWidth)
{
    const Tiling tiling = TileWindows(2, {760, 600}, kLeast, kCorner, true);
    ASSERT_EQ(tiling.places.size(), 2u);
    EXPECT_EQ(tiling.places[0], QRect(0, 0, 760, 300));
    EXPECT_EQ(tiling.places[1], QRect(0, 300, 760, 300));
}

} // namespace
