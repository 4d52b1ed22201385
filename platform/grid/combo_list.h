#pragma once
// The choice-list text of a grid cell, as the grid control reads it: items separated by "|";
// a leading "|" lets the user type texts that are not in the list; an item "..." asks for an
// edit button instead of a list entry; an item "#code;text" shows text and carries code.

#include <QString>

#include <vector>

namespace grid {

struct ComboItem {
    QString data; // the code of a "#code;text" item, else empty
    QString text; // what the list shows and the cell receives
};

struct ComboChoices {
    std::vector<ComboItem> items;
    bool editable = false; // the list began with "|"
    bool button = false;   // the list holds "..."
};

// An empty text gives no items: the cell is edited as plain text.
ComboChoices ParseComboList(const QString& list);

} // namespace grid
