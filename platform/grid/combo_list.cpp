/*
 * Splits a choice list at its bars and turns each piece into an item or a flag.
 */
#include "grid/combo_list.h"

#include <QStringList>

namespace grid {

namespace {

ComboItem parseItem(const QString& item)
{
    if (!item.startsWith(u'#'))
        return {QString(), item};
    // "#1;Yes" gives code "1" and text "Yes"; "#7" gives a code with an empty text.
    const qsizetype separator = item.indexOf(u';');
    if (separator < 0)
        return {item.mid(1), QString()};
    return {item.mid(1, separator - 1), item.mid(separator + 1)};
}

} // namespace

ComboChoices ParseComboList(const QString& list)
{
    ComboChoices choices;
    if (list.isEmpty())
        return choices;
    QString rest = list;
    if (rest.startsWith(u'|')) {
        choices.editable = true;
        // Left in place, the bar would make split return an empty first item.
        rest.remove(0, 1);
    }
    // Empty items stay: some lists deliberately offer an empty choice.
    for (const QString& item : rest.split(u'|')) {
        if (item == QStringLiteral("...")) {
            choices.button = true;
            continue;
        }
        choices.items.push_back(parseItem(item));
    }
    return choices;
}

} // namespace grid
