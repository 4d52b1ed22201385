#pragma once
// The About window: the program's title text, its version string and a notice.

#include <QDialog>

class QLabel;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblMajor = nullptr;       // the version string
    QLabel* Label1 = nullptr;         // the caption beside it
    QLabel* lblDisclaimer = nullptr;  // the notice
};

// Shows the About window modally.
void ShowAboutWindow();
