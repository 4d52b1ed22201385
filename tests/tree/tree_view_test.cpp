// The MMC tree: grouping by function and by hundreds, the on-line group, node keys, and the
// tree's selection.

#include "tree_fixture.h"

#include "app/derEdevud.h"
#include "app/main_modes.h"
#include "sheetdef/menu_items.h"
#include "shellstate/shell_globals.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

// The MMC number fills two fields. The casts are needed because brace initialisation refuses to
// narrow an int.
TMenuItem item(int index, int mmc, int group, const QString& text)
{
    return {std::int16_t(index), std::int16_t(mmc), std::int16_t(mmc), std::uint8_t(group), text, 255};
}

// Starts the program and puts eight known entries in its list. SetUp does not redraw the tree, so
// each test sets its mode and then calls RefreshTreeView.
class TreeViewTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        window_ = &startProgram();
        // Assigned after the start, to replace whatever list the program has by then. The order
        // matters: 109 comes well after 100, so grouping has to gather entries that are not
        // neighbours, and the first field of an entry returns as the number in its node key.
        gaMenuItems = {
            item(0, 100, 1, "100 : Station"),
            item(1, 424, 2, "424 : Trunk slots"),
            item(2, 4251, 2, "4251 : Trunk ports"),
            item(3, 722, 3, "Keys without a number"),
            item(4, 990, 6, "990 : Dump"),
            item(5, 8061, 0, "8061 : Port devices"),
            item(6, 109, 1, "109 : Station access"),
            item(7, 991, 6, "991 : Second on-line item"),
        };
    }

    QTreeWidget& tree() { return *window_->tvTreeView; }

    derEdevud* window_ = nullptr;
};

TEST_F(TreeViewTest, ByHundredsFourDigitCodesSitUnderTheirHundred)
{
    gbTreeByFunction = 0;
    RefreshTreeView();
    EXPECT_EQ(window_->lblMode->text(), text(6001));
    // 4251 belongs to 400, not to 4200. The entry without a number in its text stays under 400
    // although its MMC field holds 722. Groups 0 and 6 give no lines here.
    EXPECT_EQ(treeLines(tree()), (QStringList{
                                     "100... > 100 : Station",
                                     "100... > 109 : Station access",
                                     "400... > 424 : Trunk slots",
                                     "400... > 4251 : Trunk ports",
                                     "400... > Keys without a number",   // keeps the hundred before it
                                 }));
    EXPECT_EQ(keyOf(tree().topLevelItem(0)), "MMC100");
    EXPECT_EQ(keyOf(tree().topLevelItem(1)), "MMC400");
    // The second child of 400 is entry 2 of group 2, hence "tr" and 2; only the root keys change
    // with the hundreds view.
    EXPECT_EQ(keyOf(tree().topLevelItem(1)->child(1)), "tr2") << "the entry's own function key";
}

TEST_F(TreeViewTest, ByFunctionGroupsComeInTheOrderOfTheirFirstEntry)
{
    gbTreeByFunction = -1;
    RefreshTreeView();
    EXPECT_EQ(window_->lblMode->text(), text(6000));
    const QString station = text(6002), trunk = text(6003), features = text(6004);
    EXPECT_EQ(treeLines(tree()), (QStringList{
                                     station + " > 100 : Station",
                                     station + " > 109 : Station access",
                                     trunk + " > 424 : Trunk slots",
                                     trunk + " > 4251 : Trunk ports",
                                     features + " > Keys without a number",
                                 }));
    EXPECT_EQ(keyOf(tree().topLevelItem(0)), "st");
    // The number is the entry's index, not its place in the group: 109 is the second child but
    // entry 6.
    EXPECT_EQ(keyOf(tree().topLevelItem(0)->child(1)), "st6");
    EXPECT_EQ(tree().topLevelItem(0)->isExpanded(), false);
}

TEST_F(TreeViewTest, TheOnLineGroupShowsOnlyWhileOnLine)
{
    gbOnLine = -1;
    // Both views are tried, since the on-line group must come last in each.
    for (const std::int16_t byFunction : {std::int16_t(-1), std::int16_t(0)}) {
        gbTreeByFunction = byFunction;
        RefreshTreeView();
        const QTreeWidgetItem* last = tree().topLevelItem(tree().topLevelItemCount() - 1);
        EXPECT_EQ(keyOf(last), "on");
        EXPECT_EQ(last->text(0), text(6007));
        // Fatal, because the lines below use both children without a null check.
        ASSERT_EQ(last->childCount(), 2);
        EXPECT_EQ(keyOf(last->child(0)), "on4");
        EXPECT_EQ(last->child(1)->text(0), "991 : Second on-line item");
    }
    // The view is still by hundreds from the last pass of the loop, so the group's removal is
    // checked in that view.
    gbOnLine = 0;
    RefreshTreeView();
    EXPECT_FALSE(treeLines(tree()).join('\n').contains("990"));
}

TEST_F(TreeViewTest, EntriesWithoutATreeGroupGetNoNode)
{
    // Entry 5 has group 0. By hundreds its number alone could have made a node for 8000, so this
    // view needs the check as well.
    for (const std::int16_t byFunction : {std::int16_t(-1), std::int16_t(0)}) {
        gbTreeByFunction = byFunction;
        RefreshTreeView();
        EXPECT_FALSE(treeLines(tree()).join('\n').contains("8061")) << byFunction;
    }
}

TEST_F(TreeViewTest, ClickingAnItemSelectsItsEntryAndAGroupChangesNothing)
{
    gbTreeByFunction = 0;
    RefreshTreeView();
    QTreeWidgetItem* hundred = tree().topLevelItem(1);
    // The handler is called directly, without a mouse event. The second child of 400 is 4251 with
    // key "tr2", and the selection becomes its index, "2".
    window_->tvTreeView_NodeClick(hundred->child(1));
    EXPECT_EQ(gsSelectedItem, "2");
    // The root's key is "MMC400", which names no entry, so the earlier selection must survive.
    window_->tvTreeView_NodeClick(hundred);
    EXPECT_EQ(gsSelectedItem, "2");
}

} // namespace
