#pragma once
// The progress window: two lines of text, an animation and a progress bar, with a Cancel
// button for the callers that allow cancelling. While it shows, the main window takes no input.

#include <QDialog>

#include <array>

class QLabel;
class QWindow;
class QProgressBar;
class QPushButton;
class QTimer;

// A paper sheet moving from one folder to the other, in place of a video file.
class FileMoveAnimation : public QWidget {
public:
    explicit FileMoveAnimation(QWidget* parent = nullptr);
    void play();
    void stop();
    bool playing() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* frames_;
    int frame_ = 0;
};

class frmDispMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmDispMsg(QWidget* parent = nullptr);
    ~frmDispMsg() override;

    FileMoveAnimation* aniMessage = nullptr;
    std::array<QLabel*, 2> lblDispMsg{};
    QProgressBar* prgLoad = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdCancel_Click();

    // Escape and the close button never end the window while its work goes on: where the work
    // has a Cancel they press it, else nothing. HideProgress alone takes the window away.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Shows the progress window with the two lines; the main window takes no input meanwhile.
void ShowProgress(const QString& line1, const QString& line2);
// Shows the progress window with the two lines once the work has gone on for a while, at the
// first pass of the event loop after that; work that ends sooner (HideProgress) shows nothing.
// Where the window shows already it takes the two lines at once.
void ShowProgressIfSlow(const QString& line1, const QString& line2);
// Closes the progress window and enables the main window.
void HideProgress();
// The progress window while it shows, or nullptr.
frmDispMsg* ProgressWindow();
// Whether the window is the progress window's: modal, but no loop waits on it.
bool IsProgressWindow(const QWindow* window);
