/*
 * Checks how a combo list string becomes choices and how a grid picks and uses such a list. The
 * parameterised cases pass one string each to ParseComboList and compare its two flags and its
 * items. The tests on GridModel then set lists on a column and on the grid, and follow the code
 * that belongs to the current text.
 */
#include "grid/combo_list.h"
#include "grid/grid_model.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using grid::ParseComboList;

// A leading "|" makes the list editable and is no entry itself: "||None|" loses its first bar, and
// the remaining "|None|" splits into "", "None" and "". An entry "#10;Ten" shows "Ten" and carries
// "10" as its data; "..." sets the button flag and adds no item.
struct ListCase {
    const char* name;
    const char* list;
    bool editable;
    bool button;
    QStringList texts;
    QStringList data;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class ComboListParse : public ::testing::TestWithParam<ListCase> {};

TEST_P(ComboListParse, ItemsAndKind)
{
    const ListCase& c = GetParam();
    const grid::ComboChoices choices = ParseComboList(QString::fromUtf8(c.list));
    EXPECT_EQ(choices.editable, c.editable);
    EXPECT_EQ(choices.button, c.button);
    // Text and data are gathered side by side, so an item without a code must still add an empty
    // data entry.
    QStringList texts;
    QStringList data;
    for (const grid::ComboItem& item : choices.items) {
        texts << item.text;
        data << item.data;
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(data, c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ComboListParse,
    ::testing::Values(
        ListCase{"Empty", "", false, false, {}, {}},
        ListCase{"DropDownList", "No|Yes", false, false, {"No", "Yes"}, {"", ""}},
        ListCase{"TypedInto", "|1|2|3", true, false, {"1", "2", "3"}, {"", "", ""}},
        // Lists built item by item may hold empty entries; they stay choices.
        ListCase{"EmptyEntriesStay", "||None|", true, false, {"", "None", ""}, {"", "", ""}},
        ListCase{"Codes", "#10;Ten|#20;Twenty", false, false, {"Ten", "Twenty"}, {"10", "20"}},
        ListCase{"ButtonTypedInto", "|...", true, true, {}, {}},
        ListCase{"Button", "...", false, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComboListOfGrid, GridListComesBeforeColumnList)
{
    grid::GridModel model;
    model.setColComboList(2, "a|b");
    model.Select(1, 2);
    EXPECT_EQ(model.editorComboList(), "a|b");
    model.setComboList("x|y");
    EXPECT_EQ(model.editorComboList(), "x|y");
}

TEST(ComboListOfGrid, ComboDataIsTheCodeOfTheTextInTheEditor)
{
    grid::GridModel model;
    model.setEditable(grid::flexEDKbdMouse);
    model.setTextMatrix(1, 1, "Ten");
    model.setComboList("#10;Ten|#20;Twenty");
    model.Select(1, 1);
    // With no edit open the code is looked up from the cell's own text, "Ten".
    EXPECT_EQ(model.ComboData(), "10");
    ASSERT_TRUE(model.beginEdit(1, 1));
    model.setEditText("Twenty");
    EXPECT_EQ(model.ComboData(), "20");
    // A text that matches no item has no code, so the result is empty rather than the last one
    // found.
    model.setEditText("Other");
    EXPECT_EQ(model.ComboData(), "");
}

} // namespace
