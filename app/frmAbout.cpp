/*
 * Builds a fixed-width dialog in one pass, with the widgets and layout first and the texts after,
 * and runs it modally from ShowAboutWindow.
 */
#include "app/frmAbout.h"

#include "app/derEdevud.h"
#include "app/frmStart.h"
#include "sheetdef/lookups.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    Label1 = new QLabel(this);
    lblMajor = new QLabel(this);
    QFont big = lblMajor->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblMajor->setFont(big);
    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblDisclaimer->setMargin(6);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(Label1, 0, 1, Qt::AlignLeft);
    layout->addWidget(lblMajor, 1, 1, Qt::AlignLeft);
    layout->setColumnStretch(1, 1);
    layout->addWidget(lblDisclaimer, 2, 0, 1, 2);
    layout->addWidget(ok, 3, 1, Qt::AlignRight);
    setFixedWidth(440);

    setWindowTitle(LoadTitleString(130));
    lblMajor->setText(gsVersionString);
    lblDisclaimer->setText(LoadTitleString(131));
    Label1->setText(LoadTitleString(132));
    // The texts are in by now, so the height fits the notice as wrapped at the fixed width, and
    // the centring below needs this final size. On a 1920 by 1040 area starting at 0,0 a 440 by
    // 200 window goes to 959 - 219 = 740 and 519 - 99 = 420.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ShowAboutWindow()
{
    // exec returns only when the dialog is closed, so the window can live on the stack. Without a
    // main window the parent is null and the dialog stands alone.
    frmAbout window(MainWindow());
    window.exec();
}
