// The tree panel of the main window: it starts wide enough for the usual MMC titles in every
// language, and the width the user drags it to is the width of the next start.

#include "shell_fixture.h"

#include "app/derEdevud.h"
#include "app/main_modes.h"
#include "sheetdef/menu_items.h"
#include "shellstate/shell_globals.h"
#include "app/startup.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QtMath>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

struct Language {
    int index;
    const char* name;
};

class TreePanelTest : public ShellTest {
protected:
    // Ends the program as the user would and starts it again.
    derEdevud& restartProgram()
    {
        DestroyMainWindow();
        ResetProgramState();
        return startProgram();
    }
};

// The panel width (pixels) each item title of the tree needs to show in full: the item's
// indentation and its text with the item view's margins, plus what the panel holds beside
// the tree's viewport (frame, scroll bar, splitter).
std::vector<int> widthsNeeded(derEdevud& window)
{
    QTreeWidget& tree = *window.tvTreeView;
    tree.expandAll();
    const int margins = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1);
    const QFontMetricsF metrics(tree.font(), tree.viewport());
    const int beside = window.picForm->width() - tree.viewport()->width();
    std::vector<int> widths;
    int widest = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const int text = qCeil(metrics.horizontalAdvance((*it)->text(0)));
        const int item = tree.visualItemRect(*it).left() + text + margins;
        widest = std::max(widest, item);
        if ((*it)->parent())
            widths.push_back(beside + item);
    }
    EXPECT_EQ(widest, tree.header()->sectionSize(0)) << "the tree sizes its column otherwise";
    return widths;
}

class TreePanelStartTest : public TreePanelTest, public ::testing::WithParamInterface<Language> {};

TEST_P(TreePanelStartTest, NineInTenTitlesShowInFullAtTheStartWidth)
{
    writeSettings(QStringLiteral("[FORMDEF]\nAPPRUN=1\nUSE_LANG=%1\n").arg(GetParam().index));
    derEdevud& window = startProgram();
    BuildMenuItemList(kMenuGlobal, gaMenuItems);   // as a configuration file opens
    RefreshTreeView();
    std::vector<int> widths = widthsNeeded(window);
    ASSERT_FALSE(widths.empty());
    std::sort(widths.begin(), widths.end());
    const int panel = window.picForm->width();
    const auto shown = std::upper_bound(widths.begin(), widths.end(), panel) - widths.begin();
    EXPECT_GE(shown * 10, std::ptrdiff_t(widths.size()) * 9)
        << "panel " << panel << " px; titles need up to " << widths[widths.size() * 9 / 10] << " px (nine in ten), "
        << widths.back() << " px (all)";
}

INSTANTIATE_TEST_SUITE_P(Languages, TreePanelStartTest,
                         ::testing::Values(Language{0, "English"}, Language{1, "Korean"}, Language{7, "Italian"},
                                           Language{8, "Spanish"}, Language{10, "Russian"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreePanelTest, TheWidthDraggedToIsTheWidthOfTheNextStart)
{
    derEdevud& window = startProgram();
    QWidget* splitter = window.findChild<QWidget*>(QStringLiteral("imgSplitter"));
    ASSERT_NE(splitter, nullptr);
    const int before = window.picForm->width();
    const QPoint grip(splitter->width() / 2, splitter->height() / 2);
    QTest::mousePress(splitter, Qt::LeftButton, {}, grip);
    QTest::mouseMove(splitter, grip + QPoint(-40, 0));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grip + QPoint(-40, 0));
    ASSERT_EQ(window.picForm->width(), before - 40);

    EXPECT_EQ(restartProgram().picForm->width(), before - 40);
}

TEST_F(TreePanelTest, AStoredWidthStartsWithinThePanelsBounds)
{
    const int usual = startProgram().PanelWidth();
    const std::pair<QString, int> cases[] = {{"3000", 3000}, {"90000", 4800}, {"15", 1800}, {"wide", usual}};
    for (const auto& [stored, expected] : cases) {
        writeSettings("[FORMDEF]\nAPPRUN=1\nTREE_WIDTH=" + stored + "\n");
        EXPECT_EQ(restartProgram().PanelWidth(), expected) << stored.toStdString();
    }
}

} // namespace
