// A toolbar picture draws as the style's own icon in every mode and at every size.

#include "app/toolbar_picture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Draws the icon with a border of 4 pixels on each side, so anything painted outside its rectangle
// shows up in the comparison too.
QImage painted(const QIcon& icon, int pixels, QIcon::Mode mode)
{
    QImage image(pixels + 8, pixels + 8, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; without the fill two equal drawings could differ in the
    // untouched pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(4, 4, pixels, pixels), Qt::AlignCenter, mode);
    return image;
}

// Made from its image as read when asked, and from the image another thread read ahead.
class ToolbarPicture : public testing::TestWithParam<bool> {};

TEST_P(ToolbarPicture, DrawsAsTheStylesIconInEveryModeAndSize)
{
    // The thread is joined before the first picture is made, so the images are complete by then
    // and the test does not depend on timing.
    if (GetParam())
        std::thread(ReadToolbarImagesAhead).join();
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogCloseButton,
          QStyle::SP_FileDialogDetailedView, QStyle::SP_DriveNetIcon, QStyle::SP_BrowserStop,
          QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_DriveHDIcon, QStyle::SP_DriveFDIcon,
          QStyle::SP_ComputerIcon, QStyle::SP_DialogCancelButton, QStyle::SP_MessageBoxInformation,
          QStyle::SP_DialogHelpButton, QStyle::SP_TitleBarCloseButton}) {
        // The leading colons pick the function; inside the test body the plain name means the
        // fixture class.
        const QIcon picture = ::ToolbarPicture(which, kToolbarPicturePixels);
        const QIcon style = StyleIcon(which);
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            for (const int pixels : {24, 12, 16, 32, 48}) {
                SCOPED_TRACE(testing::Message() << "picture " << int(which) << " mode " << int(mode)
                                                << " pixels " << pixels);
                const QSize size(pixels, pixels);
                // The icon is checked both ways it can be asked to draw: as a pixmap here and
                // through a painter below.
                EXPECT_EQ(picture.pixmap(size, mode).toImage(), style.pixmap(size, mode).toImage());
                EXPECT_EQ(picture.actualSize(size, mode), style.actualSize(size, mode));
                EXPECT_EQ(painted(picture, pixels, mode), painted(style, pixels, mode));
            }
        }
        EXPECT_EQ(picture.availableSizes(), style.availableSizes());
    }
}

// Bool gives false first, so in the declared order the pictures are made once before this test has
// read anything ahead.
INSTANTIATE_TEST_SUITE_P(Images, ToolbarPicture, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ReadAhead" : "ReadWhenAsked"; });

} // namespace
