/*
 * Answers requests for standard icons and pixmaps from two hash tables, asking the base style only
 * when a key is new. The widget is not part of the key, so the first caller's widget serves later
 * callers too.
 */
#include "app/cached_icons_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

CachedIconsStyle::Key keyOf(QStyle::StandardPixmap which, const QStyleOption* option)
{
    if (!option)
        return {which, QGuiApplication::isRightToLeft(), false, 0};
    // The true flag keeps an option whose state is 0 apart from a request without an option.
    return {which, option->direction == Qt::RightToLeft, true, option->state.toInt()};
}

// The kept value of the key, made by `make` at its first use.
template <typename Value, typename Make>
Value kept(QHash<CachedIconsStyle::Key, Value>& made, const CachedIconsStyle::Key& key, Make make)
{
    auto found = made.constFind(key);
    // make() finishes before the insert and found is set afterwards, so a nested request that
    // grows the table does no harm.
    if (found == made.constEnd())
        found = made.insert(key, make());
    return *found;
}

} // namespace

size_t qHash(const CachedIconsStyle::Key& key, size_t seed)
{
    return qHashMulti(seed, int(key.which), key.rightToLeft, key.withOption, key.state);
}

CachedIconsStyle::CachedIconsStyle(QStyle* base)
    : QProxyStyle(base)
{
}

QIcon CachedIconsStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    return kept(icons_, keyOf(which, option), [&] { return QProxyStyle::standardIcon(which, option, widget); });
}

QPixmap CachedIconsStyle::standardPixmap(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    return kept(pixmaps_, keyOf(which, option), [&] { return QProxyStyle::standardPixmap(which, option, widget); });
}

void UseCachedStandardIcons()
{
    if (dynamic_cast<CachedIconsStyle*>(QApplication::style()))
        return;
    // The base is created anew by name, since setStyle may delete the style it replaces.
    QApplication::setStyle(new CachedIconsStyle(QStyleFactory::create(QApplication::style()->name())));
}
