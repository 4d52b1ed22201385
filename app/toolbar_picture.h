#pragma once
// The pictures of the main window's toolbar, drawn by the program: each button its own, the
// same in every style and on every desktop (no icon theme is asked).

#include <QIcon>

// The one size the toolbar draws its pictures at.
constexpr int kToolbarPicturePixels = 24;

enum class ToolPicture {
    NewFile,
    OpenFile,
    CloseFile,
    TreeMode,
    OnLine,
    OffLine,
    Upload,
    Download,
    CardSheet,
    ProgramUpload,
    LinkSetup,
    Exit,
    About,
    Help,
};

// The picture at the toolbar's size and at twice it (for a screen of double density); the
// disabled and other modes are the style's, made from these.
QIcon ToolbarPicture(ToolPicture which);
