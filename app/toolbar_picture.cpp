#include "app/toolbar_picture.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <map>
#include <mutex>
#include <optional>

namespace {

// The Fusion style's images that its icons scale to a toolbar's pixels.
struct FusionToolImage {
    QStyle::StandardPixmap which;
    const char* image;
};
constexpr FusionToolImage kFusionToolImages[] = {
    {QStyle::SP_FileIcon, "file-32.png"},
    {QStyle::SP_DialogOpenButton, "standardbutton-open-32.png"},
    {QStyle::SP_DialogCloseButton, "standardbutton-close-32.png"},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed-32.png"},
    {QStyle::SP_BrowserStop, "stop-24.png"},
    {QStyle::SP_ArrowUp, "up-32.png"},
    {QStyle::SP_ArrowDown, "down-32.png"},
    {QStyle::SP_DialogCancelButton, "standardbutton-cancel-32.png"},
    {QStyle::SP_DialogHelpButton, "standardbutton-help-32.png"},
};

QString imageFile(const FusionToolImage& tool)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + QLatin1String(tool.image);
}

QString fusionToolImage(QStyle::StandardPixmap which)
{
    for (const FusionToolImage& tool : kFusionToolImages) {
        if (tool.which == which)
            return imageFile(tool);
    }
    return QString();
}

bool styleIsFusion()
{
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

// The images decoded on another thread, each taken once by the picture made from it.
struct ImagesAhead {
    std::mutex lock;
    std::map<QString, QImage> images;
};

ImagesAhead& imagesAhead()
{
    static ImagesAhead ahead;
    return ahead;
}

QImage takeImageAhead(const QString& file)
{
    const std::lock_guard<std::mutex> guard(imagesAhead().lock);
    const auto found = imagesAhead().images.find(file);
    if (found == imagesAhead().images.end())
        return QImage();
    QImage image = std::move(found->second);
    imagesAhead().images.erase(found);
    return image;
}

// The normal picture at the toolbar's size as the style's icon makes it: the next larger
// image, smoothly scaled. Null where the image is smaller.
QPixmap toolPixmap(const QString& file)
{
    QImage image = takeImageAhead(file);
    const QPixmap read = QPixmap::fromImage(image.isNull() ? QImage(file) : std::move(image));
    const QSize size(kToolbarPicturePixels, kToolbarPicturePixels);
    if (read.isNull() || read.size() == size)
        return read;
    if (read.width() < size.width() || read.height() < size.height())
        return QPixmap();
    return read.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

class ToolPictureEngine : public QIconEngine {
public:
    ToolPictureEngine(QStyle::StandardPixmap which, QPixmap normal)
        : which_(which), normal_(std::move(normal))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size != normal_.size())
            return full().pixmap(size, 1.0, mode, state);
        if (mode == QIcon::Normal)
            return normal_;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, normal_, &option);
        return generated.isNull() ? normal_ : generated;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return size == normal_.size() ? size : full().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return full().availableSizes(mode, state);
    }

    QIconEngine* clone() const override { return new ToolPictureEngine(*this); }
    QString key() const override { return QStringLiteral("ToolPictureEngine"); }

private:
    QIcon& full()
    {
        if (!full_)
            full_ = StyleIcon(which_);
        return *full_;
    }

    QStyle::StandardPixmap which_;
    QPixmap normal_;
    std::optional<QIcon> full_;
};

} // namespace

QIcon StyleIcon(QStyle::StandardPixmap which)
{
    const bool desktopAware = QGuiApplication::desktopSettingsAware();
    QGuiApplication::setDesktopSettingsAware(false);
    QIcon icon = QApplication::style()->standardIcon(which);
    QGuiApplication::setDesktopSettingsAware(desktopAware);
    return icon;
}

QIcon ToolbarPicture(QStyle::StandardPixmap which, int pixels)
{
    const QString image = fusionToolImage(which);
    if (image.isEmpty() || pixels != kToolbarPicturePixels || !styleIsFusion())
        return StyleIcon(which);
    QPixmap normal = toolPixmap(image);
    if (normal.isNull())
        return StyleIcon(which);
    return QIcon(new ToolPictureEngine(which, std::move(normal)));
}

void ReadToolbarImagesAhead()
{
    for (const FusionToolImage& tool : kFusionToolImages) {
        const QString file = imageFile(tool);
        QImage image(file);
        const std::lock_guard<std::mutex> guard(imagesAhead().lock);
        imagesAhead().images.insert_or_assign(file, std::move(image));
    }
}
