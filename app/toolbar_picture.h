#pragma once
// A standard picture of the style for the toolbar, read at the one size the toolbar draws.
// The style's own icon reads each of its images (up to 128 pixels) when made; the toolbar
// needs one. Any other size, scale or question is answered by the style's icon, made then.

#include <QIcon>
#include <QStyle>

// The one size the toolbar draws its pictures at.
constexpr int kToolbarPicturePixels = 24;

// The style's icon for `which` as drawn at `pixels`: the same pixels in every mode.
QIcon ToolbarPicture(QStyle::StandardPixmap which, int pixels);

// The style's own icon for `which`, made without the desktop's icon theme: what a toolbar
// picture draws from at any other size or mode.
QIcon StyleIcon(QStyle::StandardPixmap which);

// Decodes the toolbar's images, which are most of making its pictures; the pictures made later
// take them. Safe on any thread once the QApplication exists.
void ReadToolbarImagesAhead();
