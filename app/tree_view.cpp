#include "app/tree_view.h"

#include "app/derEdevud.h"
#include "core/vb.h"
#include "sheetdef/menu_items.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <array>
#include <map>

namespace {

// Tree node keys of the function groups 1 to 8; an entry's key is its group's key and Index.
constexpr std::array<const char*, 9> kFunctionKeys = {"", "st", "tr", "co", "sy", "gr", "on", "ht", "da"};
// Caption of function group g: text kGroupTextBase + g.
constexpr int kGroupTextBase = 6001;

bool hasFunctionGroup(const TMenuItem& item)
{
    return item.MmcGroup >= 1 && item.MmcGroup < kFunctionKeys.size();
}

QString functionKey(std::uint8_t group)
{
    return QString::fromLatin1(kFunctionKeys[group]);
}

// Builds the MMC tree: group nodes at the root, each after the group node added before it,
// entries below their group node.
class TreeFiller {
public:
    explicit TreeFiller(QTreeWidget& tree)
        : tree_(tree)
    {
    }

    void addEntry(const QString& groupKey, const QString& groupText, const QString& entryKey, const QString& text)
    {
        QTreeWidgetItem* group = groupNode(groupKey, groupText);
        auto* node = new QTreeWidgetItem(group, QStringList(text));
        node->setData(0, kNodeKeyRole, entryKey);
    }

private:
    QTreeWidgetItem* groupNode(const QString& key, const QString& text)
    {
        const auto found = groups_.find(key);
        if (found != groups_.end())
            return found->second;
        auto* node = new QTreeWidgetItem(QStringList(text));
        node->setData(0, kNodeKeyRole, key);
        tree_.insertTopLevelItem(lastGroup_ ? tree_.indexOfTopLevelItem(lastGroup_) + 1 : tree_.topLevelItemCount(),
                                 node);
        groups_[key] = node;
        lastGroup_ = node;
        return node;
    }

    QTreeWidget& tree_;
    std::map<QString, QTreeWidgetItem*> groups_;
    QTreeWidgetItem* lastGroup_ = nullptr;
};

QString entryKey(const TMenuItem& item)
{
    return functionKey(item.MmcGroup) + QString::number(item.Index);
}

// Runs one step of the tree; a step that fails leaves its node out.
template <typename Step>
void tolerate(Step step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

void fillByFunction(TreeFiller& tree)
{
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcGroup == kOnLineGroup || !hasFunctionGroup(item))
            continue;
        tolerate([&] {
            tree.addEntry(functionKey(item.MmcGroup), LoadTitleString(std::int16_t(kGroupTextBase + item.MmcGroup)),
                          entryKey(item), item.Text);
        });
    }
}

// 1 for 100-199 up to 9 for 900-999; 0 when the text does not begin with such a number.
int hundredOf(const QString& text)
{
    const double number = vb::Val(vb::Left(text, 3));
    return number >= 100 && number <= 999 ? int(number) / 100 : 0;
}

void fillByHundreds(TreeFiller& tree)
{
    int hundred = 0;
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcGroup == kOnLineGroup || !hasFunctionGroup(item))
            continue;
        if (const int own = hundredOf(item.Text))
            hundred = own;
        if (hundred == 0)
            continue;
        const QString key = QStringLiteral("MMC%1").arg(hundred * 100);
        tolerate([&] { tree.addEntry(key, key.mid(3, 3) + QStringLiteral("..."), entryKey(item), item.Text); });
    }
}

void fillOnLineGroup(TreeFiller& tree)
{
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcGroup != kOnLineGroup)
            continue;
        tolerate([&] {
            tree.addEntry(functionKey(kOnLineGroup), LoadTitleString(std::int16_t(kGroupTextBase + kOnLineGroup)),
                          entryKey(item), item.Text);
        });
    }
}

} // namespace

void FillTreeView()
{
    derEdevud* window = MainWindow();
    if (!window)
        return;
    QTreeWidget& tree = *window->tvTreeView;
    tree.clear();
    tree.setRootIsDecorated(true);
    // Long titles scroll sideways instead of being cut.
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TreeFiller filler(tree);
    if (gbTreeByFunction == -1)
        fillByFunction(filler);
    else
        fillByHundreds(filler);
    if (gbOnLine == -1)
        fillOnLineGroup(filler);
}

void MarkTreeNodeOf(std::int16_t mmc)
{
    derEdevud* window = MainWindow();
    if (!window)
        return;
    QTreeWidget& tree = *window->tvTreeView;
    for (QTreeWidgetItemIterator node(&tree); *node; ++node) {
        const QString key = (*node)->data(0, kNodeKeyRole).toString();
        if (key.size() < 3 || key.size() > 5)
            continue;   // a group node
        const int index = key.mid(2).toInt();
        if (index >= 0 && index < int(gaMenuItems.size()) && gaMenuItems[std::size_t(index)].MmcNo == mmc) {
            tree.setCurrentItem(*node);
            tree.scrollToItem(*node);
            return;
        }
    }
}

void MmcTreeWidget::focusOutEvent(QFocusEvent*)
{
    // QAbstractItemView's own handling draws the whole viewport again, QWidget's the whole tree:
    // its scroll bars and the main window's ground behind its frame, which the focus does not
    // change. A style shows the focus on the frame and on the marked rows.
    if (qApp->autoSipEnabled() && testAttribute(Qt::WA_InputMethodEnabled))
        QGuiApplication::inputMethod()->hide();
    update(QRegion(frameRect()) - QRegion(contentsRect()));
    updateMarkedRows();
}

bool MmcTreeWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        updateMarkedRows();
        return QAbstractScrollArea::viewportEvent(event);   // the palette decides the rest
    }
    return QTreeWidget::viewportEvent(event);
}

void MmcTreeWidget::updateMarkedRows()
{
    const QRect shown = viewport()->rect();
    const auto updateRow = [&](const QModelIndex& index) {
        const QRect row = visualRect(index);
        if (index.isValid() && row.intersects(shown))
            viewport()->update(QRect(0, row.top(), shown.width(), row.height()));
    };
    updateRow(currentIndex());
    for (const QModelIndex& index : selectedIndexes())
        updateRow(index);
}
