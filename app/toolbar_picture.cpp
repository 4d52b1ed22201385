#include "app/toolbar_picture.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <optional>

namespace {

// The Fusion style's image that its icon scales to a toolbar's 24 pixels.
const char* fusionToolImage(QStyle::StandardPixmap which)
{
    switch (which) {
    case QStyle::SP_FileIcon: return "file-32.png";
    case QStyle::SP_DialogOpenButton: return "standardbutton-open-32.png";
    case QStyle::SP_DialogCloseButton: return "standardbutton-close-32.png";
    case QStyle::SP_FileDialogDetailedView: return "viewdetailed-32.png";
    case QStyle::SP_BrowserStop: return "stop-24.png";
    case QStyle::SP_ArrowUp: return "up-32.png";
    case QStyle::SP_ArrowDown: return "down-32.png";
    case QStyle::SP_DialogCancelButton: return "standardbutton-cancel-32.png";
    case QStyle::SP_DialogHelpButton: return "standardbutton-help-32.png";
    default: return nullptr;
    }
}

bool styleIsFusion()
{
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

// The normal picture at the toolbar's size as the style's icon makes it: the next larger
// image, smoothly scaled.
QPixmap toolPixmap(const QString& file, int pixels)
{
    QPixmap read = QPixmap::fromImage(QImage(file));
    const QSize size(pixels, pixels);
    if (read.isNull() || read.size() == size)
        return read;
    if (read.width() < pixels || read.height() < pixels)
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
    const char* image = fusionToolImage(which);
    if (!image || pixels != 24 || !styleIsFusion())
        return StyleIcon(which);
    QPixmap normal = toolPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + QLatin1String(image), pixels);
    if (normal.isNull())
        return StyleIcon(which);
    return QIcon(new ToolPictureEngine(which, std::move(normal)));
}
