#pragma once
// The MMCs of the tree's rows that carry a flag (shown in the tree, offered for printing) and
// have a layout, in tree order, as the definitions in force give them.

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <vector>

inline std::vector<int> TreeSheetsFlagged(int flag)
{
    std::vector<int> mmcs;
    auto tree = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM TREE_TEXT"));
    auto layouts = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM sheet_draw"));
    for (; !tree->eof(); tree->moveNext()) {
        const int mmc = int(tree->field(1).toLong());
        const bool flagged = (tree->field(3).toLong() & flag) && RowApplies(*tree);
        if (flagged && std::find(mmcs.begin(), mmcs.end(), mmc) == mmcs.end()
            && FindFirstApplicable(*layouts, "mmc_no = " + QString::number(mmc)))
            mmcs.push_back(mmc);
    }
    return mmcs;
}
