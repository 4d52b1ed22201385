#pragma once
// The MMC tree of the main window's tree panel.

// Rebuilds the main window's MMC tree from gaMenuItems, by function or by hundreds
// (gbTreeByFunction); the on-line group only while gbOnLine is -1. A node that cannot be added
// is left out. Entries without a tree group (the companion tables) get no node.
void FillTreeView();
