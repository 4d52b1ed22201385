#pragma once
// The application's style, keeping each standard icon and pixmap once made. Every sheet
// window's frame asks for the same title-bar icons, which the style would make anew each time.

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>

class CachedIconsStyle : public QProxyStyle {
public:
    explicit CachedIconsStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap which, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;

    // What an icon is made from: which one, the layout direction and the option's state.
    struct Key {
        StandardPixmap which;
        bool rightToLeft;
        bool withOption;
        QStyle::State::Int state;
        bool operator==(const Key&) const = default;
    };

private:
    mutable QHash<Key, QIcon> icons_;
    mutable QHash<Key, QPixmap> pixmaps_;
};

size_t qHash(const CachedIconsStyle::Key& key, size_t seed = 0);

// Puts the caching style over the application's present one; once, whoever calls it again.
void UseCachedStandardIcons();
