// The caching style gives the icons and pixmaps of the style under it, making each once.

#include "app/cached_icons_style.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

// The application's style by name, under the caching style that an earlier test's window may
// have put over it.
QString styleName()
{
    QStyle* style = QApplication::style();
    if (auto* cached = dynamic_cast<CachedIconsStyle*>(style))
        style = cached->baseStyle();
    return style->name();
}

TEST(CachedIconsStyle, GivesTheBaseStylesIconsAndPixmapsAndMakesEachOnce)
{
    const QString name = styleName();
    const std::unique_ptr<QStyle> base(QStyleFactory::create(name));
    CachedIconsStyle cached(QStyleFactory::create(name));
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarNormalButton,
          QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton, QStyle::SP_ArrowBack,
          QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(int(which));
        const QIcon icon = cached.standardIcon(which);
        EXPECT_EQ(imageOf(icon), imageOf(base->standardIcon(which)));
        EXPECT_EQ(cached.standardIcon(which).cacheKey(), icon.cacheKey());
        const QPixmap pixmap = cached.standardPixmap(which);
        EXPECT_EQ(pixmap.toImage(), base->standardPixmap(which).toImage());
        EXPECT_EQ(cached.standardPixmap(which).cacheKey(), pixmap.cacheKey());
    }
}

// An option can ask for another state or direction: asked with one, the style makes it anew.
TEST(CachedIconsStyle, AnIconAskedWithAnOptionFollowsTheOption)
{
    const QString name = styleName();
    const std::unique_ptr<QStyle> base(QStyleFactory::create(name));
    CachedIconsStyle cached(QStyleFactory::create(name));
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    EXPECT_EQ(imageOf(cached.standardIcon(QStyle::SP_ArrowBack, &rightToLeft)),
              imageOf(base->standardIcon(QStyle::SP_ArrowBack, &rightToLeft)));
    EXPECT_NE(imageOf(cached.standardIcon(QStyle::SP_ArrowBack, &rightToLeft)),
              imageOf(cached.standardIcon(QStyle::SP_ArrowBack)));
}

TEST(CachedIconsStyle, IsPutOverTheApplicationsStyleOnce)
{
    UseCachedStandardIcons();
    QStyle* installed = QApplication::style();
    ASSERT_NE(dynamic_cast<CachedIconsStyle*>(installed), nullptr);
    UseCachedStandardIcons();
    EXPECT_EQ(QApplication::style(), installed);
}

}  // namespace
