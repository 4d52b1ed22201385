#pragma once
// The MMC tree of the main window's tree panel.

#include <QTreeWidget>

#include <cstdint>

// The tree draws again only the rows that a change of its focus or of its window's activation
// changes (the current and the selected ones), and its frame as the focus leaves: drawing every
// row shown again, or its scroll bars, made each sheet window opened from the tree wait for it.
class MmcTreeWidget : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateMarkedRows();
};

// Rebuilds the main window's MMC tree from gaMenuItems, by function or by hundreds
// (gbTreeByFunction); the on-line group only while gbOnLine is -1. A node that cannot be added
// is left out. Entries without a tree group (the companion tables) get no node.
void FillTreeView();

// The tree's current node becomes the first node of `mmc`, scrolled into sight; nothing opens.
void MarkTreeNodeOf(std::int16_t mmc);
