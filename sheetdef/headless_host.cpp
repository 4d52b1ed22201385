/*
 * Holds selectors, labels and button states as plain values, so sheet code runs against the host
 * interfaces without widgets. A selector's text and index are separate state: adding entries can
 * move the index but leaves the text alone.
 */
#include "sheetdef/headless_host.h"

#include <algorithm>

void PlainCombo::Clear()
{
    items_.clear();
    text_.clear();
    listIndex_ = -1;
}

void PlainCombo::AddItem(const QString& item)
{
    if (items_.isEmpty())
        listIndex_ = -1;   // a first entry ends the empty list's pick
    auto at = items_.end();
    if (sorted_) {
        // An entry equal but for case goes after those already there.
        at = std::upper_bound(items_.begin(), items_.end(), item, [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    }
    const int position = int(at - items_.begin());
    items_.insert(position, item);
    // The pick follows its entry: with index 1, an insert at 0 makes it 2; -1 stays.
    if (listIndex_ >= position)
        ++listIndex_;
}

QString PlainCombo::List(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : QString();
}

void PlainCombo::setListIndex(int index)
{
    if (index == 0 && items_.isEmpty() && emptyTakesFirst_) {
        listIndex_ = 0;
        text_.clear();
        return;
    }
    if (index < -1 || index >= items_.size())
        throw grid::Error(grid::kErrInvalidPropertyValue, "ListIndex out of the list");
    listIndex_ = index;
    text_ = List(index);
}

void PlainCombo::setText(const QString& text)
{
    text_ = text;
    // A text outside the list is kept, with index -1.
    listIndex_ = int(items_.indexOf(text));
}

bool PlainToolbar::ButtonEnabled(int button) const
{
    const auto it = disabled_.find(button);
    return it == disabled_.end() || !it->second;
}

HeadlessHost::HeadlessHost(SheetHostKind kind) : kind_(kind)
{
    toll_.setVisible(false);
}
